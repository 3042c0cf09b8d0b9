// A live text field runs its action on every keystroke and again when editing ends.
#include <gtest/gtest.h>

#include "dialogs/live_text_field.h"
#include "layout_dialogs_fixture.h"

namespace layout {
namespace {

TEST(LiveTextField, EveryEditAndTheEndOfEditingRunTheAction) {
    dialogtest::ScriptedLayoutPort port;
    std::vector<std::string> seen;
    cTextField::attach(port, "Resource", "_Canvas_Thickness",
                       [&] { seen.push_back(port.text("Resource", "_Canvas_Thickness")); });
    port.type("Resource", "_Canvas_Thickness", U"1", 0, 0);
    port.type("Resource", "_Canvas_Thickness", U".5", 1, 0);
    port.click("Resource", "_Canvas_Thickness");  // Return
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "1.5", "1.5"}));
}

}  // namespace
}  // namespace layout
