// The basic setup panel's validation: the copies field before leaving the tab or printing, the
// paper source against a new medium, ink impact, and the order in which a full validation speaks
// to the user and to the other parts of the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "basic_setup_fixture.h"

namespace basic_setup_test {
namespace {

// The tests bring the model into a state, call checkValuesError or validateUIValues with a set of
// bits, and compare the model and the log afterwards. Alerts, calls to the page and the strip, and
// notifications go into the same log in the order they happen, so comparing it whole also checks
// the sequence. The log is cleared right before most of these calls, since filling in the model or
// typing may add entries of its own. The paper sources here are single bits, which lets a medium's
// sources be tested with a mask.
constexpr std::int32_t kManualFeed = 128;
constexpr std::int32_t kSecondManualFeed = 8192;
constexpr std::int32_t kManualFeed3mm = 16;
constexpr std::int32_t kRoll = 512;
// A print mode, not a paper source; that it equals the 3 mm manual feed's number means nothing, as
// the two go into different settings.
constexpr std::int32_t kFinestMode = 16;

// A refused text leads to one alert and puts 1 into the model, the field and the stepper alike.
// "7x" must be refused as a whole and not read as 7, and 1 and 99 are the outermost numbers that
// pass.
TEST_F(BasicSetupTest, CopiesOutsideOneToNinetyNineAreRefusedAndReset) {
    struct Case {
        const char* text;
        bool refused;
    };
    openFor(kInkChangePrinter);
    for (const Case& c : {Case{"0", true}, Case{"100", true}, Case{"", true}, Case{"7x", true},
                          Case{"1", false}, Case{"99", false}}) {
        SCOPED_TRACE(c.text);
        // The text is typed before the log is cleared, so only what the check itself says is
        // compared.
        port.setTextByUser(Panel::kLayout, Panel::kCopyEditText, c.text);
        log.clear();
        EXPECT_EQ(panel->checkValuesError(), c.refused);
        if (c.refused) {
            EXPECT_EQ(log, EventLog{"alert:MESS_INVALID_VALUE_ALERT"});
            EXPECT_EQ(model.copies(), 1);
            EXPECT_EQ(port.text(Panel::kLayout, Panel::kCopyEditText), "1");
            EXPECT_EQ(port.value(Panel::kLayout, Panel::kCopyStepper), 1);
            EXPECT_GT(port.control(Panel::kLayout, Panel::kCopyEditText).selections, 0);
        } else {
            EXPECT_TRUE(log.empty());
            // Converting the text cannot throw here, because only "1" and "99" get this far.
            EXPECT_EQ(model.copies(), std::stoi(c.text));
        }
    }
}

TEST_F(BasicSetupTest, TheStepperAndTheFieldShowTheStoredCopiesAndFollowEachOther) {
    openFor(kInkChangePrinter);
    model.setCopies(3);
    panel->initControls();
    EXPECT_EQ(port.text(Panel::kLayout, Panel::kCopyEditText), "3");
    EXPECT_EQ(port.value(Panel::kLayout, Panel::kCopyStepper), 3);
    // One move of the stepper is enough to store the copies, with no separate release: 3 becomes 4
    // in the model and in the field. Typing 12 afterwards goes the other way and moves the
    // stepper.
    port.moveByUser(Panel::kLayout, Panel::kCopyStepper, 4);
    EXPECT_EQ(model.copies(), 4);
    EXPECT_EQ(port.text(Panel::kLayout, Panel::kCopyEditText), "4");
    EXPECT_FALSE(panel->checkValuesError());
    port.setTextByUser(Panel::kLayout, Panel::kCopyEditText, "12");
    EXPECT_EQ(model.copies(), 12);
    EXPECT_EQ(port.value(Panel::kLayout, Panel::kCopyStepper), 12);
}

TEST_F(BasicSetupTest, ThePaperSourceFollowsTheMedium) {
    struct Case {
        const char* what;
        std::int16_t medium;
        std::int32_t source;
        std::int32_t expected;
        EventLog events;
    };
    // What is logged when the source changes without a word to the user, as when one manual feed
    // replaces the other.
    const EventLog changed{"page:changePaperSource", "strip:validatePreviewMenu",
                           "note:kChangeLayoutNotification"};
    // A manual feed is first exchanged for the manual feed the medium takes, without an alert.
    // Otherwise the user is told and another of the medium's sources is chosen. The last case
    // stores 8192 * 2 = 16384, which is neither manual feed, so it ends at the 3 mm feed although
    // the medium also takes the plain one. The page is told even where the source stays.
    const Case cases[] = {
        {"a source the medium takes stays",
         kBothManualFeedsMedium,
         kSecondManualFeed,
         kSecondManualFeed,
         {"page:changePaperSource"}},
        {"a manual feed becomes the one the medium takes", kManualFeedMedium, kSecondManualFeed,
         kManualFeed, changed},
        {"no manual feed: the medium's roll",
         kRollMirrorMedium,
         kManualFeed,
         kRoll,
         {"alert:MESS_MSG_NO_SUPPLY_METHOD", "page:changePaperSource", "strip:validatePreviewMenu",
          "note:kChangeLayoutNotification"}},
        {"no manual feed: the medium's cut sheet",
         kCutSheetMedium,
         kManualFeed,
         kManualFeed3mm,
         {"alert:MESS_MSG_NO_SUPPLY_METHOD", "page:changePaperSource",
          "alert:MESS_CUT_PAPER_SELECT", "strip:validatePreviewMenu",
          "note:kChangeLayoutNotification"}},
        {"not a manual feed",
         kManualFeedMedium,
         kSecondManualFeed * 2,
         kManualFeed3mm,
         {"alert:MESS_MSG_NO_SUPPLY_METHOD", "page:changePaperSource",
          "alert:MESS_CUT_PAPER_SELECT", "strip:validatePreviewMenu",
          "note:kChangeLayoutNotification"}},
    };
    openFor(kInkChangePrinter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MediumFacts facts = factsOf(c.medium);
        // The mask is nonzero exactly in the case whose source is to stay, so the other cases
        // really start from a source the medium lacks.
        ASSERT_EQ((facts.sources & c.source) != 0, c.source == c.expected);
        model.setMediumID(c.medium);
        model.setPaperSource(c.source);
        log.clear();
        panel->validateUIValues(Panel::kValidatePaperSource);
        EXPECT_EQ(model.paperSource(), c.expected);
        EXPECT_EQ(log, c.events);
    }
}

// Two different reasons switch ink impact off, each with its own alert: a print mode that does not
// allow it on a medium that otherwise does, and a medium that does not allow it at all.
TEST_F(BasicSetupTest, InkImpactIsSwitchedOffWhereItCannotBeUsedAtEveryValidation) {
    openFor(kInkChangePrinter);
    const MediumFacts impact = factsOf(kInkImpactMedium);
    ASSERT_NE(impact.optimizeHint & 0x8000, 0u);
    model.setMediumID(kInkImpactMedium);
    model.setPrintMode(kFinestMode);
    // Neither bit asks for ink impact, yet both validations have to check it.
    for (const std::uint32_t bits : {Panel::kValidateProof, Panel::kValidatePaperSource}) {
        SCOPED_TRACE(bits);
        // Switched on again for each pass, because the validation before it has set it to 0.
        model.setInkImpact(1);
        log.clear();
        panel->validateUIValues(bits);
        // The alert is counted instead of comparing the whole log, since each validation also logs
        // events of its own.
        EXPECT_EQ(std::count(log.begin(), log.end(), "alert:MESS_MSG_INK_IMPACT_OFF_1"), 1);
        EXPECT_EQ(model.inkImpact(), 0);
    }
    // The medium stays the same and only the mode changes, which shows that the mode was the
    // reason for the first alert.
    model.setPrintMode(1);
    model.setInkImpact(1);
    log.clear();
    panel->validateUIValues(Panel::kValidateProof);
    EXPECT_EQ(model.inkImpact(), 1);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                             [](const std::string& e) { return e.starts_with("alert:"); }));

