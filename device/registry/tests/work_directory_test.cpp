// The work directory: where it lives, how its folders are made, and ticket file names.
#include "registry/work_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <fstream>

#include "DovoCommonLib/ios_status.h"
#include "registry/lib_device_info.h"
#include "registry/lib_lock.h"
#include "registry/tests/registry_test_support.h"

namespace {

using namespace registrytest;

TEST(TicketFileName, TenDecimalsAndTheTicketExtension) {
    EXPECT_EQ(device::TicketFileName(device::TicketFileKind::Input, 787000000.5),
              "InputTicket_787000000.5000000000.ticket");
    EXPECT_EQ(device::TicketFileName(device::TicketFileKind::Output, 787000000.5),
              "OutputTicket_787000000.5000000000.ticket");
    EXPECT_EQ(device::TicketFileName(device::TicketFileKind::Output, 0.125),
              "OutputTicket_0.1250000000.ticket");
    // A host that sets a locale with a decimal comma changes nothing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        // `TicketFileName` formats with `std::to_chars`, which ignores the locale. A printf-style
        // conversion would give 1,5000000000 here, and processes with different locales would then
        // disagree on the name of the same ticket.
        EXPECT_EQ(device::TicketFileName(device::TicketFileKind::Input, 1.5),
                  "InputTicket_1.5000000000.ticket");
        // The locale belongs to the whole process, so it is put back for the tests that run after
        // this one.
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST(WorkDirectory, GroupNamesAndBaseFolders) {
    PrivateWorkDirectory work;
    EXPECT_EQ(LibGroupName(false), "IJDovoLib");
    EXPECT_EQ(LibGroupName(true), "K7Q2WZR4MT.IJ.DovoLib");
    // The effective user id in the path keeps users who share one caches folder apart. Nothing has
    // to exist yet: `placeOf` takes a missing user folder as usable, and asking for the base makes
    // no folder.
    EXPECT_EQ(device::WorkDirectoryBase("IJDovoLib", false),
              work.path() / ("caches/Orvane-" + std::to_string(::geteuid())) / "TARN/IJDovoLib");
    // A sandbox group is placed under the home folder without a look at the shared caches.
    EXPECT_EQ(device::WorkDirectoryBase("K7Q2WZR4MT.IJ.DovoLib", true),
              work.path() / "home/.local/share/group-containers/K7Q2WZR4MT.IJ.DovoLib");
    EXPECT_EQ(
        device::WorkDirectoryFolderPath(work.group(), false, device::WorkFolder::RequestTicket),
        work.base() / "RequestTicket");
}

// Each folder of the work directory is the user's alone, mode 0700 exactly, whatever the
// creation mask; so is a folder of the user's found with a wider mode.
TEST(WorkDirectory, FoldersAreTheUsersOwnWhateverTheCreationMask) {
    PrivateWorkDirectory work;
    std::filesystem::create_directories(work.base() / "RequestTicket");
    // An explicit chmod is needed because the creation mask would trim the mode of a newly made
    // folder.
    ASSERT_EQ(::chmod((work.base() / "RequestTicket").c_str(), 0777), 0);
    // This mask strips every permission bit, so a folder made by a plain mkdir with 0700 would end
    // up with mode 0. Only code that sets the mode itself gets past the check below.
    const mode_t previous = ::umask(0777);
    const auto locks =
        device::WorkDirectoryFolder(work.group(), false, device::WorkFolder::DistributedLock);
    const auto request =
        CLibDeviceInfo::ticketDirectoryURLForRequestWithGroupName(work.group(), false);
    // The response folder is asked for with the sandbox flag, so one run covers both the place in
    // the shared caches and the one under the home folder.
    const auto response =
        CLibDeviceInfo::ticketDirectoryURLForResponseWithGroupName(work.group(), true);
    ::umask(previous);
    // The mask is restored before this check because a failed ASSERT leaves the test at once.
    ASSERT_TRUE(locks && request && response);
    EXPECT_EQ(*request, work.base() / "RequestTicket");
    // The list stops below the caches and group-containers folders: those are made when missing
    // but otherwise keep the mode they have.
    for (const auto& folder : {*locks, work.base(), work.base().parent_path(), work.userFolder(),
                               *request, *response, response->parent_path()}) {
        struct stat status {};
        ASSERT_EQ(::lstat(folder.c_str(), &status), 0) << folder;
        // The mask 07777 also catches a set-group-id or sticky bit, which 0777 would let through.
        EXPECT_EQ(status.st_mode & 07777, 0700u) << folder;
        EXPECT_EQ(status.st_uid, ::geteuid()) << folder;
    }
    // An empty group name is turned down before any path is built; appended to the path, it would
    // name the folder that holds all groups.
    EXPECT_FALSE(device::WorkDirectoryFolder("", false, device::WorkFolder::RequestTicket));
}

TEST(WorkDirectory, FolderBlockedByAFileIsNotMade) {
    PrivateWorkDirectory work;
    std::filesystem::create_directories(work.base());
    std::ofstream(work.base() / "ResponseTicket") << "in the way";
    // The home folder is tried only when the user's own folder in the shared caches fails. A
    // failure further down, as here, yields no folder.
    EXPECT_FALSE(CLibDeviceInfo::ticketDirectoryURLForResponseWithGroupName(work.group(), false));
}

// A folder replaced by a link (by whatever means) leads nowhere the library writes.
TEST(WorkDirectory, FoldersReplacedByLinksAreRefused) {
    struct Case {
        const char* what;
        device::WorkFolder folder;
        bool linkTheBase;  // else the folder itself is the link
    };
    const Case cases[] = {
        {"lock folder", device::WorkFolder::DistributedLock, false},
        {"request folder", device::WorkFolder::RequestTicket, false},
        {"response folder", device::WorkFolder::ResponseTicket, false},
        {"base under the lock folder", device::WorkFolder::DistributedLock, true},
        {"base under the request folder", device::WorkFolder::RequestTicket, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateWorkDirectory work;
        const auto elsewhere = work.path() / "elsewhere";
        std::filesystem::create_directories(elsewhere);
        // `WorkDirectoryFolderPath` only computes the path, which leaves the name free for the
        // link.
        const auto link = c.linkTheBase
                              ? work.base()
                              : device::WorkDirectoryFolderPath(work.group(), false, c.folder);
        std::filesystem::create_directories(link.parent_path());
        std::filesystem::create_directory_symlink(elsewhere, link);

        // `makeFolders` checks each component in turn from the top, so a linked base stops it
        // before the folder inside is tried.
        EXPECT_FALSE(device::WorkDirectoryFolder(work.group(), false, c.folder));
        if (c.folder == device::WorkFolder::DistributedLock) {
            EXPECT_EQ(CLibLock::initWithName("Test.lock", work.group(), 0, false), nullptr);
        }
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "nothing is made through the link";
    }
}

TEST(WorkDirectory, ClearTicketFilesRemovesBothTicketFoldersOnly) {
    PrivateWorkDirectory work;
    const auto request =
        device::WorkDirectoryFolder(work.group(), false, device::WorkFolder::RequestTicket);
    const auto response =
        device::WorkDirectoryFolder(work.group(), false, device::WorkFolder::ResponseTicket);
    const auto locks =
        device::WorkDirectoryFolder(work.group(), false, device::WorkFolder::DistributedLock);
    ASSERT_TRUE(request && response && locks);
    // With a file in one ticket folder and none in the other, the removal has to cope with both a
    // filled and an empty folder.
    std::ofstream(*request / device::TicketFileName(device::TicketFileKind::Input, 1.0))
        << "ticket";
    std::ofstream(*locks / "SharedInfo.lock") << "";
    CLibDeviceInfo::clearTicketFilesWithGroupName(work.group(), false);
    EXPECT_FALSE(std::filesystem::exists(*request));
    EXPECT_FALSE(std::filesystem::exists(*response));
    EXPECT_TRUE(std::filesystem::exists(*locks / "SharedInfo.lock"));
}

TEST(WorkDirectory, PrepareReplacesAFileAndReportsWhatCannotBeMade) {
    PrivateWorkDirectory work;
    std::filesystem::create_directories(work.base().parent_path());
    std::ofstream(work.base()) << "a file where the folder belongs";
    // `WorkDirectoryPrepare` looks at the base without following links and removes whatever is
    // there if it is not a folder, then makes the folders.
    EXPECT_EQ(device::WorkDirectoryPrepare(work.group(), false), kIOS_NoErr);
    EXPECT_TRUE(std::filesystem::is_directory(work.base()));
    EXPECT_EQ(device::WorkDirectoryPrepare(work.group(), false), kIOS_NoErr)
        << "an existing folder";

    // The caches folder itself is a file: the home folder's caches hold the work directory; when
    // the home folder is a file too, nothing can be made.
    std::ofstream(work.path() / "blocked") << "";
    ::setenv("STRATOLINE_CACHES", (work.path() / "blocked").c_str(), 1);
    // A caches path that is not a folder fails `keepsWhatUsersMake`, so `placeOf` turns to the
    // home folder and remembers that choice for later calls in this process.
    EXPECT_EQ(device::WorkDirectoryPrepare(work.group(), false), kIOS_NoErr);
    EXPECT_TRUE(
        std::filesystem::is_directory(work.path() / "home/.cache/Orvane/TARN" / work.group()));
    ::setenv("HOME", (work.path() / "blocked").c_str(), 1);
    // The remembered choice leads straight to the home folder, where `makeTop` cannot make a
    // folder beneath a file. No third place is tried, so the error is returned.
    EXPECT_EQ(device::WorkDirectoryPrepare(work.group(), false), kIOS_ErrWorkDirectory);
}

}  // namespace
