// What a crash left behind in great number is done away with a slice at a time while the job
// sender answers: its first print is handed off at once, and the rest is done meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "IOSProxyKit/ios_agency.h"
#include "agent_process.h"
#include "counting_printer.h"
#include "sender_fixture.h"

namespace {

using namespace sendertest;

/// Renamed folders that job senders killed between the rename and the removal left behind.
constexpr int kLeftFolders = 10000;
/// How long their removal may take: a few seconds on a quiet machine, under the sanitizers.
constexpr std::chrono::seconds kRemovalPatience{60};

/// The renamed folders in the spool folder `root`.
std::size_t removedFoldersIn(const std::filesystem::path& root) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        count += entry.path().filename().string().find(".removed") != std::string::npos ? 1 : 0;
    }
    return count;
}

// The job sender answers as soon as it starts, while nearly all the folders are still there to
// remove; a print meanwhile is taken into its running queue and sent, and in the end no folder is
// left.
TEST(StartWork, FoldersLeftByACrashNeverHoldTheFirstPrint) {
    const SenderEnvironment environment;
    const auto root = environment.spoolRoot();
    for (int i = 1; i <= kLeftFolders; ++i) {
        const auto folder = root / (std::to_string(i) + ".removed");
        std::filesystem::create_directory(folder);
        writeFile(folder / spool::kJobDataFile, stream({10}));
    }
    AgentProcess agent;
    EXPECT_GT(removedFoldersIn(root), kLeftFolders / 2) << "the job sender answered only once it "
                                                           "had removed what was left";
    CountingPrinter printer;
    const PrinterAddress address(printer.printer().address().c_str());
    const Bytes data = stream({200});
    SpooledJob job(address, "first.tif", 1, "");
    job.append(data);
    job.close(false, kIOSAgencyNoErr);
    EXPECT_TRUE(waitFor([&] { return printer.wholeCopies(data) == 1; }));
    EXPECT_TRUE(
        waitFor([&] { return removedFoldersIn(root) == 0; }, kRemovalPatience, agent.pid()));
}

}  // namespace
