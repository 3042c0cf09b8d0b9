// The splash screen's reset on real files, written and read back with Python's plistlib.
#include "subdialogs/splash_plist.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/python_oracle.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks when SetSplashPlist rewrites a printer's preference file and when it must keep its hands
// off. A Python script writes each file and reads it back, so the format is judged by a second
// implementation. The fixture points XDG_CONFIG_HOME at a folder inside a temporary one, and each
// test puts files there, calls the function by printer short name and looks at what is on disk.
constexpr char kPrinter[] = "SL-7440";

// write PATH FORMAT KIND VALUE: a preference file with the key as KIND (int, real, string,
// bool; "none" leaves it out) beside two other keys. check PATH VALUE: the file is XML and holds
// the key as the integer VALUE and the other keys as they were.
constexpr char kOracle[] = R"(import plistlib, sys
mode, path = sys.argv[1], sys.argv[2]
others = {"LastPrinter": "SL-7440", "Launches": 12}
if mode == "write":
    form = plistlib.FMT_BINARY if sys.argv[3] == "binary" else plistlib.FMT_XML
    kind, text = sys.argv[4], sys.argv[5]
    root = dict(others)
    if kind != "none":
        make = {"int": int, "real": float, "string": str, "bool": lambda t: t == "true"}[kind]
        root["DontShowSplashScreen"] = make(text)
    with open(path, "wb") as f:
        plistlib.dump(root, f, fmt=form)
else:
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"<?xml"):
        sys.exit("not an XML property list")
    root = plistlib.loads(data)
    value = root.pop("DontShowSplashScreen")
    if type(value) is not int or value != int(sys.argv[3]) or root != others:
        sys.exit("read back %r" % plistlib.loads(data))
)";

class SplashPlist : public testing::Test {
  protected:
    // The stream is a temporary, closed at the end of this statement, so the script is complete
    // before Python runs it.
    SplashPlist() { std::ofstream(folder_ / "oracle.py") << kOracle; }

    // Named here but not created: the last test needs it to be absent at the start.
    fs::path preferences() const { return folder_ / "config"; }
    fs::path fileOf(const std::string& printer) const {
        return preferences() / "Stratoline Print Plug-In" / printer /
               subdialogs::kSplashPreferencesFile;
    }
    int oracle(std::vector<std::string> arguments) const {
        return testsupport::runPython((folder_ / "oracle.py").string(), arguments);
    }
    void write(const fs::path& file, const char* form, const char* kind, const char* value) {
        fs::create_directories(file.parent_path());
        // A failed assertion returns from this helper only; the calling test goes on and is still
        // marked as failed.
        ASSERT_EQ(oracle({"write", file.string(), form, kind, value}), 0);
    }
    /// The file's bytes with its inode and change time: a rewrite changes them.
    static std::string identity(const fs::path& file) {
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0) {
            return "missing";
        }
        std::stringstream bytes;
        bytes << std::ifstream(file, std::ios::binary).rdbuf() << status.st_ino << ':'
              << status.st_ctim.tv_sec << '.' << status.st_ctim.tv_nsec;
        return bytes.str();
    }

    testsupport::TemporaryFolder folder_;
    // Declared after folder_ because its initializer uses that path; it is also destroyed first,
    // while the folder still exists.
    testsupport::ScopedVariable config_{"XDG_CONFIG_HOME", preferences().c_str()};
};

TEST_F(SplashPlist, AHiddenSplashScreenShowsAgainAndTheFileIsRewrittenAsXml) {
    struct Case {
        const char* form;
        const char* kind;
        const char* value;
    };
    // Each value is 1 or more, up to the largest 32-bit integer. The real 2.5 must come back as
    // the integer 0, and a binary file must come back as XML.
    for (const Case& each : {Case{"xml", "int", "3"}, Case{"binary", "int", "1"},
                             Case{"xml", "int", "2147483647"}, Case{"binary", "real", "2.5"}}) {
        SCOPED_TRACE(testing::Message() << each.form << " " << each.kind << " " << each.value);
        write(fileOf(kPrinter), each.form, each.kind, each.value);
        subdialogs::SetSplashPlist(kPrinter);
        EXPECT_EQ(oracle({"check", fileOf(kPrinter).string(), "0"}), 0);
    }
}

