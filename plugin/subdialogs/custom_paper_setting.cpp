/*
 * Runs a modal dialog in which the user edits the caller's own paper sizes directly in the
 * caller's list. The worker's standard sizes and those own sizes are joined into
 * m_outputPaper_menuList, whose positions double as table rows, and four parallel arrays hold what
 * the table draws. Selecting a row copies its entry into the name, id and size members and from
 * there into the fields; typing flows the other way and sets m_change. A registration or deletion
 * changes the caller's list, rebuilds the joined list and the arrays, then selects a row. Sizes
 * stay in tenths of a millimetre whichever unit is shown.
 */
#include "subdialogs/custom_paper_setting.h"

#include <algorithm>
#include <utility>

#include "dialogs/alert.h"
#include "dialogs/common_function.h"
#include "dialogs/plugin_strings.h"
#include "dialogs/value_controls.h"
#include "dialogs/value_rules.h"
#include "helpers/kstr.h"
#include "helpers/text_encoding.h"
#include "history_lists/list_cells.h"
#include "page_geometry/length_texts.h"
#include "paper/paper_size.h"
#include "plugin_error_codes.h"
#include "printer/printer_function.h"
#include "subdialogs/subdialogs_internal.h"

namespace subdialogs {
namespace {

using Alert = kAlert_ZORVEX_common_V600_PS;
using namespace plugin_error_codes;

constexpr char kBackSlashMessage[] = "MESS_USER_MEDIA_SETTING_BACK_SLASH_ERR";
constexpr char kConfirmationMessage[] = "MESS_USER_MEDIA_SETTING_CONFIRMATION";
constexpr char kDeleteMessage[] = "MESS_USER_MEDIA_SETTING_DELETE";
/// The question whether to replace the custom size of the same name.
constexpr char kSameSizeNameMessage[] = "MESS_SAME_USER_MEDIA_NAME";
/// The answer that closes the dialog without the name or size typed.
constexpr char kCloseUnregisteredAnswer[] = "STEXT_CLOSE_UNREGISTERED_BUTTON";

}  // namespace

/// The name field and the two size fields.
struct kCustomPaperSetting::Fields {
    Fields(ui::Port& port, const std::string& window, const ui::Strings& strings)
        : name(port, window, kCustomPaperNameEText, strings),
          width(port, window, kPaperWidthEText, strings),
          height(port, window, kPaperHeightEText, strings) {}

