// The device registry: the block's layout, records shared between processes, the last
// release, a full registry and unregistration.
#include "registry/lib_shared_info.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "registry/attach_ledger.h"
#include "registry/lib_settings.h"
#include "registry/shared_memory.h"
#include "registry/tests/registry_test_support.h"
#include "registry/work_directory.h"
#include "support/python_oracle.h"

namespace {

using namespace registrytest;

// The registry stores these types raised by one, USB as 1 and LPR as 2;
// connectionTypeForPrinterConnectionType converts them.
constexpr std::uint32_t kPrinterUSB = 0;  // printer address connection types
constexpr std::uint32_t kPrinterLPR = 1;
constexpr const char* kUSBPrinter = "usb://Orvane/Stratoline%20X9?serial=00A1";
constexpr const char* kNetworkPrinter = "net:192.0.2.15";

// The registry objects a case opens, in its own process or in a child, all name the group of
// `work_` and so meet in one block. Each object counts as one user of the block, while
// attachPrinter counts users of a single printer's record.
class LibSharedInfoTest : public ::testing::Test {
  protected:
    std::unique_ptr<CLibSharedInfo> openRegistry() {
        return CLibSharedInfo::initWithGroupName(work_.group(), false);
    }

    // Finds or registers the printer and counts one more user, as an open does.
    static std::unique_ptr<CLibDeviceInfo> attachPrinter(CLibSharedInfo& registry, const char* uri,
                                                         std::uint32_t type = kPrinterUSB) {
        if (registry.lock() != kCLibSharedInfoNoErr) {
            return nullptr;
        }
        auto device = registry.deviceInfoForPrinterAddress(uri, type);
        // The device lock is taken while the registry lock is still held. Otherwise another
        // process could unregister the record, or reuse it for another printer, between finding it
        // and counting the new user. Once the device lock is held, the registry lock is no longer
        // needed and goes first.
        if (device && device->lock() == kCLibDeviceInfoNoErr) {
            registry.unlock();
            device->attach();
            device->unlock();
        } else {
            registry.unlock();
        }
        return device;
    }

    static bool blockExists(const std::string& name) { return std::filesystem::exists(name); }

    PrivateWorkDirectory work_;
};

TEST_F(LibSharedInfoTest, IndependentReaderFindsTheDocumentedLayout) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    // Processes map the same raw bytes, so the size is pinned as a number: a changed field or
    // array length shows up here rather than as two processes disagreeing about offsets.
    EXPECT_EQ(CLibSharedInfo::memorySize(), 289416u);
    auto usb = attachPrinter(*registry, kUSBPrinter, kPrinterUSB);
    auto network = attachPrinter(*registry, kNetworkPrinter, kPrinterLPR);
    ASSERT_NE(usb, nullptr);
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);  // the header names this process
    registry->unlock();
    const std::string block = registry->memoryName();
    // The script reads the block without the C++ structures. It is given the connection types as
    // the registry stores them, 1 and 2, not the 0 and 1 passed to attachPrinter.
    EXPECT_EQ(
        testsupport::runPython(REGISTRY_TEST_DIR "/registry_block_oracle.py",
                               {block, std::to_string(::getpid()), std::string(kUSBPrinter) + ":1",
                                std::string(kNetworkPrinter) + ":2"}),
        0);
}