TEST_F(SplashPlist, AShownSplashScreenOrAnUnusableFileIsLeftAlone) {
    struct Case {
        const char* kind;
        const char* value;
    };
    // None of these counts as hidden: integers of 0 or less, a real below 1, a string or a boolean
    // even when it looks set, and a missing key. The files are binary, so a rewrite as XML would
    // change their bytes.
    for (const Case& each : {Case{"int", "0"}, Case{"int", "-4"}, Case{"real", "0.5"},
                             Case{"string", "3"}, Case{"bool", "true"}, Case{"none", ""}}) {
        SCOPED_TRACE(testing::Message() << each.kind << " " << each.value);
        write(fileOf(kPrinter), "binary", each.kind, each.value);
        const std::string before = identity(fileOf(kPrinter));
        subdialogs::SetSplashPlist(kPrinter);
        EXPECT_EQ(identity(fileOf(kPrinter)), before);
    }
    for (const char* content : {"not a property list", ""}) {
        // Overwrites the file left by the loop above, whose folder already exists. The identity is
        // taken after this write, since the write itself changes it.
        std::ofstream(fileOf(kPrinter), std::ios::trunc) << content;
        const std::string before = identity(fileOf(kPrinter));
        subdialogs::SetSplashPlist(kPrinter);
        EXPECT_EQ(identity(fileOf(kPrinter)), before) << content;
    }
    // A folder in the file's place, or no file at all.
    fs::remove(fileOf(kPrinter));
    // The regular file had to be removed first, because a folder cannot be created under a name
    // that is taken.
    fs::create_directory(fileOf(kPrinter));
    subdialogs::SetSplashPlist(kPrinter);
    EXPECT_TRUE(fs::is_directory(fileOf(kPrinter)));
    // This printer never had a folder, and the call must not create one for it.
    subdialogs::SetSplashPlist("SL-5170");
    EXPECT_FALSE(fs::exists(fileOf("SL-5170").parent_path()));
}

TEST_F(SplashPlist, AShortNameThatLeadsOutOfItsFolderChangesNothing) {
    // Files a short name of "..", "." or one holding "/" would reach.
    const fs::path product = preferences() / "Stratoline Print Plug-In";
    // Joined to the product folder, ".." reaches the first path, "." and the empty name the
    // second, and "a/b" the third. The longer name climbs out and comes back to the third as well.
    const fs::path reachable[] = {preferences() / subdialogs::kSplashPreferencesFile,
                                  product / subdialogs::kSplashPreferencesFile,
                                  product / "a" / "b" / subdialogs::kSplashPreferencesFile};
    for (const fs::path& file : reachable) {
        write(file, "xml", "int", "3");
    }
    for (const char* name : {"..", ".", "a/b", "../Stratoline Print Plug-In/a/b", ""}) {
        subdialogs::SetSplashPlist(name);
    }
    for (const fs::path& file : reachable) {
        // The value must still be 3; a reset through any of the names would have left 0.
        EXPECT_EQ(oracle({"check", file.string(), "3"}), 0) << file;
    }
}

TEST_F(SplashPlist, MissingPreferencesAreCreated) {
    ASSERT_FALSE(fs::exists(preferences()));
    subdialogs::SetSplashPlist(kPrinter);
    // The call creates the configuration folder itself but nothing below it for the product or the
    // printer.
    EXPECT_TRUE(fs::is_directory(preferences()));
    EXPECT_FALSE(fs::exists(preferences() / "Stratoline Print Plug-In"));
}

}  // namespace
