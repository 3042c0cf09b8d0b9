// The operation queue of a printer's record and the queue owner's administration thread, in one
// process; the thread's administration sessions run on a scripted protocol layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "interface/lib_admin_thread.h"
#include "interface/lib_device_use.h"
#include "interface/lib_queue.h"
#include "interface/lib_state.h"
#include "interface/tests/interface_fixture.h"
#include "interface/tests/scripted_printer_status.h"
#include "registry/lib_settings.h"

namespace {

using namespace interfacetest;

// The one attribute the tests put in a ticket: its number tells which ticket came back from the
// queue.
constexpr const char* kKey = "orvane.wqs.Probe";

// The raw ticket passes to the OwnedTicket on return, so the caller holds it for as long as it
// needs it and frees nothing by hand.
device::OwnedTicket ticketWith(std::int32_t value) {
    TktLibTicket* ticket = nullptr;
    TktLibCreateTicket(&ticket);
    TktLibSetSInt32(ticket, kKey, value);
    return device::OwnedTicket(ticket);
}

std::int32_t probe(const TktLibTicket* ticket) {
    std::int32_t value = -1;
    TktLibGetSInt32(ticket, kKey, &value);
    return value;
}

// Each test starts with one attached printer record and its address, and then plays both sides
// itself: it enqueues as a requester and dequeues or completes as the queue's owner.
class OperationQueue : public InterfaceTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(LocalSetUp(), kIOS_NoErr);
        ASSERT_EQ(LocalAttachDevice(*LibProcessState().sharedInfo, kURI, 0, device), kIOS_NoErr);
        device->unlock();
        address = CLibPrinterAddress::initWithConnectionType(0, "Stratoline X9", kURI);
    }
    void TearDown() override {
        // Releasing needs the record, so the pointer is reset only afterwards, and the library
        // state goes last, once no device uses it.
        LocalReleaseDevice(*LibProcessState().sharedInfo, *device, nullptr);
        device.reset();
        LocalTearDownIfIdle();
    }

    // The output ticket carries the negated number, so that the two tickets of a request can be
    // told apart: 4 goes in as 4 and -4. Both are freed on return, so a later dequeue depends on
    // the files in the request folder. The check is an EXPECT because a gtest ASSERT cannot stand
    // in a function that returns a value.
    double enqueue(std::uint32_t type, std::int32_t value) {
        const device::OwnedTicket in = ticketWith(value);
        const device::OwnedTicket out = ticketWith(-value);
        double identifier = 0;
        EXPECT_EQ(device->enqueueOperationWithType(type, in.get(), out.get(), &identifier),
                  kCLibDeviceInfoNoErr);
        return identifier;
    }
    std::filesystem::path requests() const { return *device->ticketDirectoryURLForRequest(); }
    std::filesystem::path responses() const { return *device->ticketDirectoryURLForResponse(); }
    // Counts the entries directly in the folder, without descending; a folder that does not exist
    // makes the iterator throw and fails the test.
    static std::size_t filesIn(const std::filesystem::path& folder) {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }

    std::unique_ptr<CLibDeviceInfo> device;
    device::PrinterAddressRef address;
};

TEST_F(OperationQueue, HoldsSixteenOperationsAndRefusesBadArguments) {
    for (int i = 0; i < 16; ++i) {
        enqueue(kCLibOperationGet, i);
    }
    const device::OwnedTicket ticket = ticketWith(0);
    // Starts at 1 so that the 0 found after the refusal shows that the call itself cleared it.
    double identifier = 1;
    EXPECT_EQ(device->enqueueOperationWithType(kCLibOperationSet, ticket.get(), ticket.get(),
                                               &identifier),
              kCLibDeviceInfoQueueFull);
    EXPECT_EQ(identifier, 0.0);
    // The queue is still full here, yet the answer is the parameter error: the missing output
    // ticket is noticed before the lack of room.
    EXPECT_EQ(
        device->enqueueOperationWithType(kCLibOperationGet, ticket.get(), nullptr, &identifier),
        kCLibDeviceInfoParamErr);
    // A stop needs no tickets, so what is refused here is the missing place for the identifier.
    EXPECT_EQ(device->enqueueOperationWithType(kCLibOperationStop, nullptr, nullptr, nullptr),
              kCLibDeviceInfoParamErr);
    // Sixteen operations with two tickets each make 32 files; the refused calls left none behind.
    EXPECT_EQ(filesIn(requests()), 32u);
    // The conversions the library interface reports them with.
    EXPECT_EQ(LocalEnqueue(kLibQueueGet, device.get(), ticket.get(), ticket.get(), &identifier),
              kIOS_ErrInternal);
    EXPECT_EQ(LocalEnqueue(kLibQueueGet, nullptr, ticket.get(), ticket.get(), &identifier),
              kIOS_ErrParam);
}

