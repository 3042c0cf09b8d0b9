// The version dialog: the plug-in's title, version and copyright, and the version and date of the
// media database that is open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cf/bundle.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

inline constexpr char kVersionLayout[] = "PLVersionDialog";

class kVersion : public kSubDialogBaseClass {
  public:
    explicit kVersion(ui::Port& port);

    /// Shows the versions with the plug-in's texts `bundle` and runs the dialog until OK.
    /// `plugInBundle` (not owned; null: the version line keeps its layout text) holds the
    /// plug-in's version; `mediaData` is the open media database (not owned; null: the
    /// media-database lines are hidden); `plugInTitle` replaces the product line when given.
    /// `interfaceName` and `plugInVersion` are the opener's and not shown.
    void show(const ui::Strings& bundle, const cf::Bundle* plugInBundle, std::uint8_t* mediaData,
              std::optional<std::string> interfaceName, std::optional<std::string> plugInTitle,
              std::optional<std::string> plugInVersion);

  private:
    void setControlString() override;
    /// Fills every line from the plug-in's texts, its bundle and the media database's header.
    void setVersionString();
    void setMediaDatabaseLines();

    const cf::Bundle* m_plugInBundle = nullptr;
    std::uint8_t* m_mediaData = nullptr;
    std::optional<std::string> m_plugInTitle;
};

}  // namespace subdialogs
