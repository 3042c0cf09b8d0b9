// The roll options and roll width dialogs on their own layouts, offscreen, with the plug-in's
// English texts and pictures and the shipped model-information bundle: the user picks from the
// pop-ups' menus, ticks the box, asks for the defaults, Return takes the default button and
// Escape cancels; the message is whole and the note icon drawn.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "sub_dialog_qt_fixture.h"
#include "subdialogs/roll_dialogs.h"
#include "support/model_atlas_host.h"
#include "test_printers.h"
#include "ui/popup_button.h"

namespace {

using subdialogs::kRollPaperOption;
using subdialogs::kRollWidthDialog;
using subdialogs::kRollWidthSelect;
using subdialogs_qt_test::child;
using subdialogs_qt_test::drawsSomething;
using subdialogs_qt_test::kMainWindow;
using subdialogs_qt_test::QtSubDialogTest;
using subdialogs_test::kShippedPrinter;

/// A shipped model with seven roll widths, four of them borderless.

/// The texts of the menu's items, a disabled one marked.
QStringList itemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text() + (action->isEnabled() ? "" : " (disabled)");
    }
    return texts;
}

/// Opens the pop-up's menu, answers its items' texts and clicks the item `chosen` (none: closes
/// the menu).
QStringList openAndChoose(ui::PopUpButton* popUp, int chosen = -1) {
    QMenu* menu = popUp->openMenu();
    const QStringList texts = itemTexts(menu);
    if (chosen < 0) {
        menu->close();
    } else {
        QAction* action = menu->actions().at(chosen);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    return texts;
}

class QtRollDialogs : public QtSubDialogTest {
  protected:
    void SetUp() override { ASSERT_TRUE(atlas_.ready()); }

    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
};

TEST_F(QtRollDialogs, RollOptionsChosenFromTheMenusAndTheBoxAreTakenByReturn) {
    kRollPaperOption dialog(d.port);
    RollWidthValues width{107, 7620};  // 30 in, which borderless printing cannot take
    RollOptionValues options{.autoCut = 1, .conservePaper = 0};
    whenUp([](QDialog* window) {
        EXPECT_EQ(window->windowTitle(), "Roll Paper Options");
        EXPECT_EQ(child<QLabel>(window, kRollWidthDialog::kRollPaperWidthTitle)->text(),
                  "Roll width:");
        EXPECT_EQ(child<QLabel>(window, kRollPaperOption::kAutoCutTitle)->text(), "Auto cut:");
        auto* box = child<QCheckBox>(window, kRollPaperOption::kNoPrintWhiteSkipChk);
        EXPECT_FALSE(box->text().startsWith("STEXT_"));
        auto* widths = child<ui::PopUpButton>(window, kRollWidthDialog::kRollPaperWidthMenu);
        EXPECT_EQ(widths->selected(), 0);
        EXPECT_EQ(openAndChoose(widths, 2), (QStringList{"17 in (432 mm)", "24 in (610 mm)",
                                                         "36 in (914 mm)", "44 in (1118 mm)"}));
        auto* cuts = child<ui::PopUpButton>(window, kRollPaperOption::kAutoCutMenu);
        EXPECT_EQ(openAndChoose(cuts, 1),
                  (QStringList{"Printer Setting", "Off", "Print Cut Line (disabled)"}));
        // On its indicator: a box wider than its text takes no click beyond the text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        QTest::keyClick(window, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.show(d.strings, "SL-7440", kShippedPrinter, 1, &width, &options), 1);
    EXPECT_EQ(width, (RollWidthValues{110, 9144}));
    EXPECT_EQ(options, (RollOptionValues{.autoCut = 2, .conservePaper = 1}));
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

TEST_F(QtRollDialogs, DefaultsShowTheModelsChoicesAndEscapeCancels) {
    kRollPaperOption dialog(d.port);
    const RollWidthValues storedWidth{106, 6096};
    const RollOptionValues storedOptions{.autoCut = 3, .conservePaper = 1};
    RollWidthValues width = storedWidth;
    RollOptionValues options = storedOptions;
    whenUp([](QDialog* window) {
        auto* widths = child<ui::PopUpButton>(window, kRollWidthDialog::kRollPaperWidthMenu);
        auto* cuts = child<ui::PopUpButton>(window, kRollPaperOption::kAutoCutMenu);
        auto* box = child<QCheckBox>(window, kRollPaperOption::kNoPrintWhiteSkipChk);
        EXPECT_EQ(widths->selected(), 2);  // 24 in
        EXPECT_EQ(cuts->selected(), 2);
        EXPECT_TRUE(box->isChecked());
        child<QPushButton>(window, subdialogs::kDefaultButton)->click();
        EXPECT_EQ(widths->selected(), 6);  // 44 in
        EXPECT_EQ(cuts->selected(), 0);
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(child<QPushButton>(window, subdialogs::kOkButton)->isDefault());
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.show(d.strings, "SL-7440", kShippedPrinter, 0, &width, &options), 0);
    EXPECT_EQ(width, storedWidth);
    EXPECT_EQ(options, storedOptions);
}

TEST_F(QtRollDialogs, TheRollWidthDialogShowsTheWholeMessageAndTakesTheFirstWidthByReturn) {
    kRollWidthSelect dialog(d.port);
    RollWidthValues width{101, 2032};  // 8 in, which the model does not have
    whenUp([](QDialog* window) {
        EXPECT_EQ(window->windowTitle(), "Roll Width");
        EXPECT_EQ(child<QLabel>(window, kRollWidthDialog::kRollPaperWidthTitle)->text(),
                  "Roll width:");
        auto* message = child<QPlainTextEdit>(window, kRollWidthSelect::kMessageView);
        EXPECT_FALSE(message->toPlainText().startsWith("STEXT_"));
        EXPECT_TRUE(message->isReadOnly());
        EXPECT_EQ(message->verticalScrollBar()->maximum(), 0) << "the message is cut off";
        EXPECT_TRUE(drawsSomething(child<QWidget>(window, kRollWidthSelect::kIconView)));
        EXPECT_EQ(window->findChild<QPushButton*>(subdialogs::kDefaultButton), nullptr);
        EXPECT_EQ(window->findChild<QPushButton*>(subdialogs::kHelpButton), nullptr);
        auto* widths = child<ui::PopUpButton>(window, kRollWidthDialog::kRollPaperWidthMenu);
        EXPECT_EQ(widths->selected(), 0);
        EXPECT_EQ(openAndChoose(widths).size(), 7);
        QTest::keyClick(window, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.show(d.strings, "SL-7440", kShippedPrinter, 0, &width), 1);
    EXPECT_EQ(width, (RollWidthValues{122, 3556}));  // 14 in
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

}  // namespace