TEST_F(OperationQueue, DequeueTakesTheHeadWithItsTicketsInOrder) {
    std::unique_ptr<CLibOperationTask> operation;
    EXPECT_EQ(device->dequeueOperation(operation), kCLibDeviceInfoQueueEmpty);
    const double first = enqueue(kCLibOperationGet, 1);
    double stop = 0;
    ASSERT_EQ(device->enqueueOperationWithType(kCLibOperationStop, nullptr, nullptr, &stop),
              kCLibDeviceInfoNoErr);
    // Identifiers grow in the order of enqueuing.
    EXPECT_GT(stop, first);

    ASSERT_EQ(device->dequeueOperation(operation), kCLibDeviceInfoNoErr);
    EXPECT_EQ(operation->identifier(), first);
    EXPECT_EQ(operation->type(), kCLibOperationGet);
    EXPECT_EQ(probe(operation->inputTicket()), 1);
    EXPECT_EQ(probe(operation->outputTicket()), -1);
    // Taking an operation also removes its two files. The stop still in the queue has none, so the
    // folder is already empty.
    EXPECT_EQ(filesIn(requests()), 0u);
    ASSERT_EQ(device->dequeueOperation(operation), kCLibDeviceInfoNoErr);
    EXPECT_EQ(operation->type(), kCLibOperationStop);
    EXPECT_EQ(operation->inputTicket(), nullptr);
    EXPECT_EQ(device->dequeueOperation(operation), kCLibDeviceInfoQueueEmpty);
}

// A request whose ticket file is gone, or holds no ticket (garbage, nothing), can never be carried
// out: it is taken at once without tickets, so that its requester gets an answer instead of
// waiting for its whole wait, and standard error says what stood in the ticket's place.
TEST_F(OperationQueue, LostOrDamagedTicketsAreTakenWithoutTicketsAtOnce) {
    const double gone = enqueue(kCLibOperationGet, 1);
    const double garbage = enqueue(kCLibOperationSet, 2);
    const double empty = enqueue(kCLibOperationGet, 3);
    const double good = enqueue(kCLibOperationControl, 4);
    std::filesystem::remove(requests() /
                            device::TicketFileName(device::TicketFileKind::Input, gone));
    // Opening the file for writing truncates it, so nothing of the real ticket remains before the
    // garbage.
    std::ofstream(requests() / device::TicketFileName(device::TicketFileKind::Output, garbage))
        << "garbage";
    // Opened and closed without a write, the file stays in place with no bytes in it.
    std::ofstream(requests() / device::TicketFileName(device::TicketFileKind::Input, empty))
        .close();

    // The damaged requests come out in the order they were enqueued, ahead of the good one.
    for (const double lost : {gone, garbage, empty}) {
        std::unique_ptr<CLibOperationTask> operation;
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(device->dequeueOperation(operation), kCLibDeviceInfoNoErr);
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(operation->identifier(), lost);
        // One bad ticket costs the request both: each of the three had only its input or its
        // output damaged, and neither is handed over.
        EXPECT_EQ(operation->inputTicket(), nullptr);
        EXPECT_EQ(operation->outputTicket(), nullptr);
        // Compares two truths: the message must appear for the garbage and the empty file, and
        // must not appear for the file that is gone, since nothing stood in its place.
        EXPECT_EQ(told.find("not a ticket of this user's requests") != std::string::npos,
                  lost != gone)
            << told;
    }
    std::unique_ptr<CLibOperationTask> operation;
    ASSERT_EQ(device->dequeueOperation(operation), kCLibDeviceInfoNoErr);
    EXPECT_EQ(operation->identifier(), good);
    EXPECT_EQ(probe(operation->inputTicket()), 4);
    EXPECT_EQ(device->dequeueOperation(operation), kCLibDeviceInfoQueueEmpty);
    // The undamaged partner files are removed as well, such as the output ticket of the request
    // whose input was gone.
    EXPECT_EQ(filesIn(requests()), 0u);
}

