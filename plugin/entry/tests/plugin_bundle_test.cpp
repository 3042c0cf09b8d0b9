// The built plug-in bundle: its library exports exactly the two entry points, its folder holds the
// information, the dialogs' resources and the migration program, and the exports run inside a
// host's process: a host without an application object gets one from the plug-in, which keeps it,
// and the alerts and the version dialog show the bundle's texts and layouts; beside a dialog open
// in another process the run is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "cf/bundle.h"
#include "cf/property_list.h"
#include "cf/value.h"
#include "entry/dialog_lock.h"
#include "entry/plugin_entry.h"
#include "support/bounded_call.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBundle = PLUGIN_BUNDLE;
constexpr char kStringsFile[] = "Resources/en.lproj/Localizable.strings";

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string infoString(const cf::Value& info, const char* key) {
    const cf::Value* value = info.find(key);
    return value != nullptr && value->isString() ? *value->string() : std::string("(none)");
}

// The bundle's English text of a key.
std::string bundleText(const char* key) {
    cf::Value strings;
    EXPECT_EQ(cf::readPropertyListFile(kBundle / kStringsFile, strings), cf::PlistStatus::Ok);
    return infoString(strings, key);
}

// The image editor's record of an image of the given width.
CommonInfoTable imageEditorRecord(const cf::Value& shell, const cf::Value& title, double width) {
    CommonInfoTable table{};
    table.hostType = kHostTypeImageEditor;
    table.imageWidth = width;
    table.imageHeight = 100;
    table.shellBundleIdentifier = &shell;
    table.pluginTitle = &title;
    return table;
}

const fs::path kIdentifierFile = "TemporaryItems/InterfaceBundleID_PS.plist";

TEST(PlugInBundle, ExportsExactlyTheTwoEntryPoints) {
    const std::string command =
        "nm -D --defined-only '" + (kBundle / "ZORVEX_common_V600_PS.so").string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> nm(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_NE(nm, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof(line), nm.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        fields >> address >> kind >> name;
        names.insert(name.empty() ? kind : name);  // a symbol without address has two fields
    }
    EXPECT_EQ(names, (std::set<std::string>{"kPlugIn_Core", "kPlugIn_Core_Version"}));
}

TEST(PlugInBundle, HoldsItsInformationResourcesAndMigrationProgram) {
    const auto bundle = cf::Bundle::open(kBundle);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->identifier(), "orvane.ZORVEX_common_V600_PS");
    EXPECT_EQ(infoString(bundle->info(), "PlugInVersionString"), PROJECT_VERSION);
    EXPECT_EQ(infoString(bundle->info(), "CFBundleExecutable"), "ZORVEX_common_V600_PS.so");

    // Every resource of the dialogs, as their build made it.
    const fs::path dialogResources = fs::path(DIALOG_RESOURCES) / "Resources";
    int resources = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dialogResources)) {
        if (entry.is_regular_file()) {
            const fs::path relative = fs::relative(entry.path(), dialogResources);
            EXPECT_EQ(fileBytes(bundle->resourcesPath() / relative), fileBytes(entry.path()))
                << relative;
            ++resources;
        }
    }
    EXPECT_GT(resources, 1) << "strings and pictures";
    cf::Value strings;
    ASSERT_EQ(cf::readPropertyListFile(kBundle / kStringsFile, strings), cf::PlistStatus::Ok);
    EXPECT_NE(strings.find("MESS_CONV_START"), nullptr);

    const fs::path converter = kBundle / "SharedSupport/ZORVEX_DataConverter";
    EXPECT_EQ(fileBytes(converter), fileBytes(DATA_CONVERTER));
    struct stat status {};
    ASSERT_EQ(::stat(converter.c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IXUSR, 0u);
}

// What the modal closer saw, and the response it gave.
std::string seenAlert;
QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
std::string seenDialog;
/// Where the modal closer keeps a picture of the alert it answers; none when empty.
fs::path alertPicture;

// Answers the next modal window the plug-in runs, once: OK for an alert, Cancel for a dialog.
void answerNextModal() {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (auto* alert = qobject_cast<QMessageBox*>(modal)) {
            seenAlert = alert->text().toStdString();
            seenIcon = alert->icon();
            if (!alertPicture.empty()) {
                fs::create_directories(alertPicture.parent_path());
                alert->grab().save(QString::fromStdString(alertPicture.string()));
            }
            alert->defaultButton()->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            seenDialog = dialog->objectName().toStdString();
            dialog->reject();
        }
    });
    constexpr int kPollMilliseconds = 5;
    timer->start(kPollMilliseconds);
}