// The block is a file of the group's work directory, which only this user may enter.
TEST_F(LibSharedInfoTest, BlockIsAFileOfTheUsersOwnWorkDirectory) {
    // The name is the group with ".body" added, and a prefix from the environment goes in front
    // with a dot. An empty group gets no registry at all.
    EXPECT_EQ(device::RegistryBlockName("IJDovoLib"), "IJDovoLib.body");
    EXPECT_EQ(device::RegistryBlockName("K7Q2WZR4MT.IJ.DovoLib"), "K7Q2WZR4MT.IJ.DovoLib.body");
    ::setenv("STRATOLINE_DOVO_SHM_PREFIX", "run42", 1);
    EXPECT_EQ(device::RegistryBlockName("IJDovoLib"), "run42.IJDovoLib.body");
    ::unsetenv("STRATOLINE_DOVO_SHM_PREFIX");
    EXPECT_EQ(CLibSharedInfo::initWithGroupName("", false), nullptr);

    // With a umask of 0 the modes found below are exactly those the library asks for. A umask of
    // 077 would hide a careless 0666 by turning it into 0600.
    const mode_t previous = ::umask(0);
    auto registry = openRegistry();
    ::umask(previous);
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->memoryName(), work_.block().string());
    const std::pair<std::filesystem::path, mode_t> expected[] = {
        {work_.block(), 0600},
        {device::AttachLedgerPath(work_.block()), 0600},
        {work_.base(), 0700},
        {work_.userFolder(), 0700},
    };
    for (const auto& [path, mode] : expected) {
        struct stat status {};
        // lstat describes the entry itself, so a link in its place would not pass by the mode of
        // its target. The mask 07777 also covers the set-user, set-group and sticky bits.
        ASSERT_EQ(::lstat(path.c_str(), &status), 0) << path;
        EXPECT_EQ(status.st_mode & 07777, mode) << path;
        EXPECT_EQ(status.st_uid, ::geteuid()) << path;
    }
}

TEST_F(LibSharedInfoTest, TwoProcessesShareOneRecordUntilTheLastReleaseRemovesTheBlock) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    const std::string name = registry->memoryName();
    auto device = attachPrinter(*registry, kUSBPrinter);
    ASSERT_NE(device, nullptr);
    // The two ticket folders are asked for here so that the checks on their removal, after the
    // last release, have something to prove.
    ASSERT_TRUE(device->ticketDirectoryURLForRequest());
    ASSERT_TRUE(device->ticketDirectoryURLForResponse());

    Pipe ready;
    Pipe release;
    const pid_t child = runChild([&] {
        // The parent signals by closing its end. The child must drop its own copy of the write end
        // first, or its receive() would wait for an end of file that could not come.
        release.closeWrite();
        auto other = openRegistry();
        auto view = other ? attachPrinter(*other, kUSBPrinter) : nullptr;
        ready.send(view ? kReady : 'F');
        release.receive();  // until the parent closes its end
        // The locks are taken in the same order as in attachPrinter, registry before device.
        if (other->lock() != kCLibSharedInfoNoErr || view->lock() != kCLibDeviceInfoNoErr) {
            return 1;
        }
        other->unlock();
        view->detach();
        view->unlock();
        // detach() gave back only the use of the printer. Returning destroys `other`, which gives
        // back the child's share of the block, so both counts fall from 2 to 1.
        return 0;
    });
    release.closeRead();
    ASSERT_EQ(ready.receive(), kReady);
    EXPECT_EQ(device->contents()->attachCount, 2u);
    EXPECT_EQ(registry->contents()->attachCount, 2u);
    // The view points straight into the mapped block, and the first printer registered takes the
    // first record.
    EXPECT_EQ(device->contents(), &registry->contents()->devices[0]);
    release.closeWrite();
    ASSERT_EQ(waitChild(child), 0);
    EXPECT_EQ(device->contents()->attachCount, 1u);
    EXPECT_EQ(registry->contents()->attachCount, 1u) << "the child's release uncounted it";
    EXPECT_TRUE(blockExists(name));

    // This object holds the last share of the block, so its count reaches 0 and the block is
    // removed, even though `device` still counts one user in its record.
    registry.reset();
    EXPECT_FALSE(blockExists(name));
    EXPECT_FALSE(std::filesystem::exists(work_.base() / "RequestTicket"));
    EXPECT_FALSE(std::filesystem::exists(work_.base() / "ResponseTicket"));
    EXPECT_FALSE(std::filesystem::exists(work_.base() / "DistributedLock/SharedInfo.lock"))
        << "the release let go of the registry lock";
    // A view keeps its record's memory mapped after the registry object has gone.
    EXPECT_EQ(device->identifier(), kUSBPrinter);
    device.reset();

    auto next = openRegistry();
    ASSERT_NE(next, nullptr);
    // The first 8 bytes are left out because the header has nonzero fields there, among them the
    // count of 1. All the rest must be zero: nothing of the earlier printer's record may reappear
    // in a new block.
    const auto* bytes = reinterpret_cast<const unsigned char*>(next->contents());
    EXPECT_EQ(next->contents()->attachCount, 1u);
    EXPECT_TRUE(std::all_of(bytes + 8, bytes + CLibSharedInfo::memorySize(),
                            [](unsigned char byte) { return byte == 0; }));
}

