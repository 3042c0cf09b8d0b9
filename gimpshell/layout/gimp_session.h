// What the GIMP executor keeps between the events of one run of the layout plug-in: GIMP's images
// the plug-in works on as its documents (the last one current), each document's history names,
// the interface preference the plug-in reads and sets, and the print procedures offered in the
// application's menu under the titles the plug-in looks for.
#pragma once

#include <libgimp/gimp.h>

#include <map>
#include <string>
#include <vector>

#include "history.h"
#include "layouthost/menu_item.h"
#include "layouthost/string_id_registry.h"

namespace gimplayout {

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

    /// The current image, -1 when none is open.
    gint32 current() const { return documents_.empty() ? -1 : documents_.back(); }
    /// The documents in opening order, the current one last.
    const std::vector<gint32>& documents() const { return documents_; }
    /// Adds a new image, which becomes current; its history starts with `firstState`.
    void opened(gint32 image, const std::string& firstState);
    /// Makes the open image current; false when the session does not know it.
    bool select(gint32 image);
    /// Deletes the current image in GIMP; the one before becomes current.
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
    std::vector<gint32> documents_;
    std::map<gint32, layouthost::History> histories_;
    std::vector<PrintProcedure> printProcedures_;
    layouthost::MenuItem menuBar_;
    layouthost::StringIDRegistry& registry_;
};

}  // namespace gimplayout
