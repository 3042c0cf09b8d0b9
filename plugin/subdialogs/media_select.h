// The borderless medium dialog: it tells the user that the chosen medium cannot be printed
// without margins and offers, in a one-column list, the media of the database that can, the first
// one selected. The main window opens it before printing borderless on such a medium.
//
// OK with a medium selected answers 1 and the getters name that medium. OK with no medium
// selected (the database has none that prints borderless, or the user cleared the selection)
// answers 0 as Cancel does, so that no medium 0 is ever taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cf/bundle.h"
#include "helpers/kmenu.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/control_types.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

class kMediaSelect : public kSubDialogBaseClass {
  public:
    /// The window's layout, its controls' object names and the list's one column.
    static constexpr char kLayout[] = "PLMediaSelect";
    static constexpr char kMessText[] = "messText";
    static constexpr char kMediaView[] = "mediaView";
    static constexpr char kIconView[] = "iconView";
    static constexpr char kMediaColumn[] = "media";

    explicit kMediaSelect(ui::Port& port);
    ~kMediaSelect() override;

    /// Lists the borderless media of the database `mediaData` (borrowed; none: the model's one
    /// medium), named in the locale of the plug-in bundle `cfBundle` for the region `region`, and
    /// runs the dialog modally above the key window: 1 when OK took a medium, else 0.
    std::uint8_t show(const ui::Strings& bundle, const cf::Bundle* cfBundle, std::int32_t region,
                      std::uint8_t* mediaData);
    /// The medium taken through OK; 0 for none.
    std::int16_t getMediumID() const;
    /// Its name; none for none.
    std::optional<std::string> getMediumName() const;

  protected:
    void setControlString() override;
    /// Shows the caution icon and lists the media, the first one selected.
    void initControls() override;
    /// Takes the selected row.
    void readControlValues() override;
    /// Without a selected row, ends the dialog as Cancel does.
    void ok() override;

  private:
    void initMediumList();
    void makeMediaListView();
    /// The list's item that the row taken through OK shows.
    struct Item {
        const char* name = nullptr;
        std::int32_t mediumID = 0;
    };
    Item takenItem() const;

    const cf::Bundle* m_cfBundle = nullptr;
    std::uint8_t* m_mediaData = nullptr;
    std::vector<std::string> m_arrayName;
    MenuDataArray m_medium_menuList = nullptr;
    int m_takenRow = ui::kNoRow;
};

}  // namespace subdialogs
