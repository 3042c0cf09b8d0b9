// The main window's tabs and size: which tabs a model has, the tab numbers the identifiers stand
// for, a tab that cannot be left while its values are wrong, where the preview strip goes, what
// the preview hears when the window changes, the window-size toggle, and the check after opening
// that the image lies on the page.
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "main_dialog/main_window_layout.h"
#include "main_window_test_support.h"

namespace main_dialog_test {
namespace {

namespace layout = main_dialog;

using MainDialogTabs = WindowTest;

// The fixture puts all six tabs into the control before the dialog opens, so a missing "5" shows
// that opening the dialog took it out. Support and history are then chosen by identifier, which
// must yield the same numbers whether or not there is a gap before "6".
TEST_F(MainDialogTabs, OnlyModelsWithMaintenanceGetItsTabAndTheOtherTabsKeepTheirNumbers) {
    struct ModelCase {
        std::int32_t printerID;
        bool maintenance;
    };
    for (const ModelCase c :
         {ModelCase{kLegacyModelID, true}, ModelCase{kModelID, false}, ModelCase{5170, false}}) {
        SCOPED_TRACE(c.printerID);
        // Needed in each round: it fills in the six tabs again, so a tab removed for one model
        // does not stay missing for the next.
        reopenWith(c.printerID);
        std::vector<std::string> identifiers;
        // A failed ASSERT in here leaves only the lambda. The window is still closed afterwards
        // and the identifiers gathered so far are still compared below.
        runInWindow([&] {
            for (const auto& [identifier, label] : mainTabs().tabs) {
                identifiers.push_back(identifier);
            }
            ASSERT_TRUE(
                port.chooseTab(UIMain::kWindow, UIMain::kMainTab, layout::kSupportTabIdentifier));
            EXPECT_EQ(dialog->commonData().selectTab(), UIMain::kTabSupport);
            ASSERT_TRUE(
                port.chooseTab(UIMain::kWindow, UIMain::kMainTab, layout::kHistoryTabIdentifier));
            EXPECT_EQ(dialog->commonData().selectTab(), UIMain::kTabHistory);
        });
        const std::vector<std::string> expected =
            c.maintenance ? std::vector<std::string>{"1", "2", "3", "4", "5", "6"}
                          : std::vector<std::string>{"1", "2", "3", "4", "6"};
        EXPECT_EQ(identifiers, expected);
    }
}

TEST_F(MainDialogTabs, EachIdentifierStoresItsTabNumberAndTakesThePreviewStripAlong) {
    struct TabCase {
        const char* identifier;
        std::int32_t number;
        const char* stripPlace;  ///< empty: the strip is in no place
    };
    // The basic tab comes last, so it is entered from the support tab, where the strip has no
    // place. Its row thus also checks that the strip comes back from nowhere.
    constexpr std::array<TabCase, 6> kCases{{
        {"2", UIMain::kTabPage, "PLMainUI/baseView2"},
        {"3", UIMain::kTabColor, "PLMainUI/baseView3"},
        {"4", UIMain::kTabHistory, "PLMainUI/baseView4"},
        {"5", UIMain::kTabMaintenance, "PLMainUI/baseView5"},
        {"6", UIMain::kTabSupport, ""},
        {"1", UIMain::kTabBasic, "PLMainUI/baseView1"},
    }};
    reopenWith(kLegacyModelID);
    runInWindow([&] {
        for (const TabCase& c : kCases) {
            SCOPED_TRACE(c.identifier);
            // Opening the dialog and the previous choice log calls too; without this, an old
            // "basic.remakeProfile" could be taken for one made by this choice.
            parts.log.clear();
            ASSERT_TRUE(port.chooseTab(UIMain::kWindow, UIMain::kMainTab, c.identifier));
            EXPECT_EQ(dialog->commonData().selectTab(), c.number);
            EXPECT_EQ(parts.strip->place(), c.stripPlace);
            // Only the basic tab rebuilds its profile menus on entering.
            EXPECT_EQ(parts.log.has("basic.remakeProfile"), c.number == UIMain::kTabBasic);
        }
    });
}

// Each round enters a tab while its values are right, marks one panel's values as wrong and then
// tries to leave. A refusal must put back the tab control, keep the stored number and leave the
// strip alone.
TEST_F(MainDialogTabs, ATabWhoseValuesAreWrongCannotBeLeft) {
    struct RefusalCase {
        const char* from;
        std::int32_t colorMode;
        // A pointer to member, so that one loop can set and clear the flag of whichever panel the
        // row names.
        PanelAnswers RecordingParts::*wrong;  ///< the panel whose values are wrong
        bool refused;
    };
    const std::array<RefusalCase, 6> cases{{
        {"1", 1, &RecordingParts::basicAnswers, true},
        {"2", 1, &RecordingParts::pageAnswers, true},
        {"3", 1, &RecordingParts::colorAnswers, true},
        {"3", color_modes::kMonochromePhoto, &RecordingParts::monoAnswers, true},
        // the colour panel is hidden
        {"3", color_modes::kMonochromePhoto, &RecordingParts::colorAnswers, false},
        {"4", 1, &RecordingParts::historyAnswers, false},  // the history has no check
    }};
    runInWindow([&] {
        for (const RefusalCase& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "from " << c.from << ", colour mode " << c.colorMode);
            // This works only because the previous round cleared its wrong flag. After the first
            // row the window still stands on "1", and leaving it for "2" runs the basic panel's
            // check again.
            port.chooseTab(UIMain::kWindow, UIMain::kMainTab, c.from);
            const std::int32_t fromNumber = dialog->commonData().selectTab();
            // Set after the tab is entered, so the check has to go by the mode in force on
            // leaving. On tab "3", monochrome photo makes the mono panel's answer count and the
            // colour panel's not.
            dialog->commonData().setColorMode(c.colorMode);
            (parts.*c.wrong).checkValuesError = true;
            parts.log.clear();

            // The target must differ from the starting tab, or nothing would be left: from "2" the
            // test goes to "6", from the others to "2".
            const char* to = std::string_view(c.from) == "2" ? "6" : "2";
            // True is expected for refused rows as well, so the result does not tell whether the
            // tab changed; the checks below do.
            ASSERT_TRUE(port.chooseTab(UIMain::kWindow, UIMain::kMainTab, to));
            if (c.refused) {
                EXPECT_EQ(mainTabs().selectedTab, c.from);
                EXPECT_EQ(dialog->commonData().selectTab(), fromNumber);
                EXPECT_TRUE(parts.log.startingWith("strip.").empty());
            } else {
                EXPECT_EQ(mainTabs().selectedTab, to);
            }
            (parts.*c.wrong).checkValuesError = false;
            dialog->commonData().setColorMode(1);
        }
    });
}

// Panel calls, strip calls and posted notifications all go into one log, so comparing the whole
// log proves their order as well as their presence. The posts must come after the strip has its
// new place.
TEST_F(MainDialogTabs, LeavingTheSupportTabPlacesTheStripAgainBeforeThePreviewMeasuresItself) {
    struct LayoutCase {
        std::int32_t printLayout;
        std::vector<std::string> posted;
    };
    // With print layout 0 only the frame size change is posted; with 1 two posts about the
    // position follow it, in this order.
    const std::array<LayoutCase, 2> cases{{
        {0, {"posted kChangePreviewFrameSizeNotification"}},
        {1,
         {"posted kChangePreviewFrameSizeNotification",
          "posted kGetLeftOrCenterPositionNotification", "posted kSetPositionValueNotification"}},
    }};
    // The observers write to the log only while this vector lives, so it is kept until the window
    // has closed.
    const auto posts = logPosts({UIMain::kChangePreviewFrameSizeNotification,
                                 UIMain::kGetLeftOrCenterPositionNotification,
                                 UIMain::kSetPositionValueNotification});
    runInWindow([&] {
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(c.printLayout);
            dialog->commonData().setPrintLayout(c.printLayout);
            // Brings both rounds to the same start, since the second one begins on the history tab
            // where the first ended.
            port.chooseTab(UIMain::kWindow, UIMain::kMainTab, layout::kBasicTabIdentifier);
            parts.log.clear();
            // Between two tabs with a preview the strip moves, once the basic panel's values
            // are found right, and the preview is not told.
            ASSERT_TRUE(
                port.chooseTab(UIMain::kWindow, UIMain::kMainTab, layout::kPageTabIdentifier));
            EXPECT_EQ(parts.log.entries(), (std::vector<std::string>{
                                               "basic.checkValuesError",
                                               "strip.removeFromHostView",
                                               "preview.placeIn PLMainUI/baseView2",
                                               "strip.placeIn PLMainUI/baseView2",
                                           }));
            ASSERT_TRUE(
                port.chooseTab(UIMain::kWindow, UIMain::kMainTab, layout::kSupportTabIdentifier));
            parts.log.clear();
            ASSERT_TRUE(
                port.chooseTab(UIMain::kWindow, UIMain::kMainTab, layout::kHistoryTabIdentifier));
            // Leaving the support tab logs no "checkValuesError", unlike leaving the basic tab
            // above, so the list starts with the strip.
            std::vector<std::string> expected{"strip.removeFromHostView",
                                              "preview.placeIn PLMainUI/baseView4",
                                              "strip.placeIn PLMainUI/baseView4"};
            expected.insert(expected.end(), c.posted.begin(), c.posted.end());
            EXPECT_EQ(parts.log.entries(), expected);
        }
    });
}

