// The sub-dialog base through the scripted port: the show template, OK, Cancel, Defaults and
// Help, the window centred before its run, and the key window afterwards.
#include "subdialogs/sub_dialog_base.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sample_sub_dialog.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"
#include "test_printers.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using namespace subdialogs_test;

// Drives SampleSubDialog through a scripted port to pin down what the sub-dialog base promises its
// subclasses. Each test installs the user's acts as a callback that the port runs during the modal
// run, then calls show() and checks its answer, the opener's record, the port's log and the key
// window. Expectations inside the callback see the open dialog, those after show() what it left
// behind. The fixture makes the main window key beforehand, so a test can tell whether key status
// returns to it.
constexpr char kShortName[] = "SL-7440";

// Comparing raw bytes works because the record is two 32-bit integers with no padding between
// them.
bool sameBytes(const SampleRecord& a, const SampleRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class SubDialog : public testing::Test {
  protected:
    SubDialog() {
        port.layouts.insert(kSampleDialog);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        auto& window = port.windows[kSampleDialog];
        // With these sizes the centred origin is easy to work out, and it differs from the
        // starting origin of 0,0, so a missing move would show.
        window.frame = {0, 0, 300, 200};
        window.visibleFrame = {0, 0, 1000, 700};
    }
    /// The user's acts while the dialog runs, after the run delivered the calls posted to it;
    /// the dialog's window is key meanwhile.
    void whileRunning(std::function<void()> acts) {
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            // Read before the posted calls are delivered, because the centring among them makes
            // the window visible.
            alphaAtStart = port.windows[kSampleDialog].alpha;
            port.runPosted();
            port.key = kSampleDialog;
            acts();
        };
    }
    void click(const char* button) { port.click(kSampleDialog, button); }
    std::string shownCopies() { return port.control(kSampleDialog, kCopiesField).text; }

    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    ScriptedPort port;
    TableStrings strings{{"STEXT_SAMPLE_TITLE", "Sample"}, {"STEXT_HELP_RES_LOCALE", "English"}};
    SampleRecord record{7, 1};
    // Declared after record, as it is initialized from it: members are built in the order of their
    // declaration.
    const SampleRecord before = record;
    double alphaAtStart = -1;
};

TEST_F(SubDialog, OkAnswers1AndGivesTheControlsBack) {
    SampleSubDialog dialog(port);
    whileRunning([&] {
        EXPECT_EQ(shownCopies(), "7");
        // Both values differ from the record's 7 and 1, so the checks after OK can only pass if
        // the controls were read back and committed.
        port.setTextByUser(kSampleDialog, kCopiesField, "3");
        port.control(kSampleDialog, kSharpenCheck).checked = false;
        click(subdialogs::kOkButton);
    });
    EXPECT_EQ(dialog.show(strings, kShortName, kShippedPrinter, &record), 1);
    EXPECT_EQ(record.copies, 3);
    EXPECT_EQ(record.sharpen, 0);
    EXPECT_EQ(port.windows[kSampleDialog].title, "Sample");
    EXPECT_EQ(port.key, kMainWindow);
    EXPECT_FALSE(port.isVisible(kSampleDialog));
}

TEST_F(SubDialog, CancelAnswers0AndLeavesTheRecord) {
    struct Case {
        const char* name;
        std::vector<const char*> buttons;  // clicked in order while the dialog runs
    };
    // The second case shows that Defaults reaches the working copy and the controls but not the
    // opener's record.
    const Case cases[] = {
        {"cancel", {subdialogs::kCancelButton}},
        {"defaults, then cancel", {subdialogs::kDefaultButton, subdialogs::kCancelButton}},
    };
    ASSERT_TRUE(atlas_.ready());
    for (const Case& each : cases) {
        SampleSubDialog dialog(port);
        // Set afresh for each case, so that the check for the main window at the end does not lean
        // on the case before.
        port.key = kMainWindow;
        whileRunning([&] {
            port.setTextByUser(kSampleDialog, kCopiesField, "3");
            for (const char* button : each.buttons) {
                click(button);
            }
        });
        EXPECT_EQ(dialog.show(strings, kShortName, kShippedPrinter, &record), 0) << each.name;
        EXPECT_TRUE(sameBytes(record, before)) << each.name;
        EXPECT_EQ(port.key, kMainWindow) << each.name;
    }
}

TEST_F(SubDialog, DefaultsShowTheModelsDefaultsInTheControlsOnly) {
    ASSERT_TRUE(atlas_.ready());
    SampleSubDialog dialog(port);
    whileRunning([&] {
        click(subdialogs::kDefaultButton);
        // The record opened with 7 copies and sharpening on, so 1 and unchecked can only come from
        // the model's default settings.
        EXPECT_EQ(shownCopies(), "1");
        EXPECT_FALSE(port.isChecked(kSampleDialog, kSharpenCheck));
        click(subdialogs::kOkButton);
    });
    EXPECT_EQ(dialog.show(strings, kShortName, kShippedPrinter, &record), 1);
    EXPECT_EQ(record.copies, 1);
    EXPECT_EQ(record.sharpen, 0);
}

TEST_F(SubDialog, DefaultsOfAPrinterWithoutDefaultsChangeNothing) {
    SampleSubDialog dialog(port);
    whileRunning([&] {
        port.setTextByUser(kSampleDialog, kCopiesField, "3");
        click(subdialogs::kDefaultButton);
        // The typed 3 stays. Refilling the controls from the opener's record would have shown 7
        // here.
        EXPECT_EQ(shownCopies(), "3");
        click(subdialogs::kCancelButton);
    });
    EXPECT_EQ(dialog.show(strings, kShortName, kUnknownPrinter, &record), 0);
}

