// The colour engine's settings file (checked with Python's plistlib) and the colour modes.
#include "profiles/color_engine_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cf/property_list.h"
#include "support/python_oracle.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// The script reads the file independently of the code under test; an exit code of 0 means that its
// expectations hold.
const std::string kOracle = std::string(PROFILES_ORACLE_DIR) + "/bpc_oracle.py";

// Points XDG_CONFIG_HOME into a temporary folder, so the tests work on a settings file of their
// own instead of the user's.
class BlackPointSetting : public testing::Test {
  protected:
    fs::path file() const { return folder_ / "prefs" / kColorEngineSettingsFile; }

    int oracle(const char* bpc, const char* dither, std::vector<std::string> more = {}) const {
        // The fixed arguments go in front: file, expected black point value, expected dither
        // value, then extra "key=value" pairs.
        more.insert(more.begin(), {file().string(), bpc, dither});
        return testsupport::runPython(kOracle, more);
    }

    void writeSettings(const cf::Value& settings) const {
        fs::create_directories(file().parent_path());
        ASSERT_EQ(cf::writePropertyListFile(file(), settings, cf::PropertyListFormat::Binary),
                  cf::PlistStatus::Ok);
    }

    // Must be declared before `preferences_`, whose initializer uses its path. Destruction runs in
    // reverse, so the variable is released before the folder.
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable preferences_{"XDG_CONFIG_HOME", (folder_ / "prefs").c_str()};
};

TEST_F(BlackPointSetting, MissingFileIsCreatedWithTheValueAndDither) {
    for (const bool write : {false, true}) {
        for (const bool value : {false, true}) {
            // Clears the folder so that each of the four combinations starts without a file.
            fs::remove_all(folder_ / "prefs");
            EXPECT_EQ(Check_BPCValueFromPlist(write, value), value);
            EXPECT_EQ(oracle(value ? "true" : "false", "true"), 0) << write << value;
        }
    }
}

TEST_F(BlackPointSetting, PresentFileIsReadAndWrittenWhole) {
    cf::Value settings = cf::Value::emptyDictionary();
    settings.set("BlackPointCompensation", false);
    settings.set("Engine", "kept");
    writeSettings(settings);
    // The argument is the opposite of the stored value, so the answer can only come from the file.
    EXPECT_FALSE(Check_BPCValueFromPlist(false, true));

    EXPECT_TRUE(Check_BPCValueFromPlist(true, true));
    // "absent" shows that Dither is added only when the file is created, not when a present one is
    // rewritten.
    EXPECT_EQ(oracle("true", "absent", {"Engine=kept"}), 0);
    EXPECT_FALSE(Check_BPCValueFromPlist(true, false));
    EXPECT_FALSE(Check_BPCValueFromPlist(false, true));
}

TEST_F(BlackPointSetting, MissingKeyReadsTrueAndIsNotAddedWhenWritten) {
    cf::Value settings = cf::Value::emptyDictionary();
    settings.set("Engine", "kept");
    writeSettings(settings);
    EXPECT_TRUE(Check_BPCValueFromPlist(false, false));
    // The answer is the value written; the file, written back whole, still has no key.
    EXPECT_FALSE(Check_BPCValueFromPlist(true, false));
    EXPECT_EQ(oracle("absent", "absent", {"Engine=kept"}), 0);
    // Still true after false was written, because the write did not add the key.
    EXPECT_TRUE(Check_BPCValueFromPlist(false, false));

    // Only the Boolean false reads as false.
    settings.set("BlackPointCompensation", std::int32_t{0});
    writeSettings(settings);
    EXPECT_TRUE(Check_BPCValueFromPlist(false, false));
}

TEST_F(BlackPointSetting, UnreadableFileOrFolderAnswersTrueAndWritesNothing) {
    fs::create_directories(file().parent_path());
    std::ofstream(file()) << "not a property list";
    // Passing false makes the answer telling: true can only be the fallback.
    EXPECT_TRUE(Check_BPCValueFromPlist(true, false));
    std::ifstream in(file());
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not a property list");

    // A regular file stands where a parent folder is needed, so creating the directories fails.
    // The second variable overrides the fixture's for the rest of the test.
    std::ofstream(folder_ / "plain") << "a file where the folder should be";
    testsupport::ScopedVariable blocked("XDG_CONFIG_HOME", (folder_ / "plain/prefs").c_str());
    EXPECT_TRUE(Check_BPCValueFromPlist(true, false));
    EXPECT_FALSE(fs::exists(folder_ / "plain/prefs"));
}

TEST(CheckColor, ColourModes) {
    // Indexed by mode: positions 1, 3 and 4 hold 1. The loop also covers the neighbours 0, 2 and
    // 5.
    const int expected[] = {0, 1, 0, 1, 1, 0};
    for (int mode = 0; mode < 6; ++mode) {
        EXPECT_EQ(CheckColor(mode), expected[mode]) << mode;
    }
    EXPECT_EQ(CheckColor(-1), 0);
}

}  // namespace
