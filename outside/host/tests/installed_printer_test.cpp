// The printer the host installs for a dialog's run: its queue on a private CUPS scheduler is the
// one printer of the model that the dialog's printer list offers, under the address as its name and
// the connection of that address, and the driver checks pass while it is installed; afterwards
// the driver root is the one before. The driver mirror shows the driver root through links with
// the added files where the root lacks them.
#include "installed_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "cf/folders.h"
#include "driver_mirror.h"
#include "helpers/kmenu.h"
#include "host_shell_bundle.h"
#include "printers/driver_check.h"
#include "printers/make_printer_list.h"
#include "printers/printer_list.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kModel[] = "SL-7440";
constexpr char kOtherModel[] = "SL-2400";

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

struct Row {
    std::string name, model;
    std::int32_t kind = 0;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.name << ", " << row.model << ", kind " << row.kind << "}";
}

// The printer list of `model` as the dialog builds it.
std::vector<Row> printerList(const char* model) {
    MenuDataArray menu = nullptr;
    KMenu::NewMenuData(&menu);
    ConstructPrinterList(menu, model);
    std::vector<Row> rows;
    for (std::int32_t index = 1; index <= static_cast<std::int32_t>(menu->array()->size());
         ++index) {
        const char *name = nullptr, *model1 = nullptr, *model2 = nullptr;
        std::int32_t typeID = 0;
        Row row;
        bool enabled = false;
        KMenu::GetMenuData2(menu, &name, &model1, &model2, &typeID, &row.kind, &enabled, index);
        row.name = name;
        row.model = model1;
        rows.push_back(row);
    }
    KMenu::DisposeMenuData(&menu);
    return rows;
}

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

class InstalledPrinterTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::CupsServer::installed()) {
            SKIP_OR_FAIL_IN_CI() << testsupport::CupsServer::kCupsd
                                 << " is not installed (Debian package cups-daemon)";
        }
        ASSERT_TRUE(shell_.ready());
    }

    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable temporary_{"TMPDIR", folder_.path().c_str()};
    testsupport::ScopedVariable home_{"HOME", folder_.path().c_str()};
    const host::ShellBundle shell_;
};

TEST_F(InstalledPrinterTest, TheDialogOffersThePrinterAndItsDriverIsInstalled) {
    struct Case {
        const char* address;
        std::int32_t kind;
    };
    const Case cases[] = {{"127.0.0.5", kConnectIp}, {"::1", kConnectIpv6}};
    const std::optional<std::string> rootBefore = variable("STRATOLINE_ROOT");
    const fs::path driverRoot = cf::Folders::driverRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        fs::path mirror;
        {
            std::string error;
            const auto printer = host::InstalledPrinter::install(c.address, kModel, &error);
            ASSERT_NE(printer, nullptr) << error;
            EXPECT_EQ(printer->queue(), kModel);
            mirror = cf::Folders::driverRoot();
            EXPECT_NE(mirror, driverRoot);

            const std::vector<Row> offered = {{c.address, kModel, c.kind}};
            EXPECT_EQ(printerList(kModel), offered);
            EXPECT_TRUE(printerList(kOtherModel).empty());
            EXPECT_TRUE(isDriverSupported(kModel));
            EXPECT_FALSE(isDriverSupported(kOtherModel));
            // The rest of the driver is the driver root's.
            EXPECT_EQ(readFile(mirror / "Orvane/TARN/Frameworks/medab2.framework/Info.plist"),
                      readFile(driverRoot / "Orvane/TARN/Frameworks/medab2.framework/Info.plist"));
        }
        EXPECT_EQ(variable("STRATOLINE_ROOT"), rootBefore);
        EXPECT_FALSE(fs::exists(mirror));
        EXPECT_TRUE(printerList(kModel).empty());
    }
}

// Several printers of the model are offered in the order of their addresses, each under its own
// queue, and leave with the one scheduler.
TEST_F(InstalledPrinterTest, SeveralPrintersOfTheModelAreOfferedInTheirOrder) {
    const std::vector<std::string> addresses = {"127.0.0.9", "127.0.0.7", "::1"};
    {
        std::string error;
        const auto printers = host::InstalledPrinter::install(addresses, kModel, &error);
        ASSERT_NE(printers, nullptr) << error;
        EXPECT_EQ(printers->queue(), kModel);
        const std::vector<Row> offered = {{"127.0.0.9", kModel, kConnectIp},
                                          {"127.0.0.7", kModel, kConnectIp},
                                          {"::1", kModel, kConnectIpv6}};
        EXPECT_EQ(printerList(kModel), offered);
    }
    EXPECT_TRUE(printerList(kModel).empty());
}