TEST_F(OperationQueue, CompletionsGoToTheirRequesterAndAbandonedOnesAreReclaimed) {
    // Plays the owner answering a request. The error number is also the number in the output
    // ticket, so one value checks both halves of the answer.
    const auto complete = [&](double identifier, std::uint32_t error) {
        CLibCompleteTask task(std::make_unique<CLibOperationTask>(
            identifier, kCLibOperationGet, nullptr, ticketWith(static_cast<std::int32_t>(error))));
        task.setError(error);
        return device->addCompleteTask(task);
    };
    // Sixteen answers that came after their requesters had given up, long ago.
    for (std::size_t i = 0; i < kSharedCompleteSlotCount; ++i) {
        // Written straight into the shared list, because no requester is left to wait for these.
        // Identifiers 1 to 16 make them old beside the one that the queue hands out below.
        CompleteSlot& slot = device->contents()->completeList[i];
        slot.slot.taskIdentifier = static_cast<double>(i + 1);
        const std::string name =
            device::TicketFileName(device::TicketFileKind::Output, slot.slot.taskIdentifier);
        std::snprintf(slot.slot.outputTicketName, kSharedStringSize, "%s", name.c_str());
        std::ofstream(responses() / name) << "late";
    }
    EXPECT_EQ(filesIn(responses()), 16u);
    const double fresh = enqueue(kCLibOperationGet, 7);
    ASSERT_EQ(complete(fresh, 16001), kCLibDeviceInfoNoErr);
    // Adding to the full list reclaimed all sixteen old answers together with their files, so only
    // the file of the new answer is left.
    EXPECT_EQ(filesIn(responses()), 1u);

    std::unique_ptr<CLibCompleteTask> task;
    ASSERT_EQ(device->waitForCompleteTaskWithIdentifier(fresh, task), kCLibDeviceInfoNoErr);
    EXPECT_EQ(task->error(), 16001u);
    EXPECT_EQ(probe(task->outputTicket()), 16001);
    // The wait takes the answer out of the list and removes its file.
    EXPECT_EQ(filesIn(responses()), 0u);
    // An identifier of 0 names no request, so the call refuses it instead of waiting.
    EXPECT_EQ(device->waitForCompleteTaskWithIdentifier(0.0, task), kCLibDeviceInfoParamErr);

    // Sixteen answers that requesters may still wait for fill the list.
    for (int i = 0; i < 16; ++i) {
        // The wait above freed the slot of the first answer, so the identifiers from fresh to
        // fresh + 15 fill exactly sixteen slots.
        ASSERT_EQ(complete(fresh + i, 0), kCLibDeviceInfoNoErr);
    }
    // A seventeenth answer is refused rather than pushing out one that may still be fetched.
    EXPECT_EQ(complete(fresh + 16, 0), kCLibDeviceInfoCompleteListFull);
}

class OwnersThread : public OperationQueue {
  protected:
    // As a member, the scripted printer exists before SetUp runs and until TearDown is over, so it
    // outlasts the threads a test starts and stops.
    ScriptedPrinterStatus printer;
};

