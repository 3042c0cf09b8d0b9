// Drawings painted by the drawing view, offscreen, probed as pixels: every operation in y-upward
// points, the pointer's shape by region, and the scroll area around a drawing view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "graphics/text.h"
#include "key_strings.h"
#include "support/temporary_folder.h"
#include "ui/drawing_view.h"
#include "ui/qt_port.h"
#include "ui/window_layouts.h"

namespace {

using ui::Color;
using ui::Drawing;
using ui::Point;
using ui::Rect;
namespace draw = ui::draw;

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr int kWidth = 60;
constexpr int kHeight = 40;

QImage render(std::vector<ui::DrawOp> ops, int width = kWidth, int height = kHeight) {
    return ui::renderDrawing(Drawing{std::move(ops), {}},
                             ui::Size{static_cast<double>(width), static_cast<double>(height)});
}

/// The pixel at (x, y) counted from the image's bottom-left corner, as the drawing counts.
QRgb at(const QImage& image, int x, int yUp) {
    return image.pixel(x, image.height() - 1 - yUp);
}

bool isColor(QRgb pixel, int red, int green, int blue, int tolerance = 2) {
    return std::abs(qRed(pixel) - red) <= tolerance &&
           std::abs(qGreen(pixel) - green) <= tolerance &&
           std::abs(qBlue(pixel) - blue) <= tolerance;
}

bool isWhite(QRgb pixel) {
    return isColor(pixel, 255, 255, 255, 0);
}

/// The smallest rectangle (in y-upward pixels) holding every pixel that is not white; empty
/// when there is none.
QRect ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isWhite(at(image, x, y))) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

std::shared_ptr<const ui::RgbImage> quadrants() {
    // Top row red, green; bottom row blue, black.
    return std::make_shared<const ui::RgbImage>(
        ui::RgbImage{2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}});
}

TEST(DrawingView, RectanglesClipsAndTransformsRunUpwardFromTheBottomLeft) {
    const QImage fill = render({draw::FillRect{Rect{0, 0, 10, 5}, kRed}});
    EXPECT_TRUE(isColor(at(fill, 0, 0), 255, 0, 0, 0));
    EXPECT_TRUE(isColor(at(fill, 9, 4), 255, 0, 0, 0));
    EXPECT_TRUE(isWhite(at(fill, 10, 0)));
    EXPECT_TRUE(isWhite(at(fill, 0, 5)));
    EXPECT_EQ(ink(fill), QRect(0, 0, 10, 5));

    // The clip holds until its Restore; a Restore without a Save changes nothing.
    const QImage clipped =
        render({draw::Save{}, draw::Clip{Rect{10, 10, 20, 10}},
                draw::FillRect{Rect{0, 0, kWidth, kHeight}, kRed}, draw::Restore{}, draw::Restore{},
                draw::FillRect{Rect{50, 0, 10, 10}, kBlue}});
    EXPECT_EQ(ink(clipped), QRect(10, 0, 50, 20));
    EXPECT_TRUE(isColor(at(clipped, 15, 15), 255, 0, 0, 0));
    EXPECT_TRUE(isWhite(at(clipped, 15, 5)));
    EXPECT_TRUE(isColor(at(clipped, 55, 5), 0, 0, 255, 0));

    // Later coordinates go through the concatenated transformation first: a mirror about x = 30
    // after a shift of 5 to the right puts a rectangle at 0..10 on 45..55.
    const QImage turned =
        render({draw::Concat{{-1, 0, 0, 1, 60, 0}}, draw::Concat{{1, 0, 0, 1, 5, 0}},
                draw::FillRect{Rect{0, 0, 10, 10}, kRed}});
    EXPECT_EQ(ink(turned), QRect(45, 0, 10, 10));
    // A quarter turn counter-clockwise about the origin, then up by 20: (x, y) → (−y, x) + (30,
    // 20).
    const QImage rotated =
        render({draw::Concat{{0, 1, -1, 0, 30, 20}}, draw::FillRect{Rect{0, 0, 10, 5}, kRed}});
    EXPECT_EQ(ink(rotated), QRect(25, 20, 5, 10));
}

