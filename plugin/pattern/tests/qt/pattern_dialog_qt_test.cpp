// The test-pattern dialog, its part selection and its centre notice on their own layouts,
// offscreen, over a settings model of the shipped printer with the dialogs' English texts and
// pictures: each window laid out for a person (nothing cut or overlapping, words and no keys), the
// preview's cells drawn, the axis icons of the chosen items, the swap button's pictures and its
// click, the mouse's drag in the part selection, and the notice's box that stops it asking.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "main_dialog_fixture.h"
#include "pattern/part_select.h"
#include "pattern/pattern_axes.h"
#include "pattern/pattern_dialog.h"
#include "pattern_qt_fixture.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "sub_dialog_qt_fixture.h"

namespace {

using pattern::kPatternUI;
using pattern_qt_test::PictureModel;
using subdialogs_qt_test::drawsSomething;

constexpr char kMainWindow[] = "SampleControls";
constexpr char kWindow[] = "PLPatternUI";
constexpr char kNoticeWindow[] = "PLPatternCenterCheck";
// One side for each picture asked for, so that two of them can be compared pixel by pixel.
constexpr int kPictureSide = 24;
constexpr std::int32_t kGreyX = 8;
constexpr std::int32_t kGreyY = 9;
/// The host's preview picture in the part selection.
constexpr int kPreviewWidth = 300;
constexpr int kPreviewHeight = 200;

// Answers a QImage because that type compares by its pixels, which a QPixmap does not offer.
QImage iconPicture(const QAbstractButton* button, QIcon::Mode mode) {
    return button->icon().pixmap(QSize(kPictureSide, kPictureSide), mode).toImage();
}

// Each test runs against a shown main window that holds the key state. A modal window blocks the
// call that shows it, so what a test does inside one is queued first and then runs from that
// window's own event loop; `open` does this for the pattern dialog, and the other windows' tests
// do it with `whenWindowRuns`.
class QtPatternDialog : public testing::Test {
  protected:
    QtPatternDialog() {
        plugin_windows::registerPlugInWindows();
        d.port.loadWindow(kMainWindow);
        d.port.showWindow(kMainWindow);
        d.port.makeKey(kMainWindow);
        d.settle();
    }
    // The check stands here and not in the constructor because a fatal assertion returns from its
    // function, which a constructor does not allow. Its failure also keeps the test's body from
    // running.
    void SetUp() override { ASSERT_TRUE(env.ready()); }

    /// Opens the dialog on `host`, whose pattern record of its colour mode is `stored`; `acts`
    /// get the dialog and its window once its cells are made, and the dialog then closes.
    std::uint8_t open(PictureModel& host, const PatternUISettings& stored,
                      const std::function<void(kPatternUI&, QWidget*)>& acts) {
        // The colour mode decides which of the model's two records is filled, so a test that needs
        // another mode must set it on `host` before it calls `open`.
        if (host.model.colorMode() == color_modes::kMonochromePhoto) {
            host.model.setPatternUISettingsMono(stored);
        } else {
            host.model.setPatternUISettingsColor(stored);
        }
        kPatternUI dialog(d.port);
        dialog.setCData(&host.model);
        bool ran = false;
        // Queued before `show`, which does not return until the dialog is closed. If the cells
        // never come, the helper records a failure and still runs this, so the click below ends
        // the dialog and the test does not hang.
        pattern_qt_test::whenCellsMade(dialog, [&](QWidget* window) {
            ran = true;
            acts(dialog, window);
            // A fatal assertion inside `acts` returns from `acts` alone, so this click still
            // closes the dialog.
            QTest::mouseClick(window->findChild<QAbstractButton*>(subdialogs::kOkButton),
                              Qt::LeftButton);
        });
        const std::uint8_t closed = dialog.show(d.strings, d.bundle.get(), std::nullopt);
        // Without this, a dialog that closed before its cells were made would pass with none of
        // the checks in `acts` run.
        EXPECT_TRUE(ran);
        return closed;
    }
    QString text(const char* key) const { return QString::fromStdString(d.strings.text(key)); }

