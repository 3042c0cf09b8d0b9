// The proof profile scan: its list is built on a worker and handed over on the main thread; a
// scan overtaken by a newer one, by a rebuild or by the end of the scanner hands nothing over.
#include "panels/proof_profile_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "fixture_profiles.h"
#include "profiles/profile_menu.h"
#include "scripted_port.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

using panels::ProofProfileScan;

/// A scripted port that counts the calls posted to the main thread.
class PostCountingPort : public dialogs_test::ScriptedPort {
  public:
    void postToMainThread(Callback call) override {
        ScriptedPort::postToMainThread(std::move(call));
        ++posts;
    }
    /// Waits (at most ten seconds) until `count` calls have been posted in all.
    bool waitForPosts(int count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (posts < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return posts >= count;
    }
    std::atomic<int> posts{0};
};

/// The display names of a proof list's rows, in order.
// The names of the list's rows, leaving out the profiles the machine's packages installed.
std::vector<std::string> names(MenuDataArray list) {
    const std::set<std::string> system = profile_test::systemProfileFileNames();
    std::vector<std::string> all;
    const auto count = static_cast<std::int32_t>(list->array()->size());
    for (std::int32_t number = 1; number <= count; ++number) {
        const char *name = nullptr, *file = nullptr, *path = nullptr;
        std::int32_t value1 = 0, value2 = 0;
        bool enabled = false;
        KMenu::GetMenuData2(list, &name, &file, &path, &value1, &value2, &enabled, number);
        if (file != nullptr && system.count(file) != 0) {
            continue;
        }
        all.emplace_back(name);
    }
    return all;
}

class ProofScan : public testing::Test {
  protected:
    void SetUp() override {
        struct Installed {
            const char* file;
            const char* name;
            color::Signature space;
        };
        for (const Installed& profile : {Installed{"paper.icc", "Paper RGB", color::kSpaceRgb},
                                         Installed{"press.icc", "Press CMYK", color::kSpaceCmyk}}) {
            profile_test::FixtureProfile fixture;
            fixture.space = profile.space;
            fixture.description = profile.name;
            profile_test::writeFixtureProfile(home_ / "data/icc" / profile.file, fixture);
        }
    }

    /// A delivery that records which scan delivered, and on which thread, and keeps the list.
    ProofProfileScan::Delivery recordAs(int scan) {
        return [this, scan](MenuDataArray list) {
            delivered.push_back(scan);
            onMainThread = onMainThread && std::this_thread::get_id() == port.mainThread;
            KMenu::DisposeMenuData(&lastList);
            lastList = list;
        };
    }
    void TearDown() override { KMenu::DisposeMenuData(&lastList); }

    // Profile folders of the test's own; the driver's folder is empty.
    testsupport::TemporaryFolder home_;
    testsupport::ScopedVariable data_{"XDG_DATA_HOME", (home_ / "data").c_str()};
    testsupport::ScopedVariable homeVariable_{"HOME", home_.path().c_str()};
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", (home_ / "root").c_str()};
    PostCountingPort port;
    std::vector<int> delivered;
    bool onMainThread = true;
    MenuDataArray lastList = nullptr;
};

TEST_F(ProofScan, TheListArrivesOnTheMainThreadWithCmykProfilesFirst) {
    ProofProfileScan scan(port);
    scan.start(recordAs(1));
    ASSERT_TRUE(port.waitForPosts(1));
    EXPECT_TRUE(delivered.empty());  // nothing lands before the main thread takes it
    port.runPosted();
    ASSERT_EQ(delivered, std::vector<int>{1});
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(names(lastList),
              (std::vector<std::string>{"Press CMYK", kProfileMenuSeparator, "Paper RGB"}));
}

// Each case: what happens after the first scan has posted its list, and which scans then
// deliver when the main thread runs what was posted.
TEST_F(ProofScan, AnOvertakenScanNeverLands) {
    struct Case {
        const char* name;
        std::function<void(ProofProfileScan&)> then;
        std::vector<int> delivered;
    };
    const Case cases[] = {
        {"nothing", [](ProofProfileScan&) {}, {1}},
        {"overtaken by a rebuild", [](ProofProfileScan& scan) { scan.overtake(); }, {}},
        {"a newer scan",
         [this](ProofProfileScan& scan) {
             scan.start(recordAs(2));
             ASSERT_TRUE(port.waitForPosts(2));
         },
         {2}},
        {"stopped", [](ProofProfileScan& scan) { scan.stop(); }, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        delivered.clear();
        port.posts = 0;
        ProofProfileScan scan(port);
        scan.start(recordAs(1));
        ASSERT_TRUE(port.waitForPosts(1));
        each.then(scan);
        port.runPosted();
        EXPECT_EQ(delivered, each.delivered);
    }
}

// The hand-over still waiting when the scanner goes runs later and finds nothing to do; the
// list it carried is freed (the leak checker would tell).
TEST_F(ProofScan, AHandOverAfterTheScannerIsGoneDoesNothing) {
    {
        ProofProfileScan scan(port);
        scan.start(recordAs(1));
        ASSERT_TRUE(port.waitForPosts(1));
    }
    EXPECT_EQ(port.runPosted(), 1u);
    EXPECT_TRUE(delivered.empty());
}

// Stopping at once, while the worker may still be scanning, waits for it: nothing is posted
// afterwards and nothing lands.
TEST_F(ProofScan, StopWaitsForTheWorker) {
    ProofProfileScan scan(port);
    scan.start(recordAs(1));
    scan.start(recordAs(2));
    scan.stop();
    const int posted = port.posts;
    port.runPosted();
    EXPECT_TRUE(delivered.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(port.posts, posted);
}

}  // namespace