TEST(DrawingView, PicturesStandUprightScaledIntoTheirPlaceAtTheirOpacity) {
    const QImage whole = render({draw::Image{quadrants(), Rect{10, 10, 20, 20}, 1.0}});
    EXPECT_TRUE(isColor(at(whole, 13, 26), 255, 0, 0));  // top left of the place: first pixel
    EXPECT_TRUE(isColor(at(whole, 26, 26), 0, 255, 0));
    EXPECT_TRUE(isColor(at(whole, 13, 13), 0, 0, 255));
    EXPECT_TRUE(isColor(at(whole, 26, 13), 0, 0, 0));
    EXPECT_EQ(ink(whole), QRect(10, 10, 20, 20));

    // Source over at half opacity on grey 180 gives the mean of the two.
    const QImage half =
        render({draw::FillRect{Rect{0, 0, kWidth, kHeight}, {0.705, 0.705, 0.705, 1}},
                draw::Image{quadrants(), Rect{10, 10, 20, 20}, 0.5}});
    EXPECT_TRUE(isColor(at(half, 13, 26), (255 + 180) / 2, 180 / 2, 180 / 2, 3));
    EXPECT_TRUE(isColor(at(half, 26, 13), 180 / 2, 180 / 2, 180 / 2, 3));

    // A picture shorter than its size says is not drawn.
    auto shortPicture = std::make_shared<ui::RgbImage>(*quadrants());
    shortPicture->pixels.resize(9);
    EXPECT_TRUE(ink(render({draw::Image{shortPicture, Rect{0, 0, 20, 20}, 1.0}})).isEmpty());
}

TEST(DrawingView, LinesAreSolidOrDashedInPointsAndAntialiasedOnlyWhenAsked) {
    // A closed outline of width 1 around a rectangle, anti-aliasing off: pure colours only.
    const QImage outline = render({draw::StrokeLines{
        {{10.5, 10.5}, {10.5, 30.5}, {40.5, 30.5}, {40.5, 10.5}}, true, kBlack, 1.0, {}, 0}});
    EXPECT_EQ(ink(outline), QRect(10, 10, 31, 21));
    EXPECT_TRUE(isColor(at(outline, 25, 10), 0, 0, 0, 0));  // the closing edge
    EXPECT_TRUE(isWhite(at(outline, 25, 20)));

    // A line thinner than a pixel still shows, one pixel wide, on a pixel's edge too.
    const QImage thin =
        render({draw::StrokeLines{{{0, 20}, {kWidth, 20}}, false, kBlack, 0.5, {}, 0}});
    EXPECT_EQ(ink(thin).height(), 1);
    EXPECT_EQ(ink(thin).width(), kWidth);

    // Dashes of 3 on, 3 off along a line of width 0.5, then the same shifted by a phase of 3.
    for (const double phase : {0.0, 3.0}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        const QImage dashed = render(
            {draw::StrokeLines{{{0, 20.25}, {kWidth, 20.25}}, false, kBlack, 0.5, {3, 3}, phase}});
        for (int x = 0; x < 24; ++x) {
            const bool on = ((x + static_cast<int>(phase)) / 3) % 2 == 0;
            EXPECT_EQ(!isWhite(at(dashed, x, 20)), on) << "x " << x;
        }
    }

    const auto diagonal = [](bool antialias) {
        return render({draw::SetAntialias{antialias},
                       draw::StrokeLines{{{5, 5}, {55, 30}}, false, kBlack, 1.0, {}, 0}});
    };
    const auto greys = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGreen(image.pixel(x, y));
                count += grey > 10 && grey < 245 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(greys(diagonal(false)), 0);
    EXPECT_GT(greys(diagonal(true)), 10);
}