// Processes that count users of one printer at once lose no update: the registry and device
// locks exclude each other across processes. The count is raised slowly, so that any overlap
// would lose updates.
TEST_F(LibSharedInfoTest, LocksSerialiseUpdatesFromSeveralProcesses) {
    constexpr int kProcesses = 4;
    constexpr int kRounds = 20;
    auto registry = openRegistry();
    auto device = attachPrinter(*registry, kUSBPrinter);
    ASSERT_NE(device, nullptr);
    Pipe start;
    pid_t children[kProcesses];
    for (pid_t& child : children) {
        child = runChild([&] {
            // Each child closes its copy of the write end; a copy left open in one child would
            // keep the others waiting in receive().
            start.closeWrite();
            auto own = openRegistry();
            if (!own) {
                return 1;
            }
            start.receive();  // all begin together, when the parent closes its end
            for (int round = 0; round < kRounds; ++round) {
                if (own->lock() != kCLibSharedInfoNoErr) {
                    return 2;
                }
                // The record is looked up afresh in every round, so the hand-over from registry
                // lock to device lock is exercised 80 times and not just once per child.
                auto view = own->deviceInfoForPrinterAddress(kUSBPrinter, kPrinterUSB);
                if (!view || view->lock() != kCLibDeviceInfoNoErr) {
                    return 3;
                }
                own->unlock();
                // The count is raised by hand instead of through attach(), to put a pause between
                // reading and writing. Only the device lock guards this stretch, since the
                // registry lock has already been let go.
                const std::uint32_t count = view->contents()->attachCount;
                std::this_thread::sleep_for(1ms);
                view->contents()->attachCount = count + 1;
                view->unlock();
            }
            return 0;
        });
    }
    start.closeRead();
    // With the parent's copy closed, no write end is left, and the waiting children all see the
    // end of file.
    start.closeWrite();
    for (const pid_t child : children) {
        EXPECT_EQ(waitChild(child), 0);
    }
    // The parent's own use plus 4 processes times 20 rounds makes 81; one lost update would leave
    // less. The block's count is back at 1 because each child's registry object released its share
    // on return.
    EXPECT_EQ(device->contents()->attachCount, 1u + kProcesses * kRounds);
    EXPECT_EQ(registry->contents()->attachCount, 1u);
}

TEST_F(LibSharedInfoTest, SeventeenthPrinterGetsNoRecord) {
    auto registry = openRegistry();
    ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);
    // Odd numbers register as LPR, even ones as printer type 3, which the registry stores as
    // Bonjour: 8 of each, 16 in all. Looking a printer up is enough to take a record; nobody
    // attaches here.
    for (int i = 0; i < 16; ++i) {
        const std::string uri = "net:192.0.2." + std::to_string(i);
        ASSERT_NE(registry->deviceInfoForPrinterAddress(uri.c_str(), i % 2 ? kPrinterLPR : 3),
                  nullptr);
    }
    EXPECT_EQ(registry->deviceInfoForPrinterAddress("net:192.0.2.99", kPrinterLPR), nullptr);
    // Number 7 is odd and was registered as LPR, so this lookup repeats both its address and its
    // type.
    EXPECT_NE(registry->deviceInfoForPrinterAddress("net:192.0.2.7", kPrinterLPR), nullptr)
        << "a registered printer is still found";
    EXPECT_EQ(registry->deviceCountForConnectionType(kSharedConnectionLPR), 8u);
    EXPECT_EQ(registry->deviceCountForConnectionType(kSharedConnectionBonjour), 8u);
    EXPECT_EQ(registry->deviceCountForConnectionType(kSharedConnectionUSB), 0u);
    EXPECT_EQ(registry->deviceInfoForPrinterAddress(nullptr, kPrinterLPR), nullptr);
    EXPECT_EQ(registry->deviceInfoForPrinterAddress("", kPrinterLPR), nullptr);
    registry->unlock();
}