    commonTextField name;
    paperSizeTextField width;
    paperSizeTextField height;
};

// Without a loaded layout no handler is attached, and the destructor and show() make the same
// test. The table source, the selection handler and the actions hold this, so what is set here
// must be taken back in the destructor.
kCustomPaperSetting::kCustomPaperSetting(ui::Port& port)
    : kSubDialogBaseClass(port, kLayout), m_worker(port) {
    if (!loaded()) {
        return;
    }
    m_port.setTableSource(sWindow, kSizeListView, tableSource());
    m_port.setColumnCells(sWindow, kSizeListView, kNameColumn,
                          history_lists::drawerOf(history_lists::IconedCell));
    m_port.setColumnCells(sWindow, kSizeListView, kSizeColumn,
                          history_lists::drawerOf(history_lists::textCell));
    m_port.onSelectionChange(sWindow, kSizeListView, [this] { tableViewSelectionDidChange(); });
    m_port.onAction(sWindow, kUnitRadioMM, [this] { requestUnit(kUnitMM); });
    m_port.onAction(sWindow, kUnitRadioINCH, [this] { requestUnit(kUnitINCH); });
    m_port.onAction(sWindow, kSizeRegistButton, [this] { requestRegist(); });
    m_port.onAction(sWindow, kSizeDeleateButton, [this] { requestDeleate(); });
}

// Withdraws the handlers from the port, which would otherwise call into a destroyed dialog. A
// control that gets an action in the constructor belongs in the loop here as well.
kCustomPaperSetting::~kCustomPaperSetting() {
    if (!loaded()) {
        return;
    }
    m_fields.reset();  // its fields let go of their events
    m_port.setTableSource(sWindow, kSizeListView, {});
    m_port.onSelectionChange(sWindow, kSizeListView, nullptr);
    for (const char* control :
         {kUnitRadioMM, kUnitRadioINCH, kSizeRegistButton, kSizeDeleateButton}) {
        m_port.onAction(sWindow, control, nullptr);
    }
}

// Sets the state of one run before the base class opens the window. The fields are made before
// showDialog because setControlValues reaches them through selectUnit. The list pointer is only
// borrowed, so the caller's list must stay alive for the whole run.
std::uint8_t kCustomPaperSetting::show(const ui::Strings& bundle,
                                       std::optional<std::string> printerShortName,
                                       std::int32_t printerID,
                                       std::optional<std::string> outputPaperName,
                                       std::int16_t unit, MenuDataArray customPaperList) {
    m_outputPaperName = std::move(outputPaperName);
    m_unit = unit;
    m_customPaper_List = customPaperList;
    m_selOK = 0;
    m_change = 0;
    if (loaded()) {
        makeFields(bundle);
    }
    return showDialog(bundle, std::move(printerShortName), printerID);
}

void kCustomPaperSetting::makeFields(const ui::Strings& bundle) {
    // The old fields must be gone before the new ones are built. A plain assignment would
    // construct the new set first, and the old set would then let go of events on the same
    // controls on its way out.
    m_fields.reset();
    m_fields = std::make_unique<Fields>(m_port, sWindow, bundle);
    m_fields->name.awakeFromNib([this] { requestNameEText(); });
    m_fields->width.awakeFromNib([this] { requestSizeEText(true); });
    m_fields->height.awakeFromNib([this] { requestSizeEText(false); });
}

void kCustomPaperSetting::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_CUSTOMSIZESETTING_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kSizeDeleateButton, "STEXT_DELETE");
    setLocalizedText(kSizeRegistButton, "STEXT_REGIST");
    setLocalizedText(kUnitGroupBox, "STEXT_UNIT");
    setLocalizedText(kUnitRadioMM, "STEXT_UNITRADIO_MM");
    setLocalizedText(kUnitRadioINCH, "STEXT_UNITRADIO_INCH");
    setLocalizedText(kPaperSizeGroupBox, "STEXT_PAPERSIZE");
    setLocalizedText(kPaperWidthTitle, "STEXT_WIDTH_TITLE");
    setLocalizedText(kPaperHeightTitle, "STEXT_HEIGHT_TITLE");
    setLocalizedText(kSizeListTitle, "STEXT_SIZELIST_TITLE");
    setLocalizedText(kCustomPaperNameTitle, "STEXT_USERSIZE_NAME_TITLE");
    m_port.setColumnTitle(sWindow, kSizeListView, kNameColumn, localized("COL_PAPERNAME"));
    m_port.setColumnTitle(sWindow, kSizeListView, kSizeColumn, localized("COL_PAPERSIZE"));
}

void kCustomPaperSetting::initControls() {
    // The limits are read here, on the main thread, before the worker asks the same bundle.
    m_customLimits = {};
    // These limits bound what the user may type. The length limits apply to the height field and
    // the width limits to the width field.
    GetSupportCustomPaperSize(m_printerID, &m_customLimits.maximumLength,
                              &m_customLimits.minimumLength, &m_customLimits.maximumWidth,
                              &m_customLimits.minimumWidth);
    m_rollLimits = {};
    // The roll limits decide only which own sizes are enabled in the table, so a size that passes
    // the typing limits can still end up as a disabled row.
    GetSupportSize(m_printerID, kCustomPaperSource, &m_rollLimits.maximumLength,
                   &m_rollLimits.minimumLength, &m_rollLimits.maximumWidth,
                   &m_rollLimits.minimumWidth);
    // Cleared before the worker starts, since adoptStandardPapers drops a list that arrives while
    // the flag is set. Otherwise a second run would keep the sizes of the first run's printer.
    m_listReady = false;
    m_worker.start(m_printerID,
                   [this](PaperList papers) { adoptStandardPapers(std::move(papers)); });
    setDeleteButton();
    m_port.selectText(sWindow, kCustomPaperNameEText);
}

