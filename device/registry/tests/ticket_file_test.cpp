#include "registry/ticket_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "registry/registry_error.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "orvane.wqs.Probe";
constexpr std::int32_t kProbe = 4711;
constexpr std::uintmax_t kHugeFile = 64 * 1024 * 1024;
constexpr uid_t kNobody = 65534;

device::OwnedTicket probeTicket() {
    TktLibTicket* ticket = nullptr;
    TktLibCreateTicket(&ticket);
    TktLibSetSInt32(ticket, kKey, kProbe);
    return device::OwnedTicket(ticket);
}

std::int32_t probe(const device::OwnedTicket& ticket) {
    std::int32_t value = -1;
    TktLibGetSInt32(ticket.get(), kKey, &value);
    return value;
}

// A link at the temporary name (left by whatever) would otherwise make the writer create or
// truncate the file it points at.
TEST(TicketFile, WriteReplacesALinkPlantedAtItsTemporaryNameWithoutFollowingIt) {
    testsupport::TemporaryFolder folder;
    const fs::path victim = folder / "victim";
    fs::create_directory(folder / "tickets");
    const fs::path tickets = folder / "tickets";
    const std::string name = "InputTicket_1.000000.plist";
    fs::create_symlink(victim, device::TemporaryTicketPath(tickets / name));

    ASSERT_EQ(device::WriteTicketFile(tickets, name, probeTicket().get()), kCLibDeviceInfoNoErr);
    EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "written through the planted link";
    EXPECT_FALSE(fs::exists(fs::symlink_status(device::TemporaryTicketPath(tickets / name))));
    struct stat status {};
    ASSERT_EQ(::lstat((tickets / name).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "this user's alone";

    device::OwnedTicket read;
    bool lost = true;
    ASSERT_EQ(device::ReadTicketFile(tickets, name, read, lost), kCLibDeviceInfoNoErr);
    EXPECT_FALSE(lost);
    EXPECT_EQ(probe(read), kProbe);
}

// Names come from the registry block: only a plain file of this user in the folder itself that
// holds a ticket is read; a pipe does not hold the reader, and a name leading out of the folder
// counts as a lost ticket. Anything else in a ticket's place is no ticket of this user's requests:
// it is lost at once rather than tried again and again, and standard error says what it is. A
// file far larger than any ticket is not read whole.
TEST(TicketFile, ReadTakesOnlyATicketThisUsersProcessesWrote) {
    testsupport::TemporaryFolder folder;
    const fs::path tickets = folder / "tickets";
    fs::create_directory(tickets);
    ASSERT_EQ(device::WriteTicketFile(folder.path(), "outside.plist", probeTicket().get()),
              kCLibDeviceInfoNoErr);
    fs::create_symlink(folder / "outside.plist", tickets / "link.plist");
    fs::create_hard_link(folder / "outside.plist", tickets / "second-name.plist");
    ASSERT_EQ(::mkfifo((tickets / "pipe.plist").c_str(), 0666), 0);
    fs::create_directory(tickets / "folder.plist");
    std::ofstream(tickets / "huge.plist").close();
    fs::resize_file(tickets / "huge.plist", kHugeFile);  // sparse: no disk space taken
    std::ofstream(tickets / "garbage.plist") << "no ticket at all";
    std::ofstream(tickets / "empty.plist").close();
    std::vector<std::string> refused = {"link.plist",   "second-name.plist", "pipe.plist",
                                        "folder.plist", "huge.plist",        "garbage.plist",
                                        "empty.plist"};
    if (::geteuid() == 0) {
        ASSERT_EQ(device::WriteTicketFile(tickets, "other-user.plist", probeTicket().get()),
                  kCLibDeviceInfoNoErr);
        ASSERT_EQ(::chown((tickets / "other-user.plist").c_str(), kNobody, kNobody), 0);
        refused.push_back("other-user.plist");
    }
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        device::OwnedTicket read;
        bool lost = false;
        ::testing::internal::CaptureStderr();
        EXPECT_NE(device::ReadTicketFile(tickets, name, read, lost), kCLibDeviceInfoNoErr);
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(read, nullptr);
        EXPECT_TRUE(lost);
        EXPECT_NE(told.find((tickets / name).string()), std::string::npos) << told;
        EXPECT_NE(told.find("not a ticket of this user's requests"), std::string::npos) << told;
        // In the name of the program that uses the library, never the library's own.
        EXPECT_EQ(told.rfind("device_registry_tests: the ticket file ", 0), 0u) << told;
    }
    for (const char* name : {"../outside.plist", "gone.plist", "", ".."}) {
        SCOPED_TRACE(name);
        device::OwnedTicket read;
        bool lost = false;
        EXPECT_NE(device::ReadTicketFile(tickets, name, read, lost), kCLibDeviceInfoNoErr);
        EXPECT_EQ(read, nullptr);
        EXPECT_TRUE(lost);
    }
}

TEST(TicketFile, RemoveTakesOnlyFilesOfTheFolder) {
    testsupport::TemporaryFolder folder;
    const fs::path tickets = folder / "tickets";
    fs::create_directory(tickets);
    ASSERT_EQ(device::WriteTicketFile(folder.path(), "victim.plist", probeTicket().get()),
              kCLibDeviceInfoNoErr);
    ASSERT_EQ(device::WriteTicketFile(tickets, "own.plist", probeTicket().get()),
              kCLibDeviceInfoNoErr);
    for (const char* name : {"../victim.plist", "..", ".", ""}) {
        device::RemoveTicketFile(tickets, name);
    }
    device::RemoveTicketFile(std::nullopt, "own.plist");
    EXPECT_TRUE(fs::exists(folder / "victim.plist"));
    EXPECT_TRUE(fs::exists(tickets));
    EXPECT_TRUE(fs::exists(tickets / "own.plist"));
    device::RemoveTicketFile(tickets, "own.plist");
    EXPECT_FALSE(fs::exists(tickets / "own.plist"));
}

}  // namespace
