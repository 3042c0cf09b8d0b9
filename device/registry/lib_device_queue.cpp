// The operation queue and the complete list of a printer's record.
//
// Queued requests travel as ticket files: the requester writes both tickets to the request
// folder and names them in its queue slot; the queue owner's thread reads and deletes them, and
// writes the answer to the response folder, named in a complete slot. The queue slots are
// touched under the record's queue lock, the complete slots under its complete-list lock; no
// operation holds both.

#include <chrono>
#include <cstring>
#include <thread>

#include "registry/lib_device_info.h"
#include "registry/lib_settings.h"
#include "registry/ticket_file.h"
#include "registry/work_directory.h"
#include "transport/wait_limit.h"

namespace {

// Seconds from 1970-01-01 to 2001-01-01, the epoch of task identifiers.
constexpr double kSeconds1970To2001 = 978307200.0;

// Uses the wall clock because identifiers are compared between processes. A clock at 978307260
// seconds after 1970 gives 60.0. The fraction is kept, so two identifiers within one second still
// differ.
double secondsSince2001() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - kSeconds1970To2001;
}

// A lock of the record taken with dead-owner recovery, released when the scope ends.
class RecordLock {
  public:
    // The lock result is translated at once, so a method can return status() to its caller as it
    // is. The slots may be touched only after status() has been found to be kCLibDeviceInfoNoErr,
    // since construction succeeds even when the lock was not obtained.
    RecordLock(CLibLock& lock, std::uint32_t& owner)
        : lock_(lock),
          status_(CLibDeviceInfo::errorForLockError(lock.lockWithOwnerReference(&owner))) {}
    ~RecordLock() {
        // A lock that was not obtained must not be released here.
        if (status_ == kCLibDeviceInfoNoErr) {
            lock_.unlock();
        }
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    std::uint32_t status() const { return status_; }

  private:
    CLibLock& lock_;
    std::uint32_t status_;
};

// Zeroes the whole field first, so no bytes of an older name remain in the shared record. At most
// kSharedStringSize - 1 bytes are copied, which leaves a terminating zero; a longer name is cut.
void setName(char (&field)[kSharedStringSize], const std::string& name) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), std::min(name.size(), kSharedStringSize - 1));
}

// A taskIdentifier of 0.0 is what marks a slot as free, and every search for a free slot in this
// code relies on it.
void clearSlot(QueueSlot& slot) {
    slot.taskIdentifier = 0.0;
    slot.operationType = 0;
    std::memset(slot.inputTicketName, 0, sizeof slot.inputTicketName);
    std::memset(slot.outputTicketName, 0, sizeof slot.outputTicketName);
}

bool needsTickets(std::uint32_t type) {
    return type == kCLibOperationGet || type == kCLibOperationSet || type == kCLibOperationControl;
}

// Removes slot `index` of the queue: the later slots move up and the last is cleared.
void removeQueueSlot(SharedDeviceRecord& record, std::size_t index) {
    // With A, B, C waiting, removing index 1 leaves A, C. Closing the gap keeps the waiting slots
    // together from index 0, so the head is always slot 0 and the first free slot is the tail. The
    // bound stops one short because each step reads the slot after it.
    for (std::size_t i = index; i + 1 < kSharedQueueSlotCount; ++i) {
        record.queue[i] = record.queue[i + 1];
    }
    clearSlot(record.queue[kSharedQueueSlotCount - 1]);
}

}  // namespace

