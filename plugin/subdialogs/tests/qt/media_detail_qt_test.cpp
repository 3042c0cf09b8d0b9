// The media detail dialog on its real layouts, offscreen, with the plug-in's English texts and
// the shipped model information (and a copy of it with changed values): each printer class shows
// its own layout alone, with every control, nothing clipped, overlapping or sticking out, and the
// titles aligned; choices made on the real controls reach the caller's record, and the smallest
// leading margin warns.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "laid_out_check.h"
#include "media_detail_fixture.h"
#include "patched_model_atlas.h"
#include "sub_dialog_qt_fixture.h"
#include "subdialogs/media_detail.h"
#include "support/model_atlas_host.h"
#include "ui/popup_button.h"

namespace {

using dialogs_qt_test::whenModalAppears;
using dialogs_test::AtlasChange;
using dialogs_test::PatchedModelAtlas;
using subdialogs::kMediaDetail;
using subdialogs_qt_test::child;
using subdialogs_qt_test::QtSubDialogTest;
using View = subdialogs::kMediaDetailView;

constexpr std::int32_t kLegacyModel = 2400;
constexpr std::int32_t kFullModel = 7440;
constexpr std::int32_t kNoCutSpeedModel = 5170;
constexpr std::int32_t kRollSource = 1;
constexpr std::int32_t kFineQuality = 8;

// The eight titles stand in the same order as the first eight entries of `kMenus`.
constexpr const char* kTitles[] = {View::kPageWaitTitle,     View::kScanWaitTitle,
                                   View::kTipMarginTitle,    View::kBackendMarginTitle,
                                   View::kPaperSuctionTitle, View::kPaperThickTitle,
                                   View::kCutSpeedTitle,     View::kCalibrationTitle};
// The last entry, `kSscPopUp`, has no title in `kTitles`, so the column check in the layout test
// leaves it out.
constexpr const char* kMenus[] = {
    View::kPageWaitMenu,      View::kScanWaitMenu,     View::kTipMarginMenu,
    View::kBackendMarginMenu, View::kPaperSuctionMenu, View::kPaperThickMenu,
    View::kCutSpeedMenu,      View::kCalibrationMenu,  View::kSscPopUp};
constexpr const char* kCheckBoxes[] = {View::kMirrorChk, View::kForceOneDirectionChk,
                                       View::kInkImpactChk, View::kSscChk};

// The rectangle is in window coordinates, so controls inside different group boxes can be
// compared. `right()` is the last pixel inside: a control at 10 that is 50 wide ends at 59.
QRect placedIn(QWidget* window, QWidget* control) {
    return {control->mapTo(window, QPoint(0, 0)), control->size()};
}

/// Chooses the item tagged `tag` from the pop-up's menu as the user would.
void chooseItem(QWidget* window, const char* menu, int tag) {
    auto* popUp = child<ui::PopUpButton>(window, menu);
    const auto& items = popUp->items();
    // Looked up by tag because tags and rows differ: in the leading margin test below, tag 2
    // stands on row 1.
    const auto found = std::find_if(items.begin(), items.end(),
                                    [tag](const ui::MenuItem& item) { return item.tag == tag; });
    // Leaves only this function, before an end iterator could be turned into a row; the calling
    // test goes on with the failure recorded.
    ASSERT_NE(found, items.end()) << menu << " " << tag;
    QMenu* opened = popUp->openMenu();
    // The distance from the start of the items is used as the index of the action, which needs the
    // menu to hold one action per item in the same order.
    opened->actions().at(static_cast<int>(found - items.begin()))->trigger();
    // Triggering an action from code doesn't close its menu the way a click does, so the menu is
    // closed here.
    opened->close();
    QCoreApplication::processEvents();
}

class QtMediaDetail : public QtSubDialogTest {
  protected:
    QtMediaDetail() {
        // The starting values matter to the choices test: mirror is 0 and ssc is 1 so that one
        // click flips each, and forceOneDirection is 1 so that its loss without a media database
        // shows up as 0.
        values = MediaDetailValues{.tipSpace = 4,
                                   .backendSpace = 2,
                                   .pageWaitTime = 3,
                                   .bandWaitTime = 4,
                                   .cutspeed = 2,
                                   .calibration = 1,
                                   .paperThick = 3,
                                   .paperSuction = 2,
                                   .mirror = 0,
                                   .forceOneDirection = 1,
                                   .inkImpact = 0,
                                   .grazeGurd = 1,
                                   .ssc = 1,
                                   .sscLevel = 2};
    }
    /// Runs the dialog for `printerID` without a media database; `acts` get its window once it
    /// is up and centred.
    std::uint8_t run(std::int32_t printerID, std::function<void(QDialog*)> acts) {
        kMediaDetail dialog(d.port);
        // Registered before `show`, which returns only after the dialog has closed, so `acts` has
        // to close the window itself, by Escape or the OK button.
        whenUp(std::move(acts));
        // The number also makes the model name, so 7440 is passed along with "SL-7440". `values`
        // goes in by address, and the tests read the choices from it after the run.
        return dialog.show(d.strings, nullptr, nullptr, "SL-" + std::to_string(printerID), nullptr,
                           printerID, 0, 0, kFineQuality, 0, 0, kRollSource, 0, &values);
    }

