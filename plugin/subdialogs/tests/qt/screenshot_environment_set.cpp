// Shows the environment settings of a printer with a disk that deletes printed jobs (all three
// output methods, a job stored in box 12) and of a printer without a disk on a private X server,
// and writes each as a PNG into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to
// look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_session.h"
#include "subdialogs/environment_set.h"
#include "support/missing_environment.h"
#include "support/model_atlas_host.h"

namespace {

using dialogs_qt_test::QtDialogs;

/// Saves the dialog once it is up and centred, with the size it shows, then ends its run as
/// Cancel.
void saveWhenUp(const std::filesystem::path& file, QSize* shown) {
    dialogs_qt_test::whenModalAppears([file, shown](QWidget* modal) {
        QCoreApplication::processEvents();
        if (modal->grab().save(QString::fromStdString(file.string()), "PNG")) {
            *shown = modal->size();
        }
        static_cast<QDialog*>(modal)->reject();
    });
}

TEST(Screenshots, EnvironmentSettings) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_environment_set", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    plugin_windows::registerPlugInWindows();
    const testsupport::ModelAtlasHost atlas(ATLAS_SHIPPED_SHELL);
    ASSERT_TRUE(atlas.ready());
    QSize withDisk;
    QSize withoutDisk;
    {
        QtDialogs d;
        kCommonDataClass_ZORVEX_common_V600_PS model;
        EnvironmentValues values;
        values.sharpness = 35;
        values.expandMethod = 2;
        values.backgroundPrint = 1;
        values.jobOutputMethod = subdialogs::kEnvironmentSet::kMethodBoxSave;
        values.boxNumber = 12;
        values.saveDataName = "Harbour at dawn";
        values.printAlldataReceved = 1;
        subdialogs::kEnvironmentSet dialog(d.port);
        saveWhenUp(folder / "PLEnvironmentSet.png", &withDisk);
        dialog.show(d.strings, "SL-7440", 7440, 1, &model, &values);

        subdialogs::kEnvironmentSet noDisk(d.port);
        saveWhenUp(folder / "PLEnvironmentSet_NoDisk.png", &withoutDisk);
        noDisk.show(d.strings, "SL-2400", 2400, 0, &model, &values);
    }

    ASSERT_FALSE(withDisk.isEmpty());
    ASSERT_FALSE(withoutDisk.isEmpty());
    EXPECT_EQ(withoutDisk.width(), withDisk.width());
    // The output methods' box and the space above it are gone.
    EXPECT_LT(withoutDisk.height(), withDisk.height() - 100);
    for (const char* name : {"PLEnvironmentSet.png", "PLEnvironmentSet_NoDisk.png"}) {
        const QImage image(QString::fromStdString((folder / name).string()));
        EXPECT_GE(image.width(), 400) << name;
    }
}

}  // namespace