TEST_F(OwnersThread, ServesQueuedRequestsAndStopsBehindThem) {
    ASSERT_EQ(LocalStartQueuing(device.get(), address.get(), true), kIOS_NoErr);
    EXPECT_TRUE(device->queueOwnerExists());
    EXPECT_EQ(printer.count("open"), 1);
    // A second start with a live owner only counts.
    ASSERT_EQ(LocalStartQueuing(device.get(), address.get(), true), kIOS_NoErr);
    EXPECT_EQ(LibProcessState().multiDeviceControlInfo[kURI].portCount, 2u);
    ASSERT_TRUE(LocalPauseAdminThread(kURI));  // requests wait while a job sends

    // The answers are used up in order: the first get finds the printer online, the second
    // offline.
    printer.script({StatusAnswer::onlineWith(10001), StatusAnswer::offlineWith(0x2000001)});
    Ticket request;
    ASSERT_EQ(IOS_TicketSetAttribute(request.get(), kPrinterOnlineKey, 4), kIOS_NoErr);
    // Each response ticket is held by pointer, so it stays at the same address when the vector
    // grows, and its identifier is kept beside it for the wait later on.
    std::vector<std::pair<double, std::unique_ptr<Ticket>>> gets;
    for (int i = 0; i < 2; ++i) {
        auto response = std::make_unique<Ticket>();
        double identifier = 0;
        ASSERT_EQ(
            LocalEnqueue(kLibQueueGet, device.get(), static_cast<TktLibTicket*>(request.get()),
                         static_cast<TktLibTicket*>(response->get()), &identifier),
            kIOS_NoErr);
        gets.emplace_back(identifier, std::move(response));
    }
    double unknown = 0;
    // An operation type the thread does not know is still accepted into the queue; its requester
    // learns of the error only from the answer, checked at the end.
    ASSERT_EQ(LocalEnqueue(9, device.get(), nullptr, nullptr, &unknown), kIOS_NoErr);
    EXPECT_EQ(printer.count("get"), 0);
    ASSERT_TRUE(LocalResumeAdminThread(kURI));

    // The last context's stop goes behind both: they are answered before the thread ends.
    EXPECT_EQ(LocalStopQueuing(device.get(), address.get()), kIOS_NoErr);  // 2 -> 1
    EXPECT_EQ(LocalStopQueuing(device.get(), address.get()), kIOS_NoErr);
    // Read without a further wait: the last stop returns only after the thread has served both
    // gets and closed its connection.
    EXPECT_EQ(printer.count("get"), 2);
    EXPECT_EQ(printer.count("close"), 1);
    EXPECT_FALSE(device->queueOwnerExists());
    EXPECT_EQ(LibProcessState().multiDeviceControlInfo.count(kURI), 0u);
    // The thread has ended by now, so these answers come from the completion list, where they stay
    // until fetched.
    for (const auto& [identifier, response] : gets) {
        EXPECT_EQ(LocalWaitForTaskComplete(device.get(),
                                           static_cast<TktLibTicket*>(response->get()), identifier),
                  kIOS_NoErr);
    }
    // Neither 0 nor 1, so a getter that writes nothing would be noticed.
    std::uint8_t online = 9;
    EXPECT_EQ(IOS_TicketGetBoolean(gets[0].second->get(), kPrinterOnlineKey, &online), kIOS_NoErr);
    EXPECT_EQ(online, 1);
    EXPECT_EQ(IOS_TicketGetBoolean(gets[1].second->get(), kPrinterOnlineKey, &online), kIOS_NoErr);
    EXPECT_EQ(online, 0);
    EXPECT_EQ(LocalWaitForTaskComplete(device.get(), nullptr, unknown), kIOS_ErrInternal);
}

TEST_F(OwnersThread, AConnectionThatDoesNotOpenMakesNoOwner) {
    printer.openStatus = -1;
    EXPECT_NE(LocalStartQueuing(device.get(), address.get(), true), kIOS_NoErr);
    EXPECT_FALSE(device->queueOwnerExists());
    // The failed start leaves no entry for the printer behind, so there is no thread to pause
    // either.
    EXPECT_EQ(LibProcessState().multiDeviceControlInfo.count(kURI), 0u);
    EXPECT_FALSE(LocalPauseAdminThread(kURI));
}

// A requester waits a minute for its answer before it gives up.
constexpr double kRequesterWait = 60;  // seconds
static_assert(CLibDeviceInfo::kCompletionWait == kRequesterWait);
// The wait the stop below waits out instead: it ends the same way, only sooner.
constexpr CLibDeviceInfo::CompletionWait kShortenedWait{0.5};

// A stop that gets no answer (here: the thread is paused for good) ends the thread all the
// same, takes its stop out of the queue and clears the owner, so that the next request starts a
// thread again instead of waiting for one that is gone.
TEST_F(OwnersThread, AStopWithoutAnAnswerStillEndsTheThreadAndFreesTheQueue) {
    // Read before the override, this ties the wait used outside tests to the minute stated above.
    EXPECT_EQ(CLibDeviceInfo::completionWaitSeam().production().seconds, kRequesterWait);
    const seam::ScopedOverride shortened(CLibDeviceInfo::completionWaitSeam(), kShortenedWait);
    ASSERT_EQ(LocalStartQueuing(device.get(), address.get(), true), kIOS_NoErr);
    ASSERT_TRUE(LocalPauseAdminThread(kURI));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LocalStopQueuing(device.get(), address.get()), kIOS_ErrBusy);
    // The busy status must come from a wait that ran out, not from a refusal at once, so at least
    // the half second has to have passed.
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::duration<double>(kShortenedWait.seconds));
    // The queue was empty, so the stop had taken the first slot; 0 marks the slot as free again.
    EXPECT_EQ(device->contents()->queue[0].taskIdentifier, 0.0);
    EXPECT_FALSE(device->queueOwnerExists());
    EXPECT_EQ(printer.count("close"), 1);

    // The pause belonged to the thread that ended: the new one answers its stop normally.
    ASSERT_EQ(LocalStartQueuing(device.get(), address.get(), false), kIOS_NoErr);
    EXPECT_TRUE(device->queueOwnerExists());
    EXPECT_EQ(LocalStopQueuing(device.get(), address.get()), kIOS_NoErr);
    EXPECT_FALSE(device->queueOwnerExists());
}

}  // namespace
