// The hand-off to the support page library: the language code it is given, and the library
// found below the bundle, asked for its function and called with the printer's name.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "main_dialog/support_link.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(MainDialogSupportLink, LanguagesAreCodedByTheirFirstTwoLetters) {
    struct LanguageCase {
        const char* identifier;
        std::int32_t code;
    };
    // In fr-CA and zh-Hans, what follows the second letter is ignored. The last four cases all
    // give 2: nl has no code of its own, "j" and the empty text are too short, and EN shows that
    // capitals do not match.
    constexpr std::array<LanguageCase, 14> kCases{{
        {"ja", 1},
        {"en", 2},
        {"fr-CA", 3},
        {"it", 4},
        {"de", 5},
        {"es", 6},
        {"zh-Hans", 7},
        {"ko", 8},
        {"ru", 9},
        {"pt", 10},
        {"nl", 2},  // any other language is English
        {"j", 2},
        {"", 2},
        {"EN", 2},
    }};
    for (const LanguageCase& c : kCases) {
        EXPECT_EQ(main_dialog::supportLanguageCode(c.identifier), c.code) << c.identifier;
    }
}

// Gives each test its own log file and a fixed language. The order of the members matters: log_ is
// built from folder_, and logVariable_ from log_, so each must be declared after the one it uses.
class MainDialogSupportLinkTest : public testing::Test {
  protected:
    /// The lines the stand-in library wrote.
    std::string calls() const {
        // If the library was never called there is no file, and the result is the empty string;
        // the failure test relies on this.
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const fs::path withPage_ = fs::path(SUPPORT_BUNDLES) / "with_page";
    const fs::path withoutPage_ = fs::path(SUPPORT_BUNDLES) / "without_page";
    testsupport::TemporaryFolder folder_;
    const fs::path log_ = folder_.path() / "calls";
    testsupport::ScopedVariable logVariable_{"SUPPORT_STUB_LOG", log_.c_str()};
    testsupport::ScopedVariable language_{"LANGUAGE", "en"};
    PrinterFunction record_;
};

TEST_F(MainDialogSupportLinkTest, CallsTheLibraryWithKindPrinterAndLanguage) {
    record_.PrinterName = "SL-7440";
    {
        // Lives only for its block, so each call sees its own language instead of the fixture's
        // "en".
        const testsupport::ScopedVariable language{"LANGUAGE", "ja_JP"};
        EXPECT_EQ(supportNewWebLink(main_dialog::kSupportPageKind, &record_, withPage_), 0);
    }
    {
        const testsupport::ScopedVariable language{"LANGUAGE", "pt_BR:en"};
        // LANGUAGE may hold a list; the first entry, pt_BR, decides and gives 10.
        EXPECT_EQ(supportNewWebLink(main_dialog::kOnlineManualKind, &record_, withPage_), 0);
    }
    record_.PrinterName.reset();  // a record without a name hands an empty one
    {
        const testsupport::ScopedVariable language{"LANGUAGE", "sv"};
        EXPECT_EQ(supportNewWebLink(main_dialog::kSupportPageKind, &record_, withPage_), 0);
    }
    // One line per call, in order: kind, printer, language. The last has nothing between its bars
    // for the missing name, and 2 because sv has no code.
    EXPECT_EQ(calls(), "1|SL-7440|1\n2|SL-7440|10\n1||2\n");
}

TEST_F(MainDialogSupportLinkTest, FailsWhenTheLibraryIsMissingIncompleteOrFails) {
    record_.PrinterName = "SL-7440";
    const testsupport::TemporaryFolder empty;
    // These three calls fail before the library's function runs: no library in the folder, a
    // library without the function, and no printer record. The empty log below proves it.
    EXPECT_EQ(supportNewWebLink(main_dialog::kSupportPageKind, &record_, empty.path()), -1);
    EXPECT_EQ(supportNewWebLink(main_dialog::kSupportPageKind, &record_, withoutPage_), -1);
    EXPECT_EQ(supportNewWebLink(main_dialog::kSupportPageKind, nullptr, withPage_), -1);
    EXPECT_EQ(calls(), "");
    {
        const testsupport::ScopedVariable result{"SUPPORT_STUB_RESULT", "7"};
        // Here the library is reached and answers 7, but the caller gets -1, not the library's
        // number. The line in the log shows that the call was made.
        EXPECT_EQ(supportNewWebLink(main_dialog::kOnlineManualKind, &record_, withPage_), -1);
    }
    EXPECT_EQ(calls(), "2|SL-7440|2\n");
}

}  // namespace
