// A spool folder on a disk that is all but full: the job sender records in "SendingJob" that a
// copy is about to be opened, and again that its device job is open. Whatever room the disk has,
// the printer gets no connection without the job's data: where the spool folder cannot record the
// copy's sending, the queue stops before the printer is asked for anything.
//
// The job sender runs in a mount namespace of its own, in which a small disk stands over the spool
// folder with the job's folder (kept on the test's disk) mounted into it; a job sent whole cannot
// leave the names of jobs there (its folder is a mount point), which stops the queue after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "agent_process.h"
#include "app/application.h"
#include "qdxa_model_printer.h"
#include "sender_fixture.h"
#include "spool_folder.h"
#include "support/missing_environment.h"
#include "support/small_disk.h"

namespace fullspool {
namespace {

using namespace sendertest;

constexpr const char* kSpoolDisk = "size=128k";
constexpr std::size_t kCopyChunk = 4096;  // bytes; the spool folder's own files are smaller
/// Room on the spool folder's disk, in pages, once the job sender starts: from none to more than
/// its records take.
constexpr int kLeastFreePages = 0;
constexpr int kMostFreePages = 5;
constexpr std::chrono::seconds kPrinterDoneWithin{5};

/// Copies the regular file `from` to `to` with system calls only (it runs in a forked child).
bool copyFile(const char* from, const char* to) {
    const int source = ::open(from, O_RDONLY | O_CLOEXEC);
    const int target = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    char chunk[kCopyChunk];
    ssize_t read = 0;
    bool copied = source >= 0 && target >= 0;
    while (copied && (read = ::read(source, chunk, sizeof chunk)) > 0) {
        copied = ::write(target, chunk, static_cast<std::size_t>(read)) == read;
    }
    copied = copied && read == 0;
    for (const int descriptor : {source, target}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    return copied;
}

/// A path of the spool folder as the test wrote it, and the same path on the small disk.
struct Placed {
    std::string onTestDisk;
    std::string onSmallDisk;
};

/// The spool folder as the job sender finds it, on a small disk of its own with `freePages` pages
/// of room: the spool folder's files copied there, its job folders mounted from the test's disk.
struct SmallSpoolDisk {
    std::string root;
    std::string onTestDisk;  ///< where the spool folder as the test wrote it stays reachable
    std::vector<Placed> files;
    std::vector<Placed> jobFolders;
    std::string filler;  ///< the file that fills the disk
    long pageSize = ::sysconf(_SC_PAGESIZE);

    /// Run in the job sender's process before it starts: system calls only, but for FillDisk.
    bool make(int freePages) const {
        if (!testsupport::EnterOwnMountNamespace() ||
            ::mount(root.c_str(), onTestDisk.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            !testsupport::MountSmallDisk(root, kSpoolDisk) || ::chmod(root.c_str(), 0700) != 0) {
            return false;
        }
        for (const Placed& file : files) {
            if (!copyFile(file.onTestDisk.c_str(), file.onSmallDisk.c_str())) {
                return false;
            }
        }
        for (const Placed& folder : jobFolders) {
            if (::mkdir(folder.onSmallDisk.c_str(), 0700) != 0 ||
                ::mount(folder.onTestDisk.c_str(), folder.onSmallDisk.c_str(), nullptr, MS_BIND,
                        nullptr) != 0) {
                return false;
            }
        }
        testsupport::FillDisk(root);
        struct stat filled {};
        return ::stat(filler.c_str(), &filled) == 0 &&
               ::truncate(filler.c_str(), filled.st_size - freePages * pageSize) == 0;
    }
};

SmallSpoolDisk smallSpoolDisk(const SenderEnvironment& environment) {
    SmallSpoolDisk disk;
    const std::filesystem::path root = environment.spoolRoot();
    const std::filesystem::path onTestDisk = environment.folder() / "spool-on-test-disk";
    std::filesystem::create_directory(onTestDisk);
    disk.root = root.string();
    disk.onTestDisk = onTestDisk.string();
    disk.filler = (root / "filler").string();
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::filesystem::path name = entry.path().filename();
        (entry.is_directory() ? disk.jobFolders : disk.files)
            .push_back({(onTestDisk / name).string(), (root / name).string()});
    }
    return disk;
}

// Whatever room the disk has, from none to more than the records take, the printer never gets a
// job's commands without its data: the record that a copy's device job is open follows the record
// that it is about to open in the room that one has, and a record that finds no room at all stops
// the queue before the printer is asked for anything.
TEST(FullSpoolDisk, NoConnectionReachesThePrinterWithoutTheJobsData) {
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace with small disks of its own can be made here";
    }
    for (int freePages = kLeastFreePages; freePages <= kMostFreePages; ++freePages) {
        SCOPED_TRACE(std::to_string(freePages) + " pages of room");
        const SenderEnvironment environment;
        qdxa_test::ModelPrinter model;
        ASSERT_TRUE(model.printer->start()) << model.printer->error();
        PrinterAddress printer(model.printer->address().c_str());
        const Bytes data = stream({3000, 60000, 70});
        spoolJob(printer, data, 1, false, "full.tif", "");
        const SmallSpoolDisk disk = smallSpoolDisk(environment);
        const auto told = environment.folder() / "told";
        {
            AgentProcess agent(told, [&] { return disk.make(freePages); });
            EXPECT_TRUE(waitFor([&] {
                const auto list = agentJobList();
                return list && (list->stopped || list->jobs.empty());
            })) << "the queue neither stopped nor sent the job";
            EXPECT_EQ(agent.terminate(), jobsender::kExitDone);
        }
        std::ostringstream toldText;
        toldText << std::ifstream(told).rdbuf();
        ASSERT_TRUE(model.printer->waitForIdle(kPrinterDoneWithin));
        for (const testsupport::PrinterJob& job : model.printer->jobs()) {
            EXPECT_TRUE(job.data == text(data))
                << "a connection with " << job.data.size() << " bytes of the job's " << data.size()
                << "; the job sender told: " << toldText.str();
        }
    }
}

}  // namespace
}  // namespace fullspool
