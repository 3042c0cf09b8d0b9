// The black ink and borderless medium dialogs on their own layouts, offscreen, with the plug-in's
// English texts and pictures and a shipped media database: the user picks the ink from the
// pop-up's menu and a medium from the list, Return takes the default button, Escape cancels, Tab
// walks the controls, and Return over an empty list takes no medium.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "mediadb/media_db.h"
#include "sub_dialog_qt_fixture.h"
#include "subdialogs/ink_select.h"
#include "subdialogs/media_select.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "test_printers.h"
#include "ui/popup_button.h"
#include "ui/table_view.h"

namespace {

using subdialogs::kInkSelect;
using subdialogs::kMediaSelect;
using subdialogs_qt_test::child;
using subdialogs_qt_test::drawsSomething;
using subdialogs_qt_test::kMainWindow;
using subdialogs_qt_test::labelText;
using subdialogs_qt_test::QtSubDialogTest;
using subdialogs_test::kShippedPrinter;

constexpr std::int32_t kRegionEnglish = 0;
/// An ink system that no medium of the shipped databases is made for.
constexpr std::uint32_t kUnusedInkSystem = 4;
constexpr std::uint16_t kInkFilterMode = 2;

/// A media database opened as the settings model opens it, closed with the scope.
class Database {
  public:
    Database(const char* name, std::uint32_t inkSystem) {
        // Ink system 0 goes with mode 0 and gives the dialog nine media in the tests below. Any
        // other system goes with the filter mode: 4 is opened as (4, 4, 2) and leaves the list
        // empty.
        OpenMediaDB2(name, &data_, inkSystem, inkSystem == 0 ? 0 : kInkFilterMode);
    }
    ~Database() { CloseMediaDB(&data_); }
    // A copy would close the same database a second time, so the object can't be copied.
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    std::uint8_t* data() const { return data_; }

  private:
    // Starts as null so that the tests' check of `data()` notices an open that leaves it unset.
    std::uint8_t* data_ = nullptr;
};

class QtInkMediaSelect : public QtSubDialogTest {
  protected:
    // A fatal failure here keeps the test body from running without the model information.
    void SetUp() override { ASSERT_TRUE(atlas_.ready()); }

