// The basic setup panel's colour treatment and printer profile pop-up, its proof profile, its
// matching method and the enabling of these controls, through the scripted port on a shipped
// printer's media database with printer profiles made with lcms2 in the user's profile folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "basic_setup_fixture.h"
#include "fixture_profiles.h"
#include "proof_scan_wait.h"

namespace {

namespace fs = std::filesystem;
using basic_setup_test::EventLog;
using basic_setup_test::kInkChangePrinter;
using basic_setup_test::kLaboPrinter;
using basic_setup_test::Panel;

constexpr color::Signature kModelA = color::signature("SL74");
constexpr color::Signature kModelB = color::signature("SL75");
constexpr std::int16_t kAbsolute = 4;

// Titles of the items, with the string table's keys as texts.
constexpr char kAutoColor[] = "MENU_AUTO_COLOR";
constexpr char kMonoPhoto[] = "MENU_AUTO_MONOPHOTO";
constexpr char kNoCorrection[] = "MENU_NO_CORRECTION";
constexpr char kGlossyA[] = "Glossy A  [a.icc]";
constexpr char kGlossyB[] = "Glossy B  [b.icc]";
constexpr char kPress[] = "Press  [press.icc]";

class BasicSetupProfiles : public basic_setup_test::BasicSetupTest {
  protected:
    void SetUp() override {
        BasicSetupTest::SetUp();
        install(userFolder() / "a.icc", "Glossy A");
        install(userFolder() / "b.icc", "Glossy B");  // the same device model as A
        install(userFolder() / "press.icc", "Press", color::kSpaceCmyk);
    }

    static fs::path userFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "icc"; }
    static void install(const fs::path& file, const std::string& name,
                        color::Signature space = color::kSpaceRgb,
                        color::Signature model = kModelA) {
        profile_test::FixtureProfile fixture;
        fixture.space = space;
        fixture.model = model;
        fixture.description = name;
        profile_test::writeFixtureProfile(file, fixture);
    }

    /// Opens the panel for the printer and waits until the proof scan has landed.
    void open(const basic_setup_test::Printer& printer = kInkChangePrinter) {
        openFor(printer);
        ASSERT_TRUE(basic_setup_test::waitForProofScan(port));
        log.clear();
    }
    /// Runs what workers post for a while, long enough for any scan to have ended.
    void runPostsForAWhile() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < end) {
            port.runPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    dialogs_test::ScriptedPort::Control& popUp(const char* name) {
        return port.control(Panel::kLayout, name);
    }
    // The titles of a pop-up's rows, leaving out the profiles the machine's packages installed.
    std::vector<std::string> titles(const char* name) {
        std::vector<std::string> all;
        for (const ui::MenuItem& item : popUp(name).menu) {
            if (!item.separator && profile_test::showsSystemProfile(item.title)) {
                continue;
            }
            all.push_back(item.separator ? "---" : item.title);
        }
        return all;
    }
    std::string selectedTitle(const char* name) {
        const auto& pop = popUp(name);
        return pop.selectedItem < 0 ? "(none)" : pop.menu.at(pop.selectedItem).title;
    }
    const ui::MenuItem* item(const char* name, const std::string& title) {
        for (const ui::MenuItem& each : popUp(name).menu) {
            if (!each.separator && each.title == title) {
                return &each;
            }
        }
        return nullptr;
    }
    /// Chooses the item titled `title` as the user does: the toolkit selects it by its place,
    /// since items of a profile pop-up share their tags, then raises the action.
    bool choose(const char* name, const std::string& title) {
        auto& pop = popUp(name);
        for (std::size_t index = 0; index < pop.menu.size(); ++index) {
            const ui::MenuItem& each = pop.menu[index];
            if (!each.separator && each.title == title && each.enabled && pop.action) {
                pop.selectedItem = static_cast<int>(index);
                pop.chosen = {each.tag};
                pop.action();
                return true;
            }
        }
        return false;
    }
    std::string outputFile() const {
        return fs::path(model.outputProfilePath().value_or("")).filename().string();
    }
    bool saw(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
};

TEST_F(BasicSetupProfiles, TheOutputPopUpOffersTreatmentsThenProfilesAndChoosesByRow) {
    open();
    const std::vector<std::string> shown = titles(Panel::kOutputProfilePop);
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 6),
              (std::vector<std::string>{kAutoColor, kMonoPhoto, kNoCorrection, "---", kGlossyA,
                                        kGlossyB}));
    // The CMYK profile is no output profile; both RGB profiles carry their device model.
    EXPECT_EQ(item(Panel::kOutputProfilePop, kPress), nullptr);
    EXPECT_EQ(item(Panel::kOutputProfilePop, kGlossyB)->tag, static_cast<int>(kModelA));

    // B and A share their tag: each choice takes its own row.
    for (const auto& [title, name, file] :
         {std::tuple{kGlossyB, "Glossy B", "b.icc"}, std::tuple{kGlossyA, "Glossy A", "a.icc"}}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, title));
        EXPECT_EQ(model.colorMode(), color_modes::kProfile);
        EXPECT_EQ(model.outputProfileName(), name);
        EXPECT_EQ(outputFile(), file);
        EXPECT_EQ(model.outputProfileModelID(), static_cast<std::int32_t>(kModelA));
        EXPECT_EQ(selectedTitle(Panel::kOutputProfilePop), title);
    }
}