void kCustomPaperSetting::setControlValues() {
    // The table is filled once the worker's list is here (adoptStandardPapers).
    selectUnit();
    setRangeText();
    setPaperSizeText(false, true);
}

// The list of all papers and the table.

void kCustomPaperSetting::adoptStandardPapers(PaperList papers) {
    // The list comes either through the worker's posted delivery or through paperListReady,
    // whichever is first. A later arrival must not replace the list or rebuild the table.
    if (m_listReady) {
        return;
    }
    m_standardPapers = std::move(papers);
    m_listReady = true;
    initOutPutPaperList();
    makePaperSizeListView();
}

// take() blocks until the worker has finished, and the list is adopted on the spot instead of when
// the posted delivery gets its turn. The result is false only when no list could be taken, and
// callers then leave the list and table alone.
bool kCustomPaperSetting::paperListReady() {
    if (!m_listReady) {
        if (std::optional<PaperList> papers = m_worker.take()) {
            adoptStandardPapers(std::move(*papers));
        }
    }
    return m_listReady;
}

// The order, standard sizes first and own sizes after them, is what the row arithmetic elsewhere
// counts on. With ten standard and three own sizes, m_inBoxPaperCount is 10 and the own sizes take
// rows 10 to 12. Call this after each change to the caller's list, then makePaperSizeListView.
void kCustomPaperSetting::initOutPutPaperList() {
    m_outputPaper_menuList = m_standardPapers;
    const PaperList own = customPapers(m_customPaper_List);
    m_outputPaper_menuList.insert(m_outputPaper_menuList.end(), own.begin(), own.end());
    m_inBoxPaperCount = static_cast<std::int32_t>(m_standardPapers.size());
}

// Builds the four arrays aside and puts them in place together, one element for each entry of the
// joined list, so that a row number means the same in all of them. It must also run after a unit
// change, because the size texts depend on m_unit.
void kCustomPaperSetting::makePaperSizeListView() {
    const std::string mark = decimalMark();
    const auto side = [this, &mark](std::int32_t tenths) {
        return page_geometry::paperSizeText(tenths, m_unit, mark);
    };
    std::vector<std::string> names, sizes, icons;
    std::vector<bool> enabled;
    for (const PaperEntry& paper : m_outputPaper_menuList) {
        names.push_back(paper.name);
        icons.emplace_back(isCustomPaperID(paper.id) ? kCustomSizeIcon : kStandardSizeIcon);
        // Standard sizes skip the limit test. An own size outside the roll limits stays listed,
        // but its row is disabled.
        enabled.push_back(paper.standard || page_geometry::customPaperWithinLimits(
                                                paper.width, paper.height, m_rollLimits));
        sizes.push_back(side(paper.width) + localized("STEXT_X") + side(paper.height));
    }
    m_arrayName = std::move(names);
    m_arraySize = std::move(sizes);
    m_arrayICON = std::move(icons);
    m_arrayEnable = std::move(enabled);
    // Comes last, because the table source answers from the arrays just replaced.
    m_port.reloadTable(sWindow, kSizeListView);
}

// The callbacks read the arrays when they are called, so a reload is enough to show new contents.
// Until the worker's list arrives the arrays of a first run are empty and the row count is 0. The
// cell callback checks the row against the name array alone and relies on the size and icon arrays
// being equally long.
ui::TableSource kCustomPaperSetting::tableSource() {
    ui::TableSource source;
    source.rowCount = [this] { return static_cast<int>(m_arrayName.size()); };
    source.cell = [this](std::string_view column, int row) {
        const auto at = static_cast<std::size_t>(row);
        if (row < 0 || at >= m_arrayName.size()) {
            return ui::TableCell{};
        }
        if (column == kNameColumn) {
            return ui::TableCell{m_arrayName[at], m_arrayICON[at]};
        }
        if (column == kSizeColumn) {
            return ui::TableCell{m_arraySize[at], {}};
        }
        return ui::TableCell{};
    };
    source.rowEnabled = [this](int row) {
        const auto at = static_cast<std::size_t>(row);
        return row >= 0 && at < m_arrayEnable.size() && m_arrayEnable[at];
    };
    return source;
}

