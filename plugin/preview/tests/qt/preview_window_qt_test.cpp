// The preview in the opened print dialog, offscreen, on a real photograph, as a person sees it in
// the scroll area: the roll preview moved into the page setup tab's wider place is laid out again
// in it, centred and whole; an image larger than the roll stays on the roll section, leaving the
// labels above it and the ground beside it as they are; the layout preview after a roll longer
// than the area takes the whole area again; the centred image's position the page setup tab shows
// from the opening on is the one the laid-out preview measures.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <optional>
#include <string>
#include <vector>

#include "menu_choice.h"
#include "paper/paper_source.h"
#include "photo_dialog.h"
#include "preview_shades.h"

namespace {

using preview_qt_test::kShadowGrey;
using preview_qt_test::OpenedDialog;

constexpr int kSettle = 300;
constexpr int kPageTab = 1;
constexpr std::int32_t kRollPreview = 2;
constexpr std::uint8_t kOn = 1;
constexpr std::uint8_t kOff = 0;
constexpr std::int32_t kCentred = 1;
constexpr std::int32_t kFitToMagnification = 2;
constexpr double kLargestMagnification = 600;
constexpr double kTenthsPerMm = 10;
constexpr double kMmPerInch = 25.4;
constexpr double kImagePixelsPerInch = 300;  // the photograph's host hands it at 300 ppi
constexpr int kImageScale = 4;               // image pixels per preview pixel
// The preview centres the image in whole points of its frame, about a millimetre of the sheet.
constexpr double kCentringToleranceMm = 1.5;
constexpr int kNeutralTolerance = 6;  // a grey's channels apart after the preview's rounding

/// The part of the preview the scroll area shows.
QImage shownPreview(const OpenedDialog& opened) {
    opened.d.settle(kSettle);
    const auto* area = static_cast<QScrollArea*>(opened.scroll);
    return area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool black(QRgb pixel) {
    return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

bool neutral(QRgb pixel) {
    return std::abs(qRed(pixel) - qGreen(pixel)) <= kNeutralTolerance &&
           std::abs(qGreen(pixel) - qBlue(pixel)) <= kNeutralTolerance;
}

/// The roll section as its outline shows it: the columns of its left and right edge lines and
/// the row of its top edge line, in the shown picture's pixels (y downward).
struct RollOutline {
    int left = 0;
    int right = 0;
    int top = 0;
};

/// The outline, read along a row below the sheet, where the section shows only its white: the
/// first and last black pixel of the row are its edges; the top is the first black pixel of the
/// left edge's column.
std::optional<RollOutline> rollOutline(const QImage& shown) {
    const int row = shown.height() - 2;
    std::vector<int> edges;
    for (int x = 0; x < shown.width(); ++x) {
        if (black(shown.pixel(x, row))) {
            edges.push_back(x);
        }
    }
    if (edges.size() != 2) {
        return std::nullopt;
    }
    RollOutline outline{edges.front(), edges.back(), 0};
    while (outline.top < row && !black(shown.pixel(outline.left, outline.top))) {
        ++outline.top;
    }
    return outline;
}

/// Puts the dialog on the roll preview of the roll source, without captions.
void showRoll(OpenedDialog& opened) {
    auto& model = opened.dialog.commonData();
    model.setPaperSource(kPaperSourceRollPaper);
    model.setPreviewSelect(kRollPreview);
    model.setCaption(kOff);
    preview_qt_test::refreshImage();
}

TEST(PreviewWindow, TheRollMovedIntoThePageTabIsLaidOutCentredAndWholeInItsWiderPlace) {
    const QImage photo(PHOTO_PREVIEW);
    ASSERT_FALSE(photo.isNull()) << PHOTO_PREVIEW;
    preview_qt_test::runPhotoDialog(photo, [](OpenedDialog& opened) {
        showRoll(opened);
        const int basicWidth = shownPreview(opened).width();
        preview_qt_test::clickTab(opened.window, kPageTab);
        const QImage shown = shownPreview(opened);
        ASSERT_GT(shown.width(), basicWidth) << "the page setup tab's place is not wider";

        // Both edges of the section with the shadow beside the right one, and as much ground on
        // either side: the shadow's column and the outline's offset make the two apart.
        const std::optional<RollOutline> outline = rollOutline(shown);
        ASSERT_TRUE(outline.has_value()) << "the section's right edge is not shown";
        const int row = shown.height() - 2;
        EXPECT_EQ(qRed(shown.pixel(outline->right + 1, row)), kShadowGrey);
        const int groundLeft = outline->left;
        const int groundRight = shown.width() - 1 - (outline->right + 1);
        EXPECT_NEAR(groundLeft - groundRight, 1, 2);
    });
}

TEST(PreviewWindow, AnImageLargerThanTheRollStaysOnTheRollSection) {
    const QImage photo(PHOTO_PREVIEW);
    ASSERT_FALSE(photo.isNull()) << PHOTO_PREVIEW;
    preview_qt_test::runPhotoDialog(photo, [](OpenedDialog& opened) {
        showRoll(opened);
        const std::optional<RollOutline> outline = rollOutline(shownPreview(opened));
        ASSERT_TRUE(outline.has_value());

        // Six times the photograph's size, centred on the sheet: far wider than the roll and
        // above the sheet's top.
        auto& model = opened.dialog.commonData();
        model.setExpansionReduction(kOn);
        model.setFitType(kFitToMagnification);
        model.setMagnification(kLargestMagnification);
        model.setPrintLayout(kCentred);
        preview_qt_test::refreshImage();
        const QImage shown = shownPreview(opened);

        // Beside the section (past its shadow) and above it: the grey ground and the labels'
        // black text only, none of the photograph's colours.
        int coloured = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const bool onRoll =
                    x >= outline->left && x <= outline->right + 1 && y >= outline->top;
                coloured += !onRoll && !neutral(shown.pixel(x, y)) ? 1 : 0;
            }
        }
        EXPECT_EQ(coloured, 0);
        // The photograph is there, dimmed or not, on the section.
        int onSection = 0;
        for (int y = outline->top + 1; y < shown.height(); ++y) {
            for (int x = outline->left + 1; x < outline->right; ++x) {
                onSection += neutral(shown.pixel(x, y)) ? 0 : 1;
            }
        }
        EXPECT_GT(onSection, 0);
    });
}

/// A position field of the page setup tab in millimetres.
double shownMm(const OpenedDialog& opened, const char* field) {
    const auto* edit = opened.window->findChild<QLineEdit*>(field);
    return edit == nullptr ? -1e9 : edit->text().toDouble();
}

// The roll of an image fitted to the roll width and printed sideways is longer than the
// preview: the scroll area scrolls it. Back on the layout preview, chosen from the strip's pop-up,
// the sheet takes the whole area again: no scroll bar, and no empty strip of its width beside it.
TEST(PreviewWindow, TheLayoutAfterALongRollTakesTheWholeArea) {
    constexpr std::int32_t kFitToRollWidth = 1;
    constexpr std::int32_t kSideways = 1;
    const QImage photo(PHOTO_PREVIEW);
    ASSERT_FALSE(photo.isNull()) << PHOTO_PREVIEW;
    preview_qt_test::runPhotoDialog(photo, [](OpenedDialog& opened) {
        preview_qt_test::clickTab(opened.window, kPageTab);
        showRoll(opened);
        auto& model = opened.dialog.commonData();
        model.setExpansionReduction(kOn);
        model.setFitType(kFitToRollWidth);
        model.setPrintDirection(kSideways);
        preview_qt_test::refreshImage();
        const auto* area = static_cast<QScrollArea*>(opened.scroll);
        shownPreview(opened);
        ASSERT_TRUE(area->verticalScrollBar()->isVisible()) << "the roll is not scrolled";

        auto* choice = opened.window->findChild<ui::PopUpButton*>("previewSelPop");
        ASSERT_NE(choice, nullptr);
        dialogs_qt_test::chooseFromMenu(
            choice, QString::fromStdString(opened.d.strings.text("MENU_LAYOUT_PREVIEW")));
        const QImage shown = shownPreview(opened);
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        EXPECT_EQ(opened.view->width(), area->viewport()->width());
        EXPECT_EQ(opened.view->height(), area->viewport()->height());
        // The ground reaches the right edge as it reaches the left one.
        const int row = shown.height() / 2;
        EXPECT_EQ(shown.pixel(shown.width() - 1, row), shown.pixel(0, row));
    });
}

TEST(PreviewWindow, TheCentredPositionShownFromTheOpeningIsTheLaidOutPreviewsMeasure) {
    const QImage photo(PHOTO_PREVIEW);
    ASSERT_FALSE(photo.isNull()) << PHOTO_PREVIEW;
    preview_qt_test::runPhotoDialog(photo, [&](OpenedDialog& opened) {
        auto& model = opened.dialog.commonData();
        ASSERT_EQ(model.printLayout(), kCentred);
        preview_qt_test::clickTab(opened.window, kPageTab);
        opened.d.settle(kSettle);
        std::int32_t paperWidth = 0;
        std::int32_t paperHeight = 0;
        model.getPaperSize(&paperWidth, &paperHeight);
        const auto imageMm = [](int previewPixels) {
            return previewPixels * kImageScale / kImagePixelsPerInch * kMmPerInch;
        };
        const double left = (paperWidth / kTenthsPerMm - imageMm(photo.width())) / 2;
        const double top = (paperHeight / kTenthsPerMm - imageMm(photo.height())) / 2;
        EXPECT_NEAR(shownMm(opened, "leftLayoutEText"), left, kCentringToleranceMm);
        EXPECT_NEAR(shownMm(opened, "topLayoutEText"), top, kCentringToleranceMm);
    });
}

}  // namespace
