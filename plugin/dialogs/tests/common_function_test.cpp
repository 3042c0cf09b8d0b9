// Window placement, help paths, free space, the Japanese check and the decimal mark.
#include "dialogs/common_function.h"

#include <gtest/gtest.h>

#include "cf/property_list.h"
#include "scripted_port.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

using dialogs::kCommonFunction;
using dialogs_test::TableStrings;

// A side that fits is centred; one that doesn't is pinned to an edge, and a resizable window is
// first shrunk, though not below its minimum size.
TEST(WindowCentering, CentresClampsAndShrinksByTheWindowKind) {
    // The screen covers x from 0 to 1000 and y from 20 to 720. A 400 × 300 window is therefore
    // centred at x = (1000 − 400) / 2 = 300 and y = 20 + (700 − 300) / 2 = 220.
    const ui::Rect screen{0, 20, 1000, 700};  // the menu bar below, say
    struct Case {
        const char* name;
        dialogs::WindowPlacement placement;
        ui::Rect expected;
    };
    // Each placement gives the frame, the screen, whether the window is resizable, its minimum
    // size and the flip. The flip matters only when the height doesn't fit: unflipped, the
    // 900-point window ends at the top edge, y = 720 − 900 = −180; flipped, it starts at the
    // bottom edge, y = 20. Without a screen both sides are too large for the empty rectangle,
    // which gives x = 0 and y = 0 − 300.
    const Case cases[] = {
        {"smaller than the screen: centred",
         {{5, 5, 400, 300}, screen, false, {}, false},
         {300, 220, 400, 300}},
        {"centred whatever the flip",
         {{900, 900, 400, 300}, screen, false, {}, true},
         {300, 220, 400, 300}},
        {"too wide: left edge, height centred",
         {{300, 100, 1200, 300}, screen, false, {}, false},
         {0, 220, 1200, 300}},
        {"too tall, unflipped: top edge",
         {{100, 100, 400, 900}, screen, false, {}, false},
         {300, -180, 400, 900}},
        {"too tall, flipped: bottom edge",
         {{100, 100, 400, 900}, screen, false, {}, true},
         {300, 20, 400, 900}},
        {"resizable: shrinks to the screen",
         {{0, 0, 1200, 900}, screen, true, {200, 200}, false},
         {0, 20, 1000, 700}},
        {"resizable: not below its minimum",
         {{0, 0, 1200, 900}, screen, true, {1100, 800}, true},
         {0, 20, 1100, 800}},
        {"no screen: pinned to the origin",
         {{50, 50, 400, 300}, {}, false, {}, false},
         {0, -300, 400, 300}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(kCommonFunction::windowCentering(each.placement), each.expected) << each.name;
    }
}

TEST(WindowCentering, ReadsTheWindowAndItsScreenThroughThePortAndSetsTheFrame) {
    dialogs_test::ScriptedPort port;
    auto& window = port.windows["PLSample"];
    window.frame = {5, 5, 1200, 300};
    window.visibleFrame = {0, 20, 1000, 700};
    window.resizable = true;
    window.minimumSize = {1100, 100};
    kCommonFunction::windowCentering(port, "PLSample");
    // The width shrinks from 1200 to the minimum of 1100, not to the screen's 1000, and being
    // still too wide it starts at x = 0. The height fits and is centred at 20 + (700 − 300) / 2 =
    // 220.
    EXPECT_EQ(window.frame, (ui::Rect{0, 220, 1100, 300}));

    // An empty name is ignored: the log still holds just the one frame set before.
    kCommonFunction::windowCentering(port, "");
    EXPECT_EQ(port.log, std::vector<std::string>{"frame PLSample"});
}

TEST(WindowCentering, OverItsParentKeptOnTheScreen) {
    const ui::Rect screen{0, 20, 1000, 700};
    const dialogs::WindowPlacement question{{5, 5, 400, 200}, screen, false, {}, false};
    struct Case {
        const char* name;
        ui::Rect parent;
        ui::Rect expected;
    };
    // The window is centred on the parent, then moved back onto the screen. In the first case x =
    // 0 + (600 − 400) / 2 = 100 and y = 420 + (300 − 200) / 2 = 470. In the second x would be 900
    // and is held at 1000 − 400 = 600; in the third y would be −250 and is raised to 20. With the
    // small parent the offsets are negative: 450 − 150 = 300 and 320 − 70 = 250.
    const Case cases[] = {
        {"over the parent's middle", {0, 420, 600, 300}, {100, 470, 400, 200}},
        {"a parent past the right edge: the right edges meet",
         {800, 220, 600, 300},
         {600, 270, 400, 200}},
        {"a parent below the screen: on its bottom edge",
         {100, -300, 600, 300},
         {200, 20, 400, 200}},
        {"a parent smaller than the question: centred all the same",
         {450, 320, 100, 60},
         {300, 250, 400, 200}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(kCommonFunction::windowCenteringOver(question, each.parent), each.expected)
            << each.name;
    }
    // A resizable window first shrinks to the screen, as when it is centred on it.
    const dialogs::WindowPlacement large{{0, 0, 1200, 500}, screen, true, {300, 300}, false};
    // The width shrinks to 1000, while the height of 500 already fits. Centring would give x =
    // −200 and y = 320; the screen holds them at 0 and 720 − 500 = 220.
    EXPECT_EQ(kCommonFunction::windowCenteringOver(large, {0, 420, 600, 300}),
              (ui::Rect{0, 220, 1000, 500}));
}

TEST(WindowCentering, OverItsParentThroughThePortAndOnTheScreenWithoutOne) {
    dialogs_test::ScriptedPort port;
    auto& question = port.windows["PLQuestion"];
    question.frame = {5, 5, 400, 200};
    question.visibleFrame = {0, 20, 1000, 700};
    port.windows["PLParent"].frame = {0, 420, 600, 300};
    kCommonFunction::windowCenteringOver(port, "PLQuestion", "PLParent");
    EXPECT_EQ(question.frame, (ui::Rect{100, 470, 400, 200}));
    // An empty parent name falls back to the screen's middle: y = 20 + (700 − 200) / 2 = 270.
    kCommonFunction::windowCenteringOver(port, "PLQuestion", "");
    EXPECT_EQ(question.frame, (ui::Rect{300, 270, 400, 200}));
    // A parent without a frame (never shown): on the screen.
    question.frame = {5, 5, 400, 200};
    // The frame was reset just before, since the previous call had already left the expected one
    // and this check would otherwise pass without any work.
    kCommonFunction::windowCenteringOver(port, "PLQuestion", "PLUnshown");
    EXPECT_EQ(question.frame, (ui::Rect{300, 270, 400, 200}));
}

// The table's mark is used only if it is exactly one character; a missing, empty or longer text
// leaves the point.
TEST(DecimalMark, ShownAndReadBackThroughTheLanguagesMark) {
    struct Case {
        const char* name;
        TableStrings strings;
        const char* shown;
    };
    // The middle dot takes two bytes in UTF-8, so the length has to be judged in characters. Its
    // literal is split before the 5 because a hex escape would take that digit in.
    const Case cases[] = {
        {"comma", TableStrings({{"STEXT_PRIOD", ","}}), "12,5"},
        {"middle dot", TableStrings({{"STEXT_PRIOD", "\xC2\xB7"}}),
         "12\xC2\xB7"
         "5"},
        {"missing key", TableStrings(), "12.5"},
        {"empty text", TableStrings({{"STEXT_PRIOD", ""}}), "12.5"},
        {"several characters", TableStrings({{"STEXT_PRIOD", ",,"}}), "12.5"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(kCommonFunction::changePriodForString(each.strings, "12.5"), each.shown)
            << each.name;
        // Reading back has to undo the mark just shown, whichever of the two was used.
        EXPECT_EQ(kCommonFunction::changePriodForNumber(each.strings, each.shown), "12.5")
            << each.name;
        EXPECT_EQ(kCommonFunction::changePriodForString(each.strings, "125"), "125") << each.name;
    }
}

// The language part of the path is the table's text for its key, and the root comes from the
// environment variable set here.
TEST(HelpPath, ManualFolderPrinterLanguageAndPage) {
    testsupport::ScopedVariable root("STRATOLINE_ROOT", "/opt/driver");
    const TableStrings strings({{"STEXT_HELP_RES_LOCALE", "English"}});
    EXPECT_EQ(kCommonFunction::createHelpPath(strings, "SL-7440", "index.html"),
              "/opt/driver/Library/Application Support/Orvane/Zelplugin2/Manual/SL-7440/English/"
              "index.html");
}

TEST(FreeSpace, AnsweredForAFolderAndNoneForAMissingPath) {
    testsupport::TemporaryFolder folder;
    // A missing answer becomes 0 and so fails the comparison as well.
    EXPECT_GT(kCommonFunction::freeSpaceBytes(folder.path()).value_or(0), 0u);
    EXPECT_EQ(kCommonFunction::freeSpaceBytes(folder / "missing/deeper"), std::nullopt);
}

// A bundle folder with a strings table in each of `languages`.
std::unique_ptr<cf::Bundle> bundleWith(const std::filesystem::path& folder,
                                       std::initializer_list<const char*> languages) {
    // The Info.plist and the tables are written before the bundle is opened at the end. Returned
    // is what the open gives, which the caller checks for null.
    std::filesystem::create_directories(folder);
    cf::Value info = cf::Value::emptyDictionary();
    info.set("CFBundleIdentifier", cf::Value("com.stratoline.test.japanese"));
    cf::writePropertyListFile(folder / "Info.plist", info);
    // The text is the same in every language, so the check can't go by what a text says, only by
    // the table it comes from.
    cf::Value texts = cf::Value::emptyDictionary();
    texts.set("OK", cf::Value("OK"));
    for (const char* language : languages) {
        const auto table = folder / "Resources" / (std::string(language) + ".lproj");
        std::filesystem::create_directories(table);
        cf::writePropertyListFile(table / "Localizable.strings", texts);
    }
    return cf::Bundle::open(folder);
}

// Asking for Japanese isn't enough: with an English table alone the texts stay English and the
// answer is false. A Japanese table isn't enough either when the language is French.
TEST(JapaneseLanguage, OnlyWhenTheTextsComeFromTheJapaneseTable) {
    testsupport::TemporaryFolder folder;
    const auto englishOnly = bundleWith(folder / "english.bundle", {"en"});
    const auto both = bundleWith(folder / "both.bundle", {"en", "ja"});
    ASSERT_TRUE(englishOnly && both);
    {
        // The block ends this setting's lifetime before the next one for the same variable begins.
        testsupport::ScopedVariable language("LANGUAGE", "ja");
        EXPECT_FALSE(kCommonFunction::checkJapaneseLanguage(englishOnly.get()));
        EXPECT_TRUE(kCommonFunction::checkJapaneseLanguage(both.get()));
        EXPECT_FALSE(kCommonFunction::checkJapaneseLanguage(nullptr));
    }
    testsupport::ScopedVariable language("LANGUAGE", "fr");
    EXPECT_FALSE(kCommonFunction::checkJapaneseLanguage(both.get()));
}

}  // namespace