    // Members are built in this order and destroyed in reverse, so the environment is there before
    // the dialogs' port and outlives it.
    main_dialog_test::DialogEnvironment env;
    dialogs_qt_test::QtDialogs d;
};

TEST_F(QtPatternDialog, EveryControlIsLaidOutForAPersonInBothColourModes) {
    struct Case {
        const char* what;
        std::int32_t colourMode;
        std::int32_t xItem, yItem;
    };
    const Case cases[] = {
        {"colour: cyan across, magenta down", color_modes::kAutoColor, pattern_test::kItemCyan,
         pattern_test::kItemMagenta},
        {"monochrome: grey X across, grey Y down", color_modes::kMonochromePhoto, kGreyX, kGreyY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureModel host(pattern_qt_test::photoLike(300, 200));
        // Must come before `open`, which reads the mode to choose the record it stores the
        // settings in.
        host.model.setColorMode(c.colourMode);
        PatternUISettings stored = pattern_test::sheetSettings(5, 3, c.yItem);
        // The helper is given the vertical item only, so the horizontal one is set by hand.
        stored.xAdjustItem = c.xItem;
        EXPECT_EQ(open(host, stored,
                       [&](kPatternUI& dialog, QWidget* window) {
                           // Shows that the dialog took its items from the record stored for this
                           // colour mode.
                           EXPECT_EQ(dialog.patternSetting().xAdjustItem, c.xItem);
                           pattern_qt_test::expectLaidOutForAPerson(window);
                           EXPECT_TRUE(drawsSomething(
                               window->findChild<QWidget*>(pattern::kPatternPreviewView)));
                           for (const char* shown :
                                {kPatternUI::kOutputSizeText, kPatternUI::kMediumText,
                                 kPatternUI::kPrintModeText, kPatternUI::kProfileText}) {
                               EXPECT_FALSE(window->findChild<QLabel*>(shown)->text().isEmpty())
                                   << shown;
                           }
                       }),
                  1);
    }
}

TEST_F(QtPatternDialog, TheAxisIconsFollowTheItemsAndTheSwapButtonShowsItsPictures) {
    PictureModel host(pattern_qt_test::photoLike(300, 200));
    open(host, pattern_test::sheetSettings(5, 3), [&](kPatternUI& dialog, QWidget* window) {
        for (const char* icon : {kPatternUI::kTopIconLow, kPatternUI::kTopIconHigh,
                                 kPatternUI::kLeftIconLow, kPatternUI::kLeftIconHigh}) {
            auto* view = window->findChild<QWidget*>(icon);
            EXPECT_TRUE(view->isVisible()) << icon;
            EXPECT_TRUE(drawsSomething(view)) << icon;
        }
        // The low ends lie where the first column and the first row are, the ends differ.
        const auto place = [window](const char* icon) {
            // Places are mapped to the window's coordinates, so icons compare rightly even if
            // their parents differ.
            return pattern_qt_test::placedIn(window, window->findChild<QWidget*>(icon));
        };
        EXPECT_LT(place(kPatternUI::kTopIconLow).x(), place(kPatternUI::kTopIconHigh).x());
        EXPECT_LT(place(kPatternUI::kLeftIconLow).y(), place(kPatternUI::kLeftIconHigh).y());
        EXPECT_NE(window->findChild<QWidget*>(kPatternUI::kTopIconLow)->grab().toImage(),
                  window->findChild<QWidget*>(kPatternUI::kTopIconHigh)->grab().toImage());

        auto* swap = window->findChild<QAbstractButton*>(kPatternUI::kSwapButton);
        ASSERT_NE(swap, nullptr);
        EXPECT_TRUE(swap->text().isEmpty());
        ASSERT_FALSE(swap->icon().isNull());
        // Taken before the press, as the picture that the held and the released button are
        // measured against.
        const QImage standing = iconPicture(swap, QIcon::Normal);
        EXPECT_NE(standing, iconPicture(swap, QIcon::Disabled));
        // Press and release are sent apart so that the held state can be seen. Both pictures are
        // asked for in the Normal mode, so a difference means that the button's icon itself was
        // changed.
        QTest::mousePress(swap, Qt::LeftButton);
        EXPECT_NE(iconPicture(swap, QIcon::Normal), standing);  // held down
        QTest::mouseRelease(swap, Qt::LeftButton);
        EXPECT_EQ(iconPicture(swap, QIcon::Normal), standing);
        // The press and release made one whole click: the sheet had cyan across and magenta down,
        // and the two have now changed places.
        EXPECT_EQ(dialog.patternSetting().xAdjustItem, pattern_test::kItemMagenta);
        EXPECT_EQ(dialog.patternSetting().yAdjustItem, pattern_test::kItemCyan);
        // The swap has the cells made again. The wait lets events run for 20 ms before its first
        // look, and the next item is chosen only once the new cells stand.
        EXPECT_TRUE(pattern_qt_test::waitForCells(d, dialog, window));

        // No vertical item: no left icons, and nothing to swap.
        dialogs_qt_test::chooseFromMenu(
            window->findChild<ui::PopUpButton*>(kPatternUI::kYAdjustItemPopup),
            text("MENU_PATTERNADJUST_NONE"));
        EXPECT_EQ(dialog.patternSetting().yAdjustItem, pattern::kAdjustItemNone);
        EXPECT_TRUE(pattern_qt_test::waitForCells(d, dialog, window));
        for (const char* hidden :
             {kPatternUI::kLeftIconLow, kPatternUI::kLeftIconHigh, kPatternUI::kLeftSeparator}) {
            EXPECT_FALSE(window->findChild<QWidget*>(hidden)->isVisible()) << hidden;
        }
        EXPECT_FALSE(swap->isEnabled());
    });
}

TEST_F(QtPatternDialog, ThePartSelectionTakesTheMousesDragAndHandsBackThePart) {
    PictureModel host(pattern_qt_test::photoLike(kPreviewWidth, kPreviewHeight));
    pattern::kPatternSelect select(d.port);
    bool ran = false;
    pattern_qt_test::whenWindowRuns(pattern::kPatternSelectLayout, [&](QWidget* window) {
        ran = true;
        pattern_qt_test::expectLaidOutForAPerson(window);
        auto* view = window->findChild<QWidget*>(pattern::kPatternSelect::kImageView);
        EXPECT_TRUE(drawsSomething(view));
        // The image is shown whole, centred, 7 points in from the view's nearer sides; the drag
        // goes from a third across and down it to two thirds.
        constexpr double kMargin = 7;
        // The smaller ratio keeps the whole picture in view. In a view of 314 by 314 the ratios
        // are 1 and 1.5, so the scale is 1 and the picture starts at (7, 57).
        const double scale = std::min((view->width() - 2 * kMargin) / kPreviewWidth,
                                      (view->height() - 2 * kMargin) / kPreviewHeight);
        const QPointF origin((view->width() - scale * kPreviewWidth) / 2,
                             (view->height() - scale * kPreviewHeight) / 2);
        // Turns fractions of the picture into a view position. Rounding to whole points is one
        // reason why the results below are compared with a tolerance. In the 314 by 314 view, a
        // third each way gives (107, 124).
        const auto at = [&](double across, double down) {
            return (origin + QPointF(across * scale * kPreviewWidth, down * scale * kPreviewHeight))
                .toPoint();
        };
        const QPoint from = at(1.0 / 3, 1.0 / 3);
        const QPoint to = at(2.0 / 3, 2.0 / 3);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        QTest::mouseClick(window->findChild<QAbstractButton*>(subdialogs::kOkButton),
                          Qt::LeftButton);
    });
    // Starts with a flag of 0 and an empty box, so the flag and box read afterwards cannot be the
    // ones passed in.
    ASSERT_EQ(select.show(d.strings, &host.model, 0, PlgRect{}), 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(select.getClopFlag(), 1);
    const PlgRect box = select.getSelectBox();
    // The box is measured in the export image, which is five times the preview: 1500 by 1000. The
    // drag should give about x 500, y 333, width 500 and height 333, within 30 across and 20 down.
    const double width = host.model.getExportImageData().width;
    const double height = host.model.getExportImageData().height;
    // The middle third each way, within a point of the view.
    EXPECT_NEAR(box.x, width / 3, width / 50);
    EXPECT_NEAR(box.y, height / 3, height / 50);
    EXPECT_NEAR(box.width, width / 3, width / 50);
    EXPECT_NEAR(box.height, height / 3, height / 50);
    const std::optional<pattern::PartImage> part = select.getPartImageDataRef();
    ASSERT_TRUE(part);
    // The part is measured in the preview's own pixels, not the export image's: about 100 by 66.
    EXPECT_NEAR(part->width, kPreviewWidth / 3, 3);
    EXPECT_NEAR(part->height, kPreviewHeight / 3, 3);
}

TEST_F(QtPatternDialog, TheCentreNoticeAsksUntilItsBoxIsTickedAndTheModelKeepsIt) {
    PictureModel host(pattern_qt_test::photoLike(300, 200));
    // Clears the mark first, so that the notice is due to ask.
    host.model.setCenterMSGNoDisplay(0);
    open(host, pattern_test::sheetSettings(3, 3), [&](kPatternUI& dialog, QWidget*) {
        struct Case {
            const char* what;
            bool tick;
            const char* button;
            std::uint8_t answer;
            std::int32_t kept;
        };
        // The order matters. Cancel comes first with the box ticked and must leave the mark at 0,
        // or the second case would find no notice to answer; OK then sets it to 1.
        const Case cases[] = {
            {"Cancel: the cell stays", true, subdialogs::kCancelButton, 0, 0},
            {"OK with the box ticked", true, subdialogs::kOkButton, 1, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            bool asked = false;
            // Queued anew for each case, as it runs once, and before `checkCenterMove`, which
            // waits for the notice's answer.
            pattern_qt_test::whenWindowRuns(kNoticeWindow, [&](QWidget* notice) {
                asked = true;
                pattern_qt_test::expectLaidOutForAPerson(notice);
                EXPECT_TRUE(drawsSomething(notice->findChild<QWidget*>("iconView")));
                notice->findChild<QCheckBox*>("noDisplayChk")->setChecked(c.tick);
                QTest::mouseClick(notice->findChild<QAbstractButton*>(c.button), Qt::LeftButton);
            });
            EXPECT_EQ(dialog.checkCenterMove(), c.answer);
            EXPECT_TRUE(asked);
            EXPECT_EQ(host.model.centerMSGNoDisplay(), c.kept);
        }
        // Asked no more: the answer comes at once.
        EXPECT_EQ(dialog.checkCenterMove(), 1);
        // The pattern dialog is again the topmost modal window, so no notice is left standing over
        // it.
        EXPECT_EQ(QApplication::activeModalWidget()->objectName(), QLatin1String(kWindow));
    });
}

}  // namespace