// Calls the selection handler itself, so the fields, the delete button and m_change are up to date
// on return, whether or not the port reports a selection made by code.
void kCustomPaperSetting::selectAndShowRow(int row) {
    m_port.selectRow(sWindow, kSizeListView, row);
    m_port.scrollToRow(sWindow, kSizeListView, row);
    tableViewSelectionDidChange();
}

void kCustomPaperSetting::tableViewSelectionDidChange() {
    // Cleared before the checks: without a usable row the name is forgotten, while the id and the
    // two sizes keep their values.
    m_sizeName.clear();
    const int row = m_port.selectedRow(sWindow, kSizeListView);
    if (row < 0 || !paperListReady() ||
        static_cast<std::size_t>(row) >= m_outputPaper_menuList.size()) {
        return;
    }
    const PaperEntry& paper = m_outputPaper_menuList[static_cast<std::size_t>(row)];
    m_sizeName = paper.name;
    m_sizeID = paper.id;
    m_size_w = paper.width;
    m_size_h = paper.height;
    setPaperSizeText(false, true);
    setDeleteButton();
    // Reset last, because showing a stored entry is no edit. Whatever the steps above did to the
    // flag, ok() then has nothing to ask about.
    m_change = 0;
}

// The controls.

void kCustomPaperSetting::selectUnit() {
    // Sets the radios and tells both size fields whether they hold inches. Any unit other than
    // kUnitINCH counts as not inches here, but the millimetre radio is checked only for kUnitMM
    // itself.
    const bool inch = m_unit == kUnitINCH;
    m_port.setChecked(sWindow, kUnitRadioMM, m_unit == kUnitMM);
    m_port.setChecked(sWindow, kUnitRadioINCH, inch);
    m_fields->width.setInchUnit(inch);
    m_fields->height.setInchUnit(inch);
}

// Formats the whole sentence with both limits first, so that changePriodForString works on the
// finished numbers. The texts depend on m_unit and on limits read in initControls, so this runs
// after that and again after each unit change.
void kCustomPaperSetting::setRangeText() {
    const bool inch = m_unit == kUnitINCH;
    const auto range = [this](const char* key, std::uint32_t minimum, std::uint32_t maximum) {
        return dialogs::kCommonFunction::changePriodForString(
            *m_nsBundle, formatted(key, {limitText(minimum, m_unit, true), localized("STEXT_TO"),
                                         limitText(maximum, m_unit, false)}));
    };
    m_port.setText(sWindow, kPaperWidthRatio,
                   range(inch ? "STEXT_WIDTH_INCH_RANGE" : "STEXT_WIDTH_MM_RANGE",
                         m_customLimits.minimumWidth, m_customLimits.maximumWidth));
    m_port.setText(sWindow, kPaperHeightRatio,
                   range(inch ? "STEXT_HEIGHT_INCH_RANGE" : "STEXT_HEIGHT_MM_RANGE",
                         m_customLimits.minimumLength, m_customLimits.maximumLength));
}

