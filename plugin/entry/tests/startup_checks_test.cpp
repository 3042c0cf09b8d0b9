// The start-up checks that read the machine: the kernel's release text, and the photo
// application's two generations found among running programs by the identifiers the plug-in
// bundle's information names.
#include "entry/startup_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "cf/property_list.h"
#include "entry/kernel_version.h"
#include "support/running_program.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using plugin_entry::KernelVersion;
using testsupport::RunningProgram;

// Each row goes through both steps, parsing and then the check, so a text that cannot be read must
// end as a refusal. "6" and "6." have no minor number and "v6.1" does not start with a digit: all
// three give {0, 0}, which lies under the lowest kernel.
TEST(KernelVersionTest, ReleaseTextsAndTheLowestKernel) {
    struct Case {
        const char* release;
        KernelVersion version;
        bool supported;
    } cases[] = {
        {"6.1.0-18-amd64", {6, 1}, true},
        {"5.11.0", {5, 11}, true},
        {"5.10.209-1", {5, 10}, false},
        {"4.19.0", {4, 19}, false},
        {"10.0", {10, 0}, true},
        {"6", {0, 0}, false},
        {"6.", {0, 0}, false},
        {"v6.1", {0, 0}, false},
        {"", {0, 0}, false},
    };
    // The major number decides before the minor: {6, 1} and {10, 0} pass although 1 and 0 are
    // below the 11 that a 5 needs, while {5, 10} fails by one minor step.
    for (const Case& c : cases) {
        const KernelVersion version = plugin_entry::parseKernelRelease(c.release);
        EXPECT_EQ(version, c.version) << c.release;
        EXPECT_EQ(plugin_entry::isKernelSupported(version), c.supported) << c.release;
    }
    // Unreadable text parses to major 0, so this shows that the real machine's release text can be
    // read.
    EXPECT_GT(plugin_entry::runningKernelVersion().major, 0);
}

class PhotoApplicationsTest : public testing::Test {
  protected:
    // An identifier no other test's application carries.
    std::string identifier(const char* generation) const {
        // The temporary folder's name sets this test's identifiers apart, and the same generation
        // gives the same text on each call, so the plug-in's information and the application's
        // agree.
        return "orvane.test." + folder_.path().filename().string() + "." + generation;
    }

    // A failed ASSERT_EQ leaves this helper alone, not the test that called it; it also needs the
    // function to return void.
    void writeInfo(const fs::path& folder, const cf::Value& info) const {
        fs::create_directories(folder);
        ASSERT_EQ(cf::writePropertyListFile(folder / "Info.plist", info), cf::PlistStatus::Ok);
    }

    // The program of an application folder `folder`.app with its bundle name and identifier.
    fs::path application(const std::string& folder, const char* name,
                         const std::string& identifier) const {
        // Info.plist goes directly into the .app folder, while the returned path points into
        // Contents/MacOS below it. Nothing is created at that path here.
        const fs::path bundle = folder_ / (folder + ".app");
        cf::Value info = cf::Value::emptyDictionary();
        info.set("CFBundleName", name);
        info.set("CFBundleIdentifier", identifier);
        writeInfo(bundle, info);
        return bundle / "Contents/MacOS" / folder;
    }

    // Without the two keys the bundle still opens under its own identifier, so a false answer then
    // comes from the missing generation names. Both forms write to the same "plugin" folder.
    std::unique_ptr<cf::Bundle> plugInBundle(bool namesGenerations) const {
        cf::Value info = cf::Value::emptyDictionary();
        info.set("CFBundleIdentifier", "orvane.ZORVEX_common_V600_PS");
        if (namesGenerations) {
            info.set(plugin_entry::kPhotoApplicationIdentifierKey, identifier("first"));
            info.set(plugin_entry::kPhotoApplication4IdentifierKey, identifier("second"));
        }
        writeInfo(folder_ / "plugin", info);
        return cf::Bundle::open(folder_ / "plugin");
    }

    // The fixture outlives the test body's local programs, so their folder is still there when
    // they are ended.
    testsupport::TemporaryFolder folder_;
};

TEST_F(PhotoApplicationsTest, BothGenerationsMustRun) {
    const auto bundle = plugInBundle(true);
    EXPECT_FALSE(plugin_entry::bothPhotoApplicationGenerationsRun(bundle.get()));

    RunningProgram first(
        application("first", plugin_entry::kPhotoApplicationName, identifier("first")));
    ASSERT_TRUE(first.running());
    EXPECT_FALSE(plugin_entry::bothPhotoApplicationGenerationsRun(bundle.get()));

    // The second generation's identifier under the first generation's name is not the second.
    RunningProgram misnamed(
        application("misnamed", plugin_entry::kPhotoApplicationName, identifier("second")));
    ASSERT_TRUE(misnamed.running());
    EXPECT_FALSE(plugin_entry::bothPhotoApplicationGenerationsRun(bundle.get()));

    RunningProgram second(
        application("second", plugin_entry::kPhotoApplication4Name, identifier("second")));
    ASSERT_TRUE(second.running());
    EXPECT_TRUE(plugin_entry::bothPhotoApplicationGenerationsRun(bundle.get()));

    EXPECT_FALSE(plugin_entry::bothPhotoApplicationGenerationsRun(plugInBundle(false).get()))
        << "a bundle that names no generation";
    // Both generations still run here, so a null bundle alone gives the false answer.
    EXPECT_FALSE(plugin_entry::bothPhotoApplicationGenerationsRun(nullptr));

    // The second generation keeps running, so the answer must follow what runs at the time of the
    // call and not an earlier result.
    first.stop();
    EXPECT_FALSE(plugin_entry::bothPhotoApplicationGenerationsRun(bundle.get()));
}

}  // namespace