    const testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    MediaDetailValues values;
};

/// The visible controls of the layout that show something: labels and check boxes with a text,
/// pop-ups, group boxes.
std::vector<QWidget*> shownControls(QWidget* layout) {
    std::vector<QWidget*> shown;
    // The search goes through all levels, so controls nested in group boxes are found as well.
    for (QWidget* control : layout->findChildren<QWidget*>()) {
        const bool leaf = qobject_cast<QLabel*>(control) != nullptr ||
                          qobject_cast<QCheckBox*>(control) != nullptr ||
                          dynamic_cast<ui::PopUpButton*>(control) != nullptr;
        // `isVisible` is true only when every parent is shown too, so a layout that is hidden as a
        // whole yields an empty list.
        if (leaf && control->isVisible()) {
            shown.push_back(control);
        }
    }
    return shown;
}

TEST_F(QtMediaDetail, EachClassShowsItsOwnLayoutWholeAndTidy) {
    struct Case {
        const char* name;
        std::vector<AtlasChange> edits;
        std::int32_t printerID;
        const char* layout;
        std::size_t columns;
        // The model lacks items that its layout holds: they stay in place, empty.
        bool keepsEmptyItems;
    };
    // The full model comes twice: as shipped it gets the type 1 layout, and with calibration
    // switched off it gets type 2. Only the legacy layout has a single column of titles and menus.
    const std::vector<Case> cases{
        {"legacy", {}, kLegacyModel, kMediaDetail::kLegacyView, 1, false},
        {"calibration", {}, kFullModel, kMediaDetail::kType1View, 2, false},
        {"calibration, fewer items", {}, kNoCutSpeedModel, kMediaDetail::kType1View, 2, true},
        {"neither",
         {subdialogs_test::calibrationOff()},
         kFullModel,
         kMediaDetail::kType2View,
         2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each case starts with a fresh one and the edits of one case
        // don't outlast it.
        std::optional<PatchedModelAtlas> edited;
        ASSERT_TRUE(subdialogs_test::editModelInformation(edited, c.edits));
        EXPECT_EQ(
            run(c.printerID,
                [&c](QDialog* window) {
                    auto* container = child<QWidget>(window, kMediaDetail::kMediaDetailSubView);
                    auto* layout = child<QWidget>(window, c.layout);
                    ASSERT_TRUE(container && layout);
                    EXPECT_EQ(layout->parentWidget(), container);
                    EXPECT_TRUE(layout->isVisible());
                    for (const char* other : {kMediaDetail::kLegacyView, kMediaDetail::kType1View,
                                              kMediaDetail::kType2View}) {
                        // Plain `findChild` is used because a layout of another class may be
                        // absent altogether, and null is accepted here. If it is present, it has
                        // to be hidden.
                        if (auto* placed = window->findChild<QWidget*>(other);
                            placed != nullptr && placed != layout) {
                            EXPECT_FALSE(placed->isVisible()) << other;
                        }
                    }
                    // Every control of the view, of its kind.
                    for (const char* title : kTitles) {
                        // The result is dropped here and in the lookups below, since finding the
                        // control with its type is the check itself. Hidden controls count too: a
                        // model may lack an item, but the layout must still hold it.
                        child<QLabel>(layout, title);
                    }
                    for (const char* menu : kMenus) {
                        child<ui::PopUpButton>(layout, menu);
                    }
                    for (const char* checkBox : kCheckBoxes) {
                        child<QCheckBox>(layout, checkBox);
                    }
                    child<QGroupBox>(layout, View::kInkDryGroupBox);
                    child<QGroupBox>(layout, View::kRollMarginGroupBox);
                    child<QLabel>(layout, View::kMirrorIcon);

                    dialogs_qt_test::expectLaidOutForAPerson(window,
                                                             dialogs_qt_test::kStringKeyPrefixes);
                    // For the model with fewer items the loop below runs over an empty list
                    // instead, because blank titles and menus are expected there.
                    const std::vector<QWidget*> shown = shownControls(layout);
                    // A layout made for its class shows no title without text and no empty menu.
                    for (QWidget* control : c.keepsEmptyItems ? std::vector<QWidget*>{} : shown) {
                        const std::string name = control->objectName().toStdString();
                        if (auto* label = qobject_cast<QLabel*>(control)) {
                            EXPECT_FALSE(label->text().isEmpty()) << name;
                        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
                            EXPECT_FALSE(box->text().isEmpty()) << name;
                        } else {
                            // `shownControls` collects only labels, check boxes and pop-ups, so
                            // what is left here is a pop-up and the cast can't give null. Adding
                            // another kind there would need a branch here.
                            EXPECT_FALSE(dynamic_cast<ui::PopUpButton*>(control)->items().empty())
                                << name;
                        }
                    }
                    // The titles end, and their menus begin, on one line per column.
                    std::set<int> titleEnds;
                    // Sets keep each distinct edge once, so their size is the number of vertical
                    // lines that the controls stand on.
                    std::set<int> menuStarts;
                    for (const char* title : kTitles) {
                        auto* label = child<QLabel>(layout, title);
                        // Titles of items that the model lacks may be hidden, and their positions
                        // mustn't count as a further line.
                        if (label->isVisible()) {
                            titleEnds.insert(placedIn(window, label).right());
                        }
                    }
                    for (const char* menu : kMenus) {
                        auto* popUp = child<QWidget>(layout, menu);
                        // The names are compared as strings because `menu` is a plain pointer, and
                        // comparing pointers would compare addresses.
                        if (popUp->isVisible() && menu != std::string(View::kSscPopUp)) {
                            menuStarts.insert(placedIn(window, popUp).left());
                        }
                    }
                    // With titles ending at 120 and 360 the set holds two edges and matches two
                    // columns. A single title ending at 121 would make it three and fail the
                    // check.
                    EXPECT_EQ(titleEnds.size(), c.columns);
                    EXPECT_EQ(menuStarts.size(), c.columns);
                    QTest::keyClick(window, Qt::Key_Escape);
                }),
            0);
    }
}

TEST_F(QtMediaDetail, ChoicesOnTheRealControlsReachTheRecord) {
    EXPECT_EQ(run(kFullModel,
                  [](QDialog* window) {
                      auto* sscLevel = child<ui::PopUpButton>(window, View::kSscPopUp);
                      // Enabled because the record starts with ssc = 1; the click on its check box
                      // below has to disable it.
                      EXPECT_TRUE(sscLevel->isEnabled());
                      EXPECT_EQ(child<QLabel>(window, View::kCutSpeedTitle)->text(), "Cut speed:");
                      // Without a media database there is no unidirectional printing.
                      auto* oneDirection = child<QCheckBox>(window, View::kForceOneDirectionChk);
                      // The record asks for one direction with a 1, but the box comes up disabled
                      // and without a tick, and OK then writes 0.
                      EXPECT_FALSE(oneDirection->isEnabled());
                      EXPECT_FALSE(oneDirection->isChecked());
                      // The tag is what reaches the record: 4 here becomes cutspeed 4, and 9 on
                      // the next line becomes pageWaitTime 9.
                      chooseItem(window, View::kCutSpeedMenu, 4);
                      chooseItem(window, View::kPageWaitMenu, 9);
                      QTest::mouseClick(child<QCheckBox>(window, View::kMirrorChk), Qt::LeftButton);
                      QTest::mouseClick(child<QCheckBox>(window, View::kSscChk), Qt::LeftButton);
                      EXPECT_FALSE(sscLevel->isEnabled());
                      child<QPushButton>(window, subdialogs::kOkButton)->click();
                  }),
              1);
    EXPECT_EQ(values.cutspeed, 4);
    EXPECT_EQ(values.pageWaitTime, 9);
    EXPECT_EQ(values.mirror, 1);
    EXPECT_EQ(values.ssc, 0);
    // Switching ssc off disables its level but doesn't clear it, so the earlier 2 is kept.
    EXPECT_EQ(values.sscLevel, 2);
    EXPECT_EQ(values.forceOneDirection, 0);
    // Nothing in this test touches this field; it has to come back as it went in.
    EXPECT_EQ(values.grazeGurd, 1);
}

TEST_F(QtMediaDetail, TheSmallestLeadingMarginWarns) {
    // A changed copy of one model file, kept in a local variable so that it stays in force until
    // the dialog has closed.
    PatchedModelAtlas edited(ATLAS_SHIPPED_SHELL,
                             {{"SL-7440/SL7440_SupportSize.xml", "<key>MarginSizeTYPE</key>",
                               "<integer>3</integer>", "<integer>30</integer>"}});
    ASSERT_TRUE(edited.ready());
    QString warning;
    EXPECT_EQ(run(kFullModel,
                  [&warning](QDialog* window) {
                      // Armed before the choice, because the warning is modal and holds up
                      // `chooseItem` until it is answered.
                      whenModalAppears([&warning](QWidget* alert) {
                          // The text is copied out before the key closes the alert; the captured
                          // string lives in the test body and can be checked after the run.
                          warning = static_cast<QMessageBox*>(alert)->text();
                          QTest::keyClick(alert, Qt::Key_Return);
                      });
                      chooseItem(window, View::kTipMarginMenu, 2);
                      // The warning only informs: once it is answered the chosen item, tag 2 on
                      // row 1, stays selected.
                      EXPECT_EQ(child<ui::PopUpButton>(window, View::kTipMarginMenu)->selected(),
                                1);
                      child<QPushButton>(window, subdialogs::kOkButton)->click();
                  }),
              1);
    EXPECT_TRUE(warning.startsWith("With the smallest leading margin")) << warning.toStdString();
    // The record started with tipSpace 4, so the 2 shows that OK stored the choice despite the
    // warning.
    EXPECT_EQ(values.tipSpace, 2);
}

}  // namespace
