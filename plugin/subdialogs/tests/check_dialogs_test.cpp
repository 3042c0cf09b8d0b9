// The close and ICC version 4 confirmations through the scripted port: their texts and icon, the
// box unchecked on every showing, OK reporting the box and Cancel storing nothing, and where each
// comes up.
#include "subdialogs/check_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scripted_port.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs_test::kMainWindow;

constexpr char kMessage[] = "messText";
constexpr char kIcon[] = "iconView";
constexpr char kBox[] = "noDisplayChk";

const TableStrings kCheckTexts{{"STEXT_OK_BUTTON", "OK"},
                               {"STEXT_CANCEL_BUTTON", "Cancel"},
                               {"STEXT_NEXT_NOTDISPLAY", "Do not show again"},
                               {"MESS_END_TEXT", "Close the dialog?"},
                               {"MESS_ICCV4_TEXT", "A version 4 profile."}};

struct Kind {
    const char* layout;
    std::string message;
    std::function<std::unique_ptr<subdialogs::kNoDisplayCheck>(ui::Port&)> make;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"PLCloseCheck", "Close the dialog?",
         [](ui::Port& port) {
             return std::make_unique<subdialogs::kCloseCheck>(port, kMainWindow);
         }},
        {"PLICCV4Check", "A version 4 profile.",
         [](ui::Port& port) { return std::make_unique<subdialogs::kICCV4Check>(port); }},
    };
    return all;
}

/// A 2 × 2 picture standing in for the note icon.
ui::RgbaImage noteIcon() {
    return {2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 200)};
}

class CheckDialogs : public testing::Test {
  protected:
    CheckDialogs() {
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        port.pictures["note.tiff"] = noteIcon();
    }
    /// Shows the dialog of `kind`; while it runs the user ticks the box as `tick` says (after
    /// recording whether it started checked) and presses `button`.
    std::uint8_t run(subdialogs::kNoDisplayCheck& dialog, const Kind& kind, bool tick,
                     const char* button) {
        port.userDuringModalRun = [&, tick, button] {
            port.runPosted();
            startedChecked = port.isChecked(kind.layout, kBox);
            port.control(kind.layout, kBox).checked = tick;
            port.click(kind.layout, button);
        };
        return dialog.show(kCheckTexts);
    }

    ScriptedPort port;
    bool startedChecked = true;
};

TEST_F(CheckDialogs, OkReportsTheBoxAndCancelStoresNothing) {
    struct Case {
        const char* name;
        bool tick;
        const char* button;
        std::uint8_t answer, noDisplay;
    };
    const Case cases[] = {
        {"OK, box ticked", true, subdialogs::kOkButton, 1, 1},
        {"OK, box left", false, subdialogs::kOkButton, 1, 0},
        {"Cancel, box ticked", true, subdialogs::kCancelButton, 0, 0},
        {"Cancel, box left", false, subdialogs::kCancelButton, 0, 0},
    };
    for (const Kind& kind : kinds()) {
        port.layouts.insert(kind.layout);
        for (const Case& c : cases) {
            const auto dialog = kind.make(port);
            EXPECT_EQ(run(*dialog, kind, c.tick, c.button), c.answer) << kind.layout << c.name;
            EXPECT_EQ(dialog->getNoDisplayValue(), c.noDisplay) << kind.layout << c.name;
            EXPECT_EQ(port.key, kMainWindow) << kind.layout << c.name;
        }
    }
}

TEST_F(CheckDialogs, TheBoxStartsUncheckedOnEveryShowing) {
    for (const Kind& kind : kinds()) {
        port.layouts.insert(kind.layout);
        const auto dialog = kind.make(port);
        // The first showing ends with the box ticked through OK; the same dialog shown again
        // starts unchecked, and a Cancel then forgets the earlier answer.
        run(*dialog, kind, true, subdialogs::kOkButton);
        ASSERT_EQ(dialog->getNoDisplayValue(), 1) << kind.layout;
        EXPECT_EQ(run(*dialog, kind, true, subdialogs::kCancelButton), 0) << kind.layout;
        EXPECT_FALSE(startedChecked) << kind.layout;
        EXPECT_EQ(dialog->getNoDisplayValue(), 0) << kind.layout;
    }
}

// The question before closing is about the print dialog: it comes up over it, wherever the
// dialog stands on the screen and whether or not it is the key window (another program's window
// may have taken that); the profile notice is centred on the screen.
TEST_F(CheckDialogs, TheCloseQuestionComesUpOverThePrintDialog) {
    const ui::Rect screen{0, 0, 1600, 1000};
    const ui::Rect printDialog{0, 340, 960, 660};  // at the screen's top left
    port.windows[kMainWindow].frame = printDialog;
    const struct {
        const Kind& kind;
        ui::Rect expected;
    } cases[] = {{kinds()[0], {280, 570, 400, 200}}, {kinds()[1], {600, 400, 400, 200}}};
    for (const auto& c : cases) {
        for (const bool key : {true, false}) {
            port.key = key ? kMainWindow : "";
            port.layouts.insert(c.kind.layout);
            const auto dialog = c.kind.make(port);
            auto& window = port.windows[c.kind.layout];
            window.frame = {0, 0, 400, 200};
            window.visibleFrame = screen;
            run(*dialog, c.kind, false, subdialogs::kOkButton);
            EXPECT_EQ(window.frame, c.expected) << c.kind.layout << (key ? "" : ", no key window");
        }
    }
}

TEST_F(CheckDialogs, TextsAndTheNoteIconCentredInItsView) {
    for (const Kind& kind : kinds()) {
        port.layouts.insert(kind.layout);
        port.control(kind.layout, kIcon).size = {64, 48};
        const auto dialog = kind.make(port);
        run(*dialog, kind, false, subdialogs::kOkButton);
        EXPECT_EQ(port.control(kind.layout, kMessage).text, kind.message);
        EXPECT_EQ(port.control(kind.layout, kBox).text, "Do not show again");
        EXPECT_EQ(port.control(kind.layout, subdialogs::kOkButton).text, "OK");
        EXPECT_EQ(port.control(kind.layout, subdialogs::kCancelButton).text, "Cancel");
        const auto& icon = port.control(kind.layout, kIcon);
        EXPECT_EQ(icon.marker.pixels, noteIcon().pixels) << kind.layout;
        EXPECT_EQ(icon.markerOrigin, (ui::Point{31, 23})) << kind.layout;
    }
}

TEST_F(CheckDialogs, ClosedWithoutAButtonAnswers0AndStoresNothing) {
    for (const Kind& kind : kinds()) {
        port.layouts.insert(kind.layout);
        const auto dialog = kind.make(port);
        port.userDuringModalRun = [&] {
            port.runPosted();
            port.control(kind.layout, kBox).checked = true;
        };
        EXPECT_EQ(dialog->show(kCheckTexts), 0) << kind.layout;
        EXPECT_EQ(dialog->getNoDisplayValue(), 0) << kind.layout;
    }
}

}  // namespace
