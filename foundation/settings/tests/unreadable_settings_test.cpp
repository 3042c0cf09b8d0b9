// Settings files that are there but are refused (they cannot be read, or are not of their kind) are
// set aside byte for byte before the defaults take their place, and the next save writes a fresh
// file beside them; one that no free name can keep stays, and no save replaces it.
#include "settings/unreadable_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "helpers/kmenu.h"
#include "history/print_jobs.h"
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

// A property list of `body` in its root.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
}

// An entry dictionary of a history or favourites list.
const std::string kEntry = "<dict><key>NameString</key><string>Gallery</string></dict>";

// One kind of settings file: where it lies, a read that tells whether the file's content was used
// (false: the defaults), a save of settings that read back, and property lists that its reader
// refuses whole (another version, another root, a list missing), which its save would lose.
struct FileKind {
    const char* name;
    std::function<fs::path(const settingstest::PreferencesFolder&)> path;
    std::function<bool()> read;
    std::function<void()> save;
    std::vector<testsupport::DamagedFile> refused;
};

// A favourites list of one entry.
PrintJobs oneFavorite() {
    PrintJobs list;
    SetDataList entry;
    entry.NameString = "Gallery";
    entry.settings.emplace();
    list.entries.push_back(std::move(entry));
    return list;
}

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
     },
     {{"a root dictionary", plist("<dict><key>Gamma</key><integer>22</integer></dict>")}}},
    {"job3.xml",
     [](const auto& folder) { return folder.printerFolder(kProduct, kPrinter) / "job3.xml"; },
     [] { return LoadFavorite(kPrinter, kProduct) != nullptr; },
     [] {
         const PrintJobs favorites = oneFavorite();
         SaveJobHistoryAndFavorite(kPrinter, nullptr, &favorites, kProduct);
     },
     {{"another version",
       plist("<dict><key>JobFileVers</key><integer>101</integer><key>Jobs</key><array>" + kEntry +
             kEntry + "</array><key>Favorites</key><array>" + kEntry + "</array></dict>")},
      {"a root array", plist("<array>" + kEntry + "</array>")},
      {"favourites that are no list",
       plist("<dict><key>JobFileVers</key><integer>100</integer><key>Favorites</key>" + kEntry +
             "</dict>")},
      {"a history of another type",
       plist("<dict><key>JobFileVers</key><integer>100</integer><key>Jobs</key><string>none"
             "</string><key>Favorites</key><array>" +
             kEntry + "</array></dict>")}}},
    {"connect3.xml",
     [](const auto& folder) { return folder.printerFolder(kProduct, kPrinter) / "connect3.xml"; },
     [] {
         return LoadConnectPrinterFile(kPrinter, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, kProduct) == 1;
     },
     [] { SaveConnectPrinterFile(3, "USB", "SL-7440", kPrinter, "MDB.mdb", 7440, kProduct); },
     {{"another version",
       plist("<dict><key>ConnectPrinterVers</key><integer>99</integer><key>PopupName</key>"
             "<string>SL-7440</string></dict>")},
      {"a root array", plist("<array><integer>100</integer></array>")}}},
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
     },
     {{"another version",
       plist("<dict><key>CustomPaperVers</key><integer>101</integer><key>CustomPapers</key>"
             "<array><dict><key>PaperName</key><string>Poster</string></dict></array></dict>")},
      {"no list",
       plist("<dict><key>CustomPaperVers</key><integer>100</integer><key>Papers</key>"
             "<array><dict><key>PaperName</key><string>Poster</string></dict></array></dict>")}}},
};

const testsupport::DamagedFile kDamages[] = {
    {"a byte that is not UTF-8",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Name</key>"
     "<string>Caf\xe9</string></dict></plist>\n"},
    {"cut short",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Na"},
    {"over the size limit", "<?xml version=\"1.0\"?>", kOverTheSizeLimit},
};

// The damages every kind of file is refused for, and those of its own.
std::vector<testsupport::DamagedFile> damagesOf(const FileKind& kind) {
    std::vector<testsupport::DamagedFile> damages(std::begin(kDamages), std::end(kDamages));
    damages.insert(damages.end(), kind.refused.begin(), kind.refused.end());
    return damages;
}

TEST(UnreadableSettings, AreSetAsideAndTheDefaultsSavedBesideThem) {
    for (const FileKind& kind : kFileKinds) {
        for (const testsupport::DamagedFile& damage : damagesOf(kind)) {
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

// Every set-aside name of `file` is taken by a file of the user.
void takeEverySetAsideName(const fs::path& file) {
    constexpr unsigned kSetAsideNames = 1000;
    std::ofstream(file.string() + ".unreadable") << "kept";
    for (unsigned n = 2; n <= kSetAsideNames; ++n) {
        std::ofstream(file.string() + ".unreadable." + std::to_string(n)) << "kept";
    }
}

TEST(UnreadableSettings, WithNoFreeNameStayAndAreNotSavedOver) {
    for (const FileKind& kind : kFileKinds) {
        const settingstest::PreferencesFolder preferences;
        const fs::path file = kind.path(preferences);
        kind.read();  // makes the folders
        takeEverySetAsideName(file);
        for (const testsupport::DamagedFile& damage : damagesOf(kind)) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << damage.name);
            UnreadableSettingsFiles().take();
            damage.write(file);
            const testsupport::KeptFile refused = testsupport::keptFile(file, damage);
            EXPECT_FALSE(kind.read()) << "the defaults are used";
            EXPECT_TRUE(testsupport::isKept(file, refused));
            EXPECT_EQ(UnreadableSettingsFiles().take(),
                      (std::vector<cf::SetAsideFile>{{file, std::nullopt}}));

            kind.save();
            EXPECT_TRUE(testsupport::isKept(file, refused)) << "not saved over";
            UnreadableSettingsFiles().take();
            EXPECT_FALSE(kind.read());
            EXPECT_EQ(UnreadableSettingsFiles().take(),
                      (std::vector<cf::SetAsideFile>{{file, std::nullopt}}))
                << "told again";
        }
        // Once the user has moved it away, the defaults are saved in its place.
        fs::remove(file);
        kind.save();
        EXPECT_TRUE(kind.read()) << kind.name;
    }
}

}  // namespace
}  // namespace unreadable_settings_test
