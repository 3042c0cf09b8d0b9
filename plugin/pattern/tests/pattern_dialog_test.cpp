// The test-pattern dialog through the scripted port on a settings model of the shipped printer:
// what a grey image and the other axis forbid, gradation's counts and step, the vertical axis of
// none, full size on cut sheets and the question an overflowing change asks, the first opening's
// paper source, Defaults, closing with the apply box off and choices made while the preview
// builds; and the part selection's drags.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "image_select_fixture.h"
#include "pattern/image_select_view.h"
#include "pattern/pattern_axes.h"
#include "pattern/pattern_dialog.h"
#include "pattern_view_fixture.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"

namespace {

using pattern::kPatternUI;
using pattern_test::PatternModel;
using Drag = pattern::kImageSelectView::Drag;

constexpr const char* kWindow = pattern::kPatternUILayout;
constexpr std::uint16_t kGreyMode = 1;
constexpr std::int32_t kCutSheet = 128;
constexpr std::int32_t kManualFeed3mm = 16;
constexpr ui::Size kPreviewSize{600, 500};

// Runs the dialog without a real window: each test scripts the user's acts as a callback which the
// port calls during the modal run, and inspects the dialog, the port's controls and the model from
// there.
class PatternDialogTest : public testing::Test {
  protected:
    PatternDialogTest() { port.layouts.insert(kWindow); }
    // A fatal failure here keeps the test body from running without its environment.
    void SetUp() override { ASSERT_TRUE(env.ready()); }

    /// Opens the dialog over `stored` as the model's colour record; `acts` runs while it is
    /// shown (the dialog then closes). Answers what show answered.
    std::uint8_t open(PatternModel& host, const PatternUISettings& stored,
                      const std::function<void(kPatternUI&)>& acts,
                      kPatternUI::OverflowCheck overflow = {}) {
        // Only the colour record is written, so a test in monochrome mode has to store its own
        // record and show the dialog itself.
        host.model.setPatternUISettingsColor(stored);
        kPatternUI dialog(port);
        dialog.setCData(&host.model);
        // An empty function leaves the dialog's own overflow check in place.
        if (overflow) {
            dialog.setOverflowCheck(std::move(overflow));
        }
        // Set before show, which does not return until the modal run is over. The callback refers
        // to this call's locals and must not be used after it.
        port.userDuringModalRun = [&] {
            port.key = kWindow;
            acts(dialog);
            // A failed ASSERT inside acts returns from acts only, so the click still comes and the
            // dialog closes.
            port.click(kWindow, subdialogs::kOkButton);
        };
        return dialog.show(strings, nullptr, std::nullopt);
    }
    bool enabled(const char* control) { return port.control(kWindow, control).enabled; }
    // A missing item gives no value, which equals neither true nor false, so an expectation on
    // either also proves that the item is in the menu.
    std::optional<bool> itemEnabled(const char* popUp, int tag) {
        for (const ui::MenuItem& item : port.control(kWindow, popUp).menu) {
            if (item.tag == tag) {
                return item.enabled;
            }
        }
        return std::nullopt;
    }
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }

    // Declared first, so the environment is built before the port and strings and destroyed after
    // them.
    main_dialog_test::DialogEnvironment env;
    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings;
};