// Writes the stored sizes to the fields in the current unit. With name set, an own size shows its
// name and a standard size empties the field, so the user has to type a name of their own. With
// name false, a name typed but not registered survives, as a unit change needs.
void kCustomPaperSetting::setPaperSizeText(bool clamp, bool name) {
    if (name) {
        m_port.setText(sWindow, kCustomPaperNameEText,
                       isCustomPaperID(m_sizeID) ? m_sizeName : std::string());
    }
    // Here the stored sides themselves are brought within the limits, so that field and member
    // agree. In inches the stored tenths are left as they are and only converted for display.
    if (clamp && m_unit != kUnitINCH) {
        m_size_w =
            clampedSideTenths(m_size_w, m_customLimits.minimumWidth, m_customLimits.maximumWidth);
        m_size_h =
            clampedSideTenths(m_size_h, m_customLimits.minimumLength, m_customLimits.maximumLength);
    }
    const std::string mark = decimalMark();
    m_port.setText(sWindow, kPaperWidthEText, page_geometry::paperSizeText(m_size_w, m_unit, mark));
    m_port.setText(sWindow, kPaperHeightEText,
                   page_geometry::paperSizeText(m_size_h, m_unit, mark));
}

// Goes by the id of the entry last selected, not by the text in the name field, so typing another
// name leaves the button as it was.
void kCustomPaperSetting::setDeleteButton() {
    m_port.setEnabled(sWindow, kSizeDeleateButton, isCustomPaperID(m_sizeID));
}

// Text equal to the name already held is no edit, so m_change is set only when the name really
// differs.
void kCustomPaperSetting::requestNameEText() {
    std::string typed = m_port.text(sWindow, kCustomPaperNameEText);
    if (typed != m_sizeName) {
        m_sizeName = std::move(typed);
        m_change = 1;
    }
}

void kCustomPaperSetting::requestSizeEText(bool width) {
    const std::string typed = m_port.text(sWindow, width ? kPaperWidthEText : kPaperHeightEText);
    if (typed.empty()) {
        return;
    }
    // Without a value the stored side stays, just as with an empty field. With 2100 stored, text
    // that reads as 2100 tenths changes nothing, while 2105 is stored and sets m_change to 1. The
    // range is not tested here but in inputSizeCheck.
    const std::optional<std::int32_t> tenths = typedSideTenths(typed, decimalMark(), m_unit);
    std::int32_t& stored = width ? m_size_w : m_size_h;
    if (tenths && *tenths != stored) {
        stored = *tenths;
        m_change = 1;
    }
}

void kCustomPaperSetting::requestUnit(std::int16_t unit) {
    // The typed sizes are checked before m_unit changes, because the text still belongs to the old
    // unit and would be measured against the limits in the wrong one afterwards.
    if (!inputSizeCheck()) {
        selectUnit();  // the radios show the unit kept
        return;
    }
    m_unit = unit;
    selectUnit();
    setRangeText();
    if (paperListReady()) {
        makePaperSizeListView();
    }
    setPaperSizeText(true, false);
}

// Registration and deletion.

void kCustomPaperSetting::requestRegist() {
    const std::string name = m_port.text(sWindow, kCustomPaperNameEText);
    // The name is tested first, so a refused name gets its alert without waiting for the worker.
    // The list is needed next, for the comparison with the standard names.
    if (!checkName(name) || !paperListReady()) {
        return;
    }
    // Only standard sizes count as a clash here. The name of an own size passes on to
    // insertCustomPaper, which offers to replace that size.
    if (std::any_of(
            m_outputPaper_menuList.begin(), m_outputPaper_menuList.end(),
            [&name](const PaperEntry& paper) { return paper.standard && paper.name == name; })) {
        refuseName(kErrSameMediaName);
        return;
    }
    if (!inputSizeCheck()) {
        return;
    }
    const std::string mark = decimalMark();
    // Reads the field texts again instead of using m_size_w and m_size_h, so what is registered
    // comes from what the user sees. If either side gives no value, nothing is registered.
    const auto width =
        registeredSideTenths(m_port.text(sWindow, kPaperWidthEText), mark, m_unit,
                             m_customLimits.minimumWidth, m_customLimits.maximumWidth);
    const auto height =
        registeredSideTenths(m_port.text(sWindow, kPaperHeightEText), mark, m_unit,
                             m_customLimits.minimumLength, m_customLimits.maximumLength);
    if (!width || !height) {
        return;
    }
    if (m_unit != kUnitINCH) {
        // The fields show the tenths that are stored.
        m_port.setText(sWindow, kPaperWidthEText,
                       page_geometry::paperSizeText(*width, m_unit, mark));
        m_port.setText(sWindow, kPaperHeightEText,
                       page_geometry::paperSizeText(*height, m_unit, mark));
    }
    insertCustomPaper(name, hasBackslashOrYen(name), *width, *height);
}

