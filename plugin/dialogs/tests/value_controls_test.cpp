/*
 * Checks how the dialogs' sliders, steppers and text fields pass a value among themselves and when
 * they call the dialog's handler. Each test builds controls over a ScriptedPort, connects them
 * with awakeFromNib where events matter, then acts as the user through the port: moving,
 * releasing, typing, clicking or pressing Tab. The results are read from the port's controls, and
 * a counter shows how often the handler ran. Decimal marks and formats come from a TableStrings,
 * so a comma mark can be tried without changing the locale.
 */
#include "dialogs/value_controls.h"

#include <gtest/gtest.h>

#include "cf/notification_center.h"
#include "scripted_port.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;

constexpr const char* kPanelWindow = "Panel";

// A slider, a stepper and a field showing one value, as a panel links them.
struct LinkedGroup {
    // The ranges are set first because the field has none of its own and takes its limits from the
    // linked stepper.
    LinkedGroup() {
        port.control(kPanelWindow, "slider").range = {1, 100};
        port.control(kPanelWindow, "stepper").range = {1, 100};
        for (kValueControl* control :
             std::initializer_list<kValueControl*>{&slider, &stepper, &field}) {
            // One counter serves the three controls, so a link that wrongly ran its own handler
            // would show up as an extra count.
            control->awakeFromNib([this] { ++handled; });
        }
    }
    TableStrings strings;
    ScriptedPort port;
    int handled = 0;
    // Members are built in the order they are declared, so the field receives pointers to a
    // stepper and slider that do not exist yet. The constructors just store the links; nothing is
    // called through them until the body above runs.
    myTextField field{port, kPanelWindow, "field", strings, &stepper, &slider};
    mySlider slider{port, kPanelWindow, "slider", &field, &stepper};
    myStepper stepper{port, kPanelWindow, "stepper", &field, &slider};
};

// Each move passes the slider's value to both links through its action, and the handler waits for
// the release, so three moves and one release count once.
TEST(LinkedControls, DraggingMovesTheLinksAndTheHandlerRunsOnceOnRelease) {
    LinkedGroup group;
    for (const double value : {10.0, 20.0, 37.0}) {
        group.port.moveByUser(kPanelWindow, "slider", value);
    }
    EXPECT_EQ(group.port.control(kPanelWindow, "field").text, "37");
    EXPECT_EQ(group.port.control(kPanelWindow, "stepper").value, 37);
    // The field's text is selected.
    EXPECT_GT(group.port.control(kPanelWindow, "field").selections, 0);
    EXPECT_EQ(group.handled, 0);
    group.port.release(kPanelWindow, "slider");
    EXPECT_EQ(group.handled, 1);
}

// The field takes its limits from its first link, the stepper: 150 is above 100, so the text is
// rewritten as 100 before the slider and stepper get it. The rewrite does not count as a second
// edit, so the handler runs once.
TEST(LinkedControls, TypingIsClampedToTheLinkedRange) {
    LinkedGroup group;
    group.port.setTextByUser(kPanelWindow, "field", "150");
    EXPECT_EQ(group.port.control(kPanelWindow, "field").text, "100");
    EXPECT_EQ(group.port.control(kPanelWindow, "slider").value, 100);
    EXPECT_EQ(group.handled, 1);
    // An emptied integer field becomes the range's minimum.
    group.port.setTextByUser(kPanelWindow, "field", "");
    EXPECT_EQ(group.port.control(kPanelWindow, "field").text, "1");
    EXPECT_EQ(group.port.control(kPanelWindow, "stepper").value, 1);
}

// The tone field differs from the plain integer field in that an emptied text is left empty and
// does not reach the handler, hence the count stays at 1 after the second edit. Tab posts a
// notification instead of changing the text.
TEST(LinkedControls, ToneFieldLeavesAnEmptyFieldAndTabAsksForValidation) {
    ScriptedPort port;
    TableStrings strings;
    port.control(kPanelWindow, "stepper").range = {0, 100};
    myStepper stepper{port, kPanelWindow, "stepper", nullptr, nullptr};
    toneTextField field{port, kPanelWindow, "tone", strings, &stepper, nullptr};
    int handled = 0;
    field.awakeFromNib([&] { ++handled; });
    port.setTextByUser(kPanelWindow, "tone", "150");
    EXPECT_EQ(port.control(kPanelWindow, "tone").text, "100");
    port.setTextByUser(kPanelWindow, "tone", "");
    EXPECT_EQ(port.control(kPanelWindow, "tone").text, "");
    EXPECT_EQ(handled, 1);

    int validations = 0;
    auto observer = cf::NotificationCenter::defaultCenter().addObserver(
        toneTextField::kValidateToneCurveNotification, nullptr,
        [&](const cf::Notification&) { ++validations; });
    port.tab(kPanelWindow, "tone");
    EXPECT_EQ(validations, 1);
}

