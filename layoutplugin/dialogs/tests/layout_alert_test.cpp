// Alerts by style number: the alert style, the buttons in order and the response of each button;
// the message is the informative text, the title the plug-in's name, and the key window is made
// key again.
#include <gtest/gtest.h>

#include "dialogs/layout_alert.h"
#include "layout_dialogs_fixture.h"

namespace layout {
namespace {

struct StyleCase {
    int32_t style;
    ui::AlertStyle alertStyle;
    std::vector<std::string> buttons;
};

TEST(LayoutAlert, EachStyleHasItsAlertStyleAndButtons) {
    const StyleCase kCases[] = {
        {kAlertQuestion, ui::AlertStyle::question, {"Yes", "No"}},
        {kAlertInfoCancel, ui::AlertStyle::informational, {"Cancel"}},
        {kAlertWarningYesNo, ui::AlertStyle::warning, {"Yes", "No"}},
        {kAlertInputError, ui::AlertStyle::warning, {"Cancel"}},
        {kAlertInfoYesNo2, ui::AlertStyle::informational, {"Continue", "Stop"}},
        {kAlertError, ui::AlertStyle::critical, {"Cancel"}},
        {6, ui::AlertStyle::informational, {}},   // outside 0 to 5: no button added
        {-1, ui::AlertStyle::informational, {}},  //
    };
    const auto strings = dialogtest::layoutTexts();
    for (const StyleCase& c : kCases) {
        SCOPED_TRACE(c.style);
        dialogtest::ScriptedLayoutPort port;
        EXPECT_EQ(cAlert::showAlert(port, strings, "Delete the size?", c.style), kAlertFirstButton);
        ASSERT_EQ(port.alerts.size(), 1u);
        const ui::Alert& shown = port.alerts[0];
        EXPECT_EQ(shown.style, c.alertStyle);
        EXPECT_EQ(shown.message, "");
        EXPECT_EQ(shown.informative, "Delete the size?");
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.title, "Layout Plug-in");
    }
}

TEST(LayoutAlert, AnswersTheButtonPressedAndGivesTheKeyWindowBack) {
    const auto strings = dialogtest::layoutTexts();
    for (const int32_t response : {kAlertFirstButton, kAlertSecondButton}) {
        dialogtest::ScriptedLayoutPort port;
        port.key = "Resource";
        port.alertResponses = {response};
        EXPECT_EQ(cAlert::showAlert(port, strings, "Delete?", kAlertQuestion), response);
        EXPECT_EQ(port.key, "Resource");
    }
    dialogtest::ScriptedLayoutPort noKey;
    cAlert::showAlert(noKey, strings, "Error", kAlertError);
    EXPECT_EQ(noKey.key, "") << "no window to give back";
}

TEST(LayoutAlert, CustomAlertTakesTheGivenCountOfTitles) {
    dialogtest::ScriptedLayoutPort port;
    const auto strings = dialogtest::layoutTexts();
    const std::vector<std::string> titles{"Keep", "Replace", "Skip"};
    port.alertResponses = {kAlertSecondButton};
    EXPECT_EQ(
        cAlert::showCostomAlert(port, strings, "Replace?", ui::AlertStyle::warning, 2, titles),
        kAlertSecondButton);
    EXPECT_EQ(port.alerts[0].buttons, (std::vector<std::string>{"Keep", "Replace"}));
    EXPECT_EQ(port.alerts[0].title, "Layout Plug-in");
    // A count beyond the titles takes what there is; a negative one takes none.
    cAlert::showCostomAlert(port, strings, "Replace?", ui::AlertStyle::critical, 9, titles);
    EXPECT_EQ(port.alerts[1].buttons, titles);
    cAlert::showCostomAlert(port, strings, "Replace?", ui::AlertStyle::critical, -1, titles);
    EXPECT_TRUE(port.alerts[2].buttons.empty());
}

}  // namespace
}  // namespace layout