    const MediumFacts plain = factsOf(kRollMirrorMedium);
    ASSERT_EQ(plain.optimizeHint & 0x8000, 0u);
    ASSERT_EQ(plain.mediumHint & 0x400000, 0u);
    // Ink impact is still 1 from the step before, so changing the medium alone has to switch it
    // off, with the second alert this time.
    model.setMediumID(kRollMirrorMedium);
    log.clear();
    panel->validateUIValues(Panel::kValidateProof);
    EXPECT_EQ(std::count(log.begin(), log.end(), "alert:MESS_MSG_INK_IMPACT_OFF_2"), 1);
    EXPECT_EQ(model.inkImpact(), 0);
}

// Only colour mode 4 needs a stored printer profile. A missing path and a path to a file that is
// not there are reported alike, while mode 1 passes without any path.
TEST_F(BasicSetupTest, AProofPreviewWithoutItsPrinterProfileIsReported) {
    struct Case {
        const char* what;
        std::int32_t colorMode;
        std::optional<std::string> outputProfile;
        bool reported;
    };
    // This path has to name a file that exists below the driver root, or the first case would be
    // reported as well.
    const std::string installed =
        std::string(BASIC_SETUP_DRIVER_ROOT) + "/Orvane/TARN/Profiles/SL7K_OTHER.icc";
    const Case cases[] = {
        {"printer profile installed", 4, installed, false},
        {"no printer profile stored", 4, std::nullopt, true},
        {"printer profile removed", 4, installed + ".removed", true},
        {"the medium's own profile", 1, std::nullopt, false},
    };
    openFor(kInkChangePrinter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.setColorMode(c.colorMode);
        model.setOutputProfilePath(c.outputProfile);
        // Both preview settings are written for each case, so no case depends on what the
        // validation before it left behind.
        model.setPreviewProof(1);
        model.setPreviewProofEnable(1);
        log.clear();
        panel->validateUIValues(Panel::kValidateProof);
        EventLog expected{"strip:previewProofEnableDisable"};
        if (c.reported) {
            // The alert comes before the strip is told, so it is put in front of the entry that
            // both outcomes share.
            expected.insert(expected.begin(), "alert:MESS_ERR_NOT_EXIST_COLOR_PROFILE");
        }
        EXPECT_EQ(log, expected);
    }
}

