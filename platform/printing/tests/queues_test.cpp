// The queue list and the queues' PPDs come from a private CUPS scheduler.
#include "printing/queues.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include "attributes_ppd.h"
#include "cups_server/cups_server.h"
#include "printing/ppd.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"

namespace {

namespace fs = std::filesystem;

using printingtest::kAttributes;

class Queues : public testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::CupsServer::installed()) {
            SKIP_OR_FAIL_IN_CI() << testsupport::CupsServer::kCupsd
                                 << " is not installed (Debian package cups-daemon)";
        }
        // A fresh scheduler is started for each test. The queues are given out of alphabetical
        // order, and two URIs hold escapes or a query that must come back unchanged.
        server_ = std::make_unique<testsupport::CupsServer>(std::vector<testsupport::CupsQueue>{
            {"beta", "lpd://%5bfe80::1%5d/queue", kAttributes},
            {"alpha", "tarnbe://Printer%20Name/?usb&serial=7", kAttributes},
            {"raw", "socket://127.0.0.1:9", std::nullopt},
        });
        ASSERT_TRUE(server_->running()) << server_->failure();
    }

    // Declared first because both variables take its path; destruction runs in reverse, so the
    // server goes first and the folder last.
    testsupport::TemporaryFolder temporary_;
    testsupport::ScopedVariable tmpdir_{"TMPDIR", temporary_.path().c_str()};
    testsupport::ScopedVariable home_{"HOME", temporary_.path().c_str()};
    std::unique_ptr<testsupport::CupsServer> server_;
};

TEST_F(Queues, ListsEveryQueueWithItsDeviceUri) {
    const std::vector<printing::Queue> queues = printing::localQueues();
    ASSERT_EQ(queues.size(), 3U);
    // Created as beta, alpha, raw, the queues are expected back sorted by name.
    EXPECT_EQ(queues[0].name, "alpha");
    EXPECT_EQ(queues[0].deviceUri, "tarnbe://Printer%20Name/?usb&serial=7");
    EXPECT_EQ(queues[1].name, "beta");
    EXPECT_EQ(queues[1].deviceUri, "lpd://%5bfe80::1%5d/queue");
    EXPECT_EQ(queues[2].name, "raw");
    for (const auto& queue : queues) {
        EXPECT_FALSE(queue.remote) << queue.name;
    }
}

TEST_F(Queues, FetchesAQueuesPpdAndLeavesNoCopyBehind) {
    const auto ppd = printing::Ppd::ofQueue("alpha");
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(ppd->attribute("VQNote"), "first");
    // A queue without a PPD and a queue that does not exist give the same null result.
    EXPECT_EQ(printing::Ppd::ofQueue("raw"), nullptr);
    EXPECT_EQ(printing::Ppd::ofQueue("absent"), nullptr);
    // TMPDIR names this folder, so a fetched copy would show up here as a file. The PPD is still
    // held at this point, so its copy must be gone even while it is in use.
    for (const auto& entry : fs::directory_iterator(temporary_.path())) {
        EXPECT_TRUE(entry.is_directory()) << "left behind: " << entry.path();
    }
}

TEST(QueuesWithoutServer, AnUnreachableServerGivesNoQueuesAndNoPpd) {
    testsupport::TemporaryFolder folder;
    testsupport::ScopedVariable home("HOME", folder.path().c_str());
    // CUPS takes a server name with a leading slash as a domain socket; nothing exists at this
    // path, so connecting fails.
    cupsSetServer((folder / "no-server.sock").c_str());
    EXPECT_TRUE(printing::localQueues().empty());
    EXPECT_EQ(printing::Ppd::ofQueue("alpha"), nullptr);
    // The setting outlives this test; null brings back the default server for later ones.
    cupsSetServer(nullptr);
}

}  // namespace
