// What the GIMP executor keeps between the events of one run of the layout plug-in: GIMP's images
// the plug-in works on as its documents (the last one current, which may be a copy GIMP makes
// only when it is first needed), each document's history names, the interface preference the
// plug-in reads and sets, and the print procedures offered in the application's menu under the
// titles the plug-in looks for.
#pragma once

#include <libgimp/gimp.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history.h"
#include "layouthost/menu_item.h"
#include "layouthost/string_id_registry.h"

namespace gimplayout {

/// A copy of an image that the plug-in asked for and GIMP has not made yet: it is made when an
/// event first needs it, so that a copy reduced with the nearest pixels next, as the layout
/// preview's pictures are, can be made at its small size instead (imageSize, nearestScaledCopy).
struct PendingCopy {
    gint32 source = -1;
    std::string title;
    /// Flattened over white once made; only the copy of an image that flattening leaves as it is
    /// (flattensToItself) waits for its flatten.
    bool flattened = false;
};

/// A procedure of GIMP that the layout plug-in may run on the current image, under the menu
/// title it knows the procedure by.
struct PrintProcedure {
    std::string menuTitle;
    std::string procedure;
};

class GimpSession {
  public:
    /// A session on GIMP's image `image`, the one document open at first.
    GimpSession(gint32 image, std::vector<PrintProcedure> printProcedures,
                layouthost::StringIDRegistry& registry);

    /// The current image, -1 when none is open. A pending copy is made first: -1 when GIMP cannot
    /// make it, which then stays pending.
    gint32 current();
    /// The documents in opening order, the current one last; a pending copy is made first.
    const std::vector<gint32>& documents();
    /// Adds a new image, which becomes current; its history starts with `firstState`.
    void opened(gint32 image, const std::string& firstState);
    /// Adds the copy `copy`, which becomes current, to be made when an event first needs it.
    void openLater(PendingCopy copy);
    /// The current document when GIMP has not made it yet, else null.
    PendingCopy* pendingCopy() { return pending_ ? &*pending_ : nullptr; }
    /// The pending copy made by the caller as `image`, whose history is the copy's: duplicated,
    /// and flattened if it was to be.
    void pendingCopyMade(gint32 image);
    /// Makes the open image current; false when the session does not know it.
    bool select(gint32 image);
    /// Deletes the current image in GIMP, or forgets a pending copy; the one before becomes
    /// current.
    bool closeCurrent();

    layouthost::History& history(gint32 image);
    /// The image's title as the plug-in reads it: its document name, the name of its file.
    static std::string title(gint32 image);
    /// The image's resolution in pixels an inch (its horizontal one).
    static double resolution(gint32 image);

    const std::vector<PrintProcedure>& printProcedures() const { return printProcedures_; }
    /// The menu bar: a "File" menu holding the print procedures' titles.
    const layouthost::MenuItem& menuBar() const { return menuBar_; }

    HostTypeID id(std::string_view stringID) { return registry_.typeID(stringID); }

    bool openNewDocsAsTabs = true;

  private:
    /// Makes the pending copy, as the events would have made it; false when GIMP cannot.
    bool makePendingCopy();

    std::vector<gint32> documents_;
    std::optional<PendingCopy> pending_;
    std::map<gint32, layouthost::History> histories_;
    std::vector<PrintProcedure> printProcedures_;
    layouthost::MenuItem menuBar_;
    layouthost::StringIDRegistry& registry_;
};

}  // namespace gimplayout