std::uint32_t CLibDeviceInfo::enqueueOperationWithType(std::uint32_t type,
                                                       const TktLibTicket* inputTicket,
                                                       const TktLibTicket* outputTicket,
                                                       double* identifier) {
    // Tickets count only as a pair: an operation that needs none but comes with a single one is
    // queued without tickets.
    const bool withTickets = inputTicket != nullptr && outputTicket != nullptr;
    if (identifier == nullptr || (needsTickets(type) && !withTickets)) {
        return kCLibDeviceInfoParamErr;
    }
    *identifier = 0.0;
    // Held until the method returns, also while the ticket files are written, so no other process
    // can take the chosen slot in between.
    RecordLock lock(*queueLock_, contents_->queueLockOwner);
    if (lock.status() != kCLibDeviceInfoNoErr) {
        return lock.status();
    }
    // Taken under the lock, which its holders keep for far longer than the clock's resolution:
    // two enqueues never get the same identifier.
    const double task = secondsSince2001();
    QueueSlot* slot = nullptr;
    // As removals leave no gaps, the first free slot lies directly behind the last waiting
    // operation, which keeps the queue first in, first out.
    for (QueueSlot& candidate : contents_->queue) {
        if (candidate.taskIdentifier == 0.0) {
            slot = &candidate;
            break;
        }
    }
    if (slot == nullptr) {
        return kCLibDeviceInfoQueueFull;
    }
    std::string inputName;
    std::string outputName;
    if (withTickets) {
        const auto folder = ticketDirectoryURLForRequest();
        if (!folder) {
            return kCLibDeviceInfoWriteErr;
        }
        inputName = device::TicketFileName(device::TicketFileKind::Input, task);
        outputName = device::TicketFileName(device::TicketFileKind::Output, task);
        // Both files are written before the slot is filled in. A failure then leaves the queue as
        // it was, and the queue owner cannot meet a slot whose files are still to come.
        std::uint32_t status = device::WriteTicketFile(*folder, inputName, inputTicket);
        if (status == kCLibDeviceInfoNoErr) {
            status = device::WriteTicketFile(*folder, outputName, outputTicket);
        }
        if (status != kCLibDeviceInfoNoErr) {
            // The input file may already be there when writing the output fails; no slot will name
            // it, so it is removed here.
            device::RemoveTicketFile(folder, inputName);
            return status;
        }
    }
    // Without tickets both names stay empty, which tells dequeueOperation not to look for files.
    clearSlot(*slot);
    slot->taskIdentifier = task;
    slot->operationType = type;
    setName(slot->inputTicketName, inputName);
    setName(slot->outputTicketName, outputName);
    *identifier = task;
    return kCLibDeviceInfoNoErr;
}

std::uint32_t CLibDeviceInfo::dequeueOperation(std::unique_ptr<CLibOperationTask>& operation) {
    operation.reset();
    RecordLock lock(*queueLock_, contents_->queueLockOwner);
    if (lock.status() != kCLibDeviceInfoNoErr) {
        return lock.status();
    }
    // A copy, not a reference: removeQueueSlot moves the next operation into slot 0, and the
    // head's values are still needed after that.
    const QueueSlot head = contents_->queue[0];
    if (head.taskIdentifier == 0.0) {
        return kCLibDeviceInfoQueueEmpty;
    }
    const std::string inputName = device::SharedString(head.inputTicketName);
    const std::string outputName = device::SharedString(head.outputTicketName);
    const auto folder = ticketDirectoryURLForRequest();
    device::OwnedTicket input;
    device::OwnedTicket output;
    if (!inputName.empty() && !outputName.empty()) {
        bool inputLost = false;
        bool outputLost = false;
        // The output ticket is read only once the input has been. A missing folder sets neither
        // lost flag, so it counts as a passing failure and the operation stays queued.
        std::uint32_t status = folder ? device::ReadTicketFile(*folder, inputName, input, inputLost)
                                      : kCLibDeviceInfoOtherErr;
        if (status == kCLibDeviceInfoNoErr) {
            status = device::ReadTicketFile(*folder, outputName, output, outputLost);
        }
        if (status != kCLibDeviceInfoNoErr && !(inputLost || outputLost)) {
            // Unreadable for now: behind the others, to be tried again when it is the head.
            removeQueueSlot(*contents_, 0);
            // The removal has just freed the last slot, so a place is always found. With A, B, C
            // waiting and A unreadable, the queue becomes B, C, A, and one bad head does not block
            // the others. A keeps its identifier, by which its requester still knows it.
            for (QueueSlot& slot : contents_->queue) {
                if (slot.taskIdentifier == 0.0) {
                    slot = head;
                    break;
                }
            }
            return status;
        }
        if (status != kCLibDeviceInfoNoErr) {
            // The input may have been read before the output proved lost. Dropping both means the
            // operation carries a full pair or nothing.
            input.reset();  // lost: it is answered without tickets
            output.reset();
        }
    }
    // Built before the slot is removed, so if the allocation throws, the operation is still queued
    // with its files in place.
    operation = std::make_unique<CLibOperationTask>(head.taskIdentifier, head.operationType,
                                                    std::move(input), std::move(output));
    removeQueueSlot(*contents_, 0);
    device::RemoveTicketFile(folder, inputName);
    device::RemoveTicketFile(folder, outputName);
    return kCLibDeviceInfoNoErr;
}