// Checks made in the child process: a line on standard error for each that fails.
bool check(bool passed, const std::string& what) {
    if (!passed) {
        std::fprintf(stderr, "failed: %s\n", what.c_str());
    }
    return passed;
}

TEST(PlugInBundle, ExportsRunInAHostWithoutApplicationObject) {
    const testsupport::TemporaryFolder folder;
    const std::string sizeText = bundleText("MESS_ERR_LAUNC_LIMIT_SIZE");

    const auto outcome = testsupport::runBounded(
        [&] {
            const testsupport::ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
            const testsupport::ScopedVariable temporary("TMPDIR", folder.path().c_str());
            const auto bundle = cf::Bundle::open(kBundle);
            const auto core = reinterpret_cast<kPlugIn_Core_t>(bundle->symbol("kPlugIn_Core"));
            const auto version =
                reinterpret_cast<kPlugIn_Core_Version_t>(bundle->symbol("kPlugIn_Core_Version"));
            if (!check(core != nullptr && version != nullptr, "the exports")) {
                return false;
            }
            bool passed = check(core(nullptr) == 0, "a null record answers 0") &&
                          check(QCoreApplication::instance() == nullptr,
                                "a null record makes no application object");

            // An image too large for the image editor: refused with the bundle's text.
            const cf::Value shell("orvane.test.BundleShell");
            const cf::Value title("Stratoline Print Plug-In");
            CommonInfoTable table = imageEditorRecord(shell, title, 60001.5);
            qAddPreRoutine(answerNextModal);  // as soon as the plug-in makes the application
            passed = check(core(&table) == 0, "a refused start answers 0") && passed;
            passed = check(seenAlert == sizeText, "alert text '" + seenAlert + "'") && passed;
            passed =
                check(QCoreApplication::instance() != nullptr, "the application is kept") && passed;
            passed = check(fs::exists(folder / kIdentifierFile),
                           "the identifier file stays after an early alert") &&
                     passed;

            answerNextModal();
            passed = check(version(&table) == 0, "the version dialog answers 0") && passed;
            passed =
                check(seenDialog == "PLVersionDialog", "dialog '" + seenDialog + "'") && passed;
            return passed;
        },
        std::chrono::seconds(60));
    EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue);
}

// The dialog open in this process holds its lock; the export, run in a child process whatever its
// program is called, refuses with the text of another open dialog and writes no identifier file
// over the open dialog's. The refusal is a caution in the person's words, naming no file; its
// picture is kept in the build folder's screenshots/.
TEST(PlugInBundle, ExportRefusesBesideADialogOfAnotherProcess) {
    const testsupport::TemporaryFolder folder;
    const testsupport::ScopedVariable temporary("TMPDIR", folder.path().c_str());
    const std::string refusalText = bundleText("MESS_ERR_DIALOG_DUAL_OPEN");
    const plugin_entry::DialogLock openDialog(plugin_entry::dialogLockFile());
    ASSERT_TRUE(openDialog.held());

    const auto outcome = testsupport::runBounded(
        [&] {
            const testsupport::ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
            const auto bundle = cf::Bundle::open(kBundle);
            const auto core = reinterpret_cast<kPlugIn_Core_t>(bundle->symbol("kPlugIn_Core"));
            const cf::Value shell("orvane.test.SecondShell");
            const cf::Value title("Stratoline Print Plug-In");
            CommonInfoTable table = imageEditorRecord(shell, title, 100);
            alertPicture = fs::path(SCREENSHOT_DIR) / "refusal_another_print_dialog.png";
            qAddPreRoutine(answerNextModal);
            const std::string lockName = plugin_entry::dialogLockFile().filename().string();
            return check(core != nullptr && core(&table) == 0, "the run answers 0") &&
                   check(seenAlert == refusalText, "alert text '" + seenAlert + "'") &&
                   check(seenAlert.find(lockName) == std::string::npos, "no file named") &&
                   check(seenIcon == QMessageBox::Warning, "the caution icon") &&
                   check(fs::exists(alertPicture), "the alert's picture") &&
                   check(!fs::exists(folder / kIdentifierFile), "no identifier file written");
        },
        std::chrono::seconds(60));
    EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue);
}

}  // namespace