// What counts as a change of the output choice: only a change validates again and tells the
// preview and the main dialog.
TEST_F(BasicSetupProfiles, OnlyAChangedOutputChoiceIsValidatedAndAnnounced) {
    // The same file name as A in the other user folder, for another device model and for A's.
    install(fs::path(std::getenv("HOME")) / ".color/icc/a.icc", "Glossy A other model",
            color::kSpaceRgb, kModelB);
    install(fs::path(std::getenv("HOME")) / ".color/icc/sub/a.icc", "Glossy A same model");
    struct Case {
        const char* from;
        const char* to;
        bool announced;
    };
    const Case cases[] = {
        {kAutoColor, kAutoColor, false},
        {kAutoColor, kNoCorrection, true},
        {kAutoColor, kGlossyA, true},
        {kGlossyA, kGlossyA, false},
        {kGlossyA, kGlossyB, true},
        {kGlossyA, "Glossy A other model  [a.icc]", true},
        {kGlossyA, "Glossy A same model  [a.icc]", false},
        {kGlossyA, kAutoColor, true},
    };
    open();
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.from) + " -> " + each.to);
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, each.from));
        log.clear();
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, each.to));
        EXPECT_EQ(saw("note:kChangeColorNotification"), each.announced);
        EXPECT_EQ(saw("note:kImageUpdateNotification"), each.announced);
        EXPECT_EQ(saw("note:kGetPreviewErrorNotification"), each.announced);
    }
}

TEST_F(BasicSetupProfiles, AStoredProfileNoLongerInstalledFallsBackToAutomaticColour) {
    struct Case {
        bool removed;
        std::int32_t mode;
        const char* selected;
    };
    for (const Case& each : {Case{false, color_modes::kProfile, kGlossyB},
                             Case{true, color_modes::kAutoColor, kAutoColor}}) {
        SCOPED_TRACE(each.removed ? "removed" : "installed");
        install(userFolder() / "b.icc", "Glossy B");
        open();
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, kGlossyB));
        model.setMatchingMethod(kAbsolute);
        log.clear();
        if (each.removed) {
            fs::remove(userFolder() / "b.icc");
        }
        panel->remakeProfile();
        EXPECT_EQ(model.colorMode(), each.mode);
        EXPECT_EQ(selectedTitle(Panel::kOutputProfilePop), each.selected);
        EXPECT_EQ(item(Panel::kOutputProfilePop, kGlossyB) != nullptr, !each.removed);
        // Automatic colour takes no absolute method.
        EXPECT_EQ(model.matchingMethod(), each.removed ? 0 : kAbsolute);
        if (each.removed) {
            EXPECT_TRUE(saw("strip:previewProofEnableDisable"));
            EXPECT_TRUE(saw("note:kImageUpdateNotification"));
        }
    }
}

// The opening medium lacks the hint that allows the automatic monochrome photo treatment.
TEST_F(BasicSetupProfiles, MonochromePhotoWithoutTheMediumsHintBecomesAutomaticColour) {
    open();
    model.setColorMode(color_modes::kMonochromePhoto);
    panel->validateUIValues(Panel::kValidateColor);
    EXPECT_EQ(model.colorMode(), color_modes::kAutoColor);
    EXPECT_EQ(selectedTitle(Panel::kOutputProfilePop), kAutoColor);
    EXPECT_FALSE(item(Panel::kOutputProfilePop, kMonoPhoto)->enabled);
    EXPECT_TRUE(saw("note:kChangeColorNotification"));
}

// The absolute method belongs to printer profiles: automatic colour drops it, while no
// correction, which has no method at all, keeps the stored one.
TEST_F(BasicSetupProfiles, TheAbsoluteMethodEndsWithAutomaticColour) {
    struct Case {
        const char* treatment;
        std::int16_t method;
    };
    open();
    for (const Case& each : {Case{kAutoColor, 0}, Case{kNoCorrection, kAbsolute}}) {
        SCOPED_TRACE(each.treatment);
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, kGlossyA));
        model.setMatchingMethod(kAbsolute);
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, each.treatment));
        EXPECT_EQ(model.matchingMethod(), each.method);
    }
}

TEST_F(BasicSetupProfiles, ControlsAreEnabledByTreatmentAndProof) {
    struct Case {
        const char* treatment;
        bool proof;
        bool proofBox, proofPopUp, iccOption, matching;
    };
    const Case cases[] = {
        {kAutoColor, false, false, false, false, true},
        {kAutoColor, true, false, false, false, true},
        {kNoCorrection, false, false, false, false, false},
        {kGlossyA, false, true, false, true, true},
        {kGlossyA, true, true, true, true, true},
    };
    open();
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.treatment) + (each.proof ? " proof" : ""));
        model.setProof(each.proof ? 1 : 0);
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, kAutoColor));
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, kNoCorrection));
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, each.treatment));
        EXPECT_EQ(popUp(Panel::kProofCheckBox).enabled, each.proofBox);
        EXPECT_EQ(popUp(Panel::kProofProfilePop).enabled, each.proofPopUp);
        EXPECT_EQ(popUp(Panel::kIccOptionButton).enabled, each.iccOption);
        EXPECT_EQ(popUp(Panel::kMatchingMethodPop).enabled, each.matching);
    }
}

