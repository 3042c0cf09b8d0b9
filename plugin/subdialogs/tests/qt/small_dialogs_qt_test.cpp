// The version dialog and the two confirmations on real widgets, offscreen, with their own layouts
// and the plug-in's texts and pictures: what a user sees and what the keys do.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "sub_dialog_qt_fixture.h"
#include "subdialogs/check_dialogs.h"
#include "subdialogs/version_dialog.h"

namespace {

using dialogs_qt_test::whenModalAppears;
using subdialogs_qt_test::child;
using subdialogs_qt_test::drawsSomething;
using subdialogs_qt_test::kMainWindow;
using subdialogs_qt_test::QtSubDialogTest;

/// The control that Tab moves the focus to from `from`, by the window's focus chain.
QWidget* nextByTab(QWidget* from) {
    // Starts one past `from` and treats `from` itself as the end. The focus chain is a ring, so if
    // nothing else in the window takes Tab the walk comes back round and `from` is returned
    // instead of looping for ever.
    QWidget* next = from->nextInFocusChain();
    // A stop must accept Tab focus, be shown within its window and be enabled; labels and hidden
    // or disabled controls on the chain are passed over.
    while (next != from && !((next->focusPolicy() & Qt::TabFocus) &&
                             next->isVisibleTo(from->window()) && next->isEnabled())) {
        next = next->nextInFocusChain();
    }
    return next;
}

class QtSmallDialogs : public QtSubDialogTest {
  protected:
};

TEST_F(QtSmallDialogs, VersionDialogHidesTheMediaLinesWithoutADatabaseAndReturnCloses) {
    subdialogs::kVersion dialog(d.port);
    // Set inside the callback and checked after show(). If no modal window came up, the
    // expectations in the callback would be skipped silently, and this flag is what makes the test
    // fail then.
    bool seen = false;
    // Has to be set up before show(), which runs the dialog modally and returns once it has ended.
    // Capturing locals by reference works because they outlive that call.
    whenModalAppears([&](QWidget* window) {
        seen = true;
        EXPECT_EQ(window, d.port.windowWidget(subdialogs::kVersionLayout));
        EXPECT_EQ(child<QLabel>(window, "kVersionStaticControl")->text(), "Photo Print");
        EXPECT_EQ(child<QLabel>(window, "kCopyrightStaticControl")->text().count('\n'), 1);
        EXPECT_FALSE(child<QLabel>(window, "kMdbVersionStatic")->isVisible());
        EXPECT_FALSE(child<QLabel>(window, "kMdbDateStatic")->isVisible());
        EXPECT_TRUE(child<QPushButton>(window, subdialogs::kOkButton)->isDefault());
        // Sent to the window, not to the button: QDialog passes Return on to its default button,
        // which the line before has checked to be OK. This also ends the modal run.
        QTest::keyClick(window, Qt::Key_Return);
    });
    dialog.show(d.strings, nullptr, nullptr, std::nullopt, "Photo Print", std::nullopt);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(d.port.isVisible(subdialogs::kVersionLayout));
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

// One confirmation as the tests need it: the layout's name for the trace, and a factory. The
// factory hides that the constructors differ, kCloseCheck taking the main window's name as well as
// the port.
struct Kind {
    const char* layout;
    std::function<std::unique_ptr<subdialogs::kNoDisplayCheck>(ui::Port&)> make;
};

const Kind kKinds[] = {
    {subdialogs::kCloseCheckLayout,
     [](ui::Port& port) { return std::make_unique<subdialogs::kCloseCheck>(port, kMainWindow); }},
    {subdialogs::kICCV4CheckLayout,
     [](ui::Port& port) { return std::make_unique<subdialogs::kICCV4Check>(port); }},
};

TEST_F(QtSmallDialogs, ConfirmationsByKeysAndButtons) {
    struct Case {
        const char* name;
        bool tick;
        std::function<void(QWidget*)> end;
        std::uint8_t answer, noDisplay;
    };
    // The no-display value is 1 just when the box is ticked and the dialog is confirmed. Ticked
    // but cancelled gives 0, so the tick alone must not count.
    const Case cases[] = {
        {"Return with the box ticked", true,
         [](QWidget* window) { QTest::keyClick(window, Qt::Key_Return); }, 1, 1},
        {"OK clicked, box left", false,
         [](QWidget* window) { child<QPushButton>(window, subdialogs::kOkButton)->click(); }, 1, 0},
        {"Escape with the box ticked", true,
         [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }, 0, 0},
        {"Cancel clicked with the box ticked", true,
         [](QWidget* window) { child<QPushButton>(window, subdialogs::kCancelButton)->click(); }, 0,
         0},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.layout) + ": " + c.name);
            // A fresh dialog for each case, after which the box must come up unticked even though
            // the case before may have left it ticked.
            const auto dialog = kind.make(d.port);
            // Begins as true, the wrong value, so that the check below also fails if the callback
            // was not run.
            bool startedChecked = true;
            whenModalAppears([&](QWidget* window) {
                auto* box = child<QCheckBox>(window, "noDisplayChk");
                startedChecked = box->isChecked();
                box->setChecked(c.tick);
                c.end(window);
            });
            EXPECT_EQ(dialog->show(d.strings), c.answer);
            EXPECT_FALSE(startedChecked);
            EXPECT_EQ(dialog->getNoDisplayValue(), c.noDisplay);
            d.settle();
            EXPECT_EQ(d.port.keyWindow(), kMainWindow);
        }
    }
}

TEST_F(QtSmallDialogs, ConfirmationsShowTheirMessageAndIconAndTabReachesEveryControl) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.layout);
        const auto dialog = kind.make(d.port);
        whenModalAppears([&](QWidget* window) {
            auto* message = child<QLabel>(window, "messText");
            // A text still beginning with MESS_ would be the key itself, shown because no text was
            // found for it.
            EXPECT_FALSE(message->text().startsWith("MESS_")) << message->text().toStdString();
            EXPECT_TRUE(message->wordWrap());
            EXPECT_TRUE(drawsSomething(child<QWidget>(window, "iconView")));
            // Tab from the box runs through Cancel and OK back to the box.
            auto* box = child<QCheckBox>(window, "noDisplayChk");
            // Three steps give four entries: box, Cancel, OK and the box again. The last one shows
            // that the ring closes with no further Tab stop in it.
            QList<QWidget*> reached{box};
            for (int step = 0; step < 3; ++step) {
                reached.append(nextByTab(reached.back()));
            }
            EXPECT_EQ(reached[1], child<QPushButton>(window, subdialogs::kCancelButton));
            EXPECT_EQ(reached[2], child<QPushButton>(window, subdialogs::kOkButton));
            EXPECT_EQ(reached[3], box);
            // Ends the modal run, and is why show() must answer 0 below.
            child<QPushButton>(window, subdialogs::kCancelButton)->click();
        });
        EXPECT_EQ(dialog->show(d.strings), 0);
    }
}

}  // namespace