// Tab brings the field into 5..600 and cuts it to hundredths, so 1000 becomes 600.00, 2 becomes
// 5.00 and 99.999 becomes 99.99 rather than 100.00. The stepper must end up with the value shown,
// not the one typed.
TEST(MagnificationField, TabLimitsAndFormatsWithTheMark) {
    struct Case {
        const char* typed;
        const char* separator;
        const char* shown;
        double linked;
    };
    const Case cases[] = {
        {"", ".", "5.00", 5},
        {"1000", ".", "600.00", 600},
        {"2", ",", "5,00", 5},
        {"150,5", ",", "150,50", 150.5},
        {"99.999", ".", "99.99", 99.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedPort port;
        TableStrings strings({{"STEXT_PRIOD", c.separator}});
        myDoubleStepper stepper{port, kPanelWindow, "stepper", nullptr};
        magnificationTextField field{port, kPanelWindow, "scale", strings, &stepper};
        int handled = 0;
        field.awakeFromNib([&] { ++handled; });
        // The text is put straight into the control, so no change event runs and the one handler
        // call comes from Tab.
        port.control(kPanelWindow, "scale").text = c.typed;
        port.tab(kPanelWindow, "scale");
        EXPECT_EQ(port.control(kPanelWindow, "scale").text, c.shown);
        EXPECT_DOUBLE_EQ(port.control(kPanelWindow, "stepper").value, c.linked);
        EXPECT_EQ(handled, 1);
    }
}

// Each accepted keystroke is passed on to the stepper at once. Under a comma mark the text "12,5"
// has to arrive as 12.5, and a typed point is refused.
TEST(MagnificationField, TheStepperReadsTheFieldThroughTheMark) {
    ScriptedPort port;
    TableStrings strings({{"STEXT_PRIOD", ","}});
    myDoubleStepper stepper{port, kPanelWindow, "stepper", nullptr};
    magnificationTextField field{port, kPanelWindow, "scale", strings, &stepper};
    field.awakeFromNib(nullptr);
    EXPECT_TRUE(port.type(kPanelWindow, "scale", U"12", 0, 0));
    EXPECT_TRUE(port.type(kPanelWindow, "scale", U",", 2, 0));
    EXPECT_TRUE(port.type(kPanelWindow, "scale", U"5", 3, 0));
    EXPECT_FALSE(port.type(kPanelWindow, "scale", U".", 4, 0));
    EXPECT_DOUBLE_EQ(port.control(kPanelWindow, "stepper").value, 12.5);
}

// The link runs the other way here: the stepper holds the field, and the field has no link back. A
// single step writes the text with the comma, selects it and runs the handler, with no release
// needed.
TEST(MagnificationField, TheStepperWritesTheFieldWithTheMark) {
    ScriptedPort port;
    TableStrings strings({{"STEXT_PRIOD", ","}});
    magnificationTextField field{port, kPanelWindow, "scale", strings, nullptr};
    myDoubleStepper stepper{port, kPanelWindow, "stepper", &field};
    int handled = 0;
    stepper.awakeFromNib([&] { ++handled; });
    port.moveByUser(kPanelWindow, "stepper", 102.5);
    EXPECT_EQ(port.control(kPanelWindow, "scale").text, "102,5");
    EXPECT_EQ(port.control(kPanelWindow, "scale").selections, 1);
    EXPECT_EQ(handled, 1);
}

// Inches keep two decimals and the other unit one, and the rest is cut, not rounded: 12.349 gives
// 12.34 or 12.3. An empty field becomes zero, and a negative value keeps its sign.
TEST(PositionField, TabTruncatesByUnit) {
    struct Case {
        bool inch;
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{true, "12.349", "12.34"}, Case{false, "12.349", "12.3"},
                          Case{false, "", "0.0"}, Case{true, "-0.5", "-0.50"}}) {
        SCOPED_TRACE(c.typed);
        ScriptedPort port;
        TableStrings strings;
        positionTextField field{port, kPanelWindow, "x", strings};
        field.setInchUnit(c.inch);
        int handled = 0;
        field.awakeFromNib([&] { ++handled; });
        port.control(kPanelWindow, "x").text = c.typed;
        port.tab(kPanelWindow, "x");
        EXPECT_EQ(port.control(kPanelWindow, "x").text, c.shown);
        EXPECT_EQ(handled, 1);
    }
}