    // Members are built in the order they are declared, so the variable is set before the model
    // host is built and is still set while the host is torn down.
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", MEDIA_DRIVER_ROOT};
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
};

TEST_F(QtInkMediaSelect, TheInkChosenFromTheMenuIsTakenByReturn) {
    kInkSelect dialog(d.port);
    whenUp([](QDialog* window) {
        EXPECT_EQ(window->windowTitle(), "Change Black Ink");
        EXPECT_EQ(labelText(window, kInkSelect::kInkKindTitle), "Black ink:");
        // A label that still begins with this prefix would be showing the key of a text instead of
        // the text.
        EXPECT_FALSE(labelText(window, kInkSelect::kInkSelectText).startsWith("STEXT_"));
        auto* popUp = child<ui::PopUpButton>(window, kInkSelect::kInkKindPopup);
        EXPECT_EQ(popUp->selected(), 0);
        QMenu* menu = popUp->openMenu();
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions().at(0)->text(), "Photo Black");
        QAction* matte = menu->actions().at(1);
        EXPECT_EQ(matte->text(), "Matte Black");
        // The click goes to the middle of the item's rectangle, in the menu's own coordinates, so
        // it takes the same path as a user's click.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(matte).center());
        QTest::keyClick(window, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.show(d.strings, "SL-7440", kShippedPrinter, 1), 1);
    // Ink kinds are not menu rows: the dialog opened with kind 1 on row 0, and "Matte Black" on
    // row 1 gives kind 3.
    EXPECT_EQ(dialog.getInkKind(), 3);
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

TEST_F(QtInkMediaSelect, EscapeCancelsTheInkAndTabWalksTheControls) {
    kInkSelect dialog(d.port);
    whenUp([](QDialog* window) {
        auto* popUp = child<ui::PopUpButton>(window, kInkSelect::kInkKindPopup);
        EXPECT_EQ(popUp->selected(), 1);
        EXPECT_TRUE(child<QPushButton>(window, subdialogs::kOkButton)->isDefault());
        popUp->setFocus();
        // Four Tabs reach the buttons in this order, and the fifth, after the loop, must return to
        // the pop-up.
        for (const char* next : {subdialogs::kHelpButton, subdialogs::kDefaultButton,
                                 subdialogs::kCancelButton, subdialogs::kOkButton}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(window, next)) << next;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), popUp);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.show(d.strings, "SL-7440", kShippedPrinter, 3), 0);
    // After Escape the dialog still reports the kind 3 it was opened with.
    EXPECT_EQ(dialog.getInkKind(), 3);
}

TEST_F(QtInkMediaSelect, TheMediumClickedInTheListIsTakenByReturn) {
    // Declared before the dialog, so the database is closed only after the dialog that was given
    // its data is gone.
    const Database database("MDB_SL7000.mdb", 0);
    ASSERT_NE(database.data(), nullptr);
    kMediaSelect dialog(d.port);
    whenUp([](QDialog* window) {
        EXPECT_EQ(window->windowTitle(), "Borderless Printing");
        auto* message = child<QLabel>(window, kMediaSelect::kMessText);
        EXPECT_FALSE(message->text().startsWith("MESS_")) << message->text().toStdString();
        // The label wraps its text, so at its present width it must be at least as high as the
        // wrapped lines need; otherwise the last line would be cut off.
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        EXPECT_TRUE(drawsSomething(child<QWidget>(window, kMediaSelect::kIconView)));
        auto* table = child<ui::TableView>(window, kMediaSelect::kMediaView);
        EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(),
                  "Media for borderless printing");
        ASSERT_EQ(table->model()->rowCount(), 9);
        EXPECT_EQ(table->model()->index(0, 0).data().toString(), "Plain Paper");
        EXPECT_EQ(table->selectedRow(), 0);
        const QModelIndex glossy = table->model()->index(2, 0);
        // Item views take mouse events on their viewport, and `visualRect` is in viewport
        // coordinates, so the click has to go there and not to the table.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(glossy).center());
        EXPECT_EQ(table->selectedRow(), 2);
        // Sent to the table, not the window: a list that has the focus must still let Return reach
        // the default button.
        QTest::keyClick(table, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.show(d.strings, d.bundle.get(), kRegionEnglish, database.data()), 1);
    // Row 2, clicked above, is medium 103; the ID and the name have to come from the same row.
    EXPECT_EQ(dialog.getMediumID(), 103);
    EXPECT_EQ(dialog.getMediumName(), "Premium Glossy Photo");
    d.settle();
    EXPECT_EQ(d.port.keyWindow(), kMainWindow);
}

TEST_F(QtInkMediaSelect, WithoutBorderlessMediaReturnTakesNoMediumAndEscapeCancels) {
    struct Case {
        std::uint32_t inkSystem;
        int rows;
        Qt::Key key;
    };
    // Both cases give 0 for different reasons: Return over an empty list has no medium to take,
    // while Escape gives up a list of nine.
    for (const Case& each :
         {Case{kUnusedInkSystem, 0, Qt::Key_Return}, Case{0, 9, Qt::Key_Escape}}) {
        SCOPED_TRACE(each.rows);
        const Database database("MDB_SL7000.mdb", each.inkSystem);
        ASSERT_NE(database.data(), nullptr);
        kMediaSelect dialog(d.port);
        // Starts at -1, so a dialog that never came up can't pass for an empty list.
        int rows = -1;
        whenUp([&](QDialog* window) {
            rows = child<ui::TableView>(window, kMediaSelect::kMediaView)->model()->rowCount();
            QTest::keyClick(window, each.key);
        });
        EXPECT_EQ(dialog.show(d.strings, d.bundle.get(), kRegionEnglish, database.data()), 0);
        EXPECT_EQ(rows, each.rows);
        // 0 stands for no medium, even in the Escape case, where the list had rows to choose from.
        EXPECT_EQ(dialog.getMediumID(), 0);
        EXPECT_FALSE(d.port.isVisible(kMediaSelect::kLayout));
    }
}

}  // namespace
