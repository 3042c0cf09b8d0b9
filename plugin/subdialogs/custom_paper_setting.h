// The custom paper dialog: the user's own named paper sizes (at most 50) beside the model's
// standard roll paper sizes. The user types a name, a width and a height in millimetres or inches,
// registers a new size or overwrites one of the own sizes, and deletes own sizes.
//
// The dialog works on the settings model's custom paper list in place: every registration and
// deletion holds at once, also after Cancel. OK and Cancel decide only whether the unit chosen
// here goes back to the opener (getUnit). The paper in use in the page setup can be neither
// overwritten nor deleted.
//
// The list of all papers is built on a worker; the table is first filled once the list is on the
// main thread, and anything that needs the list before then waits for the worker.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "helpers/kmenu.h"
#include "page_geometry/custom_paper_limits.h"
#include "subdialogs/custom_paper_list.h"
#include "subdialogs/custom_paper_worker.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

class kCustomPaperSetting : public kSubDialogBaseClass {
  public:
    /// The window's layout and its controls' object names.
    static constexpr char kLayout[] = "PLCustomPaperSetting";
    static constexpr char kSizeListTitle[] = "sizeListTitle";
    static constexpr char kSizeListView[] = "sizeListView";
    static constexpr char kNameColumn[] = "name";
    static constexpr char kSizeColumn[] = "size";
    static constexpr char kCustomPaperNameTitle[] = "customPaperNameTitle";
    static constexpr char kCustomPaperNameEText[] = "customPaperNameEText";
    static constexpr char kUnitGroupBox[] = "unitGroupBox";
    static constexpr char kUnitRadioMM[] = "unitRadioMM";
    static constexpr char kUnitRadioINCH[] = "unitRadioINCH";
    static constexpr char kPaperSizeGroupBox[] = "paperSizeGroupBox";
    static constexpr char kPaperWidthTitle[] = "paperWidthTitle";
    static constexpr char kPaperWidthEText[] = "paperWidthEText";
    static constexpr char kPaperWidthRatio[] = "paperWidthRatio";
    static constexpr char kPaperHeightTitle[] = "paperHeightTitle";
    static constexpr char kPaperHeightEText[] = "paperHeightEText";
    static constexpr char kPaperHeightRatio[] = "paperHeightRatio";
    static constexpr char kSizeDeleateButton[] = "sizeDeleateButton";
    static constexpr char kSizeRegistButton[] = "sizeRegistButton";

    /// The name column's icons (pictures of the plug-in's resources): standard and own sizes.
    static constexpr char kStandardSizeIcon[] = "mark.tiff";
    static constexpr char kCustomSizeIcon[] = "no_mark.tiff";

    /// The units.
    static constexpr std::int16_t kUnitMM = 2;
    static constexpr std::int16_t kUnitINCH = 4;
    /// The sizes shown at the start, tenths of a millimetre: 210.0 by 297.0 mm.
    static constexpr std::int32_t kStartWidth = 2100;
    static constexpr std::int32_t kStartHeight = 2970;
    /// The most bytes of a name in the text encoding of the user's region.
    static constexpr int kNameBytes = 63;

    explicit kCustomPaperSetting(ui::Port& port);
    ~kCustomPaperSetting() override;

    /// Runs the dialog modally above the key window for the printer `printerShortName` of model
    /// `printerID`, in the unit `unit` (2 mm, 4 inches), over the settings model's custom paper
    /// list `customPaperList` (not owned; edited in place). `outputPaperName` is the name of the
    /// paper in use. 1 after OK, else 0.
    std::uint8_t show(const ui::Strings& bundle, std::optional<std::string> printerShortName,
                      std::int32_t printerID, std::optional<std::string> outputPaperName,
                      std::int16_t unit, MenuDataArray customPaperList);

    /// The unit at the end of the dialog (2 or 4).
    std::int16_t getUnit() const { return m_unit; }

  protected:
    void setControlString() override;
    /// Reads the model's limits, starts building the list of all papers and readies the name.
    void initControls() override;
    void setControlValues() override;
    std::optional<std::string> helpFileName(const PrinterFunction& function) const override;
    /// Opens the help page; nothing when the printer's capabilities cannot be had.
    void requestHelp() override;
    /// Asks before it ends with edits that were not registered; registers nothing.
    void ok() override;

  private:
    struct Fields;

    // The list of all papers and the table.
    /// Takes the standard sizes when the worker has them, and fills the table the first time.
    void adoptStandardPapers(PaperList papers);
    /// Whether the list is there; waits for the worker when it is not yet.
    bool paperListReady();
    void initOutPutPaperList();
    void makePaperSizeListView();
    ui::TableSource tableSource();
    /// Selects `row` and shows it, as a selection by the user does.
    void selectAndShowRow(int row);
    void tableViewSelectionDidChange();

    // The controls.
    void makeFields(const ui::Strings& bundle);
    void selectUnit();
    void setRangeText();
    void setPaperSizeText(bool clamp, bool name);
    void setDeleteButton();
    void requestNameEText();
    void requestSizeEText(bool width);
    void requestUnit(std::int16_t unit);

    // Registration and deletion.
    void requestRegist();
    /// Whether the name may be registered; after its alert, with the name selected, when not.
    bool checkName(const std::string& name);
    bool inputSizeCheck();
    void insertCustomPaper(const std::string& name, bool backSlash, std::int32_t width,
                           std::int32_t height);
    void requestDeleate();

    /// The alert of a plug-in error code, then the name selected.
    void refuseName(std::int32_t code);
    std::string decimalMark() const;
    std::string formatted(const char* key, const std::vector<std::string>& arguments) const;

    std::optional<std::string> m_outputPaperName;
    std::int32_t m_inBoxPaperCount = 0;
    std::int16_t m_unit = kUnitMM;
    std::string m_sizeName;
    std::int32_t m_sizeID = 0;
    std::int32_t m_size_w = kStartWidth;
    std::int32_t m_size_h = kStartHeight;
    std::uint8_t m_change = 0;
    PaperList m_standardPapers;
    bool m_listReady = false;
    PaperList m_outputPaper_menuList;
    MenuDataArray m_customPaper_List = nullptr;
    std::vector<std::string> m_arrayName;
    std::vector<std::string> m_arraySize;
    std::vector<std::string> m_arrayICON;
    std::vector<bool> m_arrayEnable;
    /// The model's custom paper limits and roll paper limits, read once per run.
    page_geometry::SourceSizeLimits m_customLimits;
    page_geometry::SourceSizeLimits m_rollLimits;
    std::unique_ptr<Fields> m_fields;
    /// Last, so that it goes first: its hand-over ends before anything it hands to is gone.
    CustomPaperWorker m_worker;
};

}  // namespace subdialogs