bool CLibDeviceInfo::removeOperationWithIdentifier(double identifier) {
    RecordLock lock(*queueLock_, contents_->queueLockOwner);
    if (lock.status() != kCLibDeviceInfoNoErr) {
        return false;
    }
    for (std::size_t i = 0; i < kSharedQueueSlotCount; ++i) {
        const QueueSlot& slot = contents_->queue[i];
        // The test against 0.0 keeps a call with identifier 0.0 from matching a free slot.
        // Comparing doubles for equality works because the identifier is handed around as a copy
        // and not computed again.
        if (slot.taskIdentifier != 0.0 && slot.taskIdentifier == identifier) {
            const auto folder = ticketDirectoryURLForRequest();
            // The files go before the slot does: `slot` refers into the queue, and after the
            // removal it would show the names of the next operation.
            device::RemoveTicketFile(folder, device::SharedString(slot.inputTicketName));
            device::RemoveTicketFile(folder, device::SharedString(slot.outputTicketName));
            removeQueueSlot(*contents_, i);
            return true;
        }
    }
    return false;
}

std::uint32_t CLibDeviceInfo::addCompleteTask(const CLibCompleteTask& task) {
    RecordLock lock(*completeListLock_, contents_->completeListLockOwner);
    if (lock.status() != kCLibDeviceInfoNoErr) {
        return lock.status();
    }
    const auto folder = ticketDirectoryURLForResponse();
    // Answers whose requesters gave up would otherwise hold their slots for good.
    const double oldest = secondsSince2001() - kCompletionLifetime;
    for (CompleteSlot& slot : contents_->completeList) {
        // An identifier is the time at which the operation was queued, so the age runs from the
        // request and not from the answer. With a lifetime of 90 seconds and a clock at 1000,
        // `oldest` is 910: a completion numbered 905 is cleared and one numbered 920 stays.
        if (slot.slot.taskIdentifier != 0.0 && slot.slot.taskIdentifier < oldest) {
            device::RemoveTicketFile(folder, device::SharedString(slot.slot.outputTicketName));
            clearSlot(slot.slot);
            slot.result = 0;
        }
    }
    CompleteSlot* free = nullptr;
    // Completions are looked up by identifier, so their order does not matter: freed slots are
    // reused where they are and nothing is moved up.
    for (CompleteSlot& slot : contents_->completeList) {
        if (slot.slot.taskIdentifier == 0.0) {
            free = &slot;
            break;
        }
    }
    if (free == nullptr) {
        return kCLibDeviceInfoCompleteListFull;
    }
    std::string outputName;
    if (task.outputTicket() != nullptr) {
        // The folder matters only for an answer with a ticket; one that carries just a result is
        // posted without it.
        if (!folder) {
            return kCLibDeviceInfoWriteErr;
        }
        outputName = device::TicketFileName(device::TicketFileKind::Output, task.identifier());
        // Written before the slot is filled, so that a failed write leaves the slot free and no
        // requester finds an answer whose file is missing.
        if (const std::uint32_t status =
                device::WriteTicketFile(*folder, outputName, task.outputTicket());
            status != kCLibDeviceInfoNoErr) {
            return status;
        }
    }
    clearSlot(free->slot);
    // Carries the requester's own identifier, the only thing waitForCompleteTaskWithIdentifier
    // searches by.
    free->slot.taskIdentifier = task.identifier();
    free->slot.operationType = task.type();
    setName(free->slot.outputTicketName, outputName);
    free->result = task.error();
    return kCLibDeviceInfoNoErr;
}

