// The media detail dialog through the scripted port, with the shipped model information (and
// copies of it with a changed value) and a shipped media database: the layout and the menus of
// each printer class, the tip margin by margin type and its warning, ink impact by the medium and
// the print quality, the SSC level, stored keys that the menus lack, OK, Cancel, Defaults and
// Help.
#include "subdialogs/media_detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "media_detail_fixture.h"
#include "patched_model_atlas.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "window_names.h"

namespace {

using dialogs_test::AtlasChange;
using dialogs_test::PatchedModelAtlas;
using dialogs_test::ScriptedPort;
using subdialogs::kMediaDetail;
using subdialogs_test::calibrationOff;
using subdialogs_test::mediumWithInkImpact;
using subdialogs_test::shippedDatabase;
using View = subdialogs::kMediaDetailView;
using subdialogs_test::kMainWindow;

constexpr const char* kDetailDialog = kMediaDetail::kLayout;

// The shipped models: one of the legacy group (cut speed, no calibration), one with calibration
// and every item, one with calibration but no cut speed, SSC or back-end margin.
constexpr std::int32_t kLegacyModel = 2400;
// The `SL-7440` files that the tests edit belong to this model, so a test with changed information
// opens the dialog for it.
constexpr std::int32_t kFullModel = 7440;
constexpr std::int32_t kNoCutSpeedModel = 5170;

/// A roll source: the normal margins.
constexpr std::int32_t kRollSource = 1;
// At this quality the ink impact box is disabled and keeps its state whatever the medium. At the
// fine quality below, the medium's hints decide.
constexpr std::int32_t kFinestQuality = 16;
constexpr std::int32_t kFineQuality = 8;

/// Every key has a text: "text of" and the key.
class EveryKeyStrings : public ui::Strings {
  public:
    // No lookup can come back empty, and the key inside the text tells which one the dialog used.
    // An empty title therefore means that the dialog set none.
    std::string text(std::string_view key) const override { return "text of " + std::string(key); }
};

// The change looks for the shipped value 3 after the key and puts `type` in its place, for example
// 30 for the 3 mm table.
AtlasChange marginType(int type) {
    return {"SL-7440/SL7440_SupportSize.xml", "<key>MarginSizeTYPE</key>", "<integer>3</integer>",
            "<integer>" + std::to_string(type) + "</integer>"};
}

/// The 7440's default of `key` (0 in the shipped table) becomes `value`.
AtlasChange defaultOf(const std::string& key, int value) {
    // The text to replace is a literal 0, so this suits only keys whose shipped default is 0.
    return {"SL-7440/SL7440_UIDefault.xml", "<key>" + key + "</key>", "<integer>0</integer>",
            "<integer>" + std::to_string(value) + "</integer>"};
}

// The record most tests start from. Its margin, wait, cut speed, calibration and SSC keys are all
// in the full model's menus, so OK without any choice gives them back. Apart from `grazeGurd`,
// each value also differs from the defaults set up in the Defaults test.
const MediaDetailValues kStored{.tipSpace = 4,
                                .backendSpace = 3,
                                .pageWaitTime = 5,
                                .bandWaitTime = 6,
                                .cutspeed = 3,
                                .calibration = 1,
                                .paperThick = 2,
                                .paperSuction = 4,
                                .mirror = 1,
                                .forceOneDirection = 1,
                                .inkImpact = 0,
                                .grazeGurd = 1,
                                .ssc = 1,
                                .sscLevel = 2};

class MediaDetail : public testing::Test {
  protected:
    MediaDetail() {
        // The dialog's window and the view of each class are separate layouts. All have to be
        // known to the port, because the dialog places one of the views inside itself.
        for (const char* layout : {kDetailDialog, kMainWindow, kMediaDetail::kLegacyView,
                                   kMediaDetail::kType1View, kMediaDetail::kType2View}) {
            port.layouts.insert(layout);
        }
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
    }