TEST(DrawingView, TextStandsUprightOnItsLineBoxInTheInterfaceFont) {
    constexpr double kSize = 20;
    const gfx::FontStyle style{kSize};
    const auto measured = gfx::measureLine(style, "LLLL");
    ASSERT_TRUE(measured);

    const QImage text = render(
        {draw::SetAntialias{true}, draw::Text{"LLLL", Point{10, 10}, kSize, kBlack, 0}}, 200, 60);
    const QRect box = ink(text);
    ASSERT_FALSE(box.isEmpty());
    // The baseline stands the descent above the line box's bottom; capitals reach about
    // three quarters of the size above it.
    EXPECT_NEAR(box.bottom() - box.height() + 1, 10 + measured->descent, 1.5);
    EXPECT_NEAR(box.height(), 0.73 * kSize, 2);
    EXPECT_NEAR(box.left(), 10 + 0.1 * kSize, 2);
    // Measured in the same family: the ink spans the measured advance less the side bearings.
    EXPECT_NEAR(box.right() + 1 - 10, measured->width - 0.1 * kSize, 3);
    // Upright: an L's foot is at its bottom.
    const int foot = box.top();
    const int head = box.bottom();
    EXPECT_FALSE(isWhite(at(text, box.left() + 8, foot)));
    EXPECT_TRUE(isWhite(at(text, box.left() + 8, head)));

    // Turned by a transformation, the text turns with it and stays readable in its coordinates.
    const QImage turned = render(
        {draw::Concat{{0, 1, -1, 0, 40, 10}}, draw::Text{"LLLL", Point{0, 0}, kSize, kBlack, 0}},
        60, 200);
    const QRect turnedBox = ink(turned);
    EXPECT_GT(turnedBox.height(), turnedBox.width());
}

TEST(DrawingView, ATextWiderThanItsMaximumIsCutAtItsTail) {
    const std::string name = "A paper size name far wider than its label";
    const QImage whole = render({draw::Text{name, Point{5, 5}, 10, kBlack, 0}}, 300, 30);
    const QImage cut = render({draw::Text{name, Point{5, 5}, 10, kBlack, 80}}, 300, 30);
    EXPECT_GT(ink(whole).right(), 200);
    EXPECT_LE(ink(cut).right(), 5 + 80);
    EXPECT_GT(ink(cut).right(), 5 + 60);  // the ellipsis ends near the maximum
    // The head of the line is the same.
    EXPECT_EQ(whole.copy(0, 0, 40, 30), cut.copy(0, 0, 40, 30));
}

TEST(DrawingView, ATextCutToTheWidthMeasuredInTheInterfaceFontStaysWhole) {
    // Controllers measure with the graphics library and give that width as the maximum: the
    // painter must not cut what they measured to fit.
    for (const char* text :
         {"A4", "Roll 24 in", "Letter 8.5 x 11 in", "Super A3 / B 329 x 483 mm", "WWWWWWW iiiii"}) {
        for (const double size : {10.0, 9.0, 7.3}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(size));
            const auto measured = gfx::measureLine(gfx::FontStyle{size}, text);
            ASSERT_TRUE(measured);
            EXPECT_EQ(
                render({draw::Text{text, Point{5, 5}, size, kBlack, 0}}, 300, 30),
                render({draw::Text{text, Point{5, 5}, size, kBlack, measured->width}}, 300, 30));
        }
    }
}

TEST(DrawingView, TheLastRegionHoldingThePointGivesItsCursor) {
    const std::vector<ui::CursorRegion> regions = {
        {Rect{0, 0, 100, 100}, {ui::StandardCursor::openHand, "", {}}},
        {Rect{90, 90, 20, 20}, {ui::StandardCursor::arrow, "arrowCursorA.tiff", {8, 8}}},
    };
    struct Case {
        Point point;
        std::optional<std::size_t> region;
    };
    const Case cases[] = {
        {{50, 50}, 0},
        {{0, 0}, 0},
        {{95, 95}, 1},
        {{105, 105}, 1},
        {{100, 50}, std::nullopt},  // right edges are outside
        {{110, 95}, std::nullopt},
        {{-1, 5}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        EXPECT_EQ(ui::cursorRegionAt(regions, c.point), c.region);
    }
    EXPECT_EQ(ui::cursorRegionAt({}, Point{1, 1}), std::nullopt);
}

// A window holding a scroll area "scroll" whose document is the drawing view "view".
QWidget* scrollingWindow() {
    auto* window = new QDialog;
    auto* layout = new QVBoxLayout(window);
    auto* area = new QScrollArea(window);
    area->setObjectName("scroll");
    area->setWidgetResizable(true);
    auto* view = new ui::DrawingView;
    view->setObjectName("view");
    area->setWidget(view);
    layout->addWidget(area);
    return window;
}

class DrawingPort : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::registerWindowLayout("DrawingTest", scrollingWindow);
        ASSERT_TRUE(port_.loadWindow("DrawingTest"));
        window_ = port_.windowWidget("DrawingTest");
        window_->resize(300, 200);
        port_.showWindow("DrawingTest");
        QApplication::processEvents();
        area_ = qobject_cast<QScrollArea*>(port_.controlWidget("DrawingTest", "scroll"));
        view_ = dynamic_cast<ui::DrawingView*>(port_.controlWidget("DrawingTest", "view"));
        ASSERT_NE(area_, nullptr);
        ASSERT_NE(view_, nullptr);
    }

    ui_test::KeyStrings strings_;
    testsupport::TemporaryFolder resources_;
    ui::QtPort port_{strings_, resources_.path()};
    QWidget* window_ = nullptr;
    QScrollArea* area_ = nullptr;
    ui::DrawingView* view_ = nullptr;
};