TEST_F(LibSharedInfoTest, UnregisteringZeroesTheWholeRecord) {
    auto registry = openRegistry();
    ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);
    auto first = registry->deviceInfoForPrinterAddress(kNetworkPrinter, kPrinterLPR);
    auto second = registry->deviceInfoForPrinterAddress(kUSBPrinter, kPrinterUSB);
    // The lock name is copied out now, because unregistering wipes it from the record.
    const std::string oldLockName = device::SharedString(first->contents()->deviceLockName);
    SharedDeviceRecord* record = first->contents();
    // The marks are set deep inside the queue and the complete list, so clearing just the leading
    // fields of the record would not be enough.
    record->queue[3].operationType = 2;  // stray bytes a queue would leave
    std::strcpy(record->completeList[5].slot.outputTicketName, "OutputTicket_1.0000000000.ticket");

    EXPECT_EQ(registry->unregisterDevice(first.get()), kCLibSharedInfoNoErr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(SharedDeviceRecord),
                            [](unsigned char byte) { return byte == 0; }));
    // The view still points at the record, but the record no longer holds a printer, so a second
    // attempt finds nothing. A null view gets an error of its own.
    EXPECT_EQ(registry->unregisterDevice(first.get()), kCLibSharedInfoNotFound);
    EXPECT_EQ(registry->unregisterDevice(nullptr), kCLibSharedInfoNoDevice);
    EXPECT_EQ(second->identifier(), kUSBPrinter) << "the other record is untouched";

    // The freed record comes before the second printer's and is taken ahead of the unused ones
    // behind it. It gets a new lock name, so the new printer does not share a lock with views left
    // over from the old one.
    auto again = registry->deviceInfoForPrinterAddress("net:198.51.100.1", kPrinterLPR);
    EXPECT_EQ(again->contents(), record) << "the first free record is reused";
    EXPECT_NE(device::SharedString(again->contents()->deviceLockName), oldLockName);
    registry->unlock();
}

TEST_F(LibSharedInfoTest, LongDeviceURIsAreKeptAndMatchedOnTheirFirst255Bytes) {
    auto registry = openRegistry();
    ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);
    // The address has 13 + 400 = 413 characters, of which the record keeps 255.
    const std::string longURI = "usb://Orvane/" + std::string(400, 'x');
    auto device = registry->deviceInfoForPrinterAddress(longURI.c_str(), kPrinterUSB);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->identifier(), longURI.substr(0, 255));
    // The lookup has to shorten the address just as storing it did. Comparing all 413 characters
    // with the stored 255 would never match, and each open would take another record; the count of
    // 1 below rules that out.
    auto same = registry->deviceInfoForPrinterAddress(longURI.c_str(), kPrinterUSB);
    EXPECT_EQ(same->contents(), device->contents());
    EXPECT_EQ(registry->deviceCountForConnectionType(kSharedConnectionUSB), 1u);
    // The record is unregistered through a different view than the one that registered it: what
    // counts is the record, not the view object.
    EXPECT_EQ(registry->unregisterDevice(same.get()), kCLibSharedInfoNoErr);
    registry->unlock();
}

TEST_F(LibSharedInfoTest, LockResultsAndOwnerFields) {
    auto registry = openRegistry();
    EXPECT_EQ(registry->unlock(), kCLibSharedInfoLockMisuse);
    ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);
    // Locking twice through one object is reported at once instead of waiting for a lock that the
    // caller itself holds.
    EXPECT_EQ(registry->lock(), kCLibSharedInfoLockMisuse);
    EXPECT_EQ(registry->contents()->lockOwner, thisProcess());
    auto device = registry->deviceInfoForPrinterAddress(kUSBPrinter, kPrinterUSB);
    // 0xFFFFFFFF stands for no owner. It has to be written when the record is registered, since a
    // zeroed record would hold 0 there.
    EXPECT_EQ(device->contents()->deviceLockOwner, 0xFFFFFFFFu);
    EXPECT_EQ(device->unlock(), kCLibDeviceInfoLockMisuse);
    ASSERT_EQ(device->lock(), kCLibDeviceInfoNoErr);
    EXPECT_EQ(device->lock(), kCLibDeviceInfoLockMisuse);
    EXPECT_EQ(device->contents()->deviceLockOwner, thisProcess());
    EXPECT_EQ(device->unlock(), kCLibDeviceInfoNoErr);
    EXPECT_EQ(registry->unlock(), kCLibSharedInfoNoErr);
}

