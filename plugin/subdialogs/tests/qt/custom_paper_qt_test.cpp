// The custom paper dialog on its own layout, offscreen, with the plug-in's English texts, the
// shipped model-information bundle and the user's custom paper file in a temporary Preferences
// folder: the list filled once the worker has built it, a size typed and registered through the
// keyboard and the buttons, the unit radios, and nothing outside the window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>

#include "common_data.h"
#include "laid_out_check.h"
#include "settings/custom_paper_file.h"
#include "sub_dialog_qt_fixture.h"
#include "subdialogs/custom_paper_setting.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "ui/table_view.h"

namespace {

using subdialogs_qt_test::child;
using subdialogs_qt_test::QtSubDialogTest;
using Dialog = subdialogs::kCustomPaperSetting;

constexpr std::int32_t kWideModel = 7440;

/// Turns the event loop until the table has rows; false after ten seconds.
bool waitForRows(ui::TableView* table) {
    QElapsedTimer clock;
    clock.start();
    // The loop must keep running while it waits, because the rows reach the table through it. Each
    // pass takes events for at most about 10 ms, so the clock is looked at often.
    while (table->model()->rowCount() == 0 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Counts once more, so rows that arrived in the last pass are accepted even if the time is up.
    return table->model()->rowCount() > 0;
}

class QtCustomPaper : public QtSubDialogTest {
  protected:
    // The members are built before this body runs, so XDG_CONFIG_HOME already names the temporary
    // folder when the file is saved. The model's custom paper is created after that, so that it
    // can find the saved size.
    QtCustomPaper() {
        MenuDataArray list = nullptr;
        KMenu::NewMenuData(&list);
        // Sizes are in tenths of a millimetre: 6100 by 9140 is shown in the list as 610.0×914.0.
        KMenu::AddMenuData(list, "Poster", 30000, 6100, 9140, 1);
        SaveCustomPaperFile(list);
        KMenu::DisposeMenuData(&list);
        model.createCustomPaper();
    }
    std::uint8_t run(std::function<void(QDialog*)> acts) {
        // The dialog is local to each run, so its unit is copied out before it is destroyed. The
        // acts are registered before show, which does not return until the window closes.
        Dialog dialog(d.port);
        whenUp(std::move(acts));
        const std::uint8_t answer =
            dialog.show(d.strings, "SL-7440", kWideModel, "A4", 2, model.getCustomPaper());
        unit = dialog.getUnit();
        return answer;
    }

    const testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    testsupport::TemporaryFolder preferences_;
    testsupport::ScopedVariable preferencesVariable_{"XDG_CONFIG_HOME",
                                                     preferences_.path().c_str()};
    kCommonDataClass_ZORVEX_common_V600_PS model;
    std::int16_t unit = 0;
};

TEST_F(QtCustomPaper, ASizeTypedAndRegisteredJoinsTheList) {
    int rowsBefore = 0;
    int rowsAfter = 0;
    QString lastRow;
    EXPECT_EQ(
        run([&](QDialog* window) {
            auto* table = child<ui::TableView>(window, Dialog::kSizeListView);
            ASSERT_TRUE(waitForRows(table));
            rowsBefore = table->model()->rowCount();
            EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), "Name");
            // The size saved by the fixture stands last, after the rows the list already has,
            // which is why the row is found from the count.
            EXPECT_EQ(table->model()->index(rowsBefore - 1, 1).data().toString(), "610.0×914.0");
            // The same limits appear in inches further down: 203.2 / 25.4 is 8.00 and 1117.6 /
            // 25.4 is 44.00.
            EXPECT_EQ(child<QLabel>(window, Dialog::kPaperWidthRatio)->text(), "(203.2–1117.6 mm)");
            EXPECT_TRUE(child<QRadioButton>(window, Dialog::kUnitRadioMM)->isChecked());
            EXPECT_FALSE(child<QPushButton>(window, Dialog::kSizeDeleateButton)->isEnabled());
            dialogs_qt_test::expectLaidOutForAPerson(window, dialogs_qt_test::kStringKeyPrefixes);
            dialogs_qt_test::expectEveryWidgetWhole(window);
            QTest::keyClicks(child<QLineEdit>(window, Dialog::kCustomPaperNameEText), "Square");
            for (const char* field : {Dialog::kPaperWidthEText, Dialog::kPaperHeightEText}) {
                auto* edit = child<QLineEdit>(window, field);
                // Selecting the old text makes the typing replace it. Without the "x", "300x.5"
                // leaves 300.5 in the field.
                edit->selectAll();
                QTest::keyClicks(edit, "300x.5");  // the letter is refused
            }
            QTest::mouseClick(child<QPushButton>(window, Dialog::kSizeRegistButton),
                              Qt::LeftButton);
            rowsAfter = table->model()->rowCount();
            lastRow = table->model()->index(rowsAfter - 1, 0).data().toString() + " " +
                      table->model()->index(rowsAfter - 1, 1).data().toString();
            // Was off when the window opened; registering the size turns it on.
            EXPECT_TRUE(child<QPushButton>(window, Dialog::kSizeDeleateButton)->isEnabled());
            QTest::mouseClick(child<QRadioButton>(window, Dialog::kUnitRadioINCH), Qt::LeftButton);
            EXPECT_EQ(child<QLabel>(window, Dialog::kPaperWidthRatio)->text(), "(8.00–44.00 in)");
            // The typed width follows the unit: 300.5 / 25.4 is 11.8307, shown with two decimals.
            EXPECT_EQ(child<QLineEdit>(window, Dialog::kPaperWidthEText)->text(), "11.83");
            QTest::mouseClick(child<QPushButton>(window, subdialogs::kOkButton), Qt::LeftButton);
        }),
        1);
    // Checked after the run, from values copied inside it, since the window and its table belong
    // to the dialog.
    EXPECT_EQ(rowsAfter, rowsBefore + 1);
    EXPECT_EQ(lastRow, "Square 300.5×300.5");
    EXPECT_EQ(unit, Dialog::kUnitINCH);
}

}  // namespace