    // These checks stand here and not in the constructor because a fatal assertion returns from
    // its function, which a constructor does not allow. When one fails here, the test body is not
    // run.
    void SetUp() override {
        ASSERT_TRUE(atlas_.ready());
        ASSERT_FALSE(database.empty());
        const auto hinted = mediumWithInkImpact(database.data(), true);
        const auto plain = mediumWithInkImpact(database.data(), false);
        // The ink impact tests need one medium of each kind, and both optionals are dereferenced
        // next.
        ASSERT_TRUE(hinted && plain);
        hintedMedium = *hinted;
        plainMedium = *plain;
    }

    // What a test may vary about an opening. Left alone, it is the full model at the fine quality,
    // with a medium that allows ink impact, the database present and no capability record.
    struct Opening {
        std::int32_t printerID = kFullModel;
        std::int32_t printMode = kFineQuality;
        std::optional<std::int16_t> medium;  ///< none: the medium that allows ink impact
        bool database = true;
        // Not owned: the record must live until the run is over. Null hands the dialog no record.
        const PrinterFunction* function = nullptr;
    };
    static Opening forModel(std::int32_t printerID) {
        Opening opening;
        opening.printerID = printerID;
        return opening;
    }

    /// Opens the dialog; the user acts while it runs, in the dialog's layout. The answer.
    std::uint8_t run(const Opening& opening, std::function<void()> acts) {
        // The dialog is gone when this returns, but the port still holds its controls, so tests
        // can read them afterwards.
        kMediaDetail dialog(port);
        return runDialog(dialog, opening, std::move(acts));
    }
    std::uint8_t runDialog(kMediaDetail& dialog, const Opening& opening,
                           std::function<void()> acts) {
        // Set before the dialog is shown, because the acts find their controls through `layout`.
        // It keeps its value after the run for later checks.
        layout = kMediaDetail::layoutFor(opening.printerID);
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            port.runPosted();
            port.key = kDetailDialog;
            acts();
        };
        // The dialog works on the fixture's `values` through the last argument, so a test fills
        // that record before the run and reads it after. The medium is resolved only now, since
        // `hintedMedium` is known only after `SetUp`.
        return dialog.show(strings, opening.function, nullptr,
                           "SL-" + std::to_string(opening.printerID),
                           opening.database ? database.data() : nullptr, opening.printerID,
                           opening.medium.value_or(hintedMedium), 0, opening.printMode, 0, 0,
                           kRollSource, 0, &values);
    }
    // Does the acts and then presses the button that ends the dialog. Without acts the dialog is
    // closed just as it opened.
    std::uint8_t runAndPress(
        const Opening& opening, const char* button, std::function<void()> acts = [] {}) {
        return run(opening, [this, button, acts = std::move(acts)] {
            acts();
            port.click(kDetailDialog, button);
        });
    }

    // Looks in the view of the latest opening, so at least one run must have started.
    ScriptedPort::Control& control(const char* name) { return port.control(layout, name); }
    /// The tags of a menu's items.
    std::vector<int> tags(const char* menu) {
        std::vector<int> result;
        for (const ui::MenuItem& item : control(menu).menu) {
            result.push_back(item.tag);
        }
        return result;
    }
    // Empty when the menu has no selected item, which differs from a selected tag of 0, as the
    // calibration menu has one.
    std::optional<int> selected(const char* menu) { return port.selectedMenuTag(layout, menu); }
    // Returns whether the item could be chosen. Callers that depend on the choice have to assert
    // it.
    bool choose(const char* menu, int tag) { return port.chooseMenuItem(layout, menu, {tag}); }
    std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }

    // Members are initialised in the order they are declared, so the variable is already set when
    // `database` below is read.
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", MEDIA_DRIVER_ROOT};
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    std::vector<std::uint8_t> database = shippedDatabase();
    ScriptedPort port;
    EveryKeyStrings strings;
    std::int16_t hintedMedium = 0;  ///< a medium that allows ink impact
    std::int16_t plainMedium = 0;   ///< and one that does not
    // Both input and output of a run. OK writes into it, so loops put `kStored` back at the start
    // of each round.
    MediaDetailValues values = kStored;
    std::string layout;
};

// The expected text for a key, built the same way as `EveryKeyStrings` builds it.
std::string textOf(const char* key) {
    return "text of " + std::string(key);
}