TEST_F(MainDialogTabs, AStoredTabTheWindowLacksOpensTheBasicTab) {
    struct StoredCase {
        std::int32_t printerID;
        std::int32_t stored;
        const char* shown;
    };
    // The first two rows are stored tabs the model has, and they are kept. The other three fall
    // back to "1": maintenance on a model without it, and the numbers 0 and 7, which have no tab.
    constexpr std::array<StoredCase, 5> kCases{{
        {kModelID, UIMain::kTabHistory, "4"},
        {kLegacyModelID, UIMain::kTabMaintenance, "5"},
        {kModelID, UIMain::kTabMaintenance, "1"},  // the model has no maintenance tab
        {kModelID, 0, "1"},
        {kModelID, 7, "1"},
    }};
    for (const StoredCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.printerID << ", tab " << c.stored);
        reopenWith(c.printerID);
        runInWindow([&] {
            dialog->commonData().setSelectTab(c.stored);
            // Called directly on the open window, so each stored number can be tried without
            // writing it to the settings before opening.
            dialog->selectTab();
            EXPECT_EQ(mainTabs().selectedTab, c.shown);
            // The fallback also replaces the stored number: a stored 7 shows tab "1" and reads
            // back as 1. Maintenance is compared through its constant, so the test does not assume
            // that its number equals its identifier.
            EXPECT_EQ(dialog->commonData().selectTab(),
                      std::stoi(c.shown) == 5 ? UIMain::kTabMaintenance : std::stoi(c.shown));
        });
    }
}

