// The output and proof profile menus list the installed printer profiles of the right spaces,
// with the separator only after CMYK profiles, and name them as the maker's rule says.
#include "profiles/profile_menu.h"

#include <gtest/gtest.h>

#include "fixture_profiles.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "user_locale.h"

namespace {

namespace fs = std::filesystem;
using profile_test::FixtureProfile;

// Builds the printer and proof menus from profiles written by each test and compares the rows read
// back. The test class points the environment variables for the user's, driver's and system
// folders into one temporary folder and makes an empty menu. A test then writes its profiles with
// user() or driver(), calls a Construct function on menu_ and reads the result through items(). An
// Item is one row, and two are equal when all six fields match. In a profile's row value1 is the
// model signature and value2 the header version, as itemOf() fills them.
struct Item {
    std::string name, file, path;
    std::int32_t value1 = 0, value2 = 0;
    bool enabled = false;
    bool operator==(const Item&) const = default;
};

// GoogleTest prints rows through this when a comparison fails. The path and the enabled flag are
// left out, so two rows that print alike can still be unequal.
std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << "{" << item.name << ", " << item.file << ", " << item.value1 << ", "
               << item.value2 << "}";
}

class ProfileMenu : public testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running without a menu.
    void SetUp() override { ASSERT_EQ(KMenu::NewMenuData(&menu_), 0); }
    void TearDown() override { KMenu::DisposeMenuData(&menu_); }

    // This folder is the icc folder under XDG_DATA_HOME as set below; driver() writes under
    // STRATOLINE_ROOT in the same way. Both return the full path, which the expected row needs.
    fs::path user(const std::string& name, const FixtureProfile& fixture) {
        return made(folder_ / "data/icc" / name, fixture);
    }
    fs::path driver(const std::string& name, const FixtureProfile& fixture) {
        return made(folder_ / "root/Orvane/TARN/Profiles" / name, fixture);
    }
    static fs::path made(const fs::path& file, const FixtureProfile& fixture) {
        profile_test::writeFixtureProfile(file, fixture);
        return file;
    }

    std::vector<Item> items() const {
        std::vector<Item> all;
        // Menu rows are numbered from 1 up to and including the size, while the returned vector
        // counts from 0: menu row 2 is items()[1].
        for (std::int32_t index = 1; index <= static_cast<std::int32_t>(menu_->array()->size());
             ++index) {
            const char *name = nullptr, *file = nullptr, *path = nullptr;
            Item item;
            KMenu::GetMenuData2(menu_, &name, &file, &path, &item.value1, &item.value2,
                                &item.enabled, index);
            // The names are copied into the Item, so the rows do not depend on the menu's memory
            // once it is disposed of or filled again.
            item.name = name;
            item.file = file;
            item.path = path;
            all.push_back(item);
        }
        return all;
    }

    static Item itemOf(const fs::path& file, const std::string& name, std::int32_t model,
                       std::int32_t version) {
        return {name, file.filename().string(), file.string(), model, version, true};
    }

    // Must stay the first member: the variables below build their values from its path, and since
    // members are destroyed in reverse order the folder goes last.
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable home_{"HOME", folder_.path().c_str()};
    testsupport::ScopedVariable data_{"XDG_DATA_HOME", (folder_ / "data").c_str()};
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", (folder_ / "root").c_str()};
    // The machine's packages bring printer profiles of their own: the walk sees only these.
    testsupport::ScopedVariable system_{"STRATOLINE_SYSTEM_ICC", (folder_ / "system").c_str()};
    // With language ja the Japanese records below are the ones expected as names, except where the
    // maker's rule takes the description.
    profile_test::UserLocale locale_{"ja_JP.UTF-8"};
    MenuDataArray menu_ = nullptr;
};

constexpr std::int32_t kVersion2 = 0x02100000;
constexpr std::int32_t kVersion4 = 0x04300000;
// The separator is a full row with the same text in name, file and path, so it adds one to the
// count a menu reports.
const Item kSeparator = {"PMENU_SEPARATOR", "PMENU_SEPARATOR", "PMENU_SEPARATOR", -30000, 0, true};

// Class and version are left at the fixture's defaults, printer and 4.3, hence kVersion4 in its
// expected row.
const FixtureProfile kCmykPrinter = {
    .space = color::kSpaceCmyk, .model = color::signature("C001"), .description = "Proof CMYK"};
// Carries both an English description and a Japanese 'dscm' record, so the name in the menu shows
// which of them was used. kOthersVersion2 has both too, but another manufacturer, and is expected
// under its 'dscm' name.
const FixtureProfile kMakersVersion2 = {
    .version = 2.1,
    .manufacturer = kMakerManufacturer,
    .model = color::signature("SL70"),
    .description = "Maker glossy",
    .dscm = {{"ja", "JP", u"\u5149\u6CA2"}},
};
const FixtureProfile kOthersVersion2 = {
    .version = 2.1,
    .manufacturer = color::signature("XYZW"),
    .description = "Other glossy",
    .dscm = {{"ja", "JP", u"\u307B\u304B"}},
};
// The maker's rule stops at version 2: this profile has the same manufacturer but is expected
// under its Japanese 'desc' record.
const FixtureProfile kMakersVersion4 = {
    .manufacturer = kMakerManufacturer,
    .localizedDescription = {{"en", "US", u"Maker matte"}, {"ja", "JP", u"\u30DE\u30C3\u30C8"}},
};
const FixtureProfile kMonitorRgb = {.deviceClass = color::kClassMonitor, .description = "Screen"};
const FixtureProfile kGreyPrinter = {.space = color::kSpaceGrey, .description = "Grey"};

