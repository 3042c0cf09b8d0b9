// Shows the custom paper dialog with a few sizes of the user's own (one of them too wide for the
// printer, greyed) and the last one selected, on a private X server, and writes it as a PNG into
// the build folder's screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>
#include <filesystem>

#include "common_data.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_session.h"
#include "settings/custom_paper_file.h"
#include "subdialogs/custom_paper_setting.h"
#include "support/missing_environment.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "ui/table_view.h"

namespace {

using dialogs_qt_test::QtDialogs;
using Dialog = subdialogs::kCustomPaperSetting;

// Four sizes go into a custom paper file in a temporary settings folder, then the dialog opens on
// the model's custom paper. The handler given to whenModalAppears is registered before show, runs
// while the dialog is up, and both saves the picture and ends the dialog, so the saved flag can be
// checked right after show returns.
TEST(Screenshots, CustomPaperSetting) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_custom_paper", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const testsupport::ModelAtlasHost atlas(ATLAS_SHIPPED_SHELL);
    testsupport::TemporaryFolder preferences;
    // Set before the list is saved, so the sizes do not land in the user's own settings. Being
    // declared after the folder, the variable is restored before the folder goes.
    const testsupport::ScopedVariable preferencesVariable("XDG_CONFIG_HOME",
                                                          preferences.path().c_str());
    MenuDataArray list = nullptr;
    KMenu::NewMenuData(&list);
    // Width comes before height, in tenths of a millimetre: the 24 in panorama is 6096 wide, which
    // is 609.6 mm.
    KMenu::AddMenuData(list, "Exhibition poster", 30000, 6100, 9140, 1);
    KMenu::AddMenuData(list, "Square 300", 30001, 3000, 3000, 1);
    KMenu::AddMenuData(list, "Wide banner", 30002, 12000, 3000, 1);
    KMenu::AddMenuData(list, "Panorama 24 in", 30003, 6096, 15240, 1);
    SaveCustomPaperFile(list);
    KMenu::DisposeMenuData(&list);
    kCommonDataClass_ZORVEX_common_V600_PS model;
    model.createCustomPaper();

    plugin_windows::registerPlugInWindows();
    QtDialogs d;
    bool saved = false;
    const std::filesystem::path file = session.folder() / "PLCustomPaperSetting.png";
    dialogs_qt_test::whenModalAppears([&](QWidget* modal) {
        auto* table = modal->findChild<ui::TableView*>(Dialog::kSizeListView);
        ASSERT_NE(table, nullptr);
        QElapsedTimer clock;
        clock.start();
        // Rows may arrive only as events are processed, so the loop keeps pumping them, for ten
        // seconds at most, so that an empty list cannot hang the run.
        while (table->model()->rowCount() == 0 && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        const int panorama = table->model()->rowCount() - 1;
        table->selectRow(panorama);
        // Selecting a row does not guarantee it is in view, and the picture has to show it.
        table->scrollTo(table->model()->index(panorama, 0));
        QCoreApplication::processEvents();
        saved = modal->grab().save(QString::fromStdString(file.string()), "PNG");
        static_cast<QDialog*>(modal)->reject();
    });
    Dialog dialog(d.port);
    dialog.show(d.strings, "SL-7440", 7440, "A4", 2, model.getCustomPaper());
    EXPECT_TRUE(saved);
    model.saveAndCloseCustomPaper();
}

}  // namespace
