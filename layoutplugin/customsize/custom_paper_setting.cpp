/*
 * Runs the dialog in which the user adds and deletes custom canvas sizes. Its list shows the
 * image's own size in row 0, then the shipped sizes, then the user's, and row numbers are turned
 * into record indexes by that order. Sizes are held in millimetres; only the texts follow the
 * display unit. Selecting a row fills the name and size fields, and adding reads them back, checks
 * them and changes the record that the caller passed in. After each change to that record the list
 * is rebuilt before a row is selected.
 */
#include "customsize/custom_paper_setting.h"

#include <cmath>
#include <optional>

#include "actions/unit_conversion.h"
#include "customsize/custom_size_list.h"
#include "dialogs/help_pages.h"
#include "dialogs/layout_alert.h"
#include "dialogs/live_text_field.h"
#include "dialogs/window_placement.h"
#include "history_lists/list_cells.h"
#include "language/user_language.h"
#include "layoutui/display_text.h"
#include "settings/canvas_size_limits.h"
#include "settings/text_field.h"

namespace layout {
namespace {

// The unit matrix's rows.
constexpr int kMillimetreRow = 0;
constexpr int kInchRow = 1;
// The row of the image's own size.
constexpr int kImageRow = 0;
constexpr const char* kIconType = ".tiff";
// The question before a size is deleted answers Delete or Cancel.
constexpr int32_t kDeleteQuestionButtons = 2;

// Whether `size` can scale the other side: a length of the image that is there.
bool isLength(double size) {
    // The finite test turns away NaN and infinity, and the sign test keeps zero from becoming a
    // divisor in fitOtherSide.
    return std::isfinite(size) && size > 0.0;
}

}  // namespace

// Handlers are connected once, and only to a window that loaded; without one, showDlg returns at
// once.
CustomPaperSetting::CustomPaperSetting(const LayoutContext& context)
    : context_(context), hasWindow_(context.port.loadWindow(kWindow)) {
    if (hasWindow_) {
        connectActions();
    }
}

CustomPaperSetting::~CustomPaperSetting() {
    listArrayTerminate();
}

void CustomPaperSetting::connectActions() {
    ui::Port& port = context_.port;
    const auto on = [&](const char* control, void (CustomPaperSetting::*action)()) {
        // The handlers hold `this`, so the object must stay at its address for as long as the port
        // can call them.
        port.onAction(kWindow, control, [this, action] { (this->*action)(); });
    };
    on(kAddButton, &CustomPaperSetting::requestRegist);
    on(kDeleteButton, &CustomPaperSetting::requestDeleate);
    on(kCloseButton, &CustomPaperSetting::requestClose);
    on(kHelpButton, &CustomPaperSetting::requestHelp);
    on(kUnitSelect, &CustomPaperSetting::selectUnit);
    on(kAspectRatio, &CustomPaperSetting::aspectRatioSet);
    // The other side follows the typed one while it is typed.
    cTextField::attach(port, kWindow, kWidthField, [this] { reqestWidthText(); });
    cTextField::attach(port, kWindow, kHeightField, [this] { reqestHeightText(); });
    port.onSelectionChange(kWindow, kSizeListView, [this] { tableViewSelectionDidChange(); });
    port.setEmptySelectionAllowed(kWindow, kSizeListView, false);
    // The table reads the member arrays on demand rather than a copy, so any change to them has to
    // be followed by reloadTable.
    port.setTableSource(
        kWindow, kSizeListView,
        ui::TableSource{[this] { return static_cast<int>(m_arrayName.size()); },
                        [this](std::string_view column, int row) { return tableCell(column, row); },
                        {}});
    // The print plug-in's cells: the name after its padlock or mark, the size over its frame.
    port.setColumnCells(kWindow, kSizeListView, kNameColumn,
                        history_lists::drawerOf(history_lists::IconedCell));
    port.setColumnCells(kWindow, kSizeListView, kSizeColumn,
                        history_lists::drawerOf(history_lists::textCell));
}

ui::TableCell CustomPaperSetting::tableCell(std::string_view column, int row) const {
    // A negative row becomes a huge unsigned number, so the single comparison below catches it
    // too. Checking the names is enough because the three arrays are filled and cleared together.
    const auto at = static_cast<std::size_t>(row);
    if (at >= m_arrayName.size()) {
        return {};
    }
    if (column == kNameColumn) {
        return {m_arrayName[at], m_arrayICON[at]};
    }
    if (column == kSizeColumn) {
        return {m_arraySize[at], {}};
    }
    return {};
}

// Sets up the window, runs it and hands the chosen row back through `uiInfo`. `select` is a row of
// the list, not an index into one of the records, and the result is true in every case, even when
// nothing could be shown.
bool CustomPaperSetting::showDlg(int32_t select, const PEGettingDocumentInfoStr* currentDoc,
                                 UICanvasSettingsStr* uiInfo, XMLFileDataInfoStr* xmlData) {
    if (!hasWindow_ || currentDoc == nullptr || uiInfo == nullptr || xmlData == nullptr) {
        return true;
    }
    ui::Port& port = context_.port;
    // Only the pointers are kept, so all three records must outlive the run of the window.
    // Additions and deletions go straight into `xmlData`.
    CurrentDocInfo = currentDoc;
    cvuiSet = uiInfo;
    XMLRT = xmlData;

    iimgSizX = UnitConversion(currentDoc->sizeUnit, currentDoc->Width, currentDoc->Resolution,
                              kUnitMillimetres);
    iimgSizY = UnitConversion(currentDoc->sizeUnit, currentDoc->Height, currentDoc->Resolution,
                              kUnitMillimetres);

    switch (uiInfo->unit) {
        case kDisplayMillimetres:
            unit = kDisplayMillimetres;
            break;
        case kDisplayInches:
            unit = kDisplayInches;
            break;
        default:
            unit = language::localeUsesMetricSystem() ? kDisplayMillimetres : kDisplayInches;
    }
    // The matrix has to be set before selectUnit is called below, since that method takes the unit
    // from the selected cell.
    port.selectCell(kWindow, kUnitSelect,
                    ui::Cell{unit == kDisplayInches ? kInchRow : kMillimetreRow, 0});

    port.setColumnTitle(kWindow, kSizeListView, kNameColumn,
                        context_.strings.text("STR_MEDIA_NAME"));
    port.setColumnTitle(kWindow, kSizeListView, kSizeColumn,
                        context_.strings.text("STR_MEDIA_SIZE"));

    _selectSize = select;
    // Builds the rows and range texts, so it must come before a row is selected. Whatever it
    // carries over from the size fields is then replaced by the image's size.
    selectUnit();
    selectRow(kImageRow);
    // Row 0 leaves the stored aspect setting alone, so it can still be read here; selecting any
    // listed size first would have cleared it.
    port.setChecked(kWindow, kAspectRatio, uiInfo->ASPECT_RATIO);
    setControlTexts();

    runCentredAboveKeyWindow(port, kWindow);
    // However the window was closed, the size chosen before stays chosen, moved with the rows
    // deleted above it.
    cvuiSet->CANVAS_SIZE_LIST = _selectSize;
    return true;
}

void CustomPaperSetting::setControlTexts() {
    ui::Port& port = context_.port;
    const ui::Strings& strings = context_.strings;
    port.setTitle(kWindow, strings.text("STR_DLGTITLE_USERPAPER"));
    const std::pair<const char*, const char*> texts[] = {
        {kListTitle, "STR_PAPER_LIST"},
        {kNameTitle, "STR_USERMEDIA_NAME"},
        {kUnitTitle, "STR_UNITLIST_FLAME"},
        {kUnitMm, "STR_MM_LOCAL"},
        {kUnitInch, "STR_INCH_LOCAL"},
        {kSizeTitle, "STR_MEDIA_SIZE"},
        {kWidthTitle, "STR_LABEL_MEDIA_SIZE_WIDTH"},
        {kHeightTitle, "STR_LABEL_MEDIA_SIZE_HEIGHT"},
        {kAspectRatio, "STR_KEEP_ASPECT_RATIO"},
        {kDeleteButton, "STR_DELETE"},
        {kAddButton, "STR_ADD"},
        {kCloseButton, "STR_MAIN_CANCEL"},
        {kHelpButton, "STR_HELP_BTN_NAME"},
    };
    for (const auto& [control, key] : texts) {
        port.setText(kWindow, control, strings.text(key));
    }
}

// The three arrays are parallel, one entry per row, and must be emptied together.
void CustomPaperSetting::listArrayTerminate() {
    m_arrayName.clear();
    m_arraySize.clear();
    m_arrayICON.clear();
}

// Rebuilds all rows from the record in the current unit. With 5 shipped sizes, they take rows 1 to
// 5 and the first user size is row 6; requestDeleate relies on this order.
void CustomPaperSetting::makePaperSizeListView() {
    listArrayTerminate();
    if (XMLRT == nullptr) {
        return;
    }
    ui::Port& port = context_.port;
    const CanvasSizeText text = sizeText();
    // A row shows its icon only when the bundle has it.
    const auto icon = [&port](const char* name) {
        // An empty name stands for a picture that could not be loaded, and the row then carries no
        // icon name.
        const std::string resource = std::string(name) + kIconType;
        return port.loadPicture(resource) ? resource : std::string();
    };
    const std::string fixedIcon = icon(kFixedRowIcon);
    const std::string userIcon = icon(kUserRowIcon);
    const auto addRow = [&](std::string name, double width, double height,
                            const std::string& rowIcon) {
        m_arrayName.push_back(std::move(name));
        m_arraySize.push_back(
            formatTexts("%@ x %@", {text.toolDToString(width), text.toolDToString(height)}));
        m_arrayICON.push_back(rowIcon);
    };
    addRow(context_.strings.text("STR_IN_IMAGESIZE2"), iimgSizX, iimgSizY, fixedIcon);
    for (int32_t i = 0; i < shippedSizeCount(*XMLRT); ++i) {
        const PaperSizeDataStr& size = XMLRT->CanvasTempData[static_cast<std::size_t>(i)];
        // A shipped size stores a key of the string table as its name, while a user size below
        // stores the typed text itself and must not be looked up.
        addRow(context_.strings.text(textFieldView(size.Name)), size.Horizontal, size.Vertical,
               fixedIcon);
    }
    for (int32_t i = 0; i < userSizeCount(*XMLRT); ++i) {
        const PaperSizeDataStr& size = XMLRT->CustomCanvasData[static_cast<std::size_t>(i)];
        addRow(std::string(textFieldView(size.Name)), size.Horizontal, size.Vertical, userIcon);
    }
    // Reloading comes last, when the arrays are complete and of equal length.
    port.reloadTable(kWindow, kSizeListView);
}

void CustomPaperSetting::setPaperSizeText(const PaperSizeDataStr& size) {
    const std::string_view name = textFieldView(size.Name);
    // A non-zero ID marks a name that is a string table key; with ID 0 the name is shown as it is
    // stored.
    context_.port.setText(kWindow, kNameField,
                          size.ID != 0 ? context_.strings.text(name) : std::string(name));
    showSize(size.Horizontal, size.Vertical);
}

void CustomPaperSetting::showSize(double width, double height) {
    const CanvasSizeText text = sizeText();
    context_.port.setText(kWindow, kWidthField, text.toolDToString(width));
    context_.port.setText(kWindow, kHeightField, text.toolDToString(height));
}

void CustomPaperSetting::selectRow(int row) {
    context_.port.selectRow(kWindow, kSizeListView, row);
    context_.port.scrollToRow(kWindow, kSizeListView, row);
    // Called directly so that the fields and the delete button are up to date on return, without
    // depending on the port to report a selection made by code. A second call for the same row
    // sets the same values again.
    tableViewSelectionDidChange();
}

// Brings the fields, the aspect setting and the delete button in line with the selected row. It
// does nothing without a row or before showDlg has supplied the record.
void CustomPaperSetting::tableViewSelectionDidChange() {
    ui::Port& port = context_.port;
    const int row = port.selectedRow(kWindow, kSizeListView);
    if (row == ui::kNoRow || XMLRT == nullptr) {
        return;
    }
    if (row == kImageRow) {
        port.setText(kWindow, kNameField, context_.strings.text("STR_IN_IMAGESIZE2"));
        showSize(iimgSizX, iimgSizY);
    } else if (const PaperSizeDataStr* size = canvasRowRecord(*XMLRT, row)) {
        setPaperSizeText(*size);
        // A listed size has its own proportions, so keeping the image's ratio is switched off both
        // in the window and in the caller's settings.
        port.setChecked(kWindow, kAspectRatio, false);
        cvuiSet->ASPECT_RATIO = false;
    }
    port.setEnabled(kWindow, kDeleteButton, canvasRowKind(*XMLRT, row) == CanvasRowKind::user);
}

void CustomPaperSetting::selectUnit() {
    ui::Port& port = context_.port;
    // The fields must be read before `unit` changes, as their texts are still in the old one. A
    // width of "254" in millimetres is read as 254 mm and, after a switch to inches, written back
    // as 10 inches.
    const double width = sizeText().toolSToDouble(port.text(kWindow, kWidthField));
    const double height = sizeText().toolSToDouble(port.text(kWindow, kHeightField));

    const std::optional<ui::Cell> cell = port.selectedCell(kWindow, kUnitSelect);
    // With no cell selected the unit falls back to millimetres.
    unit = cell && cell->row == kInchRow ? kDisplayInches : kDisplayMillimetres;

    const CanvasSizeText text = sizeText();
    const std::string range =
        context_.strings.text(unit == kDisplayInches ? "STR_SIZEUNIT_INCH" : "STR_SIZEUNIT_MM") +
        context_.strings.text("STR_RANGE");
    port.setText(kWindow, kWidthRange,
                 formatTexts(range, {text.toolDToString(kLeastCanvasWidth),
                                     text.toolDToString(kMostCanvasWidth)}));
    port.setText(kWindow, kHeightRange,
                 formatTexts(range, {text.toolDToString(kLeastCanvasHeight),
                                     text.toolDToString(kMostCanvasHeight)}));

    // The size column holds finished texts, so a new unit means building every row again.
    makePaperSizeListView();
    showSize(width, height);
}

void CustomPaperSetting::aspectRatioSet() {
    const bool on = context_.port.isChecked(kWindow, kAspectRatio);
    cvuiSet->ASPECT_RATIO = on;
    // Switching the ratio on returns to the image row, so that both fields start from the image's
    // own sides. Switching it off leaves them untouched.
    if (on) {
        selectRow(kImageRow);
    }
}

void CustomPaperSetting::reqestWidthText() {
    fitOtherSide(kWidthField, iimgSizX, kHeightField, iimgSizY);
}

void CustomPaperSetting::reqestHeightText() {
    fitOtherSide(kHeightField, iimgSizY, kWidthField, iimgSizX);
}

// Scales the untyped side by the image's ratio: for an image of 200 x 100 mm, a typed width of 300
// gives 100 * (300 / 200) = 150 for the height. A text without a leading digit counts as 0 and
// makes the other side 0.
void CustomPaperSetting::fitOtherSide(const char* typedField, double typedImageSide,
                                      const char* otherField, double otherImageSide) {
    ui::Port& port = context_.port;
    // The typed image side is the divisor, so an image without a usable length leaves the other
    // field as it is.
    if (!cvuiSet->ASPECT_RATIO || !port.isEnabled(kWindow, typedField) ||
        !isLength(typedImageSide)) {
        return;
    }
    const CanvasSizeText text = sizeText();
    const double typed = text.toolSToDouble(port.text(kWindow, typedField));
    port.setText(kWindow, otherField,
                 text.toolDToString(otherImageSide * (typed / typedImageSide)));
}

// Returns 0 with the length in `value`, or 1 when the text can't be used. Text that isn't a number
// stays in the field, while a number out of range is replaced by the limit it passed.
int32_t CustomPaperSetting::checkTypedLength(const char* field, double most, double least,
                                             double& value) {
    ui::Port& port = context_.port;
    const CanvasSizeText text = sizeText();
    const std::string typed = port.text(kWindow, field);
    if (!text.isTypedNumber(typed)) {
        return 1;
    }
    if (text.toolCheckCPSStrMaxMin(typed, most, least, value) != 0) {
        port.setText(kWindow, field, text.toolDToString(value));
        return 1;
    }
    return 0;
}

void CustomPaperSetting::requestRegist() {
    ui::Port& port = context_.port;
    double width = 0.0;
    double height = 0.0;
    // Both fields are checked before anything is reported, so one message covers them and each
    // out-of-range side is corrected in the same go.
    int32_t errors = checkTypedLength(kWidthField, kMostCanvasWidth, kLeastCanvasWidth, width);
    errors += checkTypedLength(kHeightField, kMostCanvasHeight, kLeastCanvasHeight, height);
    if (errors != 0) {
        showError("STR_ERR_CREATEPAPER3");
        return;
    }
    // The capacity is tested before the append, so a full list is reported and the record stays
    // unchanged.
    if (userSizeCount(*XMLRT) >= static_cast<int32_t>(kUserCanvasCapacity)) {
        showError("STR_ERR_CREATEPAPER4");
        return;
    }
    const std::string name = port.text(kWindow, kNameField);
    // The name is compared with the names as displayed, which include the image row and the
    // translated shipped sizes. A null result means that it is accepted.
    if (const char* error = newCanvasNameError(name, m_arrayName)) {
        showError(error);
        return;
    }
    // Rewrites the fields from the checked values, so that they show what is about to be stored.
    showSize(width, height);
    appendUserSize(*XMLRT, name, width, height);
    makePaperSizeListView();
    // The new size is expected at the end of the user sizes, which are the last rows of the list.
    selectRow(static_cast<int>(m_arrayName.size()) - 1);
}

void CustomPaperSetting::requestDeleate() {
    ui::Port& port = context_.port;
    const int row = port.selectedRow(kWindow, kSizeListView);
    // Only user sizes can be deleted; the image row and the shipped sizes are turned away here
    // even if the button was enabled.
    if (row == ui::kNoRow || canvasRowKind(*XMLRT, row) != CanvasRowKind::user) {
        return;
    }
    // The row chosen when the dialog opened can't be deleted, as its number is handed back to the
    // caller on closing.
    if (row == _selectSize) {
        showError("STR_ERR_CREATEPAPER1");
        return;
    }
    const ui::Strings& strings = context_.strings;
    // Any answer other than the first button, Delete, leaves the size in place.
    if (cAlert::showCostomAlert(port, strings, strings.text("STR_CREATEPAPER_DEL_INFO"),
                                ui::AlertStyle::question, kDeleteQuestionButtons,
                                {strings.text("STR_DELETE"), strings.text("STR_MAIN_CANCEL")}) !=
        kAlertFirstButton) {
        return;
    }
    // Takes off the image row and the shipped rows: with 5 shipped sizes, row 7 is user size 7 - 1
    // - 5 = 1, counted from 0.
    removeUserSize(*XMLRT, row - 1 - shippedSizeCount(*XMLRT));
    // Rows below the deleted one move up by one, so a chosen row 8 becomes 7 when row 6 goes.
    if (row < _selectSize) {
        --_selectSize;
    }
    makePaperSizeListView();
    // There is a row above in every case, since a user row comes after the image row.
    selectRow(row - 1);
}

// Nothing is stored here; showDlg writes the chosen row back once the window's run has ended.
void CustomPaperSetting::requestClose() {
    closeModalWindow(context_.port, kWindow);
}

void CustomPaperSetting::requestHelp() {
    cRequestHelp::openHelp(context_.port, context_.strings, kCustomCanvasHelpPage,
                           context_.bundlePath);
}

void CustomPaperSetting::showError(const char* key) {
    cAlert::showAlert(context_.port, context_.strings, context_.strings.text(key), kAlertError);
}

}  // namespace layout
