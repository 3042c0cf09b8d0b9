// The basic suite (acquire and release by name and version), the access suite, the handle
// suite and the alias suite.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layouthost/host_codes.h"
#include "suites_fixture.h"

namespace layouthost {
namespace {

TEST(HostSuites, BasicSuiteHandsOutTheDescriptorSuite) {
    Host host;
    const void* suite = nullptr;
    EXPECT_EQ(host.basicSuite()->AcquireSuite(kPSActionDescriptorSuite,
                                              kPSActionDescriptorSuiteVersion, &suite),
              0);
    EXPECT_NE(suite, nullptr);
    // The release has to name the same suite and version as the acquire did, since no pointer is
    // passed back.
    EXPECT_EQ(
        host.basicSuite()->ReleaseSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion),
        0);
}

TEST(HostSuites, OffersExactlyTheSuitesPlugInsUseAtTheirVersions) {
    struct Case {
        const char* name;
        int32_t version;
        bool offered;
    };
    // The version must match exactly: the descriptor suite is refused at one version higher. The
    // last four are known by name in the headers but not offered.
    const std::vector<Case> cases{
        {kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion, true},
        {kPSActionControlSuite, kPSActionControlSuiteVersion, true},
        {kPSActionReferenceSuite, kPSActionReferenceSuiteVersion, true},
        {kPSActionListSuite, kPSActionListSuiteVersion, true},
        {kPSHandleSuite, kPSHandleSuiteVersion, true},
        {kSPAccessSuite, kSPAccessSuiteVersion, true},
        {kPSAliasSuite, kPSAliasSuiteVersion, true},
        {kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion + 1, false},
        {kPSDescriptorRegistrySuite, kPSDescriptorRegistrySuiteVersion, false},
        {kPSUIHooksSuite, kPSUIHooksSuiteVersion, false},
        {kSPRuntimeSuite, kSPRuntimeSuiteVersion, false},
        {kPSResourceSuite, kPSResourceSuiteVersion, false},
    };
    Host host;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.version));
        // The pointer starts as something other than null, so a refused acquire is seen to clear
        // it. A caller that looks only at the pointer then does not use an old suite.
        const void* suite = &host;
        SuiteError error = host.basicSuite()->AcquireSuite(c.name, c.version, &suite);
        EXPECT_EQ(error, c.offered ? kSuiteOk : kSuiteErrorNotFound);
        EXPECT_EQ(suite != nullptr, c.offered);
        // Each offered suite is given back at once. The others were never acquired, so their
        // release fails as well.
        EXPECT_EQ(host.basicSuite()->ReleaseSuite(c.name, c.version),
                  c.offered ? kSuiteOk : kSuiteErrorNotFound);
    }
}

// Two acquires need two releases, and the third release is refused. The log has four lines, since
// only calls that succeeded are written to it.
TEST(HostSuites, AcquisitionsAreCountedAndLoggedAndAReleaseNeedsOne) {
    Host host;
    const SPBasicSuite* basic = host.basicSuite();
    const void* suite = nullptr;
    basic->AcquireSuite(kSPAccessSuite, kSPAccessSuiteVersion, &suite);
    basic->AcquireSuite(kSPAccessSuite, kSPAccessSuiteVersion, &suite);
    EXPECT_EQ(host.acquisitions(kSPAccessSuite), 2);
    EXPECT_EQ(basic->ReleaseSuite(kSPAccessSuite, kSPAccessSuiteVersion), kSuiteOk);
    EXPECT_EQ(basic->ReleaseSuite(kSPAccessSuite, kSPAccessSuiteVersion), kSuiteOk);
    EXPECT_EQ(basic->ReleaseSuite(kSPAccessSuite, kSPAccessSuiteVersion), kSuiteErrorNotFound);
    // This suite is offered but was not acquired by anyone, and the answer is the same as for a
    // suite that does not exist.
    EXPECT_EQ(basic->ReleaseSuite(kPSAliasSuite, kPSAliasSuiteVersion), kSuiteErrorNotFound);
    EXPECT_EQ(host.acquisitions(kSPAccessSuite), 0);
    EXPECT_EQ(host.suiteLog(),
              (std::vector<std::string>{"acquire SP Access Suite 3", "acquire SP Access Suite 3",
                                        "release SP Access Suite 3", "release SP Access Suite 3"}));
}