TEST_F(InstalledPrinterTest, AnAddressThatIsNoneIsRefused) {
    for (const char* address : {"printer.example", "127.0.0", "", "fe80::1%lo", "::g"}) {
        SCOPED_TRACE(address);
        std::string error;
        EXPECT_EQ(host::InstalledPrinter::install(address, kModel, &error), nullptr);
        EXPECT_NE(error.find("no IPv4 or IPv6 address"), std::string::npos) << error;
        // One bad address among good ones installs none of them.
        EXPECT_EQ(host::InstalledPrinter::install(std::vector<std::string>{"127.0.0.5", address},
                                                  kModel, &error),
                  nullptr);
        EXPECT_TRUE(printerList(kModel).empty());
    }
    std::string error;
    EXPECT_EQ(host::InstalledPrinter::install(std::vector<std::string>{}, kModel, &error), nullptr);
    EXPECT_EQ(error, "no printer address");
}

// A temporary folder whose path leaves no room for the scheduler's socket in a socket address:
// the printer is refused at once, in one line that says so and names the socket's path.
TEST_F(InstalledPrinterTest, ATemporaryFolderTooLongForTheSchedulersSocketIsToldInOneLine) {
    constexpr std::size_t kLongFolderBytes = 198;
    ASSERT_LT(folder_.path().string().size() + 1, kLongFolderBytes);
    const fs::path longFolder =
        folder_ / std::string(kLongFolderBytes - folder_.path().string().size() - 1, 'd');
    fs::create_directories(longFolder);
    const testsupport::ScopedVariable longTemporary("TMPDIR", longFolder.c_str());
    std::string error;
    EXPECT_EQ(host::InstalledPrinter::install("127.0.0.5", kModel, &error), nullptr);
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_NE(error.find(longFolder.string()), std::string::npos) << error;
    EXPECT_NE(error.find("longer than the 107 bytes a socket address holds"), std::string::npos)
        << error;
    EXPECT_TRUE(printerList(kModel).empty());
}

TEST(DriverMirror, ShowsTheOriginalThroughLinksWithTheAddedFilesItLacks) {
    const testsupport::TemporaryFolder folder;
    const fs::path original = folder / "original";
    fs::create_directories(original / "a/b");
    fs::create_directories(original / "c");
    std::ofstream(original / "a/b/kept.txt") << "original";
    std::ofstream(original / "a/other.txt") << "other";
    std::ofstream(original / "top.txt") << "top";
    const fs::path mirror = folder / "mirror";
    ASSERT_TRUE(host::mirrorFolder(
        original, mirror,
        {{"a/b/kept.txt", "added"}, {"a/b/new.txt", "new"}, {"d/e/deep.txt", "deep"}}));
    // Entries off the added paths are links to the original's.
    for (const char* linked : {"c", "top.txt", "a/other.txt"}) {
        EXPECT_TRUE(fs::is_symlink(mirror / linked)) << linked;
        EXPECT_EQ(fs::read_symlink(mirror / linked), original / linked) << linked;
    }
    // The folders on the way to an added file are the mirror's own.
    for (const char* own : {"a", "a/b", "d", "d/e"}) {
        EXPECT_FALSE(fs::is_symlink(mirror / own)) << own;
        EXPECT_TRUE(fs::is_directory(mirror / own)) << own;
    }
    EXPECT_EQ(readFile(mirror / "a/b/kept.txt"), "original");
    EXPECT_EQ(readFile(mirror / "a/b/new.txt"), "new");
    EXPECT_EQ(readFile(mirror / "d/e/deep.txt"), "deep");
    EXPECT_EQ(readFile(original / "a/b/kept.txt"), "original");
    EXPECT_FALSE(fs::exists(original / "a/b/new.txt"));

    // Without an original the mirror holds the added files alone.
    const fs::path lone = folder / "lone";
    ASSERT_TRUE(host::mirrorFolder(folder / "missing", lone, {{"x/y.txt", "y"}}));
    EXPECT_EQ(readFile(lone / "x/y.txt"), "y");
}

}  // namespace
