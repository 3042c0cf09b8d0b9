#include "dialogs/common_function.h"
#include "loaders/media_db_loader.h"
#include "loaders/model_atlas_loader.h"
#include "page_geometry/image_size.h"
#include "page_geometry/length_texts.h"
#include "paper/paper_lists.h"
#include "paper/paper_source.h"
#include "subdialogs/print_history_rows_internal.h"

namespace subdialogs {
namespace {

using history_rows::EntryMediaDatabase;
using history_rows::ownedText;
using history_rows::RowWriter;

// Enlargement methods.
constexpr std::int32_t kFitOutputPaper = 0;
constexpr std::int32_t kFitRollWidth = 1;
constexpr std::int32_t kMagnification = 2;
/// The paper size of the model-information bundle that stands for paper size 0.
constexpr std::int32_t kDefaultPaperSizeID = 2;
/// The source shown for an entry without one when the model has no media data.
constexpr std::int32_t kDefaultPaperSource = kPaperSourceRollPaper;
/// The numbers are written with "." first; the interface's decimal mark replaces it after.
constexpr char kPoint[] = ".";

/// How the entry's settings place the image.
struct PageFacts {
    bool roll = false;         ///< the entry's paper source is a roll
    bool fitToRoll = false;    ///< enlarged to the roll's width
    bool layoutFixed = false;  ///< borderless or fitted: the layout and margins do not apply
};

std::string unitText(const RowWriter& rows, std::int32_t unit) {
    return rows.text(unit == page_geometry::kUnitInch ? "STEXT_UNIT_INCH" : "STEXT_UNIT_MM");
}

/// A paper side (tenths of a millimetre) with its unit.
std::string sideText(const RowWriter& rows, std::int32_t tenthsMm, std::int32_t unit) {
    return page_geometry::paperSizeText(tenthsMm, unit, kPoint) + unitText(rows, unit);
}

/// "name (width unit x height unit)", with the width and height labels in Japanese.
std::optional<std::string> paperText(const RowWriter& rows, const DetailContext& context,
                                     const UISave& s) {
    std::optional<std::string> name = s.PaperSizeName;
    std::int32_t width = s.PaperSizeWidth;
    std::int32_t height = s.PaperSizeHeight;
    if (s.PaperSize == 0) {
        name = ownedText(Load_GetPaperSizeName(kDefaultPaperSizeID));
        width = 0;
        height = 0;
        Load_GetPaperSizeInfo(kDefaultPaperSizeID, &width, &height);
    }
    if (!name) {
        return std::nullopt;
    }
    const bool japanese = dialogs::kCommonFunction::checkJapaneseLanguage(context.bundle);
    const std::int32_t unit = context.cData.unit();
    std::string text = *name + " (";
    if (japanese) {
        text += rows.text("STEXT_WIDTH");
    }
    text += sideText(rows, width, unit) + " " + rows.text("STEXT_X") + " ";
    if (japanese) {
        text += rows.text("STEXT_HEIGHT");
    }
    text += sideText(rows, height, unit) + ")";
    return dialogs::kCommonFunction::changePriodForString(context.strings, text);
}

/// A margin (hundredths of a millimetre) cut to the unit's decimals, with its unit.
std::string marginText(const RowWriter& rows, const DetailContext& context, std::int32_t margin) {
    const std::int32_t unit = context.cData.unit();
    return dialogs::kCommonFunction::changePriodForString(
        context.strings, page_geometry::positionText(margin, unit, kPoint) + unitText(rows, unit));
}

std::optional<std::string> enlargementText(const RowWriter& rows, const DetailContext& context,
                                           const UISave& s, const PageFacts& page) {
    if (s.BorderlessPrinting != 0) {
        return rows.invalid();
    }
    if (s.Enlarged_ReducedPrinting == 0) {
        return rows.text("STEXT_OFF");
    }
    switch (s.Enlarged_ReducedMethod) {
        case kFitOutputPaper:
            return rows.text("STEXT_FIT_OUTPUTPAPER");
        case kFitRollWidth:
            return page.roll ? rows.text("STEXT_FIT_POLLPAPER") : rows.invalid();
        case kMagnification:
            return dialogs::kCommonFunction::changePriodForString(
                context.strings, rows.text("HIST_ITEM_MAGNIFICATION") + " " +
                                     page_geometry::magnificationText(s.ScalingValue, kPoint) +
                                     rows.text("STEXT_PERCENT"));
        default:
            return std::nullopt;
    }
}

std::optional<std::string> directionText(const RowWriter& rows, std::int32_t orientation) {
    constexpr std::int32_t kLengthwise = 0;
    constexpr std::int32_t kSideways = 1;
    switch (orientation) {
        case kLengthwise:
            return rows.text("STEXT_PRINT_LENGTH");
        case kSideways:
            return rows.text("STEXT_PRINT_SIDE");
        default:
            return std::nullopt;
    }
}

/// The name of the entry's roll width. An entry read from an old favourite file holds a position
/// in the model's roll widths; any other holds the width's id, 0 for the model's default.
std::optional<std::string> rollWidthText(std::int32_t printerID, const UISave& s) {
    std::int32_t id = s.RollPaperWidth;
    if (s.ConvertOldVersion != 0) {
        id = supportedRollWidthAt(printerID, s.RollPaperWidth)
                 .value_or(Load_GetDafaultRollWithQDXAID(printerID));
    } else if (id == 0) {
        id = Load_GetDafaultRollWithQDXAID(printerID);
    }
    return ownedText(Load_GetRollPaperSizeName(id));
}

/// The paper source the entry shows: its own (for the default medium one the medium takes), or
/// the model's when it has none.
struct Sources {
    std::int32_t entry = 0;  ///< P
    std::int32_t shown = 0;  ///< P'
};

Sources sourcesOf(const kCommonDataClass_ZORVEX_common_V600_PS& cData, const UISave& s) {
    Sources sources{s.PaperSource, s.PaperSource};
    if (s.MediaType == 0) {
        const EntryMediaDatabase database(cData, s.InkSystem);
        if (database.data() != nullptr) {
            sources.entry = validatePaperSource(database.data(), cData.getDefaultMediumID(),
                                                static_cast<std::uint16_t>(s.PaperSource));
        }
    }
    sources.shown = sources.entry;
    if (sources.entry == 0) {
        sources.shown = cData.getMediaData() == nullptr
                            ? kDefaultPaperSource
                            : Load_mdb3PaperSource(cData.getMediaData(), cData.mediumID(), 0);
    }
    return sources;
}

std::optional<std::string> sourceText(const RowWriter& rows, std::int32_t printerID,
                                      std::int32_t source) {
    const char* key = nullptr;
    AddPaperSourceMenu(printerID, source, &key);
    return key == nullptr ? std::nullopt : std::optional<std::string>(rows.text(key));
}

}  // namespace

DetailRows makePageSettingRows(const DetailContext& context, SetDataList entry) {
    if (!entry.settings) {
        return {};
    }
    const UISave& s = *entry.settings;
    const std::int32_t printerID = context.cData.getPrinterID();
    const Sources sources = sourcesOf(context.cData, s);
    const bool enlarged = s.Enlarged_ReducedPrinting == 1;
    PageFacts page;
    page.roll = SelectRoll(sources.entry);
    page.fitToRoll = enlarged && s.Enlarged_ReducedMethod == kFitRollWidth;
    page.layoutFixed =
        s.BorderlessPrinting == 1 ||
        (enlarged && (s.Enlarged_ReducedMethod == kFitOutputPaper || page.fitToRoll));
    const bool paperFixed = s.BorderlessPrinting == 1 || page.fitToRoll;

    RowWriter rows(context.strings);
    rows.add("STEXT_NOFRAME_PRINT", page.roll ? rows.onOff(s.BorderlessPrinting) : rows.invalid());
    rows.add("STEXT_EXPANTION_REDUCTION", enlargementText(rows, context, s, page));
    rows.add("HIST_ITEM_OUTPUT_PAPER", paperFixed ? rows.invalid() : paperText(rows, context, s));
    rows.add("STEXT_PRINT_DIRECTION", directionText(rows, s.Orientation));
    rows.add("HIST_ITEM_PRINTLAYOUT",
             page.layoutFixed ? rows.invalid() : rows.menu(s.Layout, PRINTLAYOUT_MENU));
    const auto marginRow = [&](const char* key, std::int32_t margin) {
        rows.addNamed(" ",
                      rows.text(key) + "  " +
                          (page.layoutFixed ? rows.invalid() : marginText(rows, context, margin)));
    };
    marginRow("HIST_ITEM_TOPLAYOUT", s.FromTopMargin);
    marginRow("HIST_ITEM_LEFTLAYOUT", s.FromLeftMargin);
    rows.add("HIST_ITEM_ROLLLAYOUT", !paperFixed && page.roll
                                         ? rows.menu(s.RoolPaperLayout, ROLLLAYOUT_MENU)
                                         : rows.invalid());
    rows.add("HIST_ITEM_PAPERSOURCE", sourceText(rows, printerID, sources.shown));
    rows.caption("STEXT_ROLLOPTION_CAP");
    const bool shownRoll = SelectRoll(sources.shown);
    rows.add("HIST_ITEM_ROLLWIDTH", shownRoll ? rollWidthText(printerID, s) : rows.invalid());
    rows.add("HIST_ITEM_AUTOCUT",
             shownRoll ? rows.menu(s.AutomaticCutting, AUTOCUT_MENU) : rows.invalid());
    rows.add("HIST_ITEM_NOPRINT_WS", shownRoll ? rows.onOff(s.ConservePaper) : rows.invalid());
    return rows.take();
}

}  // namespace subdialogs
