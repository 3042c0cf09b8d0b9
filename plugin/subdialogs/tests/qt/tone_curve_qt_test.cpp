// The tone-curve dialog on its own layout, offscreen, with the plug-in's English texts and
// pictures: every text fits beside the curve view, the view paints the curve over its background,
// a point dragged with the real mouse reaches the fields and the settings model, a typed input
// applied with Tab moves the point, and Escape answers Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "common_data.h"
#include "laid_out_check.h"
#include "sub_dialog_qt_fixture.h"
#include "subdialogs/tone_curve_dialog.h"
#include "test_printers.h"
#include "ui/drawing_view.h"
#include "ui/popup_button.h"

namespace {

using subdialogs_qt_test::child;
using subdialogs_qt_test::QtSubDialogTest;
using Tone = subdialogs::kToneCurve;
using subdialogs_test::kShippedPrinter;

constexpr std::int32_t kColourMode = 0;
/// A curve value stands 2 points above the view point's; the widget's rows run downward.
constexpr int kViewOffset = 2;

/// The widget position of the curve units (x, y) in the view.
QPoint at(QWidget* view, int x, int y) {
    return {x + kViewOffset, view->height() - 1 - (y + kViewOffset)};
}

/// Dark pixels of the view as painted within `radius` of the widget position.
int darkPixelsNear(QWidget* view, QPoint where, int radius) {
    const QImage image = view->grab().toImage();
    int dark = 0;
    for (int y = where.y() - radius; y <= where.y() + radius; ++y) {
        for (int x = where.x() - radius; x <= where.x() + radius; ++x) {
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 64) {
                ++dark;
            }
        }
    }
    return dark;
}

class QtToneCurve : public QtSubDialogTest {
  protected:
    QtToneCurve() {
        for (int c = 0; c < kModelCurveChannels; ++c) {
            record.pointCount[c] = 2;
            record.x[c][1] = record.y[c][1] = 255;
        }
        record.pointCount[0] = 3;
        record.x[0][1] = 128;
        record.y[0][1] = 160;
        record.x[0][2] = record.y[0][2] = 255;
        record.selectedPoint[0] = 1;
        model.setToneCurveAllValues(record);
    }
    std::uint8_t run(std::function<void(QDialog*)> acts) {
        Tone dialog(d.port);
        whenUp(std::move(acts));
        return dialog.show(d.strings, "SL-7440", kShippedPrinter, &record, kColourMode, &model);
    }
    std::pair<int, int> modelPoint(int channel, int index) const {
        ToneCurveValues values;
        model.getToneCurveAllValues(&values);
        return {values.x[channel][index], values.y[channel][index]};
    }

    kCommonDataClass_ZORVEX_common_V600_PS model;
    ToneCurveValues record;
};

TEST_F(QtToneCurve, EveryTextFitsAndTheViewPaintsTheCurve) {
    EXPECT_EQ(run([](QDialog* window) {
                  EXPECT_EQ(window->windowTitle(), "Tone Curve");
                  auto* view = child<ui::DrawingView>(window, Tone::kCurveView);
                  EXPECT_EQ(view->size(), QSize(262, 262));
                  // The crosshair covers the whole view.
                  ASSERT_FALSE(view->drawing().cursors.empty());
                  EXPECT_EQ(view->drawing().cursors.front().area, (ui::Rect{0, 0, 262, 262}));
                  auto* popUp = child<ui::PopUpButton>(window, Tone::kChannelPopup);
                  ASSERT_EQ(popUp->items().size(), 4u);
                  EXPECT_EQ(popUp->items().at(0).title, "RGB");
                  EXPECT_EQ(popUp->items().at(3).title, "Blue");
                  EXPECT_EQ(child<QLabel>(window, Tone::kInputTitle)->text(), "Input:");
                  EXPECT_EQ(child<QLabel>(window, Tone::kOutputRange)->text(), "(0 to 255)");
                  EXPECT_EQ(child<QPushButton>(window, Tone::kCurveLoadButton)->text(), "Load…");
                  EXPECT_EQ(child<QLineEdit>(window, Tone::kInputEText)->text(), "128");
                  EXPECT_EQ(child<QLineEdit>(window, Tone::kOutputEText)->text(), "160");
                  dialogs_qt_test::expectLaidOutForAPerson(window,
                                                           dialogs_qt_test::kStringKeyPrefixes);
                  dialogs_qt_test::expectEveryWidgetWhole(window);
                  // The view sits left of the point's controls, which do not overlap it.
                  const QRect viewPlace(view->mapTo(window, QPoint(0, 0)), view->size());
                  auto* input = child<QLineEdit>(window, Tone::kInputEText);
                  EXPECT_GT(input->mapTo(window, QPoint(0, 0)).x(), viewPlace.right());
                  // The curve passes through the selected point, 3 points up and right of its
                  // values; the far corner of the square holds only the background.
                  EXPECT_GT(darkPixelsNear(view, at(view, 128 + 1, 160 + 1), 1), 0);
                  EXPECT_GT(darkPixelsNear(view, at(view, 40 + 1, 55 + 1), 2), 0);
                  EXPECT_EQ(darkPixelsNear(view, at(view, 20, 230), 8), 0);
                  QTest::keyClick(window, Qt::Key_Escape);
              }),
              0);
}

TEST_F(QtToneCurve, APointDraggedWithTheMouseReachesTheFieldsAndTheModel) {
    std::pair<QString, QString> shown;
    EXPECT_EQ(run([&shown](QDialog* window) {
                  auto* view = child<ui::DrawingView>(window, Tone::kCurveView);
                  // On the selected point's square, then down and left.
                  QTest::mousePress(view, Qt::LeftButton, {}, at(view, 129, 161));
                  QTest::mouseMove(view, at(view, 120, 140));
                  QTest::mouseMove(view, at(view, 110, 120));
                  QTest::mouseRelease(view, Qt::LeftButton, {}, at(view, 110, 120));
                  shown = {child<QLineEdit>(window, Tone::kInputEText)->text(),
                           child<QLineEdit>(window, Tone::kOutputEText)->text()};
                  QTest::keyClick(child<QPushButton>(window, subdialogs::kOkButton), Qt::Key_Space);
              }),
              1);
    EXPECT_EQ(shown, (std::pair<QString, QString>{"110", "120"}));
    EXPECT_EQ(modelPoint(0, 1), (std::pair<int, int>{110, 120}));
    EXPECT_EQ(record.x[0][1], 110);
    EXPECT_EQ(record.y[0][1], 120);
}

TEST_F(QtToneCurve, ATypedInputAppliedWithTabMovesThePointAndEscapeCancels) {
    EXPECT_EQ(run([this](QDialog* window) {
                  auto* input = child<QLineEdit>(window, Tone::kInputEText);
                  input->setFocus();
                  input->selectAll();
                  QTest::keyClicks(input, "90");
                  QTest::keyClick(input, Qt::Key_Tab);
                  EXPECT_EQ(modelPoint(0, 1), (std::pair<int, int>{90, 160}));
                  EXPECT_EQ(child<QSpinBox>(window, Tone::kInputStepper)->value(), 90);
                  QTest::keyClick(window, Qt::Key_Escape);
              }),
              0);
    EXPECT_EQ(record.x[0][1], 128);  // the caller's record keeps its curve
}

}  // namespace