TEST_F(DrawingPort, ADocumentTallerThanItsAreaShowsItsTopAndTellsWhatIsVisibleUpward) {
    const QSize visible = area_->viewport()->size();
    port_.setDocumentSize("DrawingTest", "scroll", ui::Size{120, 900});
    QApplication::processEvents();
    EXPECT_EQ(view_->size(), QSize(120, 900));
    const QSize shown = area_->viewport()->size();  // a scroll bar may have taken its room
    EXPECT_LE(shown.width(), visible.width());
    EXPECT_EQ(port_.visibleDocumentRect("DrawingTest", "scroll"),
              (Rect{0, 900.0 - shown.height(), static_cast<double>(shown.width()),
                    static_cast<double>(shown.height())}));

    // Scrolled down by 100, the visible part moves 100 down the document.
    area_->verticalScrollBar()->setValue(100);
    EXPECT_EQ(port_.visibleDocumentRect("DrawingTest", "scroll").y, 800.0 - shown.height());

    // A new size shows the top again.
    port_.setDocumentSize("DrawingTest", "scroll", ui::Size{120, 1000});
    EXPECT_EQ(area_->verticalScrollBar()->value(), 0);
    EXPECT_EQ(port_.visibleDocumentRect("DrawingTest", "scroll").y, 1000.0 - shown.height());
}

// While a tall document's scroll bar takes its room, the area still tells the size a document
// that needs no scroll bar would be shown in: the size it shows once the bar has gone.
TEST_F(DrawingPort, TheUnscrolledSizeIsTheAreaWithoutTheScrollBarsATallDocumentBrought) {
    const QSize whole = area_->viewport()->size();
    port_.setDocumentSize("DrawingTest", "scroll", ui::Size{120, 900});
    QApplication::processEvents();
    ASSERT_TRUE(area_->verticalScrollBar()->isVisible());
    EXPECT_LT(area_->viewport()->width(), whole.width());
    EXPECT_EQ(port_.unscrolledDocumentSize("DrawingTest", "scroll"),
              (ui::Size{static_cast<double>(whole.width()), static_cast<double>(whole.height())}));

    // A document of that size fits: the bar goes and the area shows it whole.
    const ui::Size unscrolled = port_.unscrolledDocumentSize("DrawingTest", "scroll");
    port_.setDocumentSize("DrawingTest", "scroll", unscrolled);
    QApplication::processEvents();
    EXPECT_FALSE(area_->verticalScrollBar()->isVisible());
    EXPECT_EQ(area_->viewport()->size(), whole);
}

TEST_F(DrawingPort, AResizedWindowTellsItsAreaOnceItsLayoutHasSettled) {
    std::vector<ui::Rect> heard;
    port_.onResize("DrawingTest", "scroll",
                   [&] { heard.push_back(port_.visibleDocumentRect("DrawingTest", "scroll")); });
    window_->resize(420, 260);
    window_->resize(500, 300);
    EXPECT_TRUE(heard.empty()) << "told only after the layout pass";
    QApplication::processEvents();
    ASSERT_EQ(heard.size(), 1u) << "the resizes of one pass make one call";
    EXPECT_EQ(heard.front().width, area_->viewport()->width());
    EXPECT_GT(heard.front().width, 300 - 40) << "the area grew with its window";

    port_.onResize("DrawingTest", "scroll", {});
    window_->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(heard.size(), 1u) << "a removed hook hears nothing";
}