TEST_F(ProfileMenu, PrinterMenuListsPrinterRgbProfilesNamedByTheMakersRule) {
    const fs::path makers2 = user("a_makers2.icc", kMakersVersion2);
    const fs::path others2 = user("b_others2.icc", kOthersVersion2);
    user("c_cmyk.icc", kCmykPrinter);
    user("d_monitor.icc", kMonitorRgb);
    user("e_grey.icc", kGreyPrinter);
    const fs::path makers4 = driver("f_makers4.icc", kMakersVersion4);

    // Starting at -1 shows whether the call wrote the count at all.
    std::int32_t count = -1;
    ConstructICCPrinterProfileMenu(&count, menu_);
    const std::vector<Item> expected = {
        // The maker's own version-2 profiles go by their description.
        itemOf(makers2, "Maker glossy", color::signature("SL70"), kVersion2),
        itemOf(others2, "\xE3\x81\xBB\xE3\x81\x8B", 0, kVersion2),
        itemOf(makers4, "\xE3\x83\x9E\xE3\x83\x83\xE3\x83\x88", 0, kVersion4),
    };
    EXPECT_EQ(items(), expected);
    // Six profiles were written; the CMYK, monitor and grey ones are left out, which leaves three.
    EXPECT_EQ(count, 3);
}

TEST_F(ProfileMenu, ProofMenuPutsCmykThenSeparatorThenRgb) {
    // The RGB profile comes first by file name and lies in the user's folder, so the expected
    // order can come only from putting CMYK ahead of RGB.
    const fs::path rgb = user("a_rgb.icc", kOthersVersion2);
    const fs::path cmyk = driver("b_cmyk.icc", kCmykPrinter);
    std::int32_t count = -1;
    ConstructProofProfileMenu(&count, menu_);
    const std::vector<Item> expected = {
        itemOf(cmyk, "Proof CMYK", color::signature("C001"), kVersion4),
        kSeparator,
        itemOf(rgb, "\xE3\x81\xBB\xE3\x81\x8B", 0, kVersion2),
    };
    EXPECT_EQ(items(), expected);
    // One CMYK row, the separator and one RGB row.
    EXPECT_EQ(count, 3);
}

TEST_F(ProfileMenu, NoSeparatorWithoutCmykUnlessTheMenuHadItems) {
    const fs::path rgb = user("a_rgb.icc", kOthersVersion2);
    std::int32_t count = -1;
    ConstructProofProfileMenu(&count, menu_);
    EXPECT_EQ(items(), std::vector<Item>{itemOf(rgb, "\xE3\x81\xBB\xE3\x81\x8B", 0, kVersion2)});
    EXPECT_EQ(count, 1);

    // An item already in the array counts: the separator follows it.
    KMenu::DisposeMenuData(&menu_);
    ASSERT_EQ(KMenu::NewMenuData(&menu_), 0);
    KMenu::AddMenuData2(menu_, "Earlier", "e", "e", 1, 2, 1);
    ConstructProofProfileMenu(&count, menu_);
    // The earlier item, the separator and the RGB profile make 3. The check is fatal because
    // items()[1] would read past the end of a shorter list.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(items()[1], kSeparator);

    KMenu::DisposeMenuData(&menu_);
    ASSERT_EQ(KMenu::NewMenuData(&menu_), 0);
    // With no profile left and an empty menu, no lone separator may appear. The count still holds
    // 3 from the call before, so the 0 must be written.
    fs::remove(rgb);
    ConstructProofProfileMenu(&count, menu_);
    EXPECT_EQ(count, 0);
}

TEST_F(ProfileMenu, ProofMenuSearchByExactFileName) {
    const fs::path rgb = user("Glossy.icc", kOthersVersion2);
    driver("proof.icc", kCmykPrinter);
    std::string name, path;
    EXPECT_EQ(GetProfileNameAndPathFromFileName_AllSerch("Glossy.icc", &name, &path), 1);
    EXPECT_EQ(name, "\xE3\x81\xBB\xE3\x81\x8B");
    EXPECT_EQ(path, rgb.string());
    EXPECT_EQ(GetProfileNameAndPathFromFileName_AllSerch("proof.icc", &name, &path), 1);
    EXPECT_EQ(name, "Proof CMYK");

    // A failed search must leave the caller's strings alone. "glossy.icc" differs from the
    // existing Glossy.icc in case alone, so the comparison is exact even in the first letter.
    name = path = "untouched";
    EXPECT_EQ(GetProfileNameAndPathFromFileName_AllSerch("glossy.icc", &name, &path), 0);
    EXPECT_EQ(GetProfileNameAndPathFromFileName_AllSerch("absent.icc", &name, &path), 0);
    EXPECT_EQ(name, "untouched");
}

}  // namespace