TEST_F(BasicSetupProfiles, TheProofPopUpListsCmykThenRgbAndStoresTheChosenRow) {
    open();
    const std::vector<std::string> shown = titles(Panel::kProofProfilePop);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{kPress, "---", kGlossyA, kGlossyB}));
    // No proof profile was stored: the first row became it.
    EXPECT_EQ(selectedTitle(Panel::kProofProfilePop), kPress);
    EXPECT_EQ(model.proofProfileName(), "Press");

    ASSERT_TRUE(choose(Panel::kOutputProfilePop, kGlossyA));
    port.clickCheckBox(Panel::kLayout, Panel::kProofCheckBox);
    EXPECT_EQ(model.proof(), 1);
    EXPECT_TRUE(popUp(Panel::kProofProfilePop).enabled);
    log.clear();
    ASSERT_TRUE(choose(Panel::kProofProfilePop, kGlossyB));
    EXPECT_EQ(model.proofProfileName(), "Glossy B");
    EXPECT_EQ(fs::path(model.proofProfilePath().value_or("")).filename(), "b.icc");
    EXPECT_EQ(model.proofProfileModelID(), static_cast<std::int32_t>(kModelA));
    EXPECT_EQ(log, (EventLog{"strip:previewProofEnableDisable", "note:kImageUpdateNotification"}));

    // A stored proof profile is found again by its name when the list is made anew.
    panel->remakeProfile();
    EXPECT_EQ(selectedTitle(Panel::kProofProfilePop), kGlossyB);
}

// The scan that initControls starts is overtaken by the rebuild that remakeProfile makes at
// once: whatever the scan brings afterwards changes nothing.
TEST_F(BasicSetupProfiles, AScanOvertakenByARebuildNeverLands) {
    open();
    panel->initControls();
    panel->remakeProfile();
    ASSERT_EQ(selectedTitle(Panel::kProofProfilePop), kPress);
    const std::vector<std::string> rebuilt = titles(Panel::kProofProfilePop);
    log.clear();
    runPostsForAWhile();
    EXPECT_EQ(log, EventLog{});
    EXPECT_EQ(titles(Panel::kProofProfilePop), rebuilt);
}

// The panel goes while its scan runs: the scan's hand-over, run later, never reaches it (the
// address checker would tell).
TEST_F(BasicSetupProfiles, AScanNeverReachesAPanelThatIsGone) {
    open();
    panel->initControls();
    panel.reset();
    log.clear();
    runPostsForAWhile();
    EXPECT_EQ(log, EventLog{});
}

// The laboratory method is offered only by printers that have it, and only for a medium that
// allows it; the absolute method only with a printer profile.
TEST_F(BasicSetupProfiles, TheMatchingMethodsFollowThePrinterAndTheTreatment) {
    // This test needs the texts of the methods, without which the menu has no items.
    const dialogs_test::TableStrings texts{
        {"MENU_INTENT_PERCEPTUAL", "Perceptual"}, {"MENU_INTENT_LABO", "Laboratory"},
        {"MENU_INTENT_SATURATION", "Saturation"}, {"MENU_INTENT_COLORMETRIC", "Colorimetric"},
        {"MENU_INTENT_ABSOLUTE", "Absolute"},
    };
    struct Item {
        int tag;
        bool enabled;
        bool operator==(const Item&) const = default;
    };
    struct Case {
        basic_setup_test::Printer printer;
        const char* treatment;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {kInkChangePrinter, kAutoColor, {{0, true}, {2, true}, {3, true}, {4, false}}},
        {kInkChangePrinter, kGlossyA, {{0, true}, {2, true}, {3, true}, {4, true}}},
        // No shipped medium allows the laboratory method.
        {kLaboPrinter, kAutoColor, {{0, true}, {1, false}, {2, true}, {3, true}, {4, false}}},
        {kLaboPrinter, kGlossyA, {{0, true}, {1, false}, {2, true}, {3, true}, {4, true}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.printer.name) + " " + each.treatment);
        panel.reset();
        basic_setup_test::setUpModel(model, each.printer, 1);
        panel = std::make_unique<Panel>(
            main_dialog::PartContext{port, &model, texts, machine.bundle()}, strip, page);
        panel->awakeFromNib();
        ASSERT_EQ(
            panel->setPrinterInfo(model.getPrinterPopupName(), each.printer.name, each.printer.id),
            0u);
        ASSERT_TRUE(choose(Panel::kOutputProfilePop, each.treatment));
        std::vector<Item> shown;
        for (const ui::MenuItem& method : popUp(Panel::kMatchingMethodPop).menu) {
            shown.push_back({method.tag, method.enabled});
        }
        EXPECT_EQ(shown, each.items);
    }
}

}  // namespace