TEST_F(MainDialogTabs, TheWindowSizeToggleTwiceRestoresTheFrameTheUserGaveIt) {
    const ui::Rect visible{0, 40, 1920, 1040};
    const ui::Rect userFrame{120, 200, 1010, 700};
    runInWindow([&] {
        port.windows[UIMain::kWindow].visibleFrame = visible;
        // The frame is changed after the dialog has opened, so the toggle can restore it only if
        // it notes the frame when the button is clicked, not when the window opens.
        port.windows[UIMain::kWindow].frame = userFrame;  // the user resized the window
        EXPECT_EQ(port.text(UIMain::kWindow, UIMain::kWindowMaxButton), "STEXT_WINDOW_MAX_BUTTON");

        struct Step {
            ui::Rect frame;
            const char* title;
            std::uint8_t zoom;
        };
        // The steps depend on their order: the first click starts from the user's frame and fills
        // the visible one, the second starts from there and goes back, with the zoom going from 0
        // to 1 to 0.
        for (const Step step : {Step{visible, "STEXT_WINDOW_MAX_BUTTON2", 1},
                                Step{userFrame, "STEXT_WINDOW_MAX_BUTTON", 0}}) {
            parts.log.clear();
            port.click(UIMain::kWindow, UIMain::kWindowMaxButton);
            // The window is unseen until its new size is set, a turn of the event loop later.
            EXPECT_EQ(port.windows[UIMain::kWindow].alpha, 0.0);
            // The click only starts a timer of zero length. The scripted port does not run it by
            // itself, so the state in between can be checked before the tick finishes the change.
            const int timer = runningTimer(std::chrono::milliseconds(0));
            ASSERT_GE(timer, 0);
            port.tick(timer);
            EXPECT_EQ(port.windows[UIMain::kWindow].alpha, 1.0);
            EXPECT_EQ(port.windowFrame(UIMain::kWindow), step.frame);
            EXPECT_EQ(port.text(UIMain::kWindow, UIMain::kWindowMaxButton), step.title);
            EXPECT_EQ(dialog->commonData().windowZoom(), step.zoom);
            EXPECT_EQ(parts.log.startingWith("strip."),
                      (std::vector<std::string>{"strip.removeFromHostView",
                                                "strip.placeIn PLMainUI/baseView1"}));
        }
        // The zoom kept in the settings is applied as the window opens.
        dialog->commonData().setWindowZoom(1);
        // The steps above left the user's frame and zoom 0, so this is a real change. Here the new
        // frame is expected at once, with no timer to tick.
        dialog->changeWindow();
        EXPECT_EQ(port.windowFrame(UIMain::kWindow), visible);
        EXPECT_EQ(port.text(UIMain::kWindow, UIMain::kWindowMaxButton), "STEXT_WINDOW_MAX_BUTTON2");
    });
}

