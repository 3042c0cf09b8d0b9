// The stand-in host application: its open documents (the last one is current), the foreground
// colour, the interface preferences, its version, folders and colour settings, its menu tree
// and the export plug-ins registered under menu titles.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "layouthost/menu_item.h"

namespace layouthost {

/// An export plug-in as the host runs it on the current document; answers a host error.
using ExportPlugIn = std::function<HostError(const Document&)>;

class Application {
  public:
    /// A host without documents, with its application menu, "File" and "Edit" menus.
    Application();

    /// Opens a document of one background layer; it becomes current.
    Document& open(std::string title, int width, int height, std::vector<Rgba> pixels);
    /// The current document, null when none is open.
    Document* current();
    const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }
    Document* find(int id);

    /// Copies the current document (all its layers, no selection) under `name`, or the title
    /// followed by " copy"; the copy becomes current.
    HostError duplicateCurrent(const std::optional<std::string>& name);
    /// Closes the current document without saving; the one opened or selected before it becomes
    /// current.
    HostError closeCurrent();
    HostError select(int id);

    /// Adds a command under the menu path (titles from the menu bar down, made when missing)
    /// that runs `plugIn` on the current document.
    void registerExportPlugIn(const std::vector<std::string>& menuPath, const std::string& title,
                              ExportPlugIn plugIn);
    /// Runs the export plug-in of that menu title on the current document.
    HostError runExportPlugIn(const std::string& title);
    const MenuItem& menuBar() const { return menuBar_; }

    Rgba foreground{0, 0, 0, kOpaque};
    bool openNewDocsAsTabs = true;
    int versionMajor = 12;
    int versionMinor = 1;
    std::string applicationPath = "/opt/layout-host/layout-host";
    std::string preferencesFolder = "/tmp/layout-host/Settings";
    std::optional<std::string> additionalPlugInFolder;  ///< none: switched off
    std::string workingRgb = "sRGB IEC61966-2.1";
    std::string workingCmyk = "Coated FOGRA39 (ISO 12647-2:2004)";
    std::string workingGray = "Dot Gain 20%";

  private:
    struct Registered {
        std::string title;
        ExportPlugIn plugIn;
    };

    std::vector<std::unique_ptr<Document>> documents_;  ///< the last one is current
    std::vector<Registered> exportPlugIns_;
    MenuItem menuBar_;
    int nextDocumentId_ = 1;
};

}  // namespace layouthost