TEST(HostSuites, APlannedAcquireFailureAnswersItsError) {
    constexpr SuiteError kPlanned = -108;
    Host host;
    // The plan is made for a suite that the host does offer, so the error can come only from the
    // plan. The acquire then counts as not made: there is no pointer, no count and no log line.
    host.failAcquire(kPSAliasSuite, kPlanned);
    const void* suite = &host;
    EXPECT_EQ(host.basicSuite()->AcquireSuite(kPSAliasSuite, kPSAliasSuiteVersion, &suite),
              kPlanned);
    EXPECT_EQ(suite, nullptr);
    EXPECT_EQ(host.acquisitions(kPSAliasSuite), 0);
    EXPECT_TRUE(host.suiteLog().empty());
}

TEST(HostSuites, IsEqualComparesWholeStrings) {
    Host host;
    const SPBasicSuite* basic = host.basicSuite();
    EXPECT_TRUE(basic->IsEqual("SP Interface", HOST_CALLER_INTERFACE));
    // The second text is the first without its last letter, so a comparison that stopped at the
    // end of the shorter one would wrongly call them equal.
    EXPECT_FALSE(basic->IsEqual("SP Interface", "SP Interfac"));
    // A null string is equal to nothing and must not be read.
    EXPECT_FALSE(basic->IsEqual(nullptr, "x"));
}

TEST(HostSuites, AccessSuiteKnowsOnlyThePlugInOfTheMessage) {
    Host host;
    const void* acquired = nullptr;
    host.basicSuite()->AcquireSuite(kSPAccessSuite, kSPAccessSuiteVersion, &acquired);
    const auto* access = static_cast<const SPAccessSuite*>(acquired);
    HostAccessRef ref = nullptr;
    EXPECT_EQ(access->GetPluginAccess(host.message()->plugin, &ref), kSuiteOk);
    EXPECT_NE(ref, nullptr);
    EXPECT_EQ(host.message()->basic, host.basicSuite());
    EXPECT_EQ(access->GetPluginAccess(nullptr, &ref), kSuiteErrorUnknownPlugin);
    // The call before had filled ref, so this shows that a refusal clears it and does not leave
    // the old access in place.
    EXPECT_EQ(ref, nullptr);
}

// Both pointers are taken while the host lives and used after the inner block has destroyed it, as
// a plug-in may do that keeps its suites. The tables must outlive the host, and their routines
// must find out at the call that it is gone.
TEST(HostSuites, SuitesOfAGoneHostAnswerErrors) {
    const SPBasicSuite* basic = nullptr;
    const void* acquired = nullptr;
    {
        Host host;
        basic = host.basicSuite();
        basic->AcquireSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion, &acquired);
    }
    const auto* descriptor = static_cast<const PSActionDescriptorProcs*>(acquired);
    HostActionDescriptor made = nullptr;
    EXPECT_EQ(descriptor->Make(&made), kHostErrorParameter);
    EXPECT_EQ(basic->ReleaseSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion),
              kSuiteErrorNotFound);
}

// The suites have no context: a second living host would take over the first one's plug-in.
TEST(HostSuitesDeathTest, ASecondLivingHostAborts) {
    Host first;
    // GoogleTest runs the statement in a child process, so the abort ends that process and not the
    // test run. The first host has to be alive at this point.
    EXPECT_DEATH(Host second, "");
}

using HandleAndAlias = SuitesFixture;