TEST_F(LibSharedInfoTest, AttachCountsQueueOwnerAndClones) {
    auto registry = openRegistry();
    ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);
    auto device = registry->deviceInfoForPrinterAddress(kUSBPrinter, kPrinterUSB);
    auto network = registry->deviceInfoForPrinterAddress(kNetworkPrinter, kPrinterLPR);
    registry->unlock();
    EXPECT_TRUE(device->shouldUseQueue());
    EXPECT_FALSE(network->shouldUseQueue());

    // Both ends of the count hold fast: one detach too many must not wrap 0 round to the maximum,
    // and one attach too many must not wrap the maximum round to 0.
    EXPECT_EQ(device->detach(), 0u) << "stops at 0";
    EXPECT_EQ(device->attach(), 1u);
    EXPECT_EQ(device->attach(), 2u);
    EXPECT_EQ(device->detach(), 1u);
    device->contents()->attachCount = 0xFFFFFFFFu;
    EXPECT_EQ(device->attach(), 0xFFFFFFFFu) << "stops at the maximum";

    EXPECT_FALSE(device->queueOwnerExists());
    device->setQueueOwner();
    EXPECT_EQ(device->contents()->queueOwner, thisProcess());
    EXPECT_TRUE(device->queueOwnerExists());
    const pid_t child = runIdleChild();
    // The owner is stored as a process identifier, and queueOwnerExists asks whether that process
    // is alive. A nonzero value alone is therefore not enough, as the killed child shows.
    device->contents()->queueOwner = static_cast<std::uint32_t>(child);
    EXPECT_TRUE(device->queueOwnerExists());
    killChild(child);
    EXPECT_FALSE(device->queueOwnerExists()) << "the owner died";
    device->clearQueueOwner();
    EXPECT_EQ(device->contents()->queueOwner, 0xFFFFFFFFu);

    // A clone is a second view on the same record, with locks of its own.
    auto clone = device->clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->contents(), device->contents());
    EXPECT_EQ(clone->identifier(), kUSBPrinter);
    ASSERT_EQ(device->lock(), kCLibDeviceInfoNoErr);
    // The clone shares the record but not the state of the locks: while `device` holds the device
    // lock, the clone sees itself as holding none and cannot release it.
    EXPECT_FALSE(clone->queueLock().isLocking());
    EXPECT_EQ(clone->unlock(), kCLibDeviceInfoLockMisuse) << "the clone does not hold it";
    device->unlock();
    EXPECT_EQ(CLibDeviceInfo::initWithContents(nullptr, work_.group(), false), nullptr);
    EXPECT_EQ(CLibDeviceInfo::initWithContents(device->contents(), "", false), nullptr);
    SharedDeviceRecord empty{};
    EXPECT_EQ(CLibDeviceInfo::initWithContents(&empty, work_.group(), false), nullptr)
        << "a record without lock names";

    // A lock name rewritten in the shared block to lead out of the lock folder makes no view.
    SharedDeviceRecord rewritten = *device->contents();
    // Only this one name is changed, on a local copy of a valid record, so the refusal can come
    // from nothing else and the block itself stays intact.
    std::strcpy(rewritten.completeListLockName, "../../victim");
    EXPECT_EQ(CLibDeviceInfo::initWithContents(&rewritten, work_.group(), false), nullptr);
}