bool kCustomPaperSetting::checkName(const std::string& name) {
    if (name.empty()) {
        refuseName(kErrUserMediaNoName);
        return false;
    }
    // The length counts bytes in the region's encoding, not characters: with two-byte characters,
    // 31 take 62 bytes and fit into kNameBytes, while 32 take 64 and do not.
    const int bytes =
        KStr::CharBytesCheck(name, text_encoding::regionEncoding(m_Region), kNameBytes);
    if (bytes == KStr::kCharBytesTooLong) {
        refuseName(kErrInputTextLong);
        return false;
    }
    // Any other non-zero result is answered like an empty name, and so is a name that counts as
    // blank.
    if (bytes != 0 || isBlankPaperName(name)) {
        refuseName(kErrUserMediaNoName);
        return false;
    }
    // Keeps the paper in use from being overwritten under its own name. When show() was given no
    // such name, the test is skipped.
    if (m_outputPaperName && name == *m_outputPaperName) {
        refuseName(kErrUserMediaChange);
        return false;
    }
    return true;
}

// Both fields are tested for being empty before either is tested for its range, so an empty height
// is reported ahead of a width out of range. Only the first problem raises an alert, and its field
// is left selected for retyping.
bool kCustomPaperSetting::inputSizeCheck() {
    const auto refuse = [this](const char* field) {
        Alert::showAlertFromErrCode(kErrInvalidValue, m_port, sWindow, *m_nsBundle, kNoCancel);
        m_port.selectText(sWindow, field);
        return false;
    };
    const std::string width = m_port.text(sWindow, kPaperWidthEText);
    const std::string height = m_port.text(sWindow, kPaperHeightEText);
    if (width.empty()) {
        return refuse(kPaperWidthEText);
    }
    if (height.empty()) {
        return refuse(kPaperHeightEText);
    }
    const std::string mark = decimalMark();
    if (!typedSideWithin(width, mark, m_unit, m_customLimits.minimumWidth,
                         m_customLimits.maximumWidth)) {
        return refuse(kPaperWidthEText);
    }
    if (!typedSideWithin(height, mark, m_unit, m_customLimits.minimumLength,
                         m_customLimits.maximumLength)) {
        return refuse(kPaperHeightEText);
    }
    return true;
}

void kCustomPaperSetting::insertCustomPaper(const std::string& name, bool backSlash,
                                            std::int32_t width, std::int32_t height) {
    // Expects a name and sides that requestRegist has already checked. Standard names were refused
    // there, so a match here means an own size to replace.
    const auto listed =
        std::find_if(m_outputPaper_menuList.begin(), m_outputPaper_menuList.end(),
                     [&name](const PaperEntry& paper) { return paper.name == name; });
    if (listed != m_outputPaper_menuList.end()) {
        // Taken before initOutPutPaperList refills the vector, which ends the iterator's validity.
        // The number still fits afterwards because a replacement is expected to keep its place in
        // the list.
        const int row = static_cast<int>(listed - m_outputPaper_menuList.begin());
        if (Alert::askBefore(m_port, sWindow, *m_nsBundle, m_nsBundle->text(kSameSizeNameMessage),
                             kReplaceAnswer) != ui::kAlertFirstButtonReturn) {
            m_port.selectText(sWindow, kCustomPaperNameEText);
            return;
        }
        if (const auto index = findCustomPaper(m_customPaper_List, name)) {
            replaceCustomPaper(m_customPaper_List, *index, name, width, height);
        }
        initOutPutPaperList();
        makePaperSizeListView();
        selectAndShowRow(row);
        m_change = 0;
        return;
    }
    // A new size needs both room in the list and a free id. With the limit at 50, a list of 49
    // accepts one more, and the next attempt is refused.
    const std::optional<std::int32_t> id = nextCustomPaperID(m_customPaper_List);
    if (customPaperCount(m_customPaper_List) >= kMaxCustomPapers || !id) {
        refuseName(kErrUserMediaLimit);
        return;
    }
    // Reached only for a new name; replacing an own size has returned further up.
    if (backSlash) {
        Alert::showCriticalAlertFromKey(m_port, sWindow, *m_nsBundle, kBackSlashMessage, nullptr,
                                        kNoCancel);
        m_port.selectText(sWindow, kCustomPaperNameEText);
        return;
    }
    appendCustomPaper(m_customPaper_List, *id, name, width, height);
    initOutPutPaperList();
    makePaperSizeListView();
    // Own sizes follow the standard ones, so the size just appended is in the last row.
    selectAndShowRow(static_cast<int>(m_outputPaper_menuList.size()) - 1);
    m_change = 0;
}

