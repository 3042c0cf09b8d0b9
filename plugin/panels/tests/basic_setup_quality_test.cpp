// The basic setup panel's input resolution, input bit depth and print quality against what the
// medium takes, and the user's choices of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "basic_setup_fixture.h"

namespace basic_setup_test {
namespace {

// The tests put a medium, a resolution and a bit depth into the settings model, let the panel
// initialise its controls from it, and then compare what the model holds with what the controls
// show. The panel corrects stored choices that the medium does not take, so the model must be
// filled before initControls runs. Where a test relies on what a medium takes, it mostly asserts
// the database's facts first, so a changed database fails there and not in the panel's checks.
// Later tests click cells or menu items instead and read the announcements from the log.
constexpr ui::Cell k300ppi{0, 0}, k600ppi{0, 1};
constexpr ui::Cell k8Bits{0, 0}, k16Bits{0, 1};

class QualityTest : public BasicSetupTest {
  protected:
    bool enabled(const char* matrix, ui::Cell cell) {
        return port.isCellEnabled(Panel::kLayout, matrix, cell);
    }
    // The result is empty when no cell is selected, and an empty optional compares unequal to any
    // cell, so the comparisons below also fail on a matrix without a selection.
    std::optional<ui::Cell> selected(const char* matrix) {
        return port.selectedCell(Panel::kLayout, matrix);
    }
};

// Each case starts from a stored 600 ppi, so a result of 1 shows that the panel itself moved the
// choice. With the roll mirror medium 2 becomes 1, while the medium taking both keeps 2.
TEST_F(QualityTest, TheInputResolutionFollowsWhatTheMediumTakes) {
    struct Case {
        const char* what;
        Printer printer;
        std::int32_t inkSystem;
        std::int16_t medium;
        bool takes300, takes600;
        // The value expected in the model after initialisation: 1 stands for the 300 ppi cell, 2
        // for the 600 ppi cell.
        std::uint16_t resolution;
    };
    const Case cases[] = {
        {"600 ppi only", kInkChangePrinter, 3, k600ppiMedium, false, true, 2},
        {"600 ppi only, other database", kLaboPrinter, 1, k600ppi16BitMedium, false, true, 2},
        {"both", kInkChangePrinter, 1, kInkImpactMedium, true, true, 2},
        {"300 ppi only", kInkChangePrinter, 1, kRollMirrorMedium, true, false, 1},
        // A stored medium the database lacks takes neither.
        {"neither", kInkChangePrinter, 1, 9999, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openFor(c.printer, c.inkSystem);
        // There are no facts to check for the medium that the database lacks. The panel must still
        // settle on 300 ppi for it, with both cells disabled.
        if (c.medium != 9999) {
            const MediumFacts facts = factsOf(c.medium);
            ASSERT_EQ(facts.takes300, c.takes300);
            ASSERT_EQ(facts.takes600, c.takes600);
        }
        model.setMediumID(c.medium);
        model.setInputResolution(2);
        panel->initControls();
        EXPECT_EQ(enabled(Panel::kInputResolutionRadio, k300ppi), c.takes300);
        EXPECT_EQ(enabled(Panel::kInputResolutionRadio, k600ppi), c.takes600);
        EXPECT_EQ(model.inputResolution(), c.resolution);
        // The selected cell must match the stored value even where that cell is disabled, as in
        // the case that takes neither resolution.
        EXPECT_EQ(selected(Panel::kInputResolutionRadio), c.resolution == 2 ? k600ppi : k300ppi);
    }
}

TEST_F(QualityTest, WithoutEightBitsTheSixteenBitKindTheMediumTakesIsChosen) {
    struct Case {
        const char* what;
        Printer printer;
        std::int16_t medium;
        // The depth expected in the model: 1 and 2 are the two sixteen-bit kinds, and 0 is eight
        // bits. The radio has a single sixteen-bit cell for both kinds, so only the model tells
        // them apart.
        std::uint16_t bit;
    };
    const Case cases[] = {
        {"first kind", kLaboPrinter, kFirst16BitMedium, 1},
        {"second kind", kLaboPrinter, k600ppi16BitMedium, 2},
        {"second kind, other database", kInkChangePrinter, kInkImpactMedium, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openFor(c.printer);
        // Which depths a medium takes depends on the resolution, so the facts are asked for the
        // same resolution that is stored below. The ink impact medium, for example, loses eight
        // bits only at 600 ppi.
        const MediumFacts facts = factsOf(c.medium, /*inputResolution=*/2);
        ASSERT_FALSE(facts.takes8Bits);
        ASSERT_EQ(facts.takes16Bits, c.bit == 1);
        model.setMediumID(c.medium);
        model.setInputResolution(2);
        model.setInputBit(0);
        panel->initControls();
        EXPECT_EQ(model.inputBit(), c.bit);
        EXPECT_EQ(selected(Panel::kInputBitRadio), k16Bits);
        EXPECT_FALSE(enabled(Panel::kInputBitRadio, k8Bits));
        EXPECT_TRUE(enabled(Panel::kInputBitRadio, k16Bits));
    }
}

TEST_F(QualityTest, WithoutSixteenBitsEightBitsAreChosen) {
    openFor(kInkChangePrinter);
    const MediumFacts facts = factsOf(kRollMirrorMedium);
    ASSERT_TRUE(facts.takes8Bits);
    // Both kinds have to be missing, because either one would be enough to keep the sixteen-bit
    // cell usable.
    ASSERT_FALSE(facts.takes16Bits || facts.takes16BitsSecondKind);
    model.setMediumID(kRollMirrorMedium);
    model.setInputResolution(1);
    // Starting from a sixteen-bit depth makes the fall back to 0 visible; a stored 0 would pass
    // without any correction.
    model.setInputBit(1);
    panel->initControls();
    EXPECT_EQ(model.inputBit(), 0);
    EXPECT_EQ(selected(Panel::kInputBitRadio), k8Bits);
    EXPECT_FALSE(enabled(Panel::kInputBitRadio, k16Bits));
}

// A sixteen-bit depth of a kind the medium does not take would leave no print quality.
TEST_F(QualityTest, SixteenBitsOfAKindTheMediumLacksBecomeTheKindItTakes) {
    struct Case {
        Printer printer;
        std::int16_t medium;
        std::uint16_t resolution, stored, expected;
    };
    // The manual feed medium at 300 ppi turns a stored 2 into 1, and the other one at 600 ppi
    // turns a stored 1 into 2, so the correction is tried in both directions.
    for (const Case& c : {Case{kInkChangePrinter, kManualFeedMedium, 1, 2, 1},
                          Case{kLaboPrinter, k600ppi16BitMedium, 2, 1, 2}}) {
        SCOPED_TRACE(c.medium);
        openFor(c.printer);
        const MediumFacts facts = factsOf(c.medium, c.resolution);
        // Together the two assertions say that the medium takes exactly the expected kind, which
        // makes the stored one the kind it lacks.
        ASSERT_EQ(facts.takes16Bits, c.expected == 1);
        ASSERT_EQ(facts.takes16BitsSecondKind, c.expected == 2);
        model.setMediumID(c.medium);
        model.setInputResolution(c.resolution);
        model.setInputBit(c.stored);
        panel->initControls();
        EXPECT_EQ(model.inputBit(), c.expected);
        // The list of qualities has to be built for the corrected depth; with the stored kind it
        // would stay empty.
        EXPECT_GT(port.menuItemCount(Panel::kLayout, Panel::kPrintModePop), 0);
    }
}

TEST_F(QualityTest, ChoosingAResolutionStoresItAndValidatesTheDepthAndQuality) {
    openFor(kInkChangePrinter);
    model.setMediumID(kInkImpactMedium);
    model.setInputResolution(1);
    model.setInputBit(0);
    panel->initControls();
    // Drops whatever the initialisation logged, so that the entries read below come from the
    // click.
    log.clear();

    ASSERT_TRUE(port.clickCell(Panel::kLayout, Panel::kInputResolutionRadio, k600ppi));
    EXPECT_EQ(model.inputResolution(), 2);
    // 8 bits are not taken at 600 ppi: the depth follows, and the image size is announced.
    EXPECT_EQ(model.inputBit(), 2);
    EXPECT_FALSE(enabled(Panel::kInputBitRadio, k8Bits));
    EXPECT_EQ(port.selectedMenuTag(Panel::kLayout, Panel::kPrintModePop), model.printMode());
    // Guards the index below: with fewer than two entries the unsigned subtraction would wrap
    // around.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "note:kChangeImageSizeNotification");
    EXPECT_EQ(log.back(), "note:kImageUpdateNotification");

    // The way back has to undo the depth too: resolution 2 becomes 1 and depth 2 becomes 0. The
    // sixteen-bit cell is then disabled, so a click on it is refused.
    ASSERT_TRUE(port.clickCell(Panel::kLayout, Panel::kInputResolutionRadio, k300ppi));
    EXPECT_EQ(model.inputResolution(), 1);
    EXPECT_EQ(model.inputBit(), 0);  // no 16 bits at 300 ppi
    EXPECT_FALSE(port.clickCell(Panel::kLayout, Panel::kInputBitRadio, k16Bits));
}

TEST_F(QualityTest, ChoosingADepthStoresTheKindTheMediumTakes) {
    openFor(kInkChangePrinter);
    model.setMediumID(kManualFeedMedium);
    model.setInputResolution(1);
    model.setInputBit(0);
    panel->initControls();
    log.clear();
    // The cell only says sixteen bits; the panel has to look up which kind the medium takes at 300
    // ppi and store that, here 1.
    ASSERT_TRUE(port.clickCell(Panel::kLayout, Panel::kInputBitRadio, k16Bits));
    EXPECT_EQ(model.inputBit(), 1);
    EXPECT_EQ(log.back(), "note:kImageUpdateNotification");
    ASSERT_TRUE(port.clickCell(Panel::kLayout, Panel::kInputBitRadio, k8Bits));
    EXPECT_EQ(model.inputBit(), 0);
}

TEST_F(QualityTest, TheQualityPopUpOffersTheMediumsModesAndAChoiceSetsTheMethod) {
    openFor(kInkChangePrinter);
    model.setMediumID(kManualFeedMedium);
    model.setInputResolution(1);
    model.setInputBit(0);
    panel->initControls();
    const auto& popUp = port.control(Panel::kLayout, Panel::kPrintModePop);
    // With a single mode there would be no other one to choose below.
    ASSERT_GE(popUp.menu.size(), 2u);
    EXPECT_EQ(port.selectedMenuTag(Panel::kLayout, Panel::kPrintModePop), model.printMode());

    // Takes the last mode, or the first if the last is already chosen, so that the choice is a
    // real change whatever the medium's list holds.
    const int other =
        popUp.menu.back().tag == model.printMode() ? popUp.menu.front().tag : popUp.menu.back().tag;
    // A quality stands for a method, a resolution and a further setting. They are compared as one
    // tuple, because a change in any one of them is enough to show that the choice reached them.
    const auto method = std::make_tuple(model.method(), model.resolution(), model.ht());
    log.clear();
    ASSERT_TRUE(port.chooseMenuItem(Panel::kLayout, Panel::kPrintModePop, {other}));
    EXPECT_EQ(model.printMode(), other);
    EXPECT_NE(std::make_tuple(model.method(), model.resolution(), model.ht()), method);
    EXPECT_EQ(log.back(), "note:kImageUpdateNotification");

    // Choosing the mode that is already stored must not announce anything, or the preview would be
    // redrawn for nothing.
    log.clear();
    ASSERT_TRUE(port.chooseMenuItem(Panel::kLayout, Panel::kPrintModePop, {other}));
    EXPECT_TRUE(log.empty());
}

TEST_F(QualityTest, AStoredModeTheMediumLacksBecomesItsDefault) {
    openFor(kInkChangePrinter);
    model.setMediumID(kRollMirrorMedium);
    model.setPrintMode(0x4000);  // no medium has it
    panel->initControls();
    const auto shown = port.selectedMenuTag(Panel::kLayout, Panel::kPrintModePop);
    // Stops the test before the optional is read; an empty one would mean that the stored mode was
    // left without a match in the menu.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(model.printMode(), *shown);
}

}  // namespace
}  // namespace basic_setup_test
