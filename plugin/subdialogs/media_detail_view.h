// One prepared layout of the media detail dialog: the printer-side handling of the medium (ink
// drying waits, roll margins, cut speed, calibration, paper thickness, suction, SSC and its
// level, unidirectional printing, ink impact, mirror printing). Every layout has the same
// controls; the view fills only those the printer's model supports, leaving the others without
// text and without items (an unsupported check box is hidden).
//
// The view is a panel placed inside the dialog's window; its controls are addressed with the
// layout's name. It reads and writes a media detail record: the menus show the record's keys as
// their items' tags, and a stored key that the menu lacks selects the menu's first item, so that
// OK stores a key the menu offers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/pop_up_menus.h"
#include "helpers/pop_menu.h"

#include "setting_groups.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

class kMediaDetailView {
  public:
    /// The controls' object names, the same in every layout.
    static constexpr char kInkDryGroupBox[] = "inkDryGroupBox";
    static constexpr char kPageWaitTitle[] = "pageWaitTitle";
    static constexpr char kPageWaitMenu[] = "pageWaitMenu";
    static constexpr char kScanWaitTitle[] = "scanWaitTitle";
    static constexpr char kScanWaitMenu[] = "scanWaitMenu";
    static constexpr char kRollMarginGroupBox[] = "rollMarginGroupBox";
    static constexpr char kTipMarginTitle[] = "tipMarginTitle";
    static constexpr char kTipMarginMenu[] = "tipMarginMenu";
    static constexpr char kBackendMarginTitle[] = "backendMarginTitle";
    static constexpr char kBackendMarginMenu[] = "backendMarginMenu";
    static constexpr char kPaperSuctionTitle[] = "paperSuctionTitle";
    static constexpr char kPaperSuctionMenu[] = "paperSuctionMenu";
    static constexpr char kPaperThickTitle[] = "paperThickTitle";
    static constexpr char kPaperThickMenu[] = "paperThickMenu";
    static constexpr char kCutSpeedTitle[] = "cutSpeedTitle";
    static constexpr char kCutSpeedMenu[] = "cutSpeedMenu";
    static constexpr char kCalibrationTitle[] = "calibrationTitle";
    static constexpr char kCalibrationMenu[] = "calibrationMenu";
    static constexpr char kMirrorChk[] = "mirrorChk";
    static constexpr char kMirrorIcon[] = "mirrorICON";
    static constexpr char kForceOneDirectionChk[] = "forceOneDirectionChk";
    static constexpr char kInkImpactChk[] = "inkImpactChk";
    static constexpr char kSscChk[] = "ssc_chk";
    static constexpr char kSscPopUp[] = "sscPopUp";

    /// The alerts the view shows.
    static constexpr char kBlankTipMessage[] = "MESS_MSG_BLANK_TIP";
    static constexpr char kInkImpactOffMessage[] = "MESS_MSG_INK_IMPACT_OFF_2";

    /// The view of the placed layout `layout`, in the dialog window `window` (whose alerts give
    /// the key back to it).
    kMediaDetailView(ui::Port& port, std::string layout, std::string window);
    ~kMediaDetailView();
    kMediaDetailView(const kMediaDetailView&) = delete;
    kMediaDetailView& operator=(const kMediaDetailView&) = delete;

    /// Takes the medium database (none: no hints to read), the medium, the print quality and the
    /// paper source the dialog opened for, then sets the texts and hides what the printer's model
    /// lacks. `mediaData` and `bundle` are not owned.
    void initView(std::uint8_t* mediaData, const ui::Strings& bundle, std::int32_t printerID,
                  std::int16_t mediumID, std::int32_t printMode, std::int32_t paperSource);
    /// Builds the supported menus and shows `values` in them, then applies the dependencies.
    void setControlValues(const MediaDetailValues& values);
    /// Reads the supported controls into `*values`; the other fields keep what was shown last.
    void getControlValues(MediaDetailValues* values);

  private:
    /// What the printer's model offers of the items that depend on it.
    struct Supports {
        bool backendMargin = false;
        bool unidirectional = false;
        bool inkImpact = false;
        bool paperThick = false;
        bool paperSuction = false;
        bool cutSpeed = false;
        bool calibration = false;
        bool ssc = false;
        bool legacyGroup = false;  ///< fewer cut speeds
    };
    struct MenuField {
        const char* menu;
        std::int32_t MediaDetailValues::*field;
        bool supported;
    };
    struct CheckField {
        const char* checkBox;
        std::uint8_t MediaDetailValues::*field;
        bool supported;
    };
    static constexpr std::size_t kMenuCount = 9;
    static constexpr std::size_t kCheckBoxCount = 4;

    std::array<MenuField, kMenuCount> menuFields() const;
    std::array<CheckField, kCheckBoxCount> checkFields() const;
    /// Fills `menu` from the table's keys when the model supports it; else empties it.
    void buildMenu(const char* menu, bool supported, const PopMenuTbl* table,
                   std::int64_t tableBytes, dialogs::MenuKeyRange keys);
    void initSetTitleTexts();
    void setControls();
    /// Ink impact by the medium and the print mode, unidirectional printing without a media
    /// database, the SSC level by the SSC box.
    void setUIConstrains();
    void applyInkImpactHints();
    /// Warns when the user picked the smallest leading margin of the model.
    void requestTipMarginMenu();
    /// The model's margin type for the paper source: 30 or 50.
    std::uint16_t marginType() const;
    /// Selects the item tagged `key`, or the first item when the menu has none.
    void selectMenuValue(const char* menu, std::int32_t key);
    /// The selected item's tag into `*field`; nothing selected leaves it.
    void readMenuValue(const char* menu, std::int32_t* field) const;
    void showCheckBox(const char* checkBox, const char* textKey, bool supported);
    void setMenuTitle(const char* title, const char* textKey, bool supported);
    std::string localized(const char* key) const;
    void connectActions(bool connect);

    ui::Port& m_port;
    const std::string m_layout;
    const std::string m_window;
    std::uint8_t* m_mediaData = nullptr;
    const ui::Strings* m_nsBundle = nullptr;
    std::int32_t m_printerID = 0;
    std::int16_t m_mediumID = 0;
    std::int32_t m_printMode = 0;
    std::int32_t m_paperSource = 0;
    Supports m_supports;
    MediaDetailValues m_details;
};

}  // namespace subdialogs