TEST(PositionField, MinusOnlyFirstAndSevenCharacters) {
    ScriptedPort port;
    TableStrings strings;
    positionTextField field{port, kPanelWindow, "x", strings};
    field.awakeFromNib(nullptr);
    EXPECT_TRUE(port.type(kPanelWindow, "x", U"-", 0, 0));
    EXPECT_TRUE(port.type(kPanelWindow, "x", U"123.45", 1, 0));
    // The minus counts toward the limit: one character and then six make seven, so the next digit
    // is refused.
    EXPECT_FALSE(port.type(kPanelWindow, "x", U"6", 7, 0));
    EXPECT_FALSE(port.type(kPanelWindow, "x", U"-", 3, 0));
    EXPECT_DOUBLE_EQ(field.getDoubleValue(), -123.45);
}

// What every value field shows for a value the dialog gives it: rounded to the decimals of its
// format, except where the field's own rule cuts (the magnification to hundredths, the position to
// its format's decimals, each after a nudge that keeps a typed value as typed).
TEST(ValueFields, ShowTheirValueRoundedToTheirFormatOrCutByTheirRule) {
    enum class Field { integer, plainDecimal, paperSize, magnification, position };
    struct Case {
        Field field;
        const char* format;  // none: the field's own
        double value;
        const char* shown;
    };
    // Rounding can carry, as when 209.96 becomes 210.0 at one decimal, whereas a cut never does:
    // 33.339 stays 33.33.
    const Case cases[] = {
        {Field::integer, nullptr, 7, "7"},
        {Field::plainDecimal, nullptr, 102.5, "102.5"},
        {Field::paperSize, "%.1f", 209.96, "210.0"},
        {Field::paperSize, "%.1f", 4.99533, "5.0"},
        {Field::paperSize, "%.2f", 8.266, "8.27"},
        {Field::magnification, "%3.2f", 33.339, "33.33"},  // cut
        {Field::magnification, "%3.2f", 1.15, "1.15"},     // 1.149999… as typed
        {Field::position, "%.1f", 12.39, "12.3"},          // cut
        {Field::position, "%.2f", 4.35, "4.35"},           // 4.349999… as typed
        {Field::position, "%.2f", -0.509, "-0.50"},        // cut toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << (c.format ? c.format : ""));
        ScriptedPort port;
        TableStrings strings;
        // The setters write straight to the port, so awakeFromNib is not needed here. The integer
        // and plain fields take no format and use their own.
        switch (c.field) {
            case Field::integer: {
                myTextField field{port, kPanelWindow, "f", strings, nullptr, nullptr};
                field.setIntValue(static_cast<int>(c.value));
                break;
            }
            case Field::plainDecimal: {
                commonTextField field{port, kPanelWindow, "f", strings};
                field.setDoubleValue(c.value);
                break;
            }
            case Field::paperSize: {
                paperSizeTextField field{port, kPanelWindow, "f", strings};
                field.setDoubleValue(c.format, c.value);
                break;
            }
            case Field::magnification: {
                magnificationTextField field{port, kPanelWindow, "f", strings, nullptr};
                field.setDoubleValue(c.format, c.value);
                break;
            }
            case Field::position: {
                positionTextField field{port, kPanelWindow, "f", strings};
                field.setDoubleValue(c.format, c.value);
                break;
            }
        }
        EXPECT_EQ(port.control(kPanelWindow, "f").text, c.shown);
    }
}

// The refused paste does not reach the handler. The accepted text counts once as a change and the
// click once as an action, which makes two.
TEST(CommonField, RefusesPastedLineBreaksAndPassesEveryChange) {
    ScriptedPort port;
    TableStrings strings;
    commonTextField field{port, kPanelWindow, "comment", strings};
    int handled = 0;
    field.awakeFromNib([&] { ++handled; });
    EXPECT_FALSE(port.type(kPanelWindow, "comment", U"one\ntwo", 0, 0));
    EXPECT_TRUE(port.type(kPanelWindow, "comment", U"one two", 0, 0));
    port.click(kPanelWindow, "comment");
    EXPECT_EQ(handled, 2);
}

}  // namespace
