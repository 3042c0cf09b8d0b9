/*
 * Checks the model-information wrappers against a real test shell loaded into the process, with
 * ModelAtlas.bundle beside it. The tests steer the look-up through the identifier file, kept in a
 * temporary folder, and compare results, outputs and printed text. They cover a look-up that finds
 * no bundle, exports the bundle lacks, and a copied shell whose identifier changes while it is
 * loaded.
 */
#include "loaders/model_atlas_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cf/bundle.h"
#include "helpers/module_bundle.h"
#include "loaders/interface_bundle_id.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

constexpr const char* kShellID = "com.stratoline.test.hostshell";

class ModelAtlasLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell_ = cf::Bundle::open(LOADERS_TEST_SHELL_DIR);
        ASSERT_NE(shell_, nullptr);
        // Resolving a symbol makes sure the shell's code is loaded, which the look-up requires: an
        // identifier naming an unloaded shell finds nothing.
        ASSERT_NE(shell_->symbol("testHostShellLoaded"), nullptr) << "the shell is loaded";
    }
    // Declared before temporary_, whose initialiser uses its path; members are built in this order
    // and destroyed in reverse.
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable temporary_{"TMPDIR", folder_.path().c_str()};
    std::unique_ptr<cf::Bundle> shell_;
};

TEST_F(ModelAtlasLoaderTest, IdentifierFileDeletedGivesNoneSilently) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Load_GetPaperSizeName(1), nullptr);
    std::int32_t width = 5, height = 5;
    EXPECT_EQ(Load_GetPaperSizeInfo(1, &width, &height), 0);
    // The file now exists but names a shell that is not loaded, so the look-up stops one step
    // later than before, still without printing.
    SetInterfaceBundleID("com.stratoline.not.loaded");
    EXPECT_EQ(Load_GetPaperSizeName(1), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(ModelAtlasLoaderTest, MissingExportPrintsItsLineAndGivesTheFailureValue) {
    SetInterfaceBundleID(kShellID);
    ASSERT_NE(GetModelAtlasBundle(), nullptr);
    std::int32_t width = 0, height = 0;
    // An export that is present answers first, which shows that the failures below come from
    // missing exports and not from a missing bundle.
    EXPECT_EQ(Load_GetPaperSizeInfo(1, &width, &height), 1);
    EXPECT_EQ(width, 2100);
    EXPECT_EQ(height, 2970);

    struct Case {
        const char* expected;
        // A plain function pointer suffices because the lambdas capture nothing.
        bool (*call)();
    };
    const Case cases[] = {
        {"GetPaperSizeName procPtr = NULL \n", [] { return Load_GetPaperSizeName(1) == nullptr; }},
        {"GetCasetteSupportPaperIDArray_ProcPtr procPtr = NULL \n",
         [] {
             // The made-up non-null pointer is never dereferenced; it only shows that the wrapper
             // itself set the output to null.
             cf::Value* array = reinterpret_cast<cf::Value*>(1);
             return Load_GetCasetteSupportPaperIDArray(7, &array) == 0 && array == nullptr;
         }},
        {"GetPrintCommonArray procPtr = NULL \n",
         [] {
             cf::Value* array = reinterpret_cast<cf::Value*>(1);
             return Load_GetPrintCommonArray(7, &array) == 0 && array == nullptr;
         }},
        {"get_MediumName procPtr = NULL \n",
         [] {
             char* name = reinterpret_cast<char*>(1);
             return Load_get_MediumName(nullptr, 0, 1, 3, &name) == 0 && name == nullptr;
         }},
        {"GetEPrinterTypeID procPtr = NULL \n",
         [] {
             std::int32_t id = 9;
             return Load_GetEPrinterTypeID("SL-7000", &id) == 0 && id == 0;
         }},
        {"GetPaperSourceNumber procPtr = NULL \n",
         [] {
             // This wrapper has no result, so failure shows as a record that keeps its count of 3
             // and its last code of 512.
             PaperSourceNumRec record{3, {16, 128, 512}};
             Load_GetPaperSourceNumber(7, &record);
             return record.count == 3 && record.codes[2] == 512;
         }},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        const bool failed = c.call();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.expected);
        EXPECT_TRUE(failed) << c.expected;
    }
}

// What a shell's Info.plist says is kept between lookups, but a shell whose Info.plist is
// rewritten in place, to the same size, is found under its new identifier only.
TEST_F(ModelAtlasLoaderTest, AShellWhoseInfoChangesIsFoundUnderItsNewIdentifier) {
    namespace fs = std::filesystem;
    constexpr const char* kCopyID = "com.stratoline.test.copyshell";
    // Differs from kCopyID in the last letter only, so the rewritten Info.plist has the same
    // length and its size cannot give the change away.
    constexpr const char* kRenamedID = "com.stratoline.test.copyshelz";
    const fs::path original(LOADERS_TEST_SHELL_DIR);
    const fs::path host = folder_ / "host";
    const fs::path copy = host / original.filename();
    fs::create_directories(host);
    fs::copy(original, copy, fs::copy_options::recursive);
    // The look-up searches beside the shell, so the copied shell needs its own ModelAtlas.bundle
    // in the host folder.
    fs::copy(original.parent_path() / "ModelAtlas.bundle", host / "ModelAtlas.bundle",
             fs::copy_options::recursive);
    // Starts from the original Info.plist each time, so kShellID is there to be replaced on the
    // second use too. The temporary output stream closes at the end of its statement, which puts
    // the new text on disk before the next look-up.
    const auto writeIdentifier = [&](const std::string& identifier) {
        std::ifstream in(original / "Info.plist");
        std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string shipped = kShellID;
        info.replace(info.find(shipped), shipped.size(), identifier);
        std::ofstream(copy / "Info.plist", std::ios::trunc) << info;
    };
    // Done before the copy is opened, so that two loaded shells do not share kShellID.
    writeIdentifier(kCopyID);
    const auto loadedCopy = cf::Bundle::open(copy);
    ASSERT_NE(loadedCopy, nullptr);
    ASSERT_NE(loadedCopy->symbol("testHostShellLoaded"), nullptr) << "the copy is loaded";

    SetInterfaceBundleID(kCopyID);
    // The second round repeats the look-up after the first has had the chance to keep what it
    // read.
    for (int lookup = 0; lookup < 2; ++lookup) {
        EXPECT_EQ(loadedBundleFolder(kCopyID), copy);
        ASSERT_NE(GetModelAtlasBundle(), nullptr);
        EXPECT_EQ(GetModelAtlasBundle()->path(), host / "ModelAtlas.bundle");
    }
    EXPECT_EQ(loadedBundleFolder(kShellID), original) << "the shipped shell keeps its own";

    writeIdentifier(kRenamedID);
    EXPECT_EQ(loadedBundleFolder(kCopyID), std::nullopt);
    // The identifier file still says kCopyID, which no loaded shell bears any more, so the bundle
    // is out of reach until the file names kRenamedID.
    EXPECT_EQ(GetModelAtlasBundle(), nullptr);
    EXPECT_EQ(loadedBundleFolder(kRenamedID), copy);
    SetInterfaceBundleID(kRenamedID);
    EXPECT_NE(GetModelAtlasBundle(), nullptr);
}

}  // namespace