// Both objects are function statics, so every view in the process shares one seam. Its value is
// read once at the start of a wait, and a later override does not alter a wait already running.
seam::Seam<CLibDeviceInfo::CompletionWait>& CLibDeviceInfo::completionWaitSeam() {
    static constexpr CompletionWait kProductionWait{kCompletionWait};
    static seam::Seam<CompletionWait> seam(kProductionWait);
    return seam;
}

std::uint32_t CLibDeviceInfo::waitForCompleteTaskWithIdentifier(
    double identifier, std::unique_ptr<CLibCompleteTask>& task) {
    task.reset();
    // 0.0 marks free slots, so searching for it would take an empty slot for an answer.
    if (identifier == 0.0) {
        return kCLibDeviceInfoParamErr;
    }
    // A steady clock, so that setting the system time neither shortens nor stretches the wait.
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::duration<double> wait(completionWaitSeam().current().seconds);
    const std::chrono::duration<double> retry(
        CLibSettings::sharedSettings().waitForCompleteTaskRetryInterval());
    for (;;) {
        // Carries a failed ticket read out of the locked scope, so that the pause below happens
        // with the lock released. Sleeping with it held would keep the queue owner from posting
        // the very answer awaited here.
        std::uint32_t kept = kCLibDeviceInfoNoErr;
        {
            RecordLock lock(*completeListLock_, contents_->completeListLockOwner);
            if (lock.status() != kCLibDeviceInfoNoErr) {
                return lock.status();
            }
            for (CompleteSlot& slot : contents_->completeList) {
                if (slot.slot.taskIdentifier != identifier) {
                    continue;
                }
                const std::string outputName = device::SharedString(slot.slot.outputTicketName);
                const auto folder = ticketDirectoryURLForResponse();
                device::OwnedTicket output;
                if (!outputName.empty()) {
                    bool lost = false;
                    // The lost flag is not used here: a read that fails for either reason ends the
                    // wait with its code.
                    kept = folder ? device::ReadTicketFile(*folder, outputName, output, lost)
                                  : kCLibDeviceInfoOtherErr;
                }
                if (kept == kCLibDeviceInfoNoErr) {
                    task = std::make_unique<CLibCompleteTask>(std::make_unique<CLibOperationTask>(
                        identifier, slot.slot.operationType, nullptr, std::move(output)));
                    task->setError(slot.result);
                    // Slot and file are given up only after the ticket has been read and the task
                    // built; until then the answer stays in the list.
                    clearSlot(slot.slot);
                    slot.result = 0;
                    // `outputName` is a copy, so it still names the file although the slot has
                    // been cleared.
                    device::RemoveTicketFile(folder, outputName);
                    return kCLibDeviceInfoNoErr;
                }
                break;
            }
        }
        std::this_thread::sleep_for(retry);
        // A failed read is reported after one pause and not retried here. Its slot stays taken
        // until another call collects it or addCompleteTask clears it by age.
        if (kept != kCLibDeviceInfoNoErr) {
            return kept;
        }
        // A requester whose wait limit ends its waits (a cancelled job's) gives up at once.
        if (std::chrono::steady_clock::now() - start >= wait || device::waitLimitReached()) {
            // The limits are tested after a look at the list and a pause, so even a wait of 0
            // seconds looks once, and the call can overrun its wait by about one retry interval
            // plus the time spent getting the lock.
            return kCLibDeviceInfoNoCompletion;
        }
    }
}