TEST_F(PatternDialogTest, AGreyImageTakesNoSaturationOnEitherAxis) {
    struct Case {
        const char* what;
        std::int32_t storedX, storedY, expectedX, expectedY;
    };
    // Item 7 is saturation. On the X axis it gives way to the first colour that Y does not hold:
    // 1, or 2 when Y already has 1. The Y axis may be empty, so there it simply becomes none.
    const Case cases[] = {
        {"X saturation becomes cyan", 7, 2, 1, 2},
        {"X saturation becomes magenta when Y is cyan", 7, 1, 2, 1},
        {"Y saturation becomes none", 3, 7, 3, pattern::kAdjustItemNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Grey is set both for the host and as the model's export image mode before the dialog
        // opens.
        PatternModel host(kGreyMode);
        host.model.setExportImageMode(kGreyMode);
        PatternUISettings stored = pattern_test::sheetSettings(3, 3, c.storedY);
        stored.xAdjustItem = c.storedX;
        // Left without a value until the callback runs, so a dialog that was never shown fails the
        // checks below as well.
        std::optional<bool> saturationX;
        std::optional<bool> saturationY;
        open(host, stored, [&](kPatternUI& dialog) {
            // Read before any choice is made: the replacement has to happen while the dialog
            // opens.
            EXPECT_EQ(dialog.patternSetting().xAdjustItem, c.expectedX);
            EXPECT_EQ(dialog.patternSetting().yAdjustItem, c.expectedY);
            saturationX = itemEnabled(kPatternUI::kXAdjustItemPopup, pattern::kItemSaturation);
            saturationY = itemEnabled(kPatternUI::kYAdjustItemPopup, pattern::kItemSaturation);
        });
        EXPECT_EQ(saturationX, false);
        EXPECT_EQ(saturationY, false);
    }
}

TEST_F(PatternDialogTest, EachMenuDisablesTheOtherAxissItemAndAChoiceMovesTheExclusion) {
    PatternModel host;
    open(host, pattern_test::sheetSettings(3, 3), [&](kPatternUI& dialog) {
        // The stored sheet has cyan across and magenta down, so each menu blocks what the other
        // axis holds.
        EXPECT_EQ(itemEnabled(kPatternUI::kXAdjustItemPopup, pattern_test::kItemMagenta), false);
        EXPECT_EQ(itemEnabled(kPatternUI::kYAdjustItemPopup, pattern_test::kItemCyan), false);
        EXPECT_EQ(itemEnabled(kPatternUI::kXAdjustItemPopup, pattern::kItemSaturation), true);
        // Brightness across: cyan is free on the vertical axis, brightness is not.
        ASSERT_TRUE(port.chooseMenuItem(kWindow, kPatternUI::kXAdjustItemPopup,
                                        {pattern_test::kItemBrightness}));
        // The choice has to rebuild the other menu at once: cyan is released and brightness
        // blocked without reopening.
        EXPECT_EQ(dialog.patternSetting().xAdjustItem, pattern_test::kItemBrightness);
        EXPECT_EQ(itemEnabled(kPatternUI::kYAdjustItemPopup, pattern_test::kItemCyan), true);
        EXPECT_EQ(itemEnabled(kPatternUI::kYAdjustItemPopup, pattern_test::kItemBrightness), false);
    });
}

// The stored sheet breaks both rules, with 7 columns at step 4, so opening has to bring it to 5
// columns at step 1. The rows show that the limits bind only the axis that holds gradation.
TEST_F(PatternDialogTest, GradationAllowsThreeOrFiveCellsAtStepOneOnly) {
    PatternModel host;
    host.model.setColorMode(color_modes::kMonochromePhoto);
    PatternUISettings stored = pattern_test::sheetSettings(7, 3, pattern::kItemGrayX);
    stored.xAdjustItem = pattern::kAdjustItemGradation;
    stored.xAdjustInterval = 4;
    // The monochrome mode reads the monochrome record, which is why this test does not go through
    // open.
    host.model.setPatternUISettingsMono(stored);
    kPatternUI dialog(port);
    dialog.setCData(&host.model);
    port.userDuringModalRun = [&] {
        EXPECT_EQ(dialog.patternSetting().xCount, 5);
        EXPECT_EQ(dialog.patternSetting().xAdjustInterval, 1);
        EXPECT_EQ(itemEnabled(kPatternUI::kXCountPopup, 7), false);
        EXPECT_EQ(itemEnabled(kPatternUI::kXCountPopup, 5), true);
        EXPECT_FALSE(enabled(kPatternUI::kXIntervalPopup));
        // The vertical axis holds a grey item and not gradation, so 7 rows and a choice of step
        // stay available.
        EXPECT_EQ(itemEnabled(kPatternUI::kYCountPopup, 7), true);
        EXPECT_TRUE(enabled(kPatternUI::kYIntervalPopup));
        // Ends the modal run; show answers 1 for it below.
        port.click(kWindow, subdialogs::kOkButton);
    };
    EXPECT_EQ(dialog.show(strings, nullptr, std::nullopt), 1);
}

// Without a vertical item there is nothing to count, step or swap. Choosing one must bring the
// three controls back while the dialog is still open.
TEST_F(PatternDialogTest, NoVerticalItemDisablesItsCountStepAndTheSwap) {
    PatternModel host;
    open(host, pattern_test::sheetSettings(5, 3, pattern::kAdjustItemNone), [&](kPatternUI&) {
        EXPECT_FALSE(enabled(kPatternUI::kYCountPopup));
        EXPECT_FALSE(enabled(kPatternUI::kYIntervalPopup));
        EXPECT_FALSE(enabled(kPatternUI::kSwapButton));
        ASSERT_TRUE(port.chooseMenuItem(kWindow, kPatternUI::kYAdjustItemPopup,
                                        {pattern_test::kItemMagenta}));
        EXPECT_TRUE(enabled(kPatternUI::kYCountPopup));
        EXPECT_TRUE(enabled(kPatternUI::kYIntervalPopup));
        EXPECT_TRUE(enabled(kPatternUI::kSwapButton));
    });
}

TEST_F(PatternDialogTest, FullSizeIsImpossibleOnCutSheets) {
    PatternModel host;
    PatternUISettings stored = pattern_test::sheetSettings(3, 3);
    stored.paperSource = kCutSheet;
    // A record that cut sheets do not allow, as one saved with a roll source might be; opening
    // turns it to automatic.
    stored.patternSize = pattern::kSizeFull;
    open(host, stored, [&](kPatternUI& dialog) {
        EXPECT_EQ(dialog.patternSetting().patternSize, pattern::kSizeAuto);
        EXPECT_FALSE(enabled(kPatternUI::kSizePopup));
        EXPECT_EQ(itemEnabled(kPatternUI::kSizePopup, pattern::kSizeFull), false);
    });
}

/// Makes the record full size on a roll, as a user on a roll source would have chosen it.
void chooseFullSizeOnARoll(kPatternUI& dialog, dialogs_test::ScriptedPort& port) {
    constexpr std::int32_t kRoll = 256;
    // The roll has to come first, as the dialog does not allow full size on cut sheets.
    dialog.setPaperSourceValue(kRoll);
    port.selectMenuTag(kWindow, kPatternUI::kSizePopup, pattern::kSizeFull);
    dialog.requestPatternSize();
}

// The dialog starts at 3 columns in full size and is asked for 7, which the check calls too many.
// Cancel must bring back the old count, OK must keep the new one and give up full size.
TEST_F(PatternDialogTest, AnOverflowingChangeAsksOnceCancelRestoresOkTurnsToAutomatic) {
    struct Case {
        const char* what;
        int response;
        std::int32_t count;
        std::int32_t size;
    };
    const Case cases[] = {
        {"Cancel keeps 3 columns and full size", ui::kAlertSecondButtonReturn, 3,
         pattern::kSizeFull},
        {"OK takes 7 columns at automatic size", ui::kAlertFirstButtonReturn, 7,
         pattern::kSizeAuto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PatternModel host;
        // Full-size cells fit three columns, not seven.
        const auto overflow = [](const PatternUISettings& s) { return s.xCount > 3; };
        open(
            host, pattern_test::sheetSettings(3, 3),
            [&](kPatternUI& dialog) {
                chooseFullSizeOnARoll(dialog, port);
                ASSERT_EQ(dialog.patternSetting().patternSize, pattern::kSizeFull);
                // Drops whatever the preparation raised, so the list compared below holds this one
                // change's alerts.
                port.alerts.clear();
                // The answer is laid ready before the choice, because the question is asked while
                // the choice is being handled.
                port.alertResponses = {c.response};
                ASSERT_TRUE(port.chooseMenuItem(kWindow, kPatternUI::kXCountPopup, {7}));
                EXPECT_EQ(alertMessages(),
                          std::vector<std::string>{"MESS_PATTERN_CHANGE_AUTOSIZE2"});
                EXPECT_EQ(port.alerts.at(0).style, ui::AlertStyle::question);
                EXPECT_EQ(dialog.patternSetting().xCount, c.count);
                EXPECT_EQ(dialog.patternSetting().patternSize, c.size);
                // The menus are checked along with the record: after Cancel the pop-up already
                // showed 7 and has to be set back to 3.
                EXPECT_EQ(port.selectedMenuTag(kWindow, kPatternUI::kXCountPopup), c.count);
                EXPECT_EQ(port.selectedMenuTag(kWindow, kPatternUI::kSizePopup), c.size);
            },
            overflow);
    }
}

// Each mode answers 1 on an overflow but differs in what follows: choosing full size itself is
// refused with a message and leaves the record alone, while the other two fall back to automatic
// size, one silently and one with a message.
TEST_F(PatternDialogTest, TheThreeFullSizeChecksShowTheirOwnMessages) {
    using Mode = kPatternUI::FullSizeMode;
    struct Case {
        const char* what;
        Mode mode;
        bool ask;
        std::vector<std::string> alerts;
        std::int32_t sizeAfter;
    };
    const Case cases[] = {
        {"full size just chosen: refused",
         Mode::sizeChosen,
         false,
         {"MESS_PATTERN_CHANGE_RETURN"},
         pattern::kSizeFull},
        {"another choice, silently", Mode::otherChoice, false, {}, pattern::kSizeAuto},
        {"a part chosen",
         Mode::partChosen,
         false,
         {"MESS_PATTERN_CHANGE_AUTOSIZE"},
         pattern::kSizeAuto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PatternModel host;
        // Off while full size is being chosen, so that choice goes through, and then switched on
        // for the call under test.
        bool overflows = false;
        open(
            host, pattern_test::sheetSettings(3, 3),
            [&](kPatternUI& dialog) {
                chooseFullSizeOnARoll(dialog, port);
                port.alerts.clear();
                overflows = true;
                EXPECT_EQ(dialog.checkFullSizeErr(c.mode, c.ask), 1);
                EXPECT_EQ(alertMessages(), c.alerts);
                EXPECT_EQ(dialog.patternSetting().patternSize, c.sizeAfter);
                // The same call must answer 0 once the sheet fits, which shows that the 1 came
                // from the overflow and not from the mode.
                overflows = false;
                EXPECT_EQ(dialog.checkFullSizeErr(c.mode, c.ask), 0);
            },
            [&](const PatternUISettings&) { return overflows; });
    }
}

TEST_F(PatternDialogTest, TheFirstOpeningTakesTheDialogsSourceWithTheManualFeedForThe3mmOne) {
    PatternModel host;
    host.model.setPaperSource(kManualFeed3mm);
    // No source has this value, so the check below also fails if the callback does not run.
    std::int32_t source = -1;
    // A default record stands for a dialog that was never used, so the source comes from the
    // model: 16 there becomes 128 in the dialog.
    open(host, PatternUISettings{},
         [&](kPatternUI& dialog) { source = dialog.patternSetting().paperSource; });
    EXPECT_EQ(source, kCutSheet);
}

// The adjustment opens at 3 and is changed to 13 while the dialog is shown. With apply off,
// closing puts 3 back; with apply on, 13 stays. Both close with OK and answer 1.
TEST_F(PatternDialogTest, ClosingWithApplyOffPutsTheOpeningAdjustmentsBack) {
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply on" : "apply off");
        PatternModel host;
        ColorAdjustValues opening;
        opening.cr = 3;
        host.model.setColorAdjustValues(opening);
        PatternUISettings stored = pattern_test::sheetSettings(3, 3);
        stored.appliesAdjust = apply ? 1 : 0;
        EXPECT_EQ(open(host, stored,
                       [&](kPatternUI&) {
                           // A clicked cell wrote its values into the model.
                           ColorAdjustValues clicked = opening;
                           clicked.cr = 13;
                           host.model.setColorAdjustValues(clicked);
                       }),
                  1);
        ColorAdjustValues after;
        host.model.getColorAdjustValues(&after);
        EXPECT_EQ(after.cr, apply ? 13 : 3);
        // Only the adjustments are put back: the record, with the apply box as it was, is saved in
        // both cases.
        PatternUISettings kept;
        host.model.getPatternUISettingsColor(&kept);
        EXPECT_EQ(kept.appliesAdjust, stored.appliesAdjust);
    }
}

TEST_F(PatternDialogTest, DefaultsReturnToTheOpeningRecordAndAdjustments) {
    PatternModel host;
    ColorAdjustValues opening;
    opening.mg = -4;
    host.model.setColorAdjustValues(opening);
    open(host, pattern_test::sheetSettings(3, 3), [&](kPatternUI& dialog) {
        // Taken after opening and not from the stored record, since opening may already have
        // changed settings that do not suit the printer.
        const PatternUISettings before = dialog.patternSetting();
        ASSERT_TRUE(port.chooseMenuItem(kWindow, kPatternUI::kXCountPopup, {5}));
        // Changes the model as well as the record, so the test shows that Defaults restores both:
        // magenta goes from -4 to 9 and back to -4.
        ColorAdjustValues clicked = opening;
        clicked.mg = 9;
        host.model.setColorAdjustValues(clicked);
        port.click(kWindow, subdialogs::kDefaultButton);
        EXPECT_EQ(dialog.patternSetting(), before);
        ColorAdjustValues now;
        host.model.getColorAdjustValues(&now);
        EXPECT_EQ(now, opening);
    });
}

// Choices that arrive during a build must neither start a second one inside it nor be lost. They
// wait for its end, and then only the last choice is built.
TEST_F(PatternDialogTest, CountsChosenWhileThePreviewBuildsAreBuiltOnceItEnds) {
    // The cells' colour calls counted: 5 of the opening's 5 × 1 sheet, then 25 of one rebuild.
    std::atomic<int> cellCalls = 0;
    pattern::CellCore core = pattern::cellCoreSeam().production();
    // The counting function calls this copy. Going through the seam would lead back to itself once
    // the override is in place.
    const pattern::CellCore production = core;
    core.colorManage = [&cellCalls, production](const CoreCommonInfoTbl& record, ColorDataRec& data,
                                                const PtnProfileInfoTbl* profiles) {
        ++cellCalls;
        return production.colorManage(record, data, profiles);
    };
    // Puts the production core back when the test ends, also after a failed assertion.
    seam::ScopedOverride<pattern::CellCore> replaced(pattern::cellCoreSeam(), core);
    PatternModel host;
    const pattern::RgbPixels picture = pattern_test::photo(120, 80);
    ExportImageData image = host.model.getExportImageData();
    image.previewWidth = static_cast<std::int32_t>(picture.width);
    image.previewHeight = static_cast<std::int32_t>(picture.height);
    image.previewData = picture.bytes;
    host.model.setExportImageData(&host.host, image);
    // The view needs its size before the dialog opens, as the preview's layout depends on it.
    port.control(kWindow, pattern::kPatternPreviewView).size = kPreviewSize;
    open(host, pattern_test::sheetSettings(5, 1), [&](kPatternUI& dialog) {
        // While the opening's build turns the events, the user chooses 3 rows and then 5.
        bool chosen = false;
        bool duringBuild = false;
        port.userDuringProcessEvents = [&] {
            // The build turns the events repeatedly, but the two choices are to be made once, at
            // the first turn.
            if (!chosen) {
                chosen = true;
                duringBuild = dialog.view()->m_imageMaking();
                ASSERT_TRUE(port.chooseMenuItem(kWindow, kPatternUI::kYCountPopup, {3}));
                // Runs what the first choice posted while the opening's build is still under way,
                // the moment at which a nested build could begin.
                port.runPosted();
                ASSERT_TRUE(port.chooseMenuItem(kWindow, kPatternUI::kYCountPopup, {5}));
            }
            port.runPosted();
        };
        // The opening's posted build runs, then whatever was posted meanwhile, until none is left.
        constexpr int kMostRounds = 10;
        // The work is in the condition: each round runs what is posted and stops when nothing was.
        // The limit keeps a build that goes on posting itself from hanging the test.
        for (int round = 0; round < kMostRounds && port.runPosted() > 0; ++round) {
        }
        // The callback refers to locals of this scope, so it is removed before they end.
        port.userDuringProcessEvents = nullptr;
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(duringBuild);
        EXPECT_FALSE(dialog.view()->m_imageMaking());
        EXPECT_EQ(dialog.patternSetting().yCount, 5);
        ASSERT_EQ(dialog.view()->cells().size(), 25u);
        // Counting distinct row values shows that the 25 cells really span 5 rows and are not
        // leftovers of a smaller sheet.
        std::set<std::int32_t> rows;
        for (const auto& cell : dialog.view()->cells()) {
            rows.insert(cell->m_yValue);
            EXPECT_NE(cell->m_image, nullptr) << cell->m_index;
        }
        EXPECT_EQ(rows.size(), 5u);
        EXPECT_TRUE(port.control(kWindow, kPatternUI::kProgressIndicator).hidden);
    });
    // A build of the passing choice of 3 rows would add 15 calls and give 45; an opening build
    // that was broken off would give fewer than 30.
    EXPECT_EQ(cellCalls, 5 + 25);
}

// The paper rules' tables of the foundation's tests instead of the shipped ones: printer 21 feeds
// only A3 and B4 by hand (A4 is too short for its limits), a printer the tables lack has no paper.
// Neither has a media database, so the record's source is the first one offered.
class PatternDialogPaperTest : public PatternDialogTest {
  protected:
    // Goes two levels up from the shipped shell and down into its sibling folder:
    // x/shipped/Shell.bundle leads to x/paper/AtlasShell.bundle.
    static std::filesystem::path paperTables() {
        return std::filesystem::path(ATLAS_SHIPPED_SHELL).parent_path().parent_path() / "paper" /
               "AtlasShell.bundle";
    }
    // A fatal failure in the base's SetUp returns only from that call, so the tables are still
    // checked, but the test body does not run.
    void SetUp() override {
        PatternDialogTest::SetUp();
        ASSERT_TRUE(tables.ready());
    }

    // Built after the base's environment and destroyed before it, so these tables are in force for
    // the whole test and are gone before the environment ends.
    testsupport::ModelAtlasHost tables{paperTables()};
};

TEST_F(PatternDialogPaperTest, AListWithoutTheFallbackPaperOffersItsFirstAndAnEmptyOneStopsPrint) {
    constexpr std::int32_t kPaperRulesPrinter = 21;
    constexpr std::int32_t kUnknownPrinter = 9999;
    constexpr std::int32_t kA3 = 1;
    constexpr std::int32_t kA4 = 2;
    struct Case {
        const char* what;
        std::int32_t printer;
        std::vector<int> offered;
        std::int32_t useWidth;
        std::uint32_t width, height;
        bool printable;
    };
    // Paper sizes are in tenths of a millimetre: A3 is 2970 × 4200 and A4 2100 × 2970. Both cases
    // start from A4, which neither printer offers; it is replaced where the list has something
    // else and kept where the list is empty.
    const Case cases[] = {
        {"A3 and B4 by hand: the first, A3", kPaperRulesPrinter, {kA3, 6}, kA3, 2970, 4200, true},
        {"no paper: the record keeps A4, Print is off",
         kUnknownPrinter,
         {},
         kA4,
         2100,
         2970,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PatternModel host;
        // The printer has to be set before the dialog opens, since the paper list is filled from
        // it then.
        host.model.setPrinterID(c.printer);
        ASSERT_EQ(host.model.paperSizeID(), kA4);  // the print dialog's paper is not offered
        PatternUISettings stored = pattern_test::sheetSettings(3, 3);
        stored.useWidth = kA4;
        open(host, stored, [&](kPatternUI& dialog) {
            EXPECT_EQ(dialog.patternSetting().paperSource, kCutSheet);
            EXPECT_EQ(port.selectedMenuTag(kWindow, kPatternUI::kPaperSourcePopup), kCutSheet);
            std::vector<int> offered;
            for (const ui::MenuItem& item :
                 port.control(kWindow, kPatternUI::kUseWidthPopup).menu) {
                offered.push_back(item.tag);
            }
            EXPECT_EQ(offered, c.offered);
            EXPECT_EQ(dialog.patternSetting().useWidth, c.useWidth);
            EXPECT_EQ(dialog.patternSetting().paperWSize, c.width);
            EXPECT_EQ(dialog.patternSetting().paperHSize, c.height);
            EXPECT_EQ(enabled(kPatternUI::kPrintButton), c.printable);
            if (!c.printable) {
                // Clears what the opening raised, so the check shows that the print request itself
                // stays silent when Print is off.
                port.alerts.clear();
                dialog.requestPatternPrint();
                EXPECT_EQ(alertMessages(), std::vector<std::string>{});
            }
        });
        // Opening with an empty paper list must not damage the saved record: after closing it
        // still names A4 with the stored width.
        if (!c.printable) {
            PatternUISettings kept;
            host.model.getPatternUISettingsColor(&kept);
            EXPECT_EQ(kept.useWidth, kA4);
            EXPECT_EQ(kept.paperWSize, stored.paperWSize);
        }
    }
}

// The part selection's view of image_select_fixture.h, showing its first selection.
class ImageSelectViewTest : public testing::Test {
  protected:
    // The order matters: showFirstSelection reads the image that prepareSelection puts into the
    // model.
    ImageSelectViewTest() {
        pattern_test::prepareSelection(port, model);
        pattern_test::showFirstSelection(view, model);
    }
    // The press picks the kind of drag, the move changes the selection and the release ends it.
    // Equal points make a click.
    void drag(ui::Point from, ui::Point to) {
        view.mouseDown(from);
        view.mouseDragged(to);
        view.mouseUp(to);
    }

    // The view refers to the port and is given the model's address, so both are declared before it
    // and outlive it.
    dialogs_test::ScriptedPort port;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    pattern::kImageSelectView view{port, pattern_test::kSelectWindow, pattern_test::kSelectView};
};

TEST_F(ImageSelectViewTest, EachKindOfDragChangesOnlyItsEdges) {
    struct Case {
        const char* what;
        ui::Point from, to;
        Drag kind;
        PlgRect expected;  // full-image pixels
    };
    // View points become image pixels by taking off the 7-point margin, and y grows upwards, so
    // "top" is the larger y. In the top-left case x 290 becomes 283, past the right edge at 193,
    // so the left edge stops at 191. The top likewise stops at 75 above the bottom at 73, which
    // leaves 2 × 2.
    const Case cases[] = {
        {"new selection", {20, 20}, {60, 50}, Drag::create, {13, 13, 40, 30}},
        {"new selection clamped into the image",
         {250, 150},
         {400, 400},
         Drag::create,
         {243, 143, 57, 57}},
        {"move", {150, 110}, {160, 100}, Drag::move, {103, 63, 100, 60}},
        {"move against the border slides along it",
         {150, 110},
         {0, 100},
         Drag::move,
         {0, 63, 100, 60}},
        {"top-left corner past the opposite one stops 2 short",
         {100, 140},
         {290, 10},
         Drag::topLeft,
         {191, 73, 2, 2}},
        {"top-right corner", {200, 140}, {220, 150}, Drag::topRight, {93, 73, 120, 70}},
        {"bottom-left corner past the top stops 2 short",
         {100, 80},
         {90, 190},
         Drag::bottomLeft,
         {83, 131, 110, 2}},
        {"bottom-right corner", {200, 80}, {210, 60}, Drag::bottomRight, {93, 53, 110, 80}},
        {"top edge", {150, 140}, {150, 180}, Drag::top, {93, 73, 100, 100}},
        {"left edge", {100, 110}, {50, 110}, Drag::left, {43, 73, 150, 60}},
        {"bottom edge", {150, 80}, {150, 0}, Drag::bottom, {93, 0, 100, 133}},
        {"right edge", {200, 110}, {400, 110}, Drag::right, {93, 73, 207, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case moved the selection, so each one starts again from the first.
        pattern_test::showFirstSelection(view, model);
        view.mouseDown(c.from);
        // Checked before the pointer moves: the kind depends on the pressed point alone.
        EXPECT_EQ(view.dragging(), c.kind);
        view.mouseDragged(c.to);
        view.mouseUp(c.to);
        EXPECT_TRUE(view.m_clopFlag());
        EXPECT_EQ(view.m_baseClopRect(), c.expected);
        EXPECT_TRUE(view.animating());
    }
}

// The point lies in the image but outside the selection, so the press begins a new selection, and
// its release without movement leaves none. The part image is then the full 300 × 200.
TEST_F(ImageSelectViewTest, AClickWithoutADragClearsTheSelectionAndGivesTheWholeImage) {
    drag({30, 30}, {30, 30});
    EXPECT_FALSE(view.m_clopFlag());
    EXPECT_FALSE(view.animating());
    const std::optional<pattern::PartImage> whole = view.getPartImageDataRef();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 300u);
    EXPECT_EQ(whole->height, 200u);
}

TEST_F(ImageSelectViewTest, AClickOutsideTheImageStopsTheAnimationAndStartsNothing) {
    EXPECT_TRUE(view.animating());
    // This point lies in the 7-point margin around the image. Unlike a click inside the image, it
    // leaves the selection in place.
    view.mouseDown({2, 2});
    EXPECT_EQ(view.dragging(), Drag::none);
    EXPECT_FALSE(view.animating());
    EXPECT_TRUE(view.m_clopFlag());
}

TEST_F(ImageSelectViewTest, WithMirroringALeftSelectionIsTheRightOfTheImage) {
    // Set after the view was given its image and without showing it again, so the view has to take
    // the mirroring from the model when it is used.
    model.setMirror(1);
    drag({7, 50}, {57, 100});  // the leftmost 50 points of the shown image
    // Shown columns 0 to 50 are image columns 250 to 300, as 300 - 50 = 250. Mirroring leaves the
    // rows alone: 50 - 7 = 43.
    EXPECT_EQ(view.m_baseClopRect(), (PlgRect{250, 43, 50, 50}));
    const std::optional<pattern::PartImage> part = view.getPartImageDataRef();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width, 50u);
    EXPECT_EQ(part->bytes[0], 250);  // its first column is column 250 of the preview
}

TEST_F(ImageSelectViewTest, APartReachingPastThePreviewIsCutAtItsBorder) {
    // The setter takes the rectangle as it is, and the cut is made when the part is read: 300 -
    // 280 leaves 20 columns, and the 300 rows shrink to the preview's 200.
    view.setM_baseClopRect({280, 0, 100, 300});
    view.setM_clopFlag(true);
    const std::optional<pattern::PartImage> part = view.getPartImageDataRef();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width, 20u);
    EXPECT_EQ(part->height, 200u);
    // The rows follow each other without padding, at 3 bytes a pixel.
    EXPECT_EQ(part->bytes.size(), 20u * 200u * 3u);
}

}  // namespace
