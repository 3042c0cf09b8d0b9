// The custom canvas-size dialog: one table of every canvas size the layout dialog offers (the
// image's size, the shipped sizes, the user's sizes), in which the user adds sizes of their own and
// deletes them, shown in millimetres or inches and optionally tied to the image's proportions. It
// edits the layout dialog's user list in place; the size chosen there stays chosen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actions/action_records.h"
#include "customsize/canvas_size_text.h"
#include "layoutui/layout_context.h"
#include "settings/canvas_list_records.h"
#include "settings/layout_settings.h"

namespace layout {

class CustomPaperSetting {
  public:
    /// The window's layout and its controls.
    static constexpr const char* kWindow = "CustomPaperSetting";
    static constexpr const char* kSizeListView = "sizeListView";
    static constexpr const char* kNameColumn = "name";
    static constexpr const char* kSizeColumn = "size";
    static constexpr const char* kUnitSelect = "costomUnitSelect";
    static constexpr const char* kUnitTitle = "customUnittitle";
    static constexpr const char* kUnitMm = "customUnitMm";
    static constexpr const char* kUnitInch = "customUnitInch";
    static constexpr const char* kNameField = "customPaperNameEText";
    static constexpr const char* kWidthField = "paperWidthEText";
    static constexpr const char* kHeightField = "paperHeightEText";
    static constexpr const char* kWidthRange = "paperWidthUnit";
    static constexpr const char* kHeightRange = "paperHeightUnit";
    static constexpr const char* kAspectRatio = "aspectRatioValue";
    static constexpr const char* kAddButton = "sizeRegistButton";
    static constexpr const char* kDeleteButton = "sizeDeleateButton";
    static constexpr const char* kCloseButton = "sizeCloseButton";
    static constexpr const char* kHelpButton = "sizeHelpButton";
    static constexpr const char* kListTitle = "sizeListTitle";
    static constexpr const char* kNameTitle = "customPaperNameTitle";
    static constexpr const char* kSizeTitle = "papersizeTitle";
    static constexpr const char* kWidthTitle = "paperWidthTitle";
    static constexpr const char* kHeightTitle = "paperHeightTitle";
    /// The row icons of the bundle: the image's and the shipped sizes', and the user's sizes'.
    static constexpr const char* kFixedRowIcon = "mark";
    static constexpr const char* kUserRowIcon = "no_mark";

    /// Loads the window; without its layout the dialog has no window and showDlg shows nothing.
    explicit CustomPaperSetting(const LayoutContext& context);
    ~CustomPaperSetting();
    CustomPaperSetting(const CustomPaperSetting&) = delete;
    CustomPaperSetting& operator=(const CustomPaperSetting&) = delete;

    /// Runs the dialog with canvas size `select` chosen until the user closes it; the chosen size
    /// goes to settings->CANVAS_SIZE_LIST, the edited user list to xmlData. Answers true.
    bool showDlg(int32_t select, const PEGettingDocumentInfoStr* currentDoc,
                 UICanvasSettingsStr* uiInfo, XMLFileDataInfoStr* xmlData);
    /// Releases the dialog's rows; harmless when called twice.
    void listArrayTerminate();

    // The controls' actions.
    void requestRegist();
    void requestDeleate();
    void requestClose();
    void requestHelp();
    void selectUnit();
    void aspectRatioSet();
    void reqestWidthText();
    void reqestHeightText();
    void tableViewSelectionDidChange();

  private:
    CanvasSizeText sizeText() const { return CanvasSizeText(context_.strings, unit); }
    void connectActions();
    void setControlTexts();
    // The text (and for a name its icon) of the table's `column` in `row`; empty past the rows.
    ui::TableCell tableCell(std::string_view column, int row) const;
    // Rebuilds the rows and reloads the table.
    void makePaperSizeListView();
    void setPaperSizeText(const PaperSizeDataStr& size);
    void showSize(double width, double height);
    // Selects `row`, scrolls to it and shows it as the user's selection would.
    void selectRow(int row);
    // With the aspect lock on, sets `otherField` to the side that keeps the image's proportions
    // for the length typed in `typedField`; the image's sides are given in the same order.
    void fitOtherSide(const char* typedField, double typedImageSide, const char* otherField,
                      double otherImageSide);
    // Reads one typed length into `value` against its limits; counts 1 when it was refused.
    int32_t checkTypedLength(const char* field, double most, double least, double& value);
    void showError(const char* key);

    LayoutContext context_;
    bool hasWindow_ = false;
    XMLFileDataInfoStr* XMLRT = nullptr;
    const PEGettingDocumentInfoStr* CurrentDocInfo = nullptr;
    UICanvasSettingsStr* cvuiSet = nullptr;
    double iimgSizX = 0.0;  // the image's width and height, millimetres
    double iimgSizY = 0.0;
    uint32_t unit = kDisplayMillimetres;
    int32_t _selectSize = 0;  // the layout dialog's chosen size, a row of the table
    std::vector<std::string> m_arrayName;
    std::vector<std::string> m_arraySize;
    std::vector<std::string> m_arrayICON;
};

}  // namespace layout
