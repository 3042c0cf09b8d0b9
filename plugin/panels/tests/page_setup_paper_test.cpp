// The page setup panel's paper source and output paper: what a change of source takes with it,
// which of the user's own sizes each source lists, the menu's titles, and the paper that stands
// in for one the new source does not take.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cf/bundle.h"
#include "cf/property_list.h"
#include "page_setup_fixture.h"
#include "patched_model_atlas.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace page_setup_test {
namespace {

using basic_setup_test::kInkChangePrinter;
using basic_setup_test::kLaboPrinter;

// The 5170 has a cassette (2) beside the roll (512) and takes the 3 mm manual feed (16).
constexpr std::int16_t kCassetteAndRollMedium = 201;  ///< sources 2 and 512
constexpr std::int16_t kManualAndRollMedium = 204;    ///< sources 16, 128 and 512
constexpr int kCassette = 2;
constexpr int kManual3mm = 16;
constexpr int kUnlistedSource = 4;  ///< a second cassette, which no model here has limits for

// Papers of the shipped tables: identifier, name, width and height in tenths of a millimetre.
struct Paper {
    std::int32_t id;
    const char* name;
    // Tenths of a millimetre, as the model's output paper takes them: A4 is 2100 x 2970. Stored
    // print positions use hundredths, so the two cannot be compared directly.
    std::int32_t width, height;
};
constexpr Paper kA3{1, "A3", 2970, 4200};
constexpr Paper kA4{2, "A4", 2100, 2970};
constexpr Paper k17x24{135, "17 x 24 in", 4318, 6096};  ///< a roll paper the cassette lacks

void usePaper(Model& model, const Paper& paper) {
    model.setOutputPaper(paper.id, paper.name, paper.width, paper.height);
}

/// A roll print of the 5170 that prints borderless, fitted to the roll width, centred on the roll.
void borderlessRollPrint(Model& model) {
    model.setMediumID(kCassetteAndRollMedium);
    model.setPaperSource(kRoll);
    // Chosen because the cassette does not take it, which forces a substitute paper when the roll
    // is left.
    usePaper(model, k17x24);
    model.setNoFrame(1);
    model.setExpansionReduction(1);
    model.setFitType(1);
    model.setRollLayout(1);
}

class PageSetupPaper : public PageSetupTest {
  protected:
    bool checked(const char* control) { return port.control(Panel::kLayout, control).checked; }
    bool enabled(const char* control) { return port.control(Panel::kLayout, control).enabled; }
    // An empty optional compares unequal to any tag, so a pop-up without a selection fails the
    // comparison with an expected paper or layout.
    std::optional<int> selectedTag(const char* popUp) {
        return port.selectedMenuTag(Panel::kLayout, popUp);
    }
};

// One choice in the source pop-up has to undo four things at once: borderless printing, the fit to
// the roll width, the roll layout and the paper. The test checks them both in the model and in the
// controls.
TEST_F(PageSetupPaper, LeavingTheRollEndsBorderlessAndRollFittingAfterThePaperAlert) {
    openFor(kLaboPrinter, borderlessRollPrint);
    // Without this the later check that the box is off would also pass on a panel that had never
    // shown borderless printing.
    ASSERT_TRUE(checked(Panel::kNoFrameChk));

    ASSERT_TRUE(choose(Panel::kPaperSourcePopup, kCassette));

    EXPECT_EQ(model.paperSource(), kCassette);
    // The order counts: the first alert tells that the cassette lacks the roll paper, the second
    // belongs to leaving the roll for cut sheets. With a paper that both sources take, the first
    // one is absent.
    EXPECT_EQ(logged("alert:"), (std::vector<std::string>{"alert:MESS_MSG_ERR_CUT_PAPER",
                                                          "alert:MESS_CUT_PAPER_SELECT"}));
    EXPECT_EQ(model.noFrame(), 0);
    EXPECT_FALSE(checked(Panel::kNoFrameChk));
    EXPECT_FALSE(enabled(Panel::kNoFrameChk));
    // Fit type 1 needs a roll, so it falls back to 0, the fit to the paper, and its radio is both
    // cleared and disabled.
    EXPECT_EQ(model.fitType(), 0);
    EXPECT_TRUE(checked(Panel::kFitPaperSizeRadio));
    EXPECT_FALSE(checked(Panel::kFitRollWidthRadio));
    EXPECT_FALSE(enabled(Panel::kFitRollWidthRadio));
    EXPECT_EQ(model.rollLayout(), 0);
    EXPECT_EQ(selectedTag(Panel::kRollLayoutPopup), 0);
    EXPECT_FALSE(enabled(Panel::kRollOptionButton));
    // The roll paper gave way to the cassette's A4.
    EXPECT_EQ(model.paperSizeID(), kA4.id);
    EXPECT_EQ(selectedTag(Panel::kOutputSizePopup), kA4.id);
    const auto strip = logged("strip:");
    EXPECT_EQ(strip, std::vector<std::string>{"strip:validatePreviewMenu"});
    const auto notes = logged("note:");
    // Two iterators are stepped back from the end below, which is undefined on a shorter vector,
    // so the test has to stop here in that case.
    ASSERT_GE(notes.size(), 2u);
    // Just the last two notifications are fixed; earlier ones, sent while the settings are being
    // changed, may vary. The parentheses matter, since braces would build a vector holding the two
    // iterators.
    EXPECT_EQ(std::vector(notes.end() - 2, notes.end()),
              (std::vector<std::string>{"note:kChangeCaptionEnableNotification",
                                        "note:kChangePreviewFrameSizeNotification"}));
}

// The alerts depend on both ends of the change: the 3 mm feed brings its loading note wherever the
// user comes from, and leaving the roll brings the cut paper alert and resets the roll layout.
// Going to the roll brings neither.
TEST_F(PageSetupPaper, ChoosingAPaperSourceAlertsAsTheSourceAsks) {
    struct Case {
        const char* label;
        int from, to;
        std::vector<std::string> alerts;
        std::int32_t rollLayout;
    };
    const Case cases[] = {
        // The 3 mm feed's loading note, then the roll is left behind.
        {"roll to 3 mm feed",
         kRoll,
         kManual3mm,
         {"alert:MESS_MSG_LOADER_HAND_3MM", "alert:MESS_CUT_PAPER_SELECT"},
         0},
        {"roll to manual feed", kRoll, kManual, {"alert:MESS_CUT_PAPER_SELECT"}, 0},
        // Between cut sheets the roll's layout is left alone.
        {"manual feed to 3 mm feed", kManual, kManual3mm, {"alert:MESS_MSG_LOADER_HAND_3MM"}, 1},
        {"3 mm feed to roll", kManual3mm, kRoll, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        openFor(kLaboPrinter, [&](Model& m) {
            m.setMediumID(kManualAndRollMedium);
            m.setPaperSource(c.from);
            // A4 is taken by all three sources used here, so no alert about an unsuitable paper
            // mixes in and the paper must survive each change.
            usePaper(m, kA4);
            // Starts at 1 so that a reset to 0 can be seen; the rows that do not leave the roll
            // expect the 1 to remain.
            m.setRollLayout(1);
        });
        ASSERT_TRUE(choose(Panel::kPaperSourcePopup, c.to));
        EXPECT_EQ(model.paperSource(), c.to);
        EXPECT_EQ(logged("alert:"), c.alerts);
        EXPECT_EQ(model.rollLayout(), c.rollLayout);
        EXPECT_EQ(model.paperSizeID(), kA4.id);
    }
    // The source the model already has changes nothing.
    log.clear();
    // The last case left the roll both in the model and in the pop-up. The action is run directly,
    // without a new selection, to reach the handler with an unchanged source.
    port.control(Panel::kLayout, Panel::kPaperSourcePopup).action();
    EXPECT_TRUE(log.empty());
}

TEST_F(PageSetupPaper, OwnSizesAreListedOnlyWithinTheSourcesLimits) {
    // The 5170's limits in hundredths of a millimetre: widths 20320 to 43200 everywhere, lengths
    // 20320 to 1800000 on the roll and 27900 to 160000 on the manual feeds.
    struct Own {
        const char* name;
        std::int32_t width, height;
    };
    // The sizes are in tenths of a millimetre and sit on the limits or one step beyond. For
    // instance 4320 is the 43200 hundredths allowed in width and 4321 is too wide; 2789 is one
    // tenth short of the manual feed's 2790, so that paper is listed for the roll alone.
    const Own own[] = {
        {"Smallest", 2032, 2032},    {"Widest", 4320, 3000},    {"Too wide", 4321, 3000},
        {"Too narrow", 2031, 3000},  {"Longest", 3000, 180000}, {"Too long", 3000, 180001},
        {"Short sheet", 3000, 2789}, {"", 3000, 3000},
    };
    struct Case {
        int source;
        std::vector<std::string> listed;
    };
    // On the manual feed just one paper passes: "Smallest" and "Short sheet" are too short there,
    // and "Longest" is beyond 160000 hundredths. The cassette and a source without limits list no
    // own sizes at all.
    const Case cases[] = {
        {kRoll, {"Smallest", "Widest", "Longest", "Short sheet"}},
        {kManual, {"Widest"}},
        {kCassette, {}},
        {kUnlistedSource, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        openFor(kLaboPrinter, [&](Model& m) {
            m.setPaperSource(c.source);
            // The list has to be created before getCustomPaper is used to fill it.
            m.createCustomPaper();
            std::int32_t id = 30000;
            for (const Own& paper : own) {
                KMenu::AddMenuData(m.getCustomPaper(), paper.name, id++, paper.width, paper.height,
                                   1);
            }
        });
        std::vector<std::string> listed;
        // The menu is the outer loop, so the names are collected in menu order and the comparison
        // also checks that the papers keep the order in which they were added.
        for (const std::string& title : paperMenuTitles()) {
            for (const Own& paper : own) {
                // A title is the name followed by the size in brackets. Matching up to the bracket
                // keeps a name from being found in a longer one that starts alike.
                if (*paper.name != '\0' && title.starts_with(std::string(paper.name) + " (")) {
                    listed.push_back(paper.name);
                }
            }
        }
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(PageSetupPaper, PaperTitlesShowTheSizeInTheUnitAndTheJapaneseLabels) {
    testsupport::TemporaryFolder folder;
    // Builds a minimal bundle on disk with one language folder and an empty string table. The two
    // bundles differ in that folder, which is what decides between the plain and the W/H titles.
    const auto bundleIn = [&](const char* name, const char* language) {
        const auto table = folder / name / "Resources" / language;
        std::filesystem::create_directories(table);
        cf::Value info = cf::Value::emptyDictionary();
        info.set("CFBundleIdentifier", cf::Value(std::string("com.stratoline.test.") + name));
        cf::writePropertyListFile(folder / name / "Info.plist", info);
        cf::writePropertyListFile(table / "Localizable.strings", cf::Value::emptyDictionary());
        return cf::Bundle::open(folder / name);
    };
    const auto english = bundleIn("english", "en.lproj");
    const auto japanese = bundleIn("japanese", "ja.lproj");
    ASSERT_TRUE(english && japanese);
    // The preferred language is Japanese for all the cases, so the plain titles of the English
    // bundle result from its lack of a Japanese folder.
    testsupport::ScopedVariable language("LANGUAGE", "ja");
    struct Case {
        const cf::Bundle* bundle;
        std::uint16_t unit;
        std::string a4, letter;
    };
    // Inches are rounded to two places: A4 is 2100 / 254 = 8.268 wide and shows as 8.27, where
    // cutting would give 8.26.
    const Case cases[] = {
        {english.get(), 2, "A4 (210.0 mm x 297.0 mm)", "Letter (215.9 mm x 279.4 mm)"},
        {english.get(), 4, "A4 (8.27 in x 11.69 in)", "Letter (8.50 in x 11.00 in)"},
        {japanese.get(), 2, "A4 (W210.0 mm x H297.0 mm)", "Letter (W215.9 mm x H279.4 mm)"},
        {japanese.get(), 4, "A4 (W8.27 in x H11.69 in)", "Letter (W8.50 in x H11.00 in)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a4);
        panel.reset();
        openFor(
            kInkChangePrinter, [&](Model& m) { m.setUnit(c.unit); }, c.bundle);
        const auto titles = paperMenuTitles();
        EXPECT_NE(std::find(titles.begin(), titles.end(), c.a4), titles.end());
        EXPECT_NE(std::find(titles.begin(), titles.end(), c.letter), titles.end());
    }
}

// The substitute is looked for in the cassette's own list: A4 if it is there, else the first
// entry, else none. The changed model information produces the two cases that the shipped one does
// not.
TEST_F(PageSetupPaper, APaperTheSourceLacksGivesWayToA4ElseToTheFirstPaper) {
    // The 5170's model information without A4, or without any paper at all.
    const dialogs_test::AtlasChange withoutA4{"SL-5170/SL5170_PaperInfo.xml",
                                              "<key>supportPaperSizeID</key>",
                                              "<integer>2</integer>", ""};
    // With its key renamed, the list of supported papers is no longer found under the name it is
    // read by, which amounts to a model without papers.
    const dialogs_test::AtlasChange withoutPapers{"SL-5170/SL5170_PaperInfo.xml", "",
                                                  "<key>supportPaperSizeID</key>",
                                                  "<key>noPaperSizeID</key>"};
    struct Case {
        const char* label;
        std::optional<dialogs_test::AtlasChange> change;
        std::vector<std::string> alerts;
        Paper stored;
        bool popUpEnabled;
    };
    // The alert about the unsuitable paper appears in the two rows where a substitute is stored.
    // With no paper to offer, just the cut paper alert remains and the model keeps 17 x 24 in.
    const Case cases[] = {
        {"A4 listed",
         std::nullopt,
         {"alert:MESS_MSG_ERR_CUT_PAPER", "alert:MESS_CUT_PAPER_SELECT"},
         kA4,
         true},
        {"no A4",
         withoutA4,
         {"alert:MESS_MSG_ERR_CUT_PAPER", "alert:MESS_CUT_PAPER_SELECT"},
         kA3,
         true},
        // Nothing to choose from: the model keeps its paper and the pop-up cannot be used.
        {"no paper", withoutPapers, {"alert:MESS_CUT_PAPER_SELECT"}, k17x24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Declared outside the condition so that the changed information stays in place while the
        // panel is opened and the source is chosen. It is empty for the shipped information.
        std::optional<dialogs_test::PatchedModelAtlas> patched;
        if (c.change) {
            patched.emplace(ATLAS_SHIPPED_SHELL, std::vector{*c.change});
            // If the change could not be made, the case would run on the shipped information and
            // fail for a misleading reason.
            ASSERT_TRUE(patched->ready());
        }
        panel.reset();
        openFor(kLaboPrinter, borderlessRollPrint);
        ASSERT_TRUE(choose(Panel::kPaperSourcePopup, kCassette));
        EXPECT_EQ(logged("alert:"), c.alerts);
        // Identifier, name and both sides are compared, since a substitute has to replace them
        // together; a new identifier with the old size would describe a paper that does not exist.
        EXPECT_EQ(model.paperSizeID(), c.stored.id);
        EXPECT_EQ(model.getPaperSizeName(), c.stored.name);
        std::int32_t width = 0, height = 0;
        model.getPaperSize(&width, &height);
        EXPECT_EQ(width, c.stored.width);
        EXPECT_EQ(height, c.stored.height);
        EXPECT_EQ(enabled(Panel::kOutputSizePopup), c.popUpEnabled);
        if (c.popUpEnabled) {
            EXPECT_EQ(selectedTag(Panel::kOutputSizePopup), c.stored.id);
        }
    }
}

TEST_F(PageSetupPaper, OwnPaperIsSelectedByNameAndSizeAndChoosingAnotherStoresIt) {
    openFor(kLaboPrinter, [](Model& m) {
        m.setPaperSource(kRoll);
        m.createCustomPaper();
        KMenu::AddMenuData(m.getCustomPaper(), "Panorama", 30004, 3000, 9000, 1);
        // Name and size equal those of the entry just added, which is what lets the pop-up find
        // it. At 300 x 900 mm it also lies within the roll's limits, so opening raises no alert.
        m.setOutputPaper(30004, "Panorama", 3000, 9000);
    });
    EXPECT_EQ(selectedTag(Panel::kOutputSizePopup), 30004);
    EXPECT_TRUE(logged("alert:").empty());

    ASSERT_TRUE(choose(Panel::kOutputSizePopup, kA3.id));
    EXPECT_EQ(model.paperSizeID(), kA3.id);
    EXPECT_EQ(model.getPaperSizeName(), kA3.name);
    EXPECT_EQ(logged("note:"),
              std::vector<std::string>{"note:kChangePreviewFrameSizeNotification"});

    // An own paper of the same name but another size is not the model's paper.
    panel.reset();
    openFor(kLaboPrinter, [](Model& m) {
        m.setPaperSource(kRoll);
        m.createCustomPaper();
        KMenu::AddMenuData(m.getCustomPaper(), "Panorama", 30004, 3000, 9000, 1);
        // Identifier and name still match the listed entry, but the length is 9500 instead of 9000
        // tenths. The model's paper therefore counts as not listed and A4 takes its place on
        // opening, without a choice by the user.
        m.setOutputPaper(30004, "Panorama", 3000, 9500);
    });
    EXPECT_EQ(model.paperSizeID(), kA4.id);
}

}  // namespace
}  // namespace page_setup_test