TEST_F(HandleAndAlias, HandlesAreZeroedBlocksOfTheirSize) {
    constexpr int32_t kSize = 16;
    HostHandle h = handle->New(kSize);
    EXPECT_EQ(handle->GetSize(h), kSize);
    char* bytes = nullptr;
    EXPECT_EQ(handle->GetPointer(h, &bytes), 0);
    EXPECT_EQ(std::vector<char>(bytes, bytes + kSize), std::vector<char>(kSize, 0));
    handle->Dispose(h);
    // The handle is only looked up here, so a disposed one answers -1 and its memory is not read.
    EXPECT_EQ(handle->GetSize(h), -1);
    // A negative size gives null and registers nothing, which the count of live objects below
    // confirms.
    EXPECT_EQ(handle->New(-1), nullptr);
    EXPECT_EQ(host.liveObjects(), 0u);
}

class AliasFolder : public SuitesFixture {
  protected:
    // The process number in the name keeps test programs that run at the same time from sharing a
    // folder, and from deleting it under each other. The folder is made before the test body runs,
    // because an alias can only be made of a path whose folder exists.
    AliasFolder()
        : folder(std::filesystem::temp_directory_path() /
                 ("layouthost_alias_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
    }
    ~AliasFolder() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(AliasFolder, AnAliasOfAFileLeadsBackToItsPath) {
    const std::string path = (folder / "picture.jpg").string();
    HostHandle a = nullptr;
    // The alias is made before the file exists and still leads to it once it has been written.
    ASSERT_EQ(alias->NewAliasFromPath(path.c_str(), &a), 0);
    // The stream is a temporary, so the file is written and closed by the end of this line, before
    // the alias is resolved.
    std::ofstream(path) << "x";
    // The size is an exact fit: the bytes of the path and one for the terminator.
    std::vector<char> buffer(path.size() + 1, 'x');
    EXPECT_EQ(alias->GetAliasPath(a, buffer.data(), static_cast<uint32_t>(buffer.size())), 0);
    EXPECT_EQ(std::string(buffer.data()), path);
    // With one byte less the path is not cut, as GetString does with its text, because a shortened
    // path would name another file. The call fails and leaves an empty string.
    EXPECT_EQ(alias->GetAliasPath(a, buffer.data(), static_cast<uint32_t>(path.size())),
              kHostErrorParameter)
        << "no room for the terminator";
    EXPECT_STREQ(buffer.data(), "");
    handle->Dispose(a);
    EXPECT_EQ(host.liveObjects(), 0u);
}

TEST_F(AliasFolder, UnresolvedAliasesGiveAnEmptyPath) {
    const std::string gone = (folder / "gone.jpg").string();
    HostHandle a = nullptr;
    ASSERT_EQ(alias->NewAliasFromPath(gone.c_str(), &a), 0);  // a file about to be written
    char buffer[256] = "stale";
    // Making the alias worked because the folder is there, but resolving it needs the file. The
    // old text in the buffer has to go, so that a caller who ignores the error does not use it as
    // a path.
    EXPECT_EQ(alias->GetAliasPath(a, buffer, sizeof buffer), kHostErrorFileNotFound);
    EXPECT_STREQ(buffer, "");
    HostHandle notAlias = handle->New(4);
    // The failed call above emptied the buffer, so it is filled again to show that the refusal of
    // a plain handle clears it too.
    std::strcpy(buffer, "stale");
    EXPECT_EQ(alias->GetAliasPath(notAlias, buffer, sizeof buffer), kHostErrorParameter);
    EXPECT_STREQ(buffer, "");
    handle->Dispose(notAlias);
    handle->Dispose(a);
}

TEST_F(AliasFolder, NoAliasOfARelativePathOrOfAMissingFolder) {
    // The first path has no root. The second is absolute, but the folder that should hold the file
    // is missing, which sets it apart from a missing file in an existing folder.
    const std::vector<std::string> refused{"relative/picture.jpg",
                                           (folder / "missing" / "picture.jpg").string()};
    for (const std::string& path : refused) {
        // The handle starts with an address that is not null, so the check below shows that a
        // refusal sets it to null.
        HostHandle a = reinterpret_cast<HostHandle>(&host);
        EXPECT_EQ(alias->NewAliasFromPath(path.c_str(), &a), kHostErrorFileNotFound) << path;
        EXPECT_EQ(a, nullptr);
    }
    EXPECT_EQ(host.liveObjects(), 0u);
}

}  // namespace
}  // namespace layouthost