TEST_F(DrawingPort, TheViewPaintsTheDrawingTheControllerSetAndPointsByRegion) {
    port_.setDocumentSize("DrawingTest", "scroll", ui::Size{100, 80});
    Drawing drawing;
    drawing.ops = {draw::FillRect{Rect{0, 0, 100, 80}, {0.705, 0.705, 0.705, 1}},
                   draw::Image{quadrants(), Rect{0, 0, 50, 40}, 1.0}};
    drawing.cursors = {{Rect{0, 0, 50, 40}, {ui::StandardCursor::crosshair, "", {}}},
                       {Rect{50, 40, 50, 40}, {ui::StandardCursor::closedHand, "", {}}}};
    port_.setDrawing("DrawingTest", "view", drawing);
    EXPECT_EQ(view_->drawing().ops, drawing.ops);

    const QImage shown = view_->grab().toImage();
    EXPECT_TRUE(isColor(at(shown, 80, 70), 180, 180, 180));
    EXPECT_TRUE(isColor(at(shown, 5, 35), 255, 0, 0));
    EXPECT_TRUE(isColor(at(shown, 45, 5), 0, 0, 0));

    const auto moveTo = [&](QPointF where) {
        QMouseEvent move(QEvent::MouseMove, where, view_->mapToGlobal(where), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view_, &move);
        return view_->cursor().shape();
    };
    EXPECT_EQ(moveTo(QPointF(10, 70)), Qt::CrossCursor);  // 10 above the bottom
    EXPECT_EQ(moveTo(QPointF(90, 10)), Qt::ClosedHandCursor);
    EXPECT_EQ(moveTo(QPointF(90, 70)), Qt::ArrowCursor);
}

TEST_F(DrawingPort, TheLastToolTipRegionUnderThePointerShowsItsText) {
    port_.setDocumentSize("DrawingTest", "scroll", ui::Size{100, 80});
    Drawing drawing;
    drawing.ops = {draw::FillRect{Rect{0, 0, 100, 80}, {0.705, 0.705, 0.705, 1}}};
    drawing.toolTips = {{Rect{0, 0, 50, 40}, "[5]"}, {Rect{25, 20, 50, 40}, "[-3, 7]"}};
    port_.setDrawing("DrawingTest", "view", drawing);
    EXPECT_EQ(view_->drawing().toolTips, drawing.toolTips);

    // The tool tip shown when asked at a point (widget coordinates, y downward); none when the
    // view leaves the request alone.
    const auto askAt = [&](QPoint where) -> std::optional<std::string> {
        QHelpEvent help(QEvent::ToolTip, where, view_->mapToGlobal(where));
        QApplication::sendEvent(view_, &help);
        if (!help.isAccepted() || !QToolTip::isVisible()) {
            return std::nullopt;
        }
        return QToolTip::text().toStdString();
    };
    EXPECT_EQ(askAt(QPoint(10, 70)), "[5]");      // 10 above the bottom
    EXPECT_EQ(askAt(QPoint(40, 50)), "[-3, 7]");  // in both: the later region
    EXPECT_EQ(askAt(QPoint(90, 5)), std::nullopt);
}

TEST_F(DrawingPort, TheOverrideCursorLastsUntilRestored) {
    port_.setCursor(ui::Cursor{ui::StandardCursor::closedHand, "", {}});
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    port_.setCursor(ui::Cursor{ui::StandardCursor::openHand, "", {}});
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
    port_.restoreCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DrawingPort, APictureCursorOfTheResourcesHasItsHotSpotAndAMissingOneItsStandardShape) {
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(QString::fromStdString((resources_.path() / "arrow.png").string())));

    port_.setCursor(ui::Cursor{ui::StandardCursor::arrow, "arrow.png", {8, 8}});
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(8, 8));
    port_.setCursor(ui::Cursor{ui::StandardCursor::crosshair, "missing.png", {8, 8}});
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    port_.restoreCursor();

    // Over a drawing's region the view takes the picture too.
    port_.setDocumentSize("DrawingTest", "scroll", ui::Size{100, 80});
    Drawing drawing;
    drawing.cursors = {{Rect{0, 0, 100, 80}, {ui::StandardCursor::arrow, "arrow.png", {8, 8}}}};
    port_.setDrawing("DrawingTest", "view", drawing);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 40), view_->mapToGlobal(QPointF(50, 40)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view_, &move);
    EXPECT_EQ(view_->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view_->cursor().hotSpot(), QPoint(8, 8));
}

}  // namespace