void kCustomPaperSetting::requestDeleate() {
    const int row = m_port.selectedRow(sWindow, kSizeListView);
    if (row < 0 || !paperListReady() ||
        static_cast<std::size_t>(row) >= m_outputPaper_menuList.size()) {
        return;
    }
    const std::string name = m_outputPaper_menuList[static_cast<std::size_t>(row)].name;
    if (m_outputPaperName && name == *m_outputPaperName) {
        refuseName(kErrUserMediaChange);
        return;
    }
    if (Alert::askBefore(m_port, sWindow, *m_nsBundle, formatted(kDeleteMessage, {name}),
                         kDeleteAnswer) != ui::kAlertFirstButtonReturn) {
        return;
    }
    // The row counts the standard sizes too and is no index into the caller's list, so the entry
    // is looked up there by name. When none is found, nothing is deleted.
    const std::optional<std::size_t> index = findCustomPaper(m_customPaper_List, name);
    if (!index) {
        return;
    }
    removeCustomPaper(m_customPaper_List, *index);
    initOutPutPaperList();
    makePaperSizeListView();
    // The row that followed the deleted one, else the new last row.
    const int following = m_inBoxPaperCount + static_cast<int>(*index);
    const int rows = static_cast<int>(m_outputPaper_menuList.size());
    selectAndShowRow(following < rows ? following : rows - 1);
}

// The first button closes the dialog and drops the unregistered text; any other answer returns
// before the base class can end it. Sizes registered or deleted earlier are already in the
// caller's list and are not affected.
void kCustomPaperSetting::ok() {
    if (m_change == 1 &&
        Alert::askBefore(m_port, sWindow, *m_nsBundle, m_nsBundle->text(kConfirmationMessage),
                         kCloseUnregisteredAnswer,
                         ui::AlertStyle::warning) != ui::kAlertFirstButtonReturn) {
        return;
    }
    m_change = 0;
    kSubDialogBaseClass::ok();
}

void kCustomPaperSetting::requestHelp() {
    openPrinterHelp(&PrinterFunction::CustomPaperDLGHelp);
}

std::optional<std::string> kCustomPaperSetting::helpFileName(
    const PrinterFunction& function) const {
    return function.CustomPaperDLGHelp;
}

void kCustomPaperSetting::refuseName(std::int32_t code) {
    Alert::showAlertFromErrCode(code, m_port, sWindow, *m_nsBundle, kNoCancel);
    m_port.selectText(sWindow, kCustomPaperNameEText);
}

std::string kCustomPaperSetting::decimalMark() const {
    return dialogs::DecimalSeparator(*m_nsBundle);
}

std::string kCustomPaperSetting::formatted(const char* key,
                                           const std::vector<std::string>& arguments) const {
    return dialogs::FormattedText(*m_nsBundle, key, arguments);
}

}  // namespace subdialogs