TEST_F(MainDialogTabs, AnImageOffThePageAsksHalfASecondLaterWhetherToPutItBack) {
    struct AnswerCase {
        int response;
        std::int32_t layoutAfter;
        bool posted;
    };
    // The first button puts the layout back to 0 and posts the changes; the second keeps layout 1
    // and posts nothing.
    for (const AnswerCase c : {AnswerCase{ui::kAlertFirstButtonReturn, 0, true},
                               AnswerCase{ui::kAlertSecondButtonReturn, 1, false}}) {
        SCOPED_TRACE(c.response);
        reopenWith(kModelID);
        // Must be set before the window runs, because the image is checked during opening and that
        // check starts the timer looked up below.
        parts.imageInArea = false;
        // Made anew for each answer and gone at the end of the round, so a post is not logged
        // twice by observers of an earlier round.
        const auto posts =
            logPosts({UIMain::kSetPositionValueNotification, UIMain::kImageUpdateNotification});
        runInWindow([&] {
            // Nothing is asked while the window comes up.
            EXPECT_TRUE(port.alerts.empty());
            EXPECT_TRUE(parts.log.has("preview.checkImageInArea"));
            const int timer = runningTimer(std::chrono::milliseconds(500));
            ASSERT_GE(timer, 0);

            auto& model = dialog->commonData();
            // Layout, top and left get marked values after opening and before the question, so a
            // reset can be told apart from values that were left alone.
            model.setPrintLayout(1);
            model.setPrintLayoutTop(123456);
            model.setPrintLayoutLeft(654321);
            parts.log.clear();
            // The answer has to be queued before the tick, since the alert is raised and answered
            // within it.
            port.alertResponses.push_back(c.response);
            port.tick(timer);
            ASSERT_EQ(alertMessages(), std::vector<std::string>{"MESS_MSG_IMAGE_LAYOUT"});
            EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::question);
            EXPECT_EQ(port.alerts[0].buttons.size(), 2u);
            EXPECT_EQ(model.printLayout(), c.layoutAfter);
            if (c.posted) {
                // Top and left hold their defaults again.
                const std::int32_t top = model.printLayoutTop();
                const std::int32_t left = model.printLayoutLeft();
                EXPECT_NE(top, 123456);
                EXPECT_NE(left, 654321);
                // The expected defaults are not written out as numbers: the model is told to set
                // them again, and if that changes nothing, the answer had already restored them.
                model.setDefaultTopPositionValue();
                model.setDefaultLeftPositionValue();
                EXPECT_EQ(model.printLayoutTop(), top);
                EXPECT_EQ(model.printLayoutLeft(), left);
                EXPECT_EQ(parts.log.entries(),
                          (std::vector<std::string>{"posted kSetPositionValueNotification",
                                                    "posted kImageUpdateNotification"}));
            } else {
                // After the second answer the marked position must survive unchanged, and the
                // empty log shows that no part was called and neither notification was posted.
                EXPECT_EQ(model.printLayoutTop(), 123456);
                EXPECT_EQ(model.printLayoutLeft(), 654321);
                EXPECT_TRUE(parts.log.entries().empty());
            }
            port.alerts.clear();
        });
    }
}

}  // namespace
}  // namespace main_dialog_test