TEST_F(SubDialog, ClosedWithoutAButtonAnswers0) {
    SampleSubDialog dialog(port);
    // The acts click no button, so the run ends by itself; that must count as a refusal and drop
    // the typed 3.
    whileRunning([&] { port.setTextByUser(kSampleDialog, kCopiesField, "3"); });
    EXPECT_EQ(dialog.show(strings, kShortName, kShippedPrinter, &record), 0);
    EXPECT_TRUE(sameBytes(record, before));
}

TEST_F(SubDialog, UnseenUntilCentredInItsRun) {
    SampleSubDialog dialog(port);
    whileRunning([&] {
        // By now the posted calls have run, so the window is opaque; alphaAtStart, checked below,
        // holds the 0 from before them.
        EXPECT_EQ(port.windows[kSampleDialog].alpha, 1.0);
        click(subdialogs::kCancelButton);
    });
    dialog.show(strings, kShortName, kShippedPrinter, &record);
    EXPECT_EQ(alphaAtStart, 0.0);
    // The origin is half the space left over: (1000 - 300) / 2 = 350 across and (700 - 200) / 2 =
    // 250 up, with the size unchanged.
    EXPECT_EQ(port.windows[kSampleDialog].frame, (ui::Rect{350, 250, 300, 200}));
    // The order matters: the frame is set after the modal run has begun, by the posted call, and
    // the window closes only after the run has stopped.
    const std::vector<std::string> expected = {
        "runModal PLSampleSubDialog", "frame PLSampleSubDialog", "stopModal PLSampleSubDialog",
        "close PLSampleSubDialog"};
    EXPECT_EQ(port.log, expected);
    EXPECT_EQ(port.key, kMainWindow);
}

TEST_F(SubDialog, ACentringStillPostedWhenTheDialogIsGoneIsDropped) {
    // A run that ended before the posted calls were delivered leaves the centring queued.
    port.userDuringModalRun = [this] {
        port.key = kSampleDialog;
        click(subdialogs::kCancelButton);
    };
    {
        SampleSubDialog dialog(port);
        dialog.show(strings, kShortName, kShippedPrinter, &record);
    }
    port.log.clear();
    // One call is still queued and is delivered, but it must notice that its dialog no longer
    // exists and do nothing.
    EXPECT_EQ(port.runPosted(), 1U);
    EXPECT_TRUE(port.log.empty());  // no frame set for a dialog that is gone
}

TEST_F(SubDialog, WithNoKeyWindowItRunsWithoutAParent) {
    port.key.clear();
    SampleSubDialog dialog(port);
    whileRunning([&] { click(subdialogs::kOkButton); });
    EXPECT_EQ(dialog.show(strings, kShortName, kShippedPrinter, &record), 1);
    EXPECT_EQ(port.log.front(), "runModal PLSampleSubDialog");
}

TEST_F(SubDialog, ALayoutThatCannotBeLoadedAnswers0WithoutARun) {
    // Must come before the dialog is built, since loaded() is already false right after
    // construction.
    port.layouts.erase(kSampleDialog);
    SampleSubDialog dialog(port);
    whileRunning([&] { click(subdialogs::kOkButton); });
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(dialog.show(strings, kShortName, kShippedPrinter, &record), 0);
    EXPECT_TRUE(port.log.empty());
    EXPECT_TRUE(sameBytes(record, before));
}

TEST_F(SubDialog, HelpOpensThePrintersPageOrTellsThereIsNone) {
    ASSERT_TRUE(atlas_.ready());
    struct Case {
        const char* name;
        std::int32_t printerID;
        bool workspaceOpens;
        bool opened;  // the page was asked for
        bool alert;
    };
    // An alert follows whenever no page appears, whether the workspace refused to open it or the
    // printer has no record that names one.
    const Case cases[] = {
        {"page opened", kShippedPrinter, true, true, false},
        {"the workspace cannot open it", kShippedPrinter, false, true, true},
        {"no record for the printer", kUnknownPrinter, true, false, true},
    };
    for (const Case& each : cases) {
        // A new port for each case starts with an empty log and no alerts, so the counts below
        // belong to this case alone.
        ScriptedPort fresh;
        fresh.layouts.insert(kSampleDialog);
        fresh.workspaceOpens = each.workspaceOpens;
        SampleSubDialog dialog(fresh);
        fresh.userDuringModalRun = [&] {
            fresh.runPosted();
            fresh.click(kSampleDialog, subdialogs::kHelpButton);
            fresh.click(kSampleDialog, subdialogs::kCancelButton);
        };
        dialog.show(strings, kShortName, each.printerID, &record);
        const auto open = std::find_if(fresh.log.begin(), fresh.log.end(),
                                       [](const auto& line) { return line.starts_with("open "); });
        EXPECT_EQ(open != fresh.log.end(), each.opened) << each.name;
        if (open != fresh.log.end()) {
            // The path ends in the printer's short name, the locale folder from
            // STEXT_HELP_RES_LOCALE and the file name from the printer's record.
            EXPECT_TRUE(open->ends_with("/SL-7440/English/media_detail.html")) << *open;
        }
        // This has to be an assertion that stops the test, because the checks below index the
        // first alert.
        ASSERT_EQ(fresh.alerts.size(), each.alert ? 1u : 0u) << each.name;
        if (each.alert) {
            EXPECT_EQ(fresh.alerts[0].message, subdialogs::kNoHelpMessage) << each.name;
            EXPECT_EQ(fresh.alerts[0].style, ui::AlertStyle::critical) << each.name;
        }
    }
}

}  // namespace