// Processes killed while attached never release their attachments themselves: the next process
// to attach gives them back, so records and the block do not stay taken for good.
TEST_F(LibSharedInfoTest, AttachmentsOfKilledProcessesAreGivenBack) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    auto shared = attachPrinter(*registry, kUSBPrinter);
    ASSERT_NE(shared, nullptr);

    // Two processes share the parent's printer and fill the other 15 records between them; the
    // second one is killed holding the device lock of one of its records.
    struct Holder {
        int firstPrinter, lastPrinter;
        bool holdsADeviceLock;
    };
    // The first process takes printers 0 to 7 and the second 8 to 14, which makes 8 + 7 = 15
    // records. With the shared printer all 16 are in use, so no further printer fits until some
    // are given back.
    const Holder holders[] = {{0, 7, false}, {8, 14, true}};
    std::vector<pid_t> children;
    for (const Holder& holder : holders) {
        Pipe ready;
        children.push_back(runChild([&] {
            auto own = openRegistry();
            auto view = own ? attachPrinter(*own, kUSBPrinter) : nullptr;
            std::vector<std::unique_ptr<CLibDeviceInfo>> views;
            for (int i = holder.firstPrinter; i <= holder.lastPrinter; ++i) {
                const std::string uri = "net:192.0.2." + std::to_string(i);
                views.push_back(attachPrinter(*own, uri.c_str(), kPrinterLPR));
                if (!views.back()) {
                    return 1;
                }
            }
            // A lock whose holder was killed must not block those who come later, so reclaiming is
            // also tried on a record in that state.
            if (holder.holdsADeviceLock && views.back()->lock() != kCLibDeviceInfoNoErr) {
                return 1;
            }
            return view ? reportReadyAndWaitForKill(ready) : 1;
        }));
        // Waiting here lets each child finish attaching before the next one starts, and makes sure
        // that both hold their shares when they are killed.
        ASSERT_EQ(ready.receive(), kReady);
    }
    // The parent and two children make 3 users, of the block as well as of the shared printer.
    EXPECT_EQ(registry->contents()->attachCount, 3u);
    EXPECT_EQ(shared->contents()->attachCount, 3u);
    for (const pid_t child : children) {
        killChild(child);
    }

    // The registry is full at this point, so this attach can succeed only if the dead processes'
    // records are freed before a free one is looked for.
    auto next = attachPrinter(*registry, "net:192.0.2.99", kPrinterLPR);
    EXPECT_NE(next, nullptr) << "the records of the killed processes are free again";
    EXPECT_EQ(registry->contents()->attachCount, 1u);
    EXPECT_EQ(shared->contents()->attachCount, 1u);
    ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);
    // Of the LPR printers only the new one is left; the 15 that the children registered are gone.
    EXPECT_EQ(registry->deviceCountForConnectionType(kSharedConnectionLPR), 1u);
    registry->unlock();

    const std::string name = registry->memoryName();
    registry.reset();
    EXPECT_FALSE(blockExists(name)) << "the last live user removed the block";
}

// A killed process that held only the block: the next registry object gives its share back, and
// its release, as the last one, removes the block and the ticket folders the dead process used.
TEST_F(LibSharedInfoTest, BlockShareOfAKilledProcessIsGivenBack) {
    Pipe ready;
    const pid_t child = runChild([&] {
        auto own = openRegistry();
        if (!own ||
            !CLibDeviceInfo::ticketDirectoryURLForRequestWithGroupName(work_.group(), false)) {
            return 1;
        }
        // The leftover ticket makes sure that the folder is not empty, so its removal has to cope
        // with files the dead process never cleared away.
        std::ofstream(work_.base() / "RequestTicket/InputTicket_1.0000000000.ticket") << "left";
        return reportReadyAndWaitForKill(ready);
    });
    ASSERT_EQ(ready.receive(), kReady);
    killChild(child);

    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    // The count is 1 and not 2: the dead process's share is given back while the block is being
    // opened, before any printer is attached.
    EXPECT_EQ(registry->contents()->attachCount, 1u);
    const std::string name = registry->memoryName();
    registry.reset();
    EXPECT_FALSE(blockExists(name));
    EXPECT_FALSE(std::filesystem::exists(work_.base() / "RequestTicket"));
}