// One medium is made to clash with four stored settings at once: mirror goes from 0 to 1, the
// source from 128 to 512, the resolution from 2 to 1 and ink impact from 1 to 0. Each correction
// must speak at its own place in the sequence.
TEST_F(BasicSetupTest, AFullValidationSpeaksInItsOrder) {
    openFor(kInkChangePrinter);
    // The medium must carry this bit for the mirror alert to be due at all.
    ASSERT_NE(factsOf(kRollMirrorMedium).mediumHint & 0x40, 0u);
    model.setMediumID(kRollMirrorMedium);
    model.setMirror(0);
    model.setInkImpact(1);
    model.setPaperSource(kManualFeed);
    model.setInputResolution(2);  // the medium takes 300 ppi only: the image size changes
    log.clear();
    panel->validateUIValues(Panel::kValidateAll);
    // The image size and image update notes come last, after the ink impact alert, so whoever
    // listens to them finds the corrected settings in the model.
    const EventLog expected{
        "alert:MESS_MIRROR_IMAGE_ON",       // mirror
        "note:kChangeColorNotification",    // colour treatment
        "strip:previewProofEnableDisable",  // proof
        "alert:MESS_MSG_NO_SUPPLY_METHOD",  // paper source
        "page:changePaperSource",
        "strip:validatePreviewMenu",
        "note:kChangeLayoutNotification",
        "alert:MESS_MSG_INK_IMPACT_OFF_2",  // ink impact
        "note:kChangeImageSizeNotification",
        "note:kImageUpdateNotification",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(model.mirror(), 1);
    EXPECT_EQ(model.inputResolution(), 1);
    EXPECT_EQ(model.paperSource(), kRoll);
    EXPECT_EQ(model.inkImpact(), 0);
}

TEST_F(BasicSetupTest, NoBitsValidateNothing) {
    openFor(kInkChangePrinter);
    // Ink impact is on together with the mode that switched it off above, so its staying at 1
    // shows that an empty set of bits does not even reach the check made at the other validations.
    model.setPrintMode(kFinestMode);
    model.setInkImpact(1);
    panel->validateUIValues(0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(model.inkImpact(), 1);
}

}  // namespace
}  // namespace basic_setup_test