// The layout of each printer class and what it offers.
TEST_F(MediaDetail, ShowsTheLayoutAndMenusOfThePrintersClass) {
    // An empty list means that the class does not offer the item: its menu stays empty and, for
    // cut speed and calibration, so does its title.
    struct Case {
        const char* name;
        std::vector<AtlasChange> edits;
        std::int32_t printerID;
        const char* layout;
        std::vector<int> cutSpeeds, calibrations, sscLevels, backendMargins;
        bool inkImpact;
    };
    // The second and the last case use the same printer. Turning calibration off moves it to
    // another view and empties the calibration menu, while all its other menus stay the same.
    const std::vector<Case> cases{
        {"legacy group", {}, kLegacyModel, kMediaDetail::kLegacyView, {1, 2, 3}, {}, {}, {}, false},
        {"calibration, every item",
         {},
         kFullModel,
         kMediaDetail::kType1View,
         {1, 2, 3, 4},
         {0, 1, 2},
         {1, 2},
         {1, 2, 3},
         true},
        {"calibration, no cut speed",
         {},
         kNoCutSpeedModel,
         kMediaDetail::kType1View,
         {},
         {0, 1, 2},
         {},
         {},
         true},
        {"neither",
         {calibrationOff()},
         kFullModel,
         kMediaDetail::kType2View,
         {1, 2, 3, 4},
         {},
         {1, 2},
         {1, 2, 3},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round, so the changed information is there during the whole run. It stays
        // unset when the case has no edits, and the shipped information is used.
        std::optional<PatchedModelAtlas> edited;
        ASSERT_TRUE(subdialogs_test::editModelInformation(edited, c.edits));
        EXPECT_EQ(runAndPress(forModel(c.printerID), subdialogs::kCancelButton), 0);

        EXPECT_EQ(layout, c.layout);
        // The class's view must sit in the dialog's own container and not stand as a window by
        // itself.
        EXPECT_EQ(port.windows[layout].placedIn, kDetailDialog);
        EXPECT_EQ(port.windows[layout].container, kMediaDetail::kMediaDetailSubView);
        EXPECT_EQ(port.windows[kDetailDialog].title, textOf("STEXT_MEDIADETAIL_CAP"));
        // The two waiting menus do not depend on the class, so their lists are fixed here and not
        // part of the cases.
        EXPECT_EQ(tags(View::kPageWaitMenu), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(tags(View::kScanWaitMenu), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(tags(View::kCutSpeedMenu), c.cutSpeeds);
        EXPECT_EQ(tags(View::kCalibrationMenu), c.calibrations);
        EXPECT_EQ(tags(View::kSscPopUp), c.sscLevels);
        EXPECT_EQ(tags(View::kBackendMarginMenu), c.backendMargins);
        EXPECT_EQ(control(View::kCutSpeedTitle).text,
                  c.cutSpeeds.empty() ? "" : textOf("STEXT_DT_CUTSPEED_TITLE"));
        EXPECT_EQ(control(View::kCalibrationTitle).text,
                  c.calibrations.empty() ? "" : textOf("STEXT_DT_CALIBRATION_TITLE"));
        // Ink impact is a check box, and a class without it hides the box, where the menus are
        // left empty.
        EXPECT_EQ(control(View::kInkImpactChk).hidden, !c.inkImpact);
        EXPECT_FALSE(control(View::kMirrorChk).hidden);
        EXPECT_EQ(control(View::kInkDryGroupBox).text, textOf("STEXT_DT_PAGEINKDRY_TITLE"));
    }
}

// A later opening for a printer of another class shows that class's layout alone.
TEST_F(MediaDetail, ALaterOpeningShowsTheNewClassesLayoutAlone) {
    // All three openings share the port, so a view left over from an earlier one would still be
    // visible.
    runAndPress(forModel(kLegacyModel), subdialogs::kCancelButton);
    runAndPress(forModel(kFullModel), subdialogs::kCancelButton);
    EXPECT_FALSE(port.isVisible(kMediaDetail::kLegacyView));
    EXPECT_TRUE(port.isVisible(kMediaDetail::kType1View));
    // Going back to the first class shows that a view that was hidden can be shown again.
    runAndPress(forModel(kLegacyModel), subdialogs::kCancelButton);
    EXPECT_TRUE(port.isVisible(kMediaDetail::kLegacyView));
    EXPECT_FALSE(port.isVisible(kMediaDetail::kType1View));
    // Three items and no more, although this view has now been filled for two openings.
    EXPECT_EQ(tags(View::kCutSpeedMenu), (std::vector<int>{1, 2, 3}));
}

// The tip margins of the model's margin type; its smallest margin warns and stays chosen.
TEST_F(MediaDetail, OffersTheTipMarginsOfTheMarginTypeAndWarnsAtTheSmallest) {
    // `tips` is in menu order and its second entry is the smallest margin: key 2 in the 3 mm
    // table, key 3 in the 5 mm one.
    struct Case {
        const char* name;
        int marginType;
        std::vector<int> tips;
        int warned;  ///< the one key that warns; 0: none
    };
    const std::vector<Case> cases{
        {"3 mm", 30, {1, 2, 4}, 2},
        {"5 mm", 50, {1, 3, 4}, 3},
        // The shipped model's own type is neither: the 5 mm table, no warning.
        {"shipped type", 3, {1, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must outlive the run below, as the dialog takes the margin type from this copy. For the
        // shipped type the edit puts 3 in place of 3 and so changes nothing.
        PatchedModelAtlas edited(ATLAS_SHIPPED_SHELL, {marginType(c.marginType)});
        ASSERT_TRUE(edited.ready());
        port.alerts.clear();
        std::vector<int> warnedAt;
        // The stored key 4 is the last one in each list, so going through the list from its start
        // makes a real change at every step.
        values = kStored;
        EXPECT_EQ(runAndPress(Opening{}, subdialogs::kOkButton,
                              [&] {
                                  EXPECT_EQ(tags(View::kTipMarginMenu), c.tips);
                                  for (int key : c.tips) {
                                      // Comparing the number of alerts before and after a choice
                                      // ties a warning to the key that raised it.
                                      const std::size_t before = port.alerts.size();
                                      ASSERT_TRUE(choose(View::kTipMarginMenu, key));
                                      if (port.alerts.size() > before) {
                                          warnedAt.push_back(key);
                                      }
                                  }
                                  // The loop ended on key 4. Going back to the second key gives OK
                                  // the margin that warns, to show that the warning does not undo
                                  // the choice.
                                  ASSERT_TRUE(choose(View::kTipMarginMenu, c.tips[1]));
                              }),
                  1);
        // The whole list is compared, so a warning at another key fails as well as a missing one.
        EXPECT_EQ(warnedAt, c.warned == 0 ? std::vector<int>{} : std::vector<int>{c.warned});
        if (c.warned != 0 && !port.alerts.empty()) {
            EXPECT_EQ(port.alerts.front().message, textOf(View::kBlankTipMessage));
            EXPECT_EQ(port.alerts.front().style, ui::AlertStyle::critical);
            // With one button the warning can only be acknowledged, not refused.
            EXPECT_EQ(port.alerts.front().buttons.size(), 1u);
        }
        EXPECT_EQ(values.tipSpace, c.tips[1]);  // the choice stays as made
    }
}

// Ink impact by the print quality and the hints of the medium; without a media database neither
// ink impact nor unidirectional printing can be chosen.
TEST_F(MediaDetail, InkImpactFollowsTheMediumAndTheQuality) {
    // `inkImpact` is the stored state before the run. `enabled` is read at opening, and `checked`
    // is what OK stores.
    struct Case {
        const char* name;
        std::int32_t printMode;
        std::int16_t medium;
        bool database;
        std::uint8_t inkImpact;
        bool enabled, checked;
        std::vector<std::string> alerts;
        bool unidirectionalEnabled;
    };
    const std::string off = textOf(View::kInkImpactOffMessage);
    // The first two cases pair each state with the medium that would argue against it: on with a
    // plain medium, off with a hinted one. Both states stay, so at the finest quality the hints
    // have no say. Without a database the box is turned off too, but no alert tells so, unlike
    // with a plain medium.
    const std::vector<Case> cases{
        {"finest quality keeps the state",
         kFinestQuality,
         plainMedium,
         true,
         1,
         false,
         true,
         {},
         true},
        {"finest quality keeps it off",
         kFinestQuality,
         hintedMedium,
         true,
         0,
         false,
         false,
         {},
         true},
        {"a hinted medium", kFineQuality, hintedMedium, true, 1, true, true, {}, true},
        {"a plain medium turns it off",
         kFineQuality,
         plainMedium,
         true,
         1,
         false,
         false,
         {off},
         true},
        {"a plain medium, already off", kFineQuality, plainMedium, true, 0, false, false, {}, true},
        {"no media database", kFineQuality, hintedMedium, false, 1, false, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.alerts.clear();
        values = kStored;
        values.inkImpact = c.inkImpact;
        bool enabled = false;
        bool unidirectionalEnabled = false;
        Opening opening;
        opening.printMode = c.printMode;
        opening.medium = c.medium;
        opening.database = c.database;
        EXPECT_EQ(runAndPress(opening, subdialogs::kOkButton,
                              [&] {
                                  // Read before the clicks below, so these are the states that the
                                  // opening itself produced.
                                  enabled = control(View::kInkImpactChk).enabled;
                                  unidirectionalEnabled =
                                      control(View::kForceOneDirectionChk).enabled;
                                  // Another item's action applies the rules again.
                                  port.clickCheckBox(layout, View::kSscChk);
                                  // The second click puts the SSC box back to where it was.
                                  port.clickCheckBox(layout, View::kSscChk);
                              }),
                  1);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(values.inkImpact, c.checked ? 1 : 0);
        // When the rules turn ink impact off they raise the alert; later passes find it already
        // off and stay silent.
        EXPECT_EQ(alertMessages(), c.alerts);  // once, though the rules ran three times
        EXPECT_EQ(unidirectionalEnabled, c.unidirectionalEnabled);
        // The stored value is 1 in every case, so a 0 here means that the dialog cleared it
        // because the box could not be used.
        EXPECT_EQ(values.forceOneDirection, c.unidirectionalEnabled ? 1 : 0);
    }
}

// Turning SSC off disables its level and shows the stored level again.
TEST_F(MediaDetail, SscOffDisablesTheLevelAndShowsTheStoredOne) {
    // Level 2 is the stored one and level 1 is chosen below, so the test can tell a level put back
    // from one left as chosen.
    values.ssc = 1;
    values.sscLevel = 2;
    EXPECT_EQ(runAndPress(Opening{}, subdialogs::kOkButton,
                          [&] {
                              EXPECT_TRUE(control(View::kSscPopUp).enabled);
                              ASSERT_TRUE(choose(View::kSscPopUp, 1));
                              port.clickCheckBox(layout, View::kSscChk);
                              EXPECT_FALSE(control(View::kSscPopUp).enabled);
                              // The choice of level 1 is dropped as soon as the box is turned off,
                              // not only at OK.
                              EXPECT_EQ(selected(View::kSscPopUp), 2);
                              port.clickCheckBox(layout, View::kSscChk);
                              EXPECT_TRUE(control(View::kSscPopUp).enabled);
                              // Leaves the box off for OK, so that the stored result covers a
                              // disabled level.
                              port.clickCheckBox(layout, View::kSscChk);
                          }),
              1);
    EXPECT_EQ(values.ssc, 0);
    // OK still writes a level while SSC is off, and it is the stored one, not the 1 chosen in
    // between.
    EXPECT_EQ(values.sscLevel, 2);

    // Here SSC is off from the start, so the level must be disabled by the opening and not by a
    // click.
    values.ssc = 0;
    runAndPress(Opening{}, subdialogs::kCancelButton,
                [&] { EXPECT_FALSE(control(View::kSscPopUp).enabled); });
}

// A stored key that a menu lacks selects its first item, which OK stores.
TEST_F(MediaDetail, AStoredKeyTheMenuLacksSelectsTheFirstItem) {
    // The pointer to member lets one loop set and read a different field of the record in each
    // case.
    struct Case {
        const char* name;
        std::int32_t MediaDetailValues::*field;
        std::int32_t stored, shown;
    };
    // The shipped margin type uses the 5 mm table with keys 1, 3 and 4, so a stored tip key 2
    // falls to 1. The first item is not key 1 everywhere: the calibration menu begins with 0, so 9
    // falls to 0.
    const std::vector<Case> cases{
        {"tip key of the 3 mm table", &MediaDetailValues::tipSpace, 2, 1},
        {"third SSC level", &MediaDetailValues::sscLevel, 3, 1},
        {"page wait 0", &MediaDetailValues::pageWaitTime, 0, 1},
        {"calibration 9", &MediaDetailValues::calibration, 9, 0},
        {"suction 6", &MediaDetailValues::paperSuction, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        values = kStored;
        values.*c.field = c.stored;
        // Nothing is chosen, so opening the dialog and pressing OK is enough to replace the stored
        // key.
        EXPECT_EQ(runAndPress(Opening{}, subdialogs::kOkButton), 1);
        EXPECT_EQ(values.*c.field, c.shown);
    }
}

// OK reads the items the model offers; the others, and the blur prevention, come back as they
// came.
TEST_F(MediaDetail, OkStoresTheOfferedItemsAndKeepsTheOthers) {
    struct Case {
        std::int32_t printerID;
        MediaDetailValues expected;
    };
    // The expected records build on each other. The legacy one changes the three items that its
    // view offers and the user touches, and the full one adds the five that only the larger view
    // has.
    MediaDetailValues legacy = kStored;
    legacy.pageWaitTime = 9;
    legacy.cutspeed = 2;
    legacy.mirror = 0;
    MediaDetailValues full = legacy;
    full.backendSpace = 2;
    full.calibration = 2;
    full.paperThick = 4;
    full.paperSuction = 5;
    full.sscLevel = 1;
    for (const auto& [printerID, expected] :
         std::vector<Case>{{kLegacyModel, legacy}, {kFullModel, full}}) {
        SCOPED_TRACE(printerID);
        values = kStored;
        EXPECT_EQ(runAndPress(forModel(printerID), subdialogs::kOkButton,
                              [&] {
                                  // The same acts run for both models. On the legacy view some of
                                  // these menus have no items, so the results are deliberately not
                                  // asserted; the record below shows which choices counted.
                                  choose(View::kPageWaitMenu, 9);
                                  choose(View::kCutSpeedMenu, 2);
                                  port.clickCheckBox(layout, View::kMirrorChk);
                                  choose(View::kBackendMarginMenu, 2);
                                  choose(View::kCalibrationMenu, 2);
                                  choose(View::kPaperThickMenu, 4);
                                  choose(View::kPaperSuctionMenu, 5);
                                  choose(View::kSscPopUp, 1);
                              }),
                  1);
        // The whole record is compared, so a field that nobody touched, such as the tip margin or
        // the scan wait, must also be unchanged.
        EXPECT_EQ(values, expected);
    }
}

// Defaults show the model's defaults of every field but the blur prevention; Cancel afterwards
// leaves the caller's record, OK stores them.
TEST_F(MediaDetail, DefaultsShowTheModelsDefaultsUntilOk) {
    // These defaults are 0 in the shipped table, which is no key of the page wait menu, for
    // example, and would only select its first item. Distinct valid keys show that each default
    // reaches its own field. `BlurPrevention` is written as 0 while the stored byte is 1, so a
    // dialog that took it over would be noticed.
    PatchedModelAtlas edited(
        ATLAS_SHIPPED_SHELL,
        {defaultOf("DryingTime_BetweenPages", 3), defaultOf("DryingTime_BetweenScans", 2),
         defaultOf("SafetyMargin_NearEndMargin", 3), defaultOf("SafetyMargin_FarEndMargin", 2),
         defaultOf("CutSpeed", 4), defaultOf("CalibrationValue", 2), defaultOf("Mirror", 0),
         defaultOf("UnidirectionalPrinting", 0), defaultOf("DotPlacement", 1),
         defaultOf("MediaThickness", 3), defaultOf("VacuumStrength", 2), defaultOf("SSCCheck", 0),
         defaultOf("SSCAdjustment", 1), defaultOf("BlurPrevention", 0)});
    ASSERT_TRUE(edited.ready());
    // Shows which table key feeds which field: the near end margin gives `tipSpace`, the far end
    // margin `backendSpace`, and `DotPlacement` gives `inkImpact`. Only `grazeGurd` is taken from
    // the stored record.
    const MediaDetailValues defaults{.tipSpace = 3,
                                     .backendSpace = 2,
                                     .pageWaitTime = 3,
                                     .bandWaitTime = 2,
                                     .cutspeed = 4,
                                     .calibration = 2,
                                     .paperThick = 3,
                                     .paperSuction = 2,
                                     .mirror = 0,
                                     .forceOneDirection = 0,
                                     .inkImpact = 1,
                                     .grazeGurd = kStored.grazeGurd,
                                     .ssc = 0,
                                     .sscLevel = 1};
    for (const char* button : {subdialogs::kCancelButton, subdialogs::kOkButton}) {
        SCOPED_TRACE(button);
        values = kStored;
        runAndPress(Opening{}, button, [&] {
            port.click(kDetailDialog, subdialogs::kDefaultButton);
            EXPECT_EQ(selected(View::kPageWaitMenu), 3);
            EXPECT_EQ(selected(View::kCutSpeedMenu), 4);
            EXPECT_FALSE(control(View::kSscChk).checked);
            // The default turns SSC off, and the level must follow at once, as it does after a
            // click on the box.
            EXPECT_FALSE(control(View::kSscPopUp).enabled);
            // Stays checked because the opening uses the fine quality and a medium that allows ink
            // impact; a plain medium would turn it off.
            EXPECT_TRUE(control(View::kInkImpactChk).checked);
        });
        // One side is made a `std::string` so that the texts are compared and not the pointers.
        EXPECT_EQ(values, std::string(button) == subdialogs::kOkButton ? defaults : kStored);
    }
}

// The blur prevention byte comes back as it came, through OK and through Defaults and OK.
TEST_F(MediaDetail, BlurPreventionComesBackAsItCame) {
    // 7 is neither on nor off. A dialog that passed the byte through a check box would give back 0
    // or 1, so it has to be kept as it is.
    for (const std::uint8_t grazeGurd : {0, 1, 7}) {
        for (const bool defaults : {false, true}) {
            SCOPED_TRACE(std::to_string(grazeGurd) + (defaults ? " after Defaults" : ""));
            values = kStored;
            values.grazeGurd = grazeGurd;
            EXPECT_EQ(runAndPress(Opening{}, subdialogs::kOkButton,
                                  [&] {
                                      if (defaults) {
                                          port.click(kDetailDialog, subdialogs::kDefaultButton);
                                      }
                                  }),
                      1);
            EXPECT_EQ(values.grazeGurd, grazeGurd);
        }
    }
}

// Help opens the page that the opener's capability record names, else tells there is none.
TEST_F(MediaDetail, HelpOpensThePageOfTheOpenersRecord) {
    // The two records differ only in the help page's name. They stand outside the loop because
    // `Opening` holds just a pointer to them.
    PrinterFunction named;
    named.MediaDetailDLGHelp = "detail.html";
    PrinterFunction unnamed;
    for (const PrinterFunction* function : {&named, &unnamed}) {
        // Log and alerts are cleared for each record, or the page opened in the first round would
        // count for the second.
        port.log.clear();
        port.alerts.clear();
        Opening opening;
        opening.function = function;
        runAndPress(opening, subdialogs::kCancelButton,
                    [&] { port.click(kDetailDialog, subdialogs::kHelpButton); });
        // The path is made of the model name, the help locale's text and the page from the record.
        // As every key has a text here, the locale folder is the literal "text of
        // STEXT_HELP_RES_LOCALE".
        const bool opened = std::any_of(port.log.begin(), port.log.end(), [](const auto& line) {
            return line.starts_with("open ") && line.ends_with(
                                                    "/SL-7440/text of "
                                                    "STEXT_HELP_RES_LOCALE/detail.html");
        });
        EXPECT_EQ(opened, function == &named);
        // The outcomes exclude each other: a page that opens raises no alert, and a record without
        // a page raises exactly one.
        EXPECT_EQ(alertMessages(), function == &named ? std::vector<std::string>{}
                                                      : std::vector<std::string>{
                                                            textOf(subdialogs::kNoHelpMessage)});
    }
}

}  // namespace