// A holder's process identifier may be reused by a later process: the start time tells them
// apart, so the share of the earlier, dead holder is given back all the same.
TEST_F(LibSharedInfoTest, HolderWhoseIdentifierWasReusedIsGivenBack) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    // This opens the same ledger that the library uses, so entries written here are seen by the
    // registry, and changes it makes are seen through `earlier`.
    auto ledger = device::AttachLedger::open(work_.block());
    ASSERT_NE(ledger, nullptr);
    // An earlier process with this process's identifier, started at another time.
    device::AttachHolder& earlier = ledger->holders().back();
    earlier.process = thisProcess();
    // Identifier and start time together name a process. The identifier is that of a live process,
    // so only the start time, off by one, shows that this holder has gone.
    earlier.startTime = CLibSettings::processStartTime(::getpid()) + 1;
    earlier.blockAttachments = 1;
    // The block's count is raised to match the planted share, making 2. Opening the second object
    // takes that share back, leaving 1, and then adds its own, which gives 2 again; without the
    // reclaim it would be 3.
    ++registry->contents()->attachCount;

    auto second = openRegistry();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(registry->contents()->attachCount, 2u) << "this process's two objects";
    EXPECT_EQ(earlier.process, 0u);
}

// An entry that names a dead process with shares it never had (written by whatever damaged the
// ledger) gives back no more than the living holders leave: two users of a printer stay two.
TEST_F(LibSharedInfoTest, DeadHoldersEntryNeverTakesWhatLivingHoldersHold) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    auto device = attachPrinter(*registry, kNetworkPrinter, kPrinterLPR);
    ASSERT_NE(device, nullptr);
    Pipe ready;
    const pid_t child = runChild([&] {
        auto other = openRegistry();
        auto view = other ? attachPrinter(*other, kNetworkPrinter, kPrinterLPR) : nullptr;
        return view ? reportReadyAndWaitForKill(ready) : 1;
    });
    ASSERT_EQ(ready.receive(), kReady);
    // A child that really ran and was killed supplies an identifier whose process is known to have
    // ended.
    const pid_t dead = runIdleChild();
    killChild(dead);

    auto ledger = device::AttachLedger::open(work_.block());
    ASSERT_NE(ledger, nullptr);
    device::AttachHolder& planted = ledger->holders().back();
    planted.process = static_cast<std::uint32_t>(dead);
    planted.startTime = 1;
    // The block's count is only 2 here, so subtracting 1000 would empty it or wrap it round. The
    // printer is in the first record, hence index 0 below.
    planted.blockAttachments = 1000;
    planted.deviceAttachments[0] = 1000;

    auto again = attachPrinter(*registry, kNetworkPrinter, kPrinterLPR);  // reclaims first
    ASSERT_NE(again, nullptr);
    // The two living uses survive the reclaim, and the attach just made is the third.
    EXPECT_EQ(again->contents()->attachCount, 3u) << "this process twice and the child";
    EXPECT_EQ(registry->contents()->attachCount, 2u) << "this process and the child";
    EXPECT_EQ(planted.process, 0u) << "the entry is given back";
    // The child has to live until the counts are checked, because its shares stand for those that
    // must not be taken.
    killChild(child);
}

// A creator that died between creating the block and sizing it leaves a block of 0 bytes;
// mapping it as it is would raise SIGBUS at the first access.
TEST_F(LibSharedInfoTest, BlockLeftUnsizedIsGrownBeforeUse) {
    // The folder has to be made first, since the block is created by hand before any registry
    // object exists.
    ASSERT_TRUE(device::WorkDirectoryBaseFolder(work_.group(), false));
    // O_EXCL makes the call fail if a block is already there, so the file is certain to be new and
    // empty.
    const int descriptor = ::open(work_.block().c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->contents()->attachCount, 1u);
    // The last record lies far beyond the start of the block, so reading it shows that the file
    // was grown to its full length and not just enough for the header.
    EXPECT_EQ(registry->contents()->devices[15].attachCount, 0u);
}

