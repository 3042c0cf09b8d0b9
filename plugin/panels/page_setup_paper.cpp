/*
 * Builds the panel's paper source and output paper lists and keeps the chosen paper valid for the
 * chosen source. The output list holds the printer's papers for the source, followed by those of
 * the user's own that fit its limits; it has to be rebuilt when the source changes, then turned
 * into the menu, then searched for the model's paper. If that paper is missing, another one is
 * written into the model. Menu rows and list rows run in step, so a menu index serves directly as
 * a list row.
 */
#include "dialogs/common_function.h"
#include "dialogs/dialog_notifications.h"
#include "dialogs/value_rules.h"
#include "page_geometry/custom_paper_limits.h"
#include "page_geometry/image_size.h"
#include "page_geometry/length_texts.h"
#include "panels/page_setup_panel.h"
#include "panels/panels_internal.h"
#include "paper/paper_lists.h"
#include "paper/paper_size.h"
#include "paper/paper_source.h"

namespace panels {
namespace {

/// Paper-size identifiers from this one on are the user's own papers.
constexpr std::int32_t kFirstCustomPaperID = 30000;
/// The paper that stands in for one the new paper source does not take.
constexpr std::int32_t kFallbackPaperID = 2;
/// The roll layout that puts the image at the roll's left edge.
constexpr std::int32_t kRollLayoutLeft = 0;

/// Whether a paper source can take the user's own papers at all, and within which limits; none
/// for the cassette and for a source the foundation has no limits for.
std::optional<page_geometry::SourceSizeLimits> customPaperLimits(std::int32_t printerID,
                                                                 std::int32_t paperSource) {
    // The cassette takes none of the user's papers, so its limits are not even asked for.
    if (paperSource == kPaperSourceCassette) {
        return std::nullopt;
    }
    // Zeroed first: the foundation leaves the limits alone for a source it does not know.
    page_geometry::SourceSizeLimits limits;
    GetSupportSize(printerID, static_cast<std::uint16_t>(paperSource), &limits.maximumLength,
                   &limits.minimumLength, &limits.maximumWidth, &limits.minimumWidth);
    // A zero maximum means that the source has no known limits, so the user's papers are left out
    // instead of being measured against zero.
    if (limits.maximumLength == 0 || limits.maximumWidth == 0) {
        return std::nullopt;
    }
    return limits;
}

}  // namespace

void kPageSetupControl::initPaperSourceList() {
    // The old list is released before NewMenuData puts a new one in the same pointer, as the panel
    // owns it.
    KMenu::DisposeMenuData(&paperSource_menuList);
    if (KMenu::NewMenuData(&paperSource_menuList) != 0) {
        return;
    }
    // The sources offered depend on the medium and the printer, so the list has to be built again
    // after the medium changes.
    ConstructFeedList(cData->getMediaData(), m_printerID, m_cfBundle,
                      static_cast<std::int16_t>(cData->mediumID()), cData->optimize(),
                      paperSource_menuList);
}

void kPageSetupControl::initOutPutPaperList() {
    KMenu::DisposeMenuData(&outputPaper_menuList);
    if (KMenu::NewMenuData(&outputPaper_menuList) != 0) {
        return;
    }
    const std::int32_t source = cData->paperSource();
    ConstructOutPutPaperList(m_printerID, source, outputPaper_menuList);
    if (customPaper_List == nullptr) {
        return;
    }
    const auto limits = customPaperLimits(m_printerID, source);
    if (!limits) {
        return;
    }
    // List entries are counted from 1 here, up to and including the count, while outputPaperRow
    // and the menu count rows from 0.
    for (std::int32_t index = 1; index <= menuDataCount(customPaper_List); ++index) {
        const char* name = nullptr;
        std::int32_t sizeID = 0, width = 0, height = 0;
        bool enabled = false;
        if (KMenu::GetMenuData(customPaper_List, &name, &sizeID, &width, &height, &enabled,
                               index) != 0 ||
            name == nullptr || *name == '\0' ||
            !page_geometry::customPaperWithinLimits(width, height, *limits)) {
            continue;
        }
        KMenu::AddMenuData(outputPaper_menuList, name, sizeID, width, height, 1);
    }
}

std::optional<kPageSetupControl::PaperRow> kPageSetupControl::outputPaperRow(
    std::int32_t row) const {
    const char* name = nullptr;
    PaperRow paper;
    // Translates a row into a list entry: with five papers, rows 0 to 4 read entries 1 to 5, and
    // row 5 or a negative row gives none. Loops over the rows use that empty result as their end.
    if (row < 0 || row >= menuDataCount(outputPaper_menuList) ||
        KMenu::GetMenuData(outputPaper_menuList, &name, &paper.sizeID, &paper.width, &paper.height,
                           &paper.enabled, row + 1) != 0) {
        return std::nullopt;
    }
    paper.name = menuDataString(name).value_or("");
    return paper;
}

std::string kPageSetupControl::outputPaperTitle(const PaperRow& paper) const {
    const std::int32_t unit = cData->unit();
    const std::string mark = dialogs::DecimalSeparator(m_nsBundle);
    // Any unit other than inch is labelled as millimetres.
    const std::string unitText =
        m_nsBundle.text(unit == page_geometry::kUnitInch ? "STEXT_UNIT_INCH" : "STEXT_UNIT_MM");
    // Only Japanese titles put a label before the width and the height; in other languages both
    // labels are empty and just the sizes appear.
    const bool japanese = dialogs::kCommonFunction::checkJapaneseLanguage(m_cfBundle);
    const std::string widthLabel = japanese ? m_nsBundle.text("STEXT_WIDTH") : "";
    const std::string heightLabel = japanese ? m_nsBundle.text("STEXT_HEIGHT") : "";
    return paper.name + " (" + widthLabel + page_geometry::paperSizeText(paper.width, unit, mark) +
           unitText + " " + m_nsBundle.text("STEXT_X") + " " + heightLabel +
           page_geometry::paperSizeText(paper.height, unit, mark) + unitText + ")";
}

void kPageSetupControl::makeOutPutPaperMenu() {
    m_port.clearMenu(m_panel, kOutputSizePopup);
    // Disabled papers are added as well, not skipped, because a missing item would shift the menu
    // index against the list row.
    for (std::int32_t row = 0; const auto paper = outputPaperRow(row); ++row) {
        ui::MenuItem item;
        item.title = outputPaperTitle(*paper);
        item.tag = paper->sizeID;
        item.enabled = paper->enabled;
        m_port.addMenuItem(m_panel, kOutputSizePopup, std::move(item));
    }
}

void kPageSetupControl::selectOutPutPaperMenu(bool alert) {
    std::optional<std::int32_t> selected;
    // The printer's own papers are found by identifier alone; from 30000 on, name and size decide
    // instead.
    if (cData->paperSizeID() < kFirstCustomPaperID) {
        for (std::int32_t row = 0; const auto paper = outputPaperRow(row); ++row) {
            if (paper->sizeID == cData->paperSizeID()) {
                selected = row;
                break;
            }
        }
    } else {
        std::int32_t width = 0, height = 0;
        cData->getPaperSize(&width, &height);
        const std::string name = cData->getPaperSizeName().value_or("");
        for (std::int32_t row = 0; const auto paper = outputPaperRow(row); ++row) {
            if (paper->name == name) {
                // The first row with the name settles it. If the model holds a paper of 3000 by
                // 5000 tenths of a millimetre and the list now has that name at 3000 by 6000,
                // nothing is selected and the fallback below applies.
                if (paper->width == width && paper->height == height) {
                    selected = row;
                }
                break;
            }
        }
    }
    // When the paper is found, only the menu changes; the model is untouched and nobody is
    // notified.
    if (selected) {
        m_port.selectMenuIndex(m_panel, kOutputSizePopup, *selected);
        return;
    }
    const auto first = outputPaperRow(0);
    if (!first) {
        // Nothing to choose from: the model keeps its paper.
        m_port.setEnabled(m_panel, kOutputSizePopup, false);
        return;
    }
    if (alert) {
        showCriticalAlert("MESS_MSG_ERR_CUT_PAPER");
    }
    // The first row stands in unless the list holds identifier 2. With identifiers 5, 2 and 7, row
    // 1 is taken; with 5 and 7, row 0.
    PaperRow fallback = *first;
    std::int32_t fallbackRow = 0;
    for (std::int32_t row = 0; const auto paper = outputPaperRow(row); ++row) {
        if (paper->sizeID == kFallbackPaperID) {
            fallback = *paper;
            fallbackRow = row;
            break;
        }
    }
    m_port.selectMenuIndex(m_panel, kOutputSizePopup, fallbackRow);
    // The model now has a different paper from before, so the output size, the preview and a
    // centred position all have to follow.
    cData->setOutputPaper(fallback.sizeID, fallback.name, fallback.width, fallback.height);
    setOutputImageSize();
    post(dialogs::kChangePreviewFrameSizeNotification);
    if (cData->printLayout() == kPrintLayoutCentre) {
        post(dialogs::kGetLeftOrCenterPositionNotification);
        setTopPositionValue();
        setLeftPositionValue();
    }
}

// For a source that is already in the model: this only brings the panel into line with it, unlike
// requestPaperSource, which stores the user's choice first.
void kPageSetupControl::changePaperSource() {
    initPaperSourceList();
    makeMenu(paperSource_menuList, kPaperSourcePopup);
    m_port.selectMenuTag(m_panel, kPaperSourcePopup, cData->paperSource());
    setEnableDisable();
    initOutPutPaperList();
    makeOutPutPaperMenu();
    selectOutPutPaperMenu(true);
    setOutputImageSize();
    const std::int32_t source = cData->paperSource();
    // Manual feeding puts the roll layout back to the left edge, in the model and in the popup
    // together so that they agree.
    if (SelectManualFeed(source) || SelectManualFeed3mm(source)) {
        cData->setRollLayout(kRollLayoutLeft);
        m_port.selectMenuTag(m_panel, kRollLayoutPopup, kRollLayoutLeft);
    }
    post(dialogs::kChangeCaptionEnableNotification);
    post(dialogs::kChangePreviewFrameSizeNotification);
}

void kPageSetupControl::requestPaperSource() {
    const std::optional<int> source = m_port.selectedMenuTag(m_panel, kPaperSourcePopup);
    if (!source || *source == cData->paperSource()) {
        return;
    }
    // Has to be worked out before setPaperSource replaces the old source.
    const bool leavesRoll = SelectRoll(cData->paperSource()) && !SelectRoll(*source);
    cData->setPaperSource(*source);
    if (*source == kPaperSourceManual3mm) {
        showCriticalAlert("MESS_MSG_LOADER_HAND_3MM");
    }
    initOutPutPaperList();
    makeOutPutPaperMenu();
    selectOutPutPaperMenu(true);
    if (leavesRoll) {
        showCriticalAlert("MESS_CUT_PAPER_SELECT");
        // Borderless printing, fit to roll width and the roll layout belong to the roll, so they
        // are reset before the enabling and the output size are worked out from the model.
        cData->setNoFrame(0);
        m_port.setChecked(m_panel, kNoFrameChk, false);
        if (cData->fitType() == page_geometry::kFitToRollWidth) {
            cData->setFitType(page_geometry::kFitToPaper);
            setFitTypeRadio();
        }
        cData->setRollLayout(kRollLayoutLeft);
        m_port.selectMenuTag(m_panel, kRollLayoutPopup, kRollLayoutLeft);
    }
    m_previewCtl.validatePreviewMenu();
    setEnableDisable();
    setOutputImageSize();
    post(dialogs::kChangeCaptionEnableNotification);
    post(dialogs::kChangePreviewFrameSizeNotification);
}

void kPageSetupControl::requestOutputMenu() {
    const auto paper = outputPaperRow(m_port.selectedMenuIndex(m_panel, kOutputSizePopup));
    // The name is compared along with the identifier, so two papers that share an identifier still
    // count as a change. A model without a paper name never matches, and the chosen paper is
    // stored.
    if (!paper ||
        (paper->sizeID == cData->paperSizeID() && paper->name == cData->getPaperSizeName())) {
        return;
    }
    cData->setOutputPaper(paper->sizeID, paper->name, paper->width, paper->height);
    setOutputImageSize();
    post(dialogs::kChangePreviewFrameSizeNotification);
    // The centre is computed after the preview has been told of the new paper, since the image has
    // moved on the sheet.
    if (cData->printLayout() == kPrintLayoutCentre) {
        setCenterPositionValue();
    }
}

}  // namespace panels
