// The page setup panel's enabling by borderless printing, enlargement and fit type, the roll or
// sheet layout by what the preview shows, and the fit, direction and layout choices with what
// they store and announce.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "page_setup_fixture.h"

namespace page_setup_test {
namespace {

using basic_setup_test::kInkChangePrinter;

/// What the preview shows: the sheet's layout, or the roll.
constexpr std::int32_t kPreviewSheet = 0;
// The same value is passed to the model and compared with in the checks, so the preview numbers
// are spelled out in this one place.
constexpr std::int32_t kPreviewRoll = 2;
constexpr std::int32_t kLayoutLeft = 0;
constexpr std::int32_t kLayoutCentre = 1;
constexpr std::int32_t kLayoutCustom = 2;
/// A stored position no default position equals.
constexpr std::int32_t kStrayPosition = 12340;

class PageSetupPanel : public PageSetupTest {
  protected:
    bool enabled(const char* control) { return port.control(Panel::kLayout, control).enabled; }
    bool checked(const char* control) { return port.control(Panel::kLayout, control).checked; }
    bool grey(const char* control) { return port.control(Panel::kLayout, control).greyText; }
    // The radio's state is set by hand before the click runs, so a handler that reads the state
    // finds the clicked radio on. The other radios are left as they were; if they go off, that
    // comes from what the click sets off.
    void click(const char* radio) {
        port.control(Panel::kLayout, radio).checked = true;
        port.click(Panel::kLayout, radio);
    }
};

// Each case prepares the model, opens the panel on it and compares the resulting state of the
// controls with a row of flags. Nothing is clicked, so the test covers what opening alone derives
// from source, borderless printing, enlargement and fit type.
TEST_F(PageSetupPanel, ControlsAreEnabledByBorderlessEnlargementAndFitType) {
    struct Case {
        const char* label;
        int source;
        std::uint8_t noFrame, expansion;
        std::int32_t fitType;
        // expansion check, paper radio, roll width radio, magnification radio, magnification
        // field and stepper, output paper, print layout, top and left fields, roll layout
        std::vector<bool> enabled;
        // Whether opening replaced the stray top position. In the table this is true in just the
        // rows where the top and left fields are enabled (flag 7).
        bool defaultPosition;
    };
    // The borderless row also has enlargement on and fit type 1, yet all nine flags are off, so
    // borderless printing outweighs both. The cut sheet rows differ from their roll counterparts
    // in flag 2 alone, the roll width radio.
    const Case cases[] = {
        {"borderless", kRoll, 1, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"no enlargement", kRoll, 0, 0, 0, {1, 0, 0, 0, 0, 1, 1, 1, 1}, true},
        {"fit to paper", kRoll, 0, 1, 0, {1, 1, 1, 1, 0, 1, 0, 0, 1}, false},
        {"fit to roll width", kRoll, 0, 1, 1, {1, 1, 1, 1, 0, 0, 0, 0, 0}, false},
        {"magnification", kRoll, 0, 1, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        {"fit to paper, cut sheet", kManual, 0, 1, 0, {1, 1, 0, 1, 0, 1, 0, 0, 1}, false},
        {"magnification, cut sheet", kManual, 0, 1, 2, {1, 1, 0, 1, 1, 1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        openFor(kInkChangePrinter, [&](Model& m) {
            m.setMediumID(103);  // takes the roll and the manual feeds
            m.setPreviewSelect(kPreviewSheet);
            m.setPaperSource(c.source);
            m.setNoFrame(c.noFrame);
            m.setExpansionReduction(c.expansion);
            m.setFitType(c.fitType);
            m.setPrintLayout(kLayoutLeft);
            // A value that opening would not arrive at by itself, so that a move to the default
            // position can be told from a position left alone.
            m.setPrintLayoutTop(kStrayPosition);
        });
        // The order must match the flags of Case::enabled. Where two controls share a flag they
        // are joined with &&, so a true flag needs both of them enabled.
        const std::vector<bool> shown{
            enabled(Panel::kExpansionReductionChk),
            enabled(Panel::kFitPaperSizeRadio),
            enabled(Panel::kFitRollWidthRadio),
            enabled(Panel::kFitMagnificationRadio),
            enabled(Panel::kMagnificationEText) && enabled(Panel::kMagnificationStepper),
            enabled(Panel::kOutputSizePopup),
            enabled(Panel::kPrintLayoutPopup),
            enabled(Panel::kTopLayoutEText) && enabled(Panel::kLeftLayoutEText),
            enabled(Panel::kRollLayoutPopup)};
        EXPECT_EQ(shown, c.enabled);
        // The unit label beside the magnification field has no enabled state to test; it turns
        // grey exactly when the field and stepper are off. The range text of the top field follows
        // flag 7 in the same way.
        EXPECT_EQ(grey(Panel::kMagnificationPerText), !c.enabled[4]);
        EXPECT_EQ(grey(Panel::kTopLayoutRange), !c.enabled[7]);
        EXPECT_EQ(model.printLayoutTop() != kStrayPosition, c.defaultPosition);
        // These two depend on the source alone: they stay enabled in the borderless row, where the
        // nine controls above are off. Otherwise the user could not switch borderless printing off
        // again.
        EXPECT_EQ(enabled(Panel::kRollOptionButton), c.source == kRoll);
        EXPECT_EQ(enabled(Panel::kNoFrameChk), c.source == kRoll);
    }
}

// The two layout pop-ups and their titles swap places by being hidden, while the position fields
// are tested for being disabled and their labels for being grey.
TEST_F(PageSetupPanel, TheRollViewShowsTheRollLayoutInsteadOfThePositions) {
    for (const std::int32_t preview : {kPreviewSheet, kPreviewRoll}) {
        SCOPED_TRACE(preview);
        openFor(kInkChangePrinter, [&](Model& m) {
            m.setPreviewSelect(preview);
            // Without enlargement the position fields are enabled in the sheet view, so the roll
            // view is what turns them off here.
            m.setExpansionReduction(0);
        });
        const bool roll = preview == kPreviewRoll;
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kRollLayoutPopup).hidden, !roll);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kRollLayoutTitle).hidden, !roll);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kPrintLayoutPopup).hidden, roll);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kPrintLayoutTitle).hidden, roll);
        EXPECT_EQ(enabled(Panel::kTopLayoutEText), !roll);
        EXPECT_EQ(grey(Panel::kTopLayoutTitle), roll);
        EXPECT_EQ(grey(Panel::kLeftLayoutRange), roll);
    }
    // Another panel's change of layout reaches the panel through its notification.
    model.setPreviewSelect(kPreviewSheet);
    cf::NotificationCenter::defaultCenter().post("kChangeLayoutNotification");
    EXPECT_FALSE(port.control(Panel::kLayout, Panel::kPrintLayoutPopup).hidden);
}