// What stands in the block's or the ledger's place that this library would not have made there
// (a file too long, a link, a pipe, a second name of another file) is set aside and the registry
// made anew, never read, followed or written through; standard error says what was set aside.
TEST_F(LibSharedInfoTest, WhatStandsInTheBlocksPlaceIsSetAsideAndMadeAnew) {
    // `ledger` picks which of the two files is replaced, and `make` puts the odd entry at that
    // path before the registry is opened.
    struct Case {
        const char* what;
        bool ledger;
        std::function<void(const std::filesystem::path&)> make;
    };
    const auto elsewhere = work_.path() / "elsewhere";
    const Case cases[] = {
        {"a block too long", false,
         [](const auto& path) {
             std::ofstream(path) << std::string(CLibSharedInfo::memorySize() + 1, 'x');
         }},
        {"a link", false,
         [&](const auto& path) { std::filesystem::create_symlink(elsewhere, path); }},
        {"a named pipe", false, [](const auto& path) { ::mkfifo(path.c_str(), 0600); }},
        {"a second name", true,
         [&](const auto& path) { std::filesystem::create_hard_link(elsewhere, path); }},
        {"a ledger too long", true,
         [](const auto& path) { std::ofstream(path) << std::string(99999, '\xFF'); }},
    };
    ASSERT_TRUE(device::WorkDirectoryBaseFolder(work_.group(), false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed and created anew rather than emptied, because an entry set aside by
        // an earlier case may still be a second name of it. It must also exist before the hard
        // link can be made.
        std::filesystem::remove(elsewhere);
        std::ofstream(elsewhere) << "";
        const auto path = c.ledger ? device::AttachLedgerPath(work_.block()) : work_.block();
        c.make(path);
        ::testing::internal::CaptureStderr();
        auto registry = openRegistry();
        const std::string told = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(registry->contents()->attachCount, 1u);
        // Attaching uses the ledger as well as the block, so both must work again, whichever was
        // replaced.
        EXPECT_NE(attachPrinter(*registry, kNetworkPrinter, kPrinterLPR), nullptr);
        EXPECT_NE(told.find(path.string()), std::string::npos) << told;
        EXPECT_NE(told.find("set aside"), std::string::npos) << told;
        // Had the library opened the block through the link, sizing it would have grown this file
        // to 289416 bytes.
        EXPECT_EQ(std::filesystem::file_size(elsewhere), 0u) << "nothing written through";
        registry.reset();
        EXPECT_FALSE(std::filesystem::exists(path)) << "the last user removed it";
    }
}

TEST(RegistryConversions, Tables) {
    // Known types are raised by one, which leaves 0 free for unknown ones: 4 and 0xFFFFFFFF both
    // give 0.
    const std::uint32_t types[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {0xFFFFFFFF, 0}};
    for (const auto& [printer, registry] : types) {
        EXPECT_EQ(CLibSharedInfo::connectionTypeForPrinterConnectionType(printer), registry);
    }
    // Each row holds a lock error, then the registry's code and the device's code for it. The two
    // numberings differ, and an unknown value such as 99 is treated like 4.
    const std::uint32_t lockErrors[][3] = {{0, 0, 0}, {1, 3, 4},  {2, 2, 3},
                                           {3, 2, 3}, {4, 4, 12}, {99, 4, 12}};
    for (const auto& [lock, shared, device] : lockErrors) {
        EXPECT_EQ(CLibSharedInfo::errorForLockError(lock), shared) << lock;
        EXPECT_EQ(CLibDeviceInfo::errorForLockError(lock), device) << lock;
    }
    // Ticket errors without a device code of their own, here 1, 3 and 6, become 12, the code that
    // unknown lock errors also get.
    const int ticketErrors[][2] = {{0, 0}, {1, 12}, {2, 2}, {3, 12}, {4, 6}, {5, 7}, {6, 12}};
    for (const auto& [ticket, device] : ticketErrors) {
        EXPECT_EQ(CLibDeviceInfo::errorForTicketError(ticket), static_cast<std::uint32_t>(device));
    }
}

TEST(RegistryUUID, FreshUpperCaseRandomUUIDs) {
    const std::string first = CLibSharedInfo::uuidCString();
    // 32 hexadecimal digits and 4 hyphens make 36 characters. The digit check below admits no
    // lower-case letters.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << first;
    EXPECT_NE(first, CLibSharedInfo::uuidCString());
}

}  // namespace
