// Settings files that are there but cannot be read are set aside byte for byte before the
// defaults take their place, and the next save writes a fresh file beside them.
#include "settings/unreadable_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "helpers/kmenu.h"
#include "settings/connect_printer_file.h"
#include "settings/custom_paper_file.h"
#include "settings/settings_files.h"
#include "settings/settings_folders.h"
#include "settings_test_support.h"
#include "support/damaged_file.h"

namespace unreadable_settings_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrinter = "SL_7440";
constexpr const char* kProduct = kProductFolderStratoline;
// Property lists of up to 64 MiB are read.
constexpr std::uintmax_t kOverTheSizeLimit = (64u << 20) + 1;

// A custom paper list that disposes of itself.
class PaperMenu {
  public:
    PaperMenu() { KMenu::NewMenuData(&array_); }
    ~PaperMenu() { KMenu::DisposeMenuData(&array_); }
    PaperMenu(const PaperMenu&) = delete;
    PaperMenu& operator=(const PaperMenu&) = delete;
    MenuDataArray get() const { return array_; }
    std::size_t rows() const { return array_->array()->size(); }

  private:
    MenuDataArray array_ = nullptr;
};

// One kind of settings file: where it lies, a read that tells whether the file's content was used
// (false: the defaults), and a save of settings that read back.
struct FileKind {
    const char* name;
    std::function<fs::path(const settingstest::PreferencesFolder&)> path;
    std::function<bool()> read;
    std::function<void()> save;
};

const FileKind kFileKinds[] = {
    {"ui3.xml",
     [](const auto& folder) { return folder.printerFolder(kProduct, kPrinter) / "ui3.xml"; },
     [] {
         cf::Value array;
         return LoadUISettingFile(kPrinter, &array, kProduct) == 0;
     },
     [] {
         cf::Value array = cf::Value::emptyArray();
         array.append(cf::Value(std::int32_t{1}));
         SaveUISettingFile(kPrinter, &array, kProduct);
     }},
    {"job3.xml",
     [](const auto& folder) { return folder.printerFolder(kProduct, kPrinter) / "job3.xml"; },
     [] {
         cf::Value dict;
         return LoadJobHistoryFile(kPrinter, &dict, kProduct) == 0;
     },
     [] {
         cf::Value dict = cf::Value::emptyDictionary();
         dict.set("JobFileVersion", cf::Value(std::int32_t{1}));
         SaveJobHistoryFile(kPrinter, &dict, kProduct);
     }},
    {"connect3.xml",
     [](const auto& folder) { return folder.printerFolder(kProduct, kPrinter) / "connect3.xml"; },
     [] {
         return LoadConnectPrinterFile(kPrinter, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, kProduct) == 1;
     },
     [] { SaveConnectPrinterFile(3, "USB", "SL-7440", kPrinter, "MDB.mdb", 7440, kProduct); }},
    {"user3.xml",
     [](const auto& folder) { return folder.preferences() / kCommonFolder / "user3.xml"; },
     [] {
         const PaperMenu menu;
         LoadCustomPaperFile(menu.get());
         return menu.rows() > 0;
     },
     [] {
         const PaperMenu menu;
         KMenu::AddMenuData(menu.get(), "Poster", 9001, 6100, 9140, 1);
         SaveCustomPaperFile(menu.get());
     }},
};

const testsupport::DamagedFile kDamages[] = {
    {"a byte that is not UTF-8",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Name</key>"
     "<string>Caf\xe9</string></dict></plist>\n"},
    {"cut short",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Na"},
    {"over the size limit", "<?xml version=\"1.0\"?>", kOverTheSizeLimit},
};

TEST(UnreadableSettings, AreSetAsideAndTheDefaultsSavedBesideThem) {
    for (const FileKind& kind : kFileKinds) {
        for (const testsupport::DamagedFile& damage : kDamages) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << damage.name);
            const settingstest::PreferencesFolder preferences;
            const fs::path file = kind.path(preferences);
            UnreadableSettingsFiles().take();

            // A missing file is no unreadable one: the defaults, and nothing to tell.
            EXPECT_FALSE(kind.read());
            EXPECT_TRUE(UnreadableSettingsFiles().take().empty());
            ASSERT_TRUE(fs::is_directory(file.parent_path()));

            damage.write(file);
            const testsupport::KeptFile first = testsupport::keptFile(file, damage);
            EXPECT_FALSE(kind.read()) << "the defaults are used";
            EXPECT_FALSE(fs::exists(file));
            const fs::path firstKept = file.string() + ".unreadable";
            EXPECT_TRUE(testsupport::isKept(firstKept, first));
            EXPECT_EQ(UnreadableSettingsFiles().take(),
                      (std::vector<cf::SetAsideFile>{{file, firstKept}}));
            EXPECT_FALSE(kind.read()) << "read again: now missing";
            EXPECT_TRUE(UnreadableSettingsFiles().take().empty());

            kind.save();
            EXPECT_TRUE(kind.read()) << "a fresh file";
            EXPECT_TRUE(testsupport::isKept(firstKept, first));

            damage.write(file);
            const testsupport::KeptFile second = testsupport::keptFile(file, damage);
            EXPECT_FALSE(kind.read());
            const fs::path secondKept = file.string() + ".unreadable.2";
            EXPECT_TRUE(testsupport::isKept(secondKept, second));
            EXPECT_TRUE(testsupport::isKept(firstKept, first));
            EXPECT_EQ(UnreadableSettingsFiles().take(),
                      (std::vector<cf::SetAsideFile>{{file, secondKept}}));
        }
    }
}

}  // namespace
}  // namespace unreadable_settings_test