TEST_F(PageSetupPanel, FitRadiosStoreTheFitTypeAndShowOnlyIt) {
    struct Case {
        const char* radio;
        std::int32_t fitType;
    };
    // The model starts with fit type 0, so magnification has to come first: that way both clicks
    // are real changes, 0 to 2 and then 2 back to 0.
    const Case cases[] = {{Panel::kFitMagnificationRadio, 2}, {Panel::kFitPaperSizeRadio, 0}};
    openFor(kInkChangePrinter, [](Model& m) {
        m.setExpansionReduction(1);
        m.setFitType(0);
        m.setPaperSource(kRoll);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // Cleared for each click, so the comparison below demands exactly one notification per
        // change.
        log.clear();
        click(c.radio);
        EXPECT_EQ(model.fitType(), c.fitType);
        EXPECT_EQ(checked(Panel::kFitPaperSizeRadio), c.fitType == 0);
        EXPECT_EQ(checked(Panel::kFitRollWidthRadio), false);
        EXPECT_EQ(checked(Panel::kFitMagnificationRadio), c.fitType == 2);
        EXPECT_EQ(enabled(Panel::kMagnificationEText), c.fitType == 2);
        EXPECT_EQ(logged("note:"),
                  std::vector<std::string>{"note:kChangePreviewFrameSizeNotification"});
    }
    // The fit the model already has changes nothing.
    log.clear();
    // The last case left fit type 0 in the model, so this click asks for what is already stored
    // and must not even post a notification.
    click(Panel::kFitPaperSizeRadio);
    EXPECT_TRUE(log.empty());
}

// Both layouts store the new direction and announce the changed preview frame. They part in the
// second notification: a centred image has its position asked for, a left-aligned one is moved in
// the model and redrawn.
TEST_F(PageSetupPanel, TheDirectionMovesAnUncentredImageToTheDefaultPosition) {
    for (const std::int32_t layout : {kLayoutLeft, kLayoutCentre}) {
        SCOPED_TRACE(layout);
        openFor(kInkChangePrinter, [&](Model& m) {
            m.setExpansionReduction(1);
            m.setFitType(2);
            m.setPrintDirection(0);
            m.setPrintLayout(layout);
            m.setPreviewSelect(kPreviewSheet);
        });
        // Set after opening, because opening with fit type 2 and the left layout already replaces
        // a stray position by the default one.
        model.setPrintLayoutTop(kStrayPosition);
        click(Panel::kPrintSideRadio);
        EXPECT_EQ(model.printDirection(), 1);
        EXPECT_TRUE(checked(Panel::kPrintSideRadio));
        EXPECT_FALSE(checked(Panel::kPrintLengthRadio));
        if (layout == kLayoutCentre) {
            EXPECT_EQ(logged("note:"),
                      (std::vector<std::string>{"note:kChangePreviewFrameSizeNotification",
                                                "note:kGetLeftOrCenterPositionNotification"}));
        } else {
            EXPECT_NE(model.printLayoutTop(), kStrayPosition);
            EXPECT_EQ(logged("note:"),
                      (std::vector<std::string>{"note:kChangePreviewFrameSizeNotification",
                                                "note:kImageUpdateNotification"}));
        }
    }
}

TEST_F(PageSetupPanel, TheLayoutMenuStoresTheLayoutAndItsPosition) {
    openFor(kInkChangePrinter, [](Model& m) {
        m.setExpansionReduction(0);
        m.setPrintLayout(kLayoutLeft);
        m.setPreviewSelect(kPreviewSheet);
    });
    // The texts are placed without running the fields' actions, so the model learns of them
    // through the menu choice: choosing the custom layout reads 20.0 mm as 2000 and 30.0 mm as
    // 3000 hundredths.
    port.control(Panel::kLayout, Panel::kTopLayoutEText).text = "20.0";
    port.control(Panel::kLayout, Panel::kLeftLayoutEText).text = "30.0";
    ASSERT_TRUE(choose(Panel::kPrintLayoutPopup, kLayoutCustom));
    EXPECT_EQ(model.printLayout(), kLayoutCustom);
    EXPECT_EQ(model.printLayoutTop(), 2000);
    EXPECT_EQ(model.printLayoutLeft(), 3000);

    log.clear();
    ASSERT_TRUE(choose(Panel::kPrintLayoutPopup, kLayoutCentre));
    EXPECT_EQ(model.printLayout(), kLayoutCentre);
    EXPECT_EQ(logged("note:"),
              (std::vector<std::string>{"note:kChangePreviewFrameSizeNotification",
                                        "note:kGetLeftOrCenterPositionNotification"}));

    // Going back to the left layout must drop the 20 mm taken from the field above.
    ASSERT_TRUE(choose(Panel::kPrintLayoutPopup, kLayoutLeft));
    EXPECT_EQ(model.printLayout(), kLayoutLeft);
    EXPECT_NE(model.printLayoutTop(), 2000);

    log.clear();
    // The sheet view hides this pop-up, yet a choice made in it is still stored and announced
    // once.
    ASSERT_TRUE(choose(Panel::kRollLayoutPopup, 1));
    EXPECT_EQ(model.rollLayout(), 1);
    EXPECT_EQ(logged("note:"),
              std::vector<std::string>{"note:kChangePreviewFrameSizeNotification"});
}

}  // namespace
}  // namespace page_setup_test
