// PPD files open plain or compressed, and their attributes are found in file order by exact
// keyword.
#include "printing/ppd.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "attributes_ppd.h"
#include "support/bounded_call.h"
#include "support/missing_environment.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

using printingtest::kAttributes;

// The lookup is case-sensitive: "VQNote" is found, while "vqnote" gives nothing.
TEST(Ppd, AttributesByExactKeywordInFileOrder) {
    const auto ppd = printing::Ppd::openFile(kAttributes);
    ASSERT_NE(ppd, nullptr);
    EXPECT_TRUE(ppd->hasAttributes());
    EXPECT_EQ(ppd->modelName(), "Stratoline Attribute Test");
    EXPECT_EQ(ppd->attribute("VQNote"), "first");
    // An attribute present without a value gives an empty string, which callers can tell from the
    // nullopt of an absent one.
    EXPECT_EQ(ppd->attribute("VQEmpty"), "");
    EXPECT_EQ(ppd->attribute("FileVersion"), "1.0");
    EXPECT_EQ(ppd->attribute("vqnote"), std::nullopt);
    EXPECT_EQ(ppd->attribute("VQAbsent"), std::nullopt);
}

TEST(Ppd, CompressedFilesOpenAndOtherFilesDoNot) {
    testsupport::TemporaryFolder folder;
    const fs::path compressed = folder / "attributes.ppd.gz";
    // With -c, gzip writes to its standard output, so the shared test PPD stays in place; the
    // quotes keep paths with spaces whole.
    const std::string command =
        "gzip -c '" + kAttributes.string() + "' > '" + compressed.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto ppd = printing::Ppd::openFile(compressed);
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(ppd->attribute("VQNote"), "first");

    // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
    // openFile reads it. The line begins like a PPD's first keyword but lacks its colon.
    std::ofstream(folder / "notes.txt") << "*PPD-Adobe is what this is not\n";
    EXPECT_EQ(printing::Ppd::openFile(folder / "notes.txt"), nullptr);
    EXPECT_EQ(printing::Ppd::openFile(folder / "absent.ppd"), nullptr);
}

// A pipe among the PPDs, directly or through a link, is no PPD and must not hold the walk.
TEST(Ppd, OnlyRegularFilesAreOpenedAndNothingIsWaitedOn) {
    testsupport::TemporaryFolder folder;
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here;
    // hence the time limit on the calls below.
    ASSERT_EQ(::mkfifo((folder / "pipe.ppd").c_str(), 0600), 0);
    fs::create_symlink(folder / "pipe.ppd", folder / "link.ppd");
    fs::create_directory(folder / "folder.ppd");
    for (const char* name : {"pipe.ppd", "link.ppd", "folder.ppd"}) {
        const fs::path path = folder / name;
        EXPECT_EQ(testsupport::runBounded([&] { return printing::Ppd::openFile(path) == nullptr; },
                                          std::chrono::seconds(10)),
                  testsupport::BoundedOutcome::kTrue)
            << name;
    }
    // A link is judged by its target: the link to the pipe is refused, this one to a regular file
    // opens.
    fs::create_symlink(kAttributes, folder / "attributes.ppd");
    const auto linked = printing::Ppd::openFile(folder / "attributes.ppd");
    ASSERT_NE(linked, nullptr) << "a link to a PPD opens";
    EXPECT_EQ(linked->modelName(), "Stratoline Attribute Test");
}

TEST(Ppd, TestFilesPassTheConformanceTest) {
    if (::access("/usr/bin/cupstestppd", X_OK) != 0) {
        SKIP_OR_FAIL_IN_CI() << "cupstestppd is not installed (Debian package cups-client)";
    }
    // Every entry of the data folder goes through the checker, so a file added there must be a
    // conforming PPD.
    for (const auto& entry : fs::directory_iterator(PRINTING_TEST_DATA_DIR)) {
        const std::string command = "cupstestppd -q '" + entry.path().string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << entry.path();
    }
}

}  // namespace
