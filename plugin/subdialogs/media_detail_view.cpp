/*
 * Fills one placed layout from a media detail record, keeps dependent controls in step while the
 * user works, and reads the choices back. initView has to run first: it keeps the medium, print
 * mode and string table, and works out from the printer model which items are supported.
 * setControlValues then copies the record, fills the menus, selects the stored keys and applies
 * the dependencies; getControlValues writes the supported controls over that same copy and hands
 * it out. Clicks on three of the check boxes apply the dependencies again, and a pick in the
 * leading margin menu can raise a warning.
 */
#include "subdialogs/media_detail_view.h"

#include <utility>

#include "dialogs/alert.h"
#include "loaders/media_db_loader.h"
#include "mediadb/media_hints.h"
#include "paper/paper_size.h"
#include "printer/printer_function.h"

namespace subdialogs {
namespace {

using dialogs::MenuKeyRange;

constexpr MenuKeyRange kTipSpaceKeys{1, 4};
constexpr MenuKeyRange kBackendSpaceKeys{1, 3};
constexpr MenuKeyRange kPaperThickKeys{1, 4};
constexpr MenuKeyRange kSuctionKeys{1, 5};
constexpr MenuKeyRange kPageWaitKeys{1, 9};
constexpr MenuKeyRange kBandWaitKeys{1, 7};
/// The legacy group cuts at no slow speed.
constexpr MenuKeyRange kLegacyCutSpeedKeys{1, 3};
constexpr MenuKeyRange kCutSpeedKeys{1, 4};
// Calibration keys start at 0, so a stored 0 is a real choice here; the other menus start at 1,
// and a stored 0 falls back to their first item.
constexpr MenuKeyRange kCalibrationKeys{0, 2};
/// The third SSC level is not offered.
constexpr MenuKeyRange kSscLevelKeys{1, 2};

/// Margin types of the models whose smallest leading margin is 3 mm or 5 mm, and the tip keys of
/// those smallest margins.
constexpr std::uint16_t kMarginType3mm = 30;
constexpr std::uint16_t kMarginType5mm = 50;
constexpr std::int32_t kSmallestTip3mm = 2;
constexpr std::int32_t kSmallestTip5mm = 3;

/// The finest print quality, at which the printer decides the ink impact itself.
constexpr std::int32_t kFinestPrintMode = 16;

}  // namespace

kMediaDetailView::kMediaDetailView(ui::Port& port, std::string layout, std::string window)
    : m_port(port), m_layout(std::move(layout)), m_window(std::move(window)) {
    connectActions(true);
}

kMediaDetailView::~kMediaDetailView() {
    connectActions(false);
}

// The callbacks hold a bare `this`, so they must not outlast the view. Connecting and
// disconnecting walk the same controls, so a control added here is covered in both directions.
void kMediaDetailView::connectActions(bool connect) {
    m_port.onAction(m_layout, kTipMarginMenu,
                    connect ? ui::Port::Callback([this] { requestTipMarginMenu(); }) : nullptr);
    for (const char* checkBox : {kSscChk, kInkImpactChk, kForceOneDirectionChk}) {
        m_port.onAction(m_layout, checkBox,
                        connect ? ui::Port::Callback([this] { setUIConstrains(); }) : nullptr);
    }
}

void kMediaDetailView::initView(std::uint8_t* mediaData, const ui::Strings& bundle,
                                std::int32_t printerID, std::int16_t mediumID,
                                std::int32_t printMode, std::int32_t paperSource) {
    m_mediaData = mediaData;
    m_nsBundle = &bundle;
    m_printerID = printerID;
    m_mediumID = mediumID;
    m_printMode = printMode;
    m_paperSource = paperSource;
    // The flags must be set before initSetTitleTexts, which picks texts by them, and before
    // menuFields and checkFields copy them into their rows.
    m_supports = Supports{
        .backendMargin = Check_FarEndMargin_Printer(printerID) != 0,
        .unidirectional = Check_UnidirectionalPrinting_Printer(printerID) != 0,
        .inkImpact = Check_InkImpact_Printer(printerID) != 0,
        .paperThick = Check_MediaThickness_Printer(printerID) != 0,
        .paperSuction = Check_VacuumStrength_Printer(printerID) != 0,
        .cutSpeed = Check_CutSpeed_Printer(printerID) != 0,
        .calibration = Check_Calibration_Printer(printerID) != 0,
        .ssc = Check_SSC_Printer(printerID) != 0,
        .legacyGroup = CheckPrinterTypeM105_107(printerID) != 0,
    };
    initSetTitleTexts();
}

std::array<kMediaDetailView::MenuField, kMediaDetailView::kMenuCount> kMediaDetailView::menuFields()
    const {
    // Each row ties a menu to its record field and support flag, so showing and reading back use
    // the same pairing. A new row needs kMenuCount raised; with fewer rows than the count, the
    // rest are zero-filled, count as unsupported and are skipped by both loops.
    return {{
        {kPageWaitMenu, &MediaDetailValues::pageWaitTime, true},
        {kScanWaitMenu, &MediaDetailValues::bandWaitTime, true},
        {kTipMarginMenu, &MediaDetailValues::tipSpace, true},
        {kBackendMarginMenu, &MediaDetailValues::backendSpace, m_supports.backendMargin},
        {kPaperThickMenu, &MediaDetailValues::paperThick, m_supports.paperThick},
        {kPaperSuctionMenu, &MediaDetailValues::paperSuction, m_supports.paperSuction},
        {kCutSpeedMenu, &MediaDetailValues::cutspeed, m_supports.cutSpeed},
        {kCalibrationMenu, &MediaDetailValues::calibration, m_supports.calibration},
        {kSscPopUp, &MediaDetailValues::sscLevel, m_supports.ssc},
    }};
}

std::array<kMediaDetailView::CheckField, kMediaDetailView::kCheckBoxCount>
kMediaDetailView::checkFields() const {
    return {{
        {kMirrorChk, &MediaDetailValues::mirror, true},
        {kForceOneDirectionChk, &MediaDetailValues::forceOneDirection, m_supports.unidirectional},
        {kInkImpactChk, &MediaDetailValues::inkImpact, m_supports.inkImpact},
        {kSscChk, &MediaDetailValues::ssc, m_supports.ssc},
    }};
}

void kMediaDetailView::initSetTitleTexts() {
    m_port.setText(m_layout, kInkDryGroupBox, localized("STEXT_DT_PAGEINKDRY_TITLE"));
    m_port.setText(m_layout, kRollMarginGroupBox, localized("STEXT_DT_ROLLSPACE"));
    setMenuTitle(kPageWaitTitle, "STEXT_DT_PAGEWAIT_TITLE", true);
    setMenuTitle(kScanWaitTitle, "STEXT_DT_BANDWAIT_TITLE", true);
    setMenuTitle(kTipMarginTitle, "STEXT_DT_TIPSP_TITLE", true);
    setMenuTitle(kBackendMarginTitle, "STEXT_DT_BACKENDSP_TITLE", m_supports.backendMargin);
    setMenuTitle(kPaperThickTitle, "STEXT_DT_PAPERTHICK_TITLE", m_supports.paperThick);
    setMenuTitle(kPaperSuctionTitle, "STEXT_DT_PAPER_SUCTION_TITLE", m_supports.paperSuction);
    setMenuTitle(kCutSpeedTitle, "STEXT_DT_CUTSPEED_TITLE", m_supports.cutSpeed);
    setMenuTitle(kCalibrationTitle, "STEXT_DT_CALIBRATION_TITLE", m_supports.calibration);
    showCheckBox(kMirrorChk, "STEXT_DT_MIRROR", true);
    showCheckBox(kForceOneDirectionChk, "STEXT_DT_FORCE_ONEDIRECTION", m_supports.unidirectional);
    showCheckBox(kInkImpactChk, "STEXT_DT_INKIMPACT", m_supports.inkImpact);
    // The SSC box keeps its place without the model's support: only its text goes.
    m_port.setText(m_layout, kSscChk,
                   m_supports.ssc ? localized("STEXT_DT_SSC_CHKBOX_TEXT") : std::string());
    m_port.setEnabled(m_layout, kSscChk, m_supports.ssc);
}

void kMediaDetailView::setMenuTitle(const char* title, const char* textKey, bool supported) {
    m_port.setText(m_layout, title, supported ? localized(textKey) : std::string());
}

// The text is set even for an unsupported box; hiding and disabling take it away. Both states are
// written in either case, so opening the layout again for another model brings a hidden box back.
void kMediaDetailView::showCheckBox(const char* checkBox, const char* textKey, bool supported) {
    m_port.setText(m_layout, checkBox, localized(textKey));
    m_port.setHidden(m_layout, checkBox, !supported);
    m_port.setEnabled(m_layout, checkBox, supported);
}

void kMediaDetailView::setControls() {
    // A margin type other than 30 gets the 5 mm table. The menus are filled before anything is
    // selected, because a key can be selected only once its item exists.
    const bool margin3mm = marginType() == kMarginType3mm;
    buildMenu(kTipMarginMenu, true, margin3mm ? TIPSPACE3MM_MENU : TIPSPACE5MM_MENU,
              margin3mm ? sizeof TIPSPACE3MM_MENU : sizeof TIPSPACE5MM_MENU, kTipSpaceKeys);
    buildMenu(kBackendMarginMenu, m_supports.backendMargin, BACKENDSPACE5MM_MENU,
              sizeof BACKENDSPACE5MM_MENU, kBackendSpaceKeys);
    buildMenu(kPaperThickMenu, m_supports.paperThick, PAPERTHICK_MENU, sizeof PAPERTHICK_MENU,
              kPaperThickKeys);
    buildMenu(kPaperSuctionMenu, m_supports.paperSuction, SUCTION_MENU, sizeof SUCTION_MENU,
              kSuctionKeys);
    buildMenu(kPageWaitMenu, true, PAGETIME_MENU, sizeof PAGETIME_MENU, kPageWaitKeys);
    buildMenu(kScanWaitMenu, true, BANDTIME_MENU, sizeof BANDTIME_MENU, kBandWaitKeys);
    // Both groups share one table and differ only in the range: a stored speed of 4 is within the
    // range of the other models, but in the legacy group it falls back to the first item.
    buildMenu(kCutSpeedMenu, m_supports.cutSpeed, CUTSPEED_MENU, sizeof CUTSPEED_MENU,
              m_supports.legacyGroup ? kLegacyCutSpeedKeys : kCutSpeedKeys);
    buildMenu(kCalibrationMenu, m_supports.calibration, CALIBRATION_MENU, sizeof CALIBRATION_MENU,
              kCalibrationKeys);
    buildMenu(kSscPopUp, m_supports.ssc, SSC_MENU, sizeof SSC_MENU, kSscLevelKeys);
}

// The size is in bytes, not entries, so callers pass sizeof of the table itself. A supported menu
// dereferences the string table that initView keeps.
void kMediaDetailView::buildMenu(const char* menu, bool supported, const PopMenuTbl* table,
                                 std::int64_t tableBytes, MenuKeyRange keys) {
    if (supported) {
        dialogs::fillPopUpFromTable(m_port, m_layout, menu, *m_nsBundle, table, tableBytes, keys);
    } else {
        m_port.clearMenu(m_layout, menu);
    }
    // An empty menu offers nothing to open.
    m_port.setEnabled(m_layout, menu, supported);
}

// The whole record is copied first, because setUIConstrains reads the SSC level from the copy and
// unsupported fields have to survive until getControlValues. The constraints come last since they
// test the check boxes just set; a stored ink impact that the medium forbids therefore raises its
// alert already here.
void kMediaDetailView::setControlValues(const MediaDetailValues& values) {
    m_details = values;
    setControls();
    for (const MenuField& item : menuFields()) {
        if (item.supported) {
            selectMenuValue(item.menu, m_details.*item.field);
        }
    }
    for (const CheckField& item : checkFields()) {
        if (item.supported) {
            m_port.setChecked(m_layout, item.checkBox, m_details.*item.field != 0);
        }
    }
    setUIConstrains();
}

// Works on the copy made by setControlValues, so fields without a supported control, blur
// prevention among them, go out as they came in.
void kMediaDetailView::getControlValues(MediaDetailValues* values) {
    for (const MenuField& item : menuFields()) {
        if (item.supported) {
            readMenuValue(item.menu, &(m_details.*item.field));
        }
    }
    for (const CheckField& item : checkFields()) {
        if (item.supported) {
            // Box fields come back as 0 or 1: a stored 2 shows as checked and is returned as 1.
            m_details.*item.field = m_port.isChecked(m_layout, item.checkBox) ? 1 : 0;
        }
    }
    *values = m_details;
}

void kMediaDetailView::selectMenuValue(const char* menu, std::int32_t key) {
    if (!m_port.selectMenuTag(m_layout, menu, key)) {
        m_port.selectMenuIndex(m_layout, menu, 0);
    }
}

void kMediaDetailView::readMenuValue(const char* menu, std::int32_t* field) const {
    if (const std::optional<int> tag = m_port.selectedMenuTag(m_layout, menu)) {
        *field = *tag;
    }
}

void kMediaDetailView::setUIConstrains() {
    if (m_mediaData != nullptr) {
        if (m_supports.inkImpact) {
            applyInkImpactHints();
        }
    } else {
        // With no database both boxes are cleared as well as disabled, so a supported one reads
        // back as 0 even if the record held 1.
        for (const char* checkBox : {kForceOneDirectionChk, kInkImpactChk}) {
            m_port.setChecked(m_layout, checkBox, false);
            m_port.setEnabled(m_layout, checkBox, false);
        }
    }
    if (m_supports.ssc) {
        // Switching SSC off restores the level held in the copy: if the copy holds 1 and the user
        // picked 2, clearing the box shows 1 again, and that is the level read back.
        const bool sscOn = m_port.isChecked(m_layout, kSscChk);
        m_port.setEnabled(m_layout, kSscPopUp, sscOn);
        if (!sscOn) {
            selectMenuValue(kSscPopUp, m_details.sscLevel);
        }
    }
}

void kMediaDetailView::applyInkImpactHints() {
    // At this quality the box is locked but its check mark stays, so the stored choice is still
    // read back; the hints are not loaded and no alert appears.
    if (m_printMode == kFinestPrintMode) {
        m_port.setEnabled(m_layout, kInkImpactChk, false);
        return;
    }
    std::uint32_t mediumHint = 0;
    std::uint32_t optimizeHint = 0;
    Load_mdb3MediumHint(m_mediaData, m_mediumID, &mediumHint);
    Load_mdb3OptimizeModeHint(m_mediaData, m_mediumID, &optimizeHint);
    if (inkImpactAllowed(mediumHint, optimizeHint)) {
        m_port.setEnabled(m_layout, kInkImpactChk, true);
        return;
    }
    // The alert appears only when a checked box is about to be cleared. Once it is cleared, the
    // next run of the constraints finds it off and just keeps it disabled.
    if (m_port.isChecked(m_layout, kInkImpactChk)) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, m_window, *m_nsBundle,
                                                               kInkImpactOffMessage, nullptr, 0);
        m_port.setChecked(m_layout, kInkImpactChk, false);
    }
    m_port.setEnabled(m_layout, kInkImpactChk, false);
}

void kMediaDetailView::requestTipMarginMenu() {
    const std::optional<int> key = m_port.selectedMenuTag(m_layout, kTipMarginMenu);
    if (!key) {
        return;
    }
    const std::uint16_t type = marginType();
    // The key is judged together with the type: key 3 warns for type 50 but not for type 30, where
    // key 2 does. The pick itself stays selected after the warning.
    if ((type == kMarginType3mm && *key == kSmallestTip3mm) ||
        (type == kMarginType5mm && *key == kSmallestTip5mm)) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(m_port, m_window, *m_nsBundle,
                                                               kBlankTipMessage, nullptr, 0);
    }
}

// Asked afresh each time from the printer and paper source kept by initView, so the table chosen
// in setControls and the warning test go by the same type.
std::uint16_t kMediaDetailView::marginType() const {
    return GetPrinterMarginSize(m_printerID, m_paperSource, nullptr, nullptr, nullptr, nullptr);
}

std::string kMediaDetailView::localized(const char* key) const {
    return m_nsBundle->text(key);
}

}  // namespace subdialogs
