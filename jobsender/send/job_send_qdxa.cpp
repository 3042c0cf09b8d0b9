// One step at a time: read whole packets, open the device job, send, close, next copy.
#include "send/job_send_qdxa.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "DovoCommonLib/ios_status.h"
#include "bytes/byte_order.h"
#include "job/local_job.h"
#include "job/tell.h"
#include "send/device_calls.h"

namespace jobsender {
namespace {

constexpr std::uint8_t kMagic0 = 0xCD;
constexpr std::uint8_t kMagic1 = 0xCA;
constexpr std::size_t kPayloadLengthAt = 8;  // big-endian, in the 20-byte header
/// Pause between the closes of a cancelled device job at destruction, where no later step comes.
constexpr std::chrono::milliseconds kFinalClosePause{100};

}  // namespace

CJobSendQDXA::CJobSendQDXA() : buffer_(new std::uint8_t[kPacketBufferBytes]()) {}

CJobSendQDXA::~CJobSendQDXA() {
    while (opened_ == 1) {
        closeCancelledDeviceJob();
        if (opened_ == 1) {
            std::this_thread::sleep_for(kFinalClosePause);
        }
    }
}

void CJobSendQDXA::SetSendingJob(CLocalJob* job) {
    job_ = job;
    if (job_ != nullptr) {
        job_->SetIsJobSend(1);
    }
}

void CJobSendQDXA::DeleteCurrentJob() {
    if (job_ != nullptr) {
        job_->SetIsJobFinish(1);
    }
}

std::uint32_t CJobSendQDXA::GetJobType() {
    return kJobTypeQDXA;
}

std::int32_t CJobSendQDXA::SendData() {
    SetWaitFlag(0);
    if (job_ == nullptr) {
        return 0;
    }
    // A stopped, finished or set-aside job takes one step to close its device job and one to be
    // released.
    if (GetStopFlag() == 1 || job_->GetIsJobFinish() == 1 ||
        job_->GetProblem() != JobProblem::kNone) {
        if (opened_ == 1) {
            closeCancelledDeviceJob();
        } else {
            ClearSendingJob();
        }
        return 0;
    }
    if (remaining_ == 0) {
        // A job that cannot be sent never stops the queue: it is set aside, and the jobs behind
        // it are sent.
        const JobProblem problem = ReadPacketData();
        if (problem != JobProblem::kNone) {
            job_->SetAside(problem);
            return 0;
        }
        if (remaining_ == 0) {
            if (endOfData_ == 0) {
                SetWaitFlag(1);  // the data has not arrived yet
                return 0;
            }
            // An empty stream never opened a device job: there is nothing to close.
            if (opened_ == 1) {
                const std::int32_t closed = closeDeviceJob();
                if (closed != 0) {
                    StopCurrentJob();
                    return closed;
                }
                if (opened_ == 1) {
                    SetWaitFlag(1);
                    return 0;
                }
            }
            UpdateCurrentJob();
            return 0;
        }
    }
    const bool opening = opened_ == 0;
    const std::uint32_t copy = job_->GetOutputNum() + 1;
    if (opening && !tellCopyAboutToOpen(copy)) {
        return 0;
    }
    const std::int32_t result = opening ? openDeviceJob() : sendBlock();
    if (result != 0) {
        StopCurrentJob();
    } else if (opening && opened_ == 1 && !CopyMayGoOn(*job_, copy, CopyStage::kSending)) {
        StopCurrentJob();  // the device job is closed as cancelled in the next step
    }
    return result;
}

bool CJobSendQDXA::tellCopyAboutToOpen(std::uint32_t copy) {
    if (copyAboutToOpen_ == copy) {
        return true;
    }
    if (!CopyMayGoOn(*job_, copy, CopyStage::kAboutToOpen)) {
        StopCurrentJob();
        return false;
    }
    copyAboutToOpen_ = copy;
    return true;
}

// W is where the next bytes go and R the end of the last whole packet. A header whose payload
// does not fit, or has not arrived, stays pending: it is carried to the front of the buffer for
// the next call.
JobProblem CJobSendQDXA::ReadPacketData() {
    std::uint8_t* buffer = buffer_.get();
    std::size_t write = 0;
    std::size_t ready = 0;
    JobProblem result = JobProblem::kNone;
    if (carryOffset_ != 0) {
        std::memmove(buffer, buffer + carryOffset_, kPacketHeaderBytes);
    }
    for (;;) {
        if (headerPending_ == 0) {
            std::uint32_t length = kPacketHeaderBytes;
            if (!job_->ReadData(buffer + write, &length)) {
                result = JobProblem::kUnreadableData;
                break;
            }
            carryOffset_ = 0;
            if (length == 0) {
                result = endOfReadable(false);
                break;
            }
        }
        headerPending_ = 1;
        if (buffer[write] != kMagic0 || buffer[write + 1] != kMagic1) {
            result = JobProblem::kNoPacket;
            break;
        }
        const std::size_t payload = bytes::loadBE16(buffer + write + kPayloadLengthAt);
        write += kPacketHeaderBytes;
        if (write + payload > kPacketBufferBytes) {
            carryOffset_ = static_cast<std::int64_t>(write - kPacketHeaderBytes);
            break;
        }
        if (payload > 0) {
            auto length = static_cast<std::uint32_t>(payload);
            const bool read = job_->ReadData(buffer + write, &length);
            if (!read || length == 0) {
                carryOffset_ = static_cast<std::int64_t>(write - kPacketHeaderBytes);
                result = read ? endOfReadable(true) : JobProblem::kUnreadableData;
                break;
            }
        }
        headerPending_ = 0;
        carryOffset_ = 0;
        write += payload;
        ready = write;
        if (ready + kPacketHeaderBytes > kPacketBufferBytes) {
            break;
        }
    }
    if (ready > 0) {
        sendPointer_ = 0;
        sendLength_ = static_cast<std::uint32_t>(ready);
        remaining_ = sendLength_;
    }
    if (job_->GetIsJobMake() == 0 && job_->GetSendSize() >= job_->GetFileSize()) {
        endOfData_ = 1;
    }
    return result;
}

// Nothing more could be read. While the job is being written its data has not arrived yet; once
// it is complete, a packet cut short (a header read whose payload is missing, or less than a
// header left) means the stream is broken: waiting would block the queue for ever.
JobProblem CJobSendQDXA::endOfReadable(bool insidePacket) {
    if (job_->GetIsJobMake() != 0) {
        return JobProblem::kNone;
    }
    job_->CalculationFileSize();
    return insidePacket || job_->GetSendSize() < job_->GetFileSize() ? JobProblem::kCutPacket
                                                                     : JobProblem::kNone;
}

std::int32_t CJobSendQDXA::openDeviceJob() {
    const auto now = SetUpWait::Clock::now();
    if (!setUpWait_.Due(now)) {
        SetWaitFlag(1);
        return 0;
    }
    void* handle = nullptr;
    std::uint32_t subCode = 0;
    const std::uint32_t status = senderDeviceCalls().current().jobOpen(
        &handle, job_->GetPrinterAddress(), nullptr, &subCode);
    if (IOS_IsSetUpFailure(status)) {
        setUpWait_.Failed(now);
        waitFor(SetUpWait::WaitReason(status));
        SetWaitFlag(1);
        return 0;
    }
    setUpWait_.Reset();
    job_->SetWaitReason({});
    if (status == kIOS_NoErr && handle != nullptr) {
        job_->SetStatusCode(0);
        handle_ = handle;
        opened_ = 1;
        cancelCloses_ = 0;
        return 0;
    }
    if (IOS_IsPutOff(status)) {
        job_->SetStatusCode(status == kIOS_ErrOffline ? static_cast<std::int32_t>(subCode) : 0);
        SetWaitFlag(1);
        return 0;
    }
    return static_cast<std::int32_t>(status == kIOS_NoErr ? kIOS_ErrInternal : status);
}

// The reason is told when the wait begins and whenever it changes (another folder has no room),
// not at every try.
void CJobSendQDXA::waitFor(std::string reason) {
    if (reason != job_->GetWaitReason()) {
        tell("job %u \"%s\" is %s; it stays in the spool and is tried again every %lld seconds",
             job_->GetJobID(), job_->GetJobName(), reason.c_str(),
             static_cast<long long>(kSetUpRetryPause.count()));
    }
    job_->SetWaitReason(std::move(reason));
}

std::int32_t CJobSendQDXA::sendBlock() {
    std::uint32_t length = sendLength_;
    std::uint32_t subCode = 0;
    const std::uint32_t status = senderDeviceCalls().current().jobSend(
        handle_, buffer_.get() + sendPointer_, &length, endOfData_, &subCode);
    length = std::min(length, remaining_);
    sendPointer_ += length;
    remaining_ -= length;
    sendLength_ = remaining_;
    if (status == kIOS_NoErr || IOS_IsPutOff(status)) {
        job_->SetStatusCode(status == kIOS_ErrOffline ? static_cast<std::int32_t>(subCode) : 0);
        SetWaitFlag(length == 0 ? 1 : 0);
        return 0;
    }
    return static_cast<std::int32_t>(status);
}

// Offline and busy keep the device job open, to be closed again later. Any other status has
// released it in the device library, so its handle is never used again.
std::int32_t CJobSendQDXA::closeDeviceJob() {
    std::uint32_t subCode = 0;
    const std::uint32_t status = senderDeviceCalls().current().jobClose(handle_, 0, &subCode);
    if (IOS_IsPutOff(status)) {
        job_->SetStatusCode(status == kIOS_ErrOffline ? static_cast<std::int32_t>(subCode) : 0);
        return 0;
    }
    handle_ = nullptr;
    opened_ = 0;
    if (status != kIOS_NoErr) {
        return static_cast<std::int32_t>(status);
    }
    job_->SetStatusCode(0);
    return 0;
}

// A cancelled device job is closed whatever the printer says, except that an offline or busy
// printer keeps it: the handle stays and the close is tried again, kCancelCloseAttempts times at
// most. The device library keeps the job open after those two answers, for the caller's retry;
// taking them as closed would drop the only handle of a job that is still open, leaving its
// connection and a USB printer's queue held by this program, so that no later job could open
// the printer.
void CJobSendQDXA::closeCancelledDeviceJob() {
    std::uint32_t subCode = 0;
    const std::uint32_t status = senderDeviceCalls().current().jobClose(handle_, 1, &subCode);
    if (IOS_IsPutOff(status) && ++cancelCloses_ < kCancelCloseAttempts) {
        SetWaitFlag(1);
        return;
    }
    if (job_ != nullptr) {
        job_->SetStatusCode(0);
    }
    handle_ = nullptr;
    opened_ = 0;
    cancelCloses_ = 0;
}

// The printer makes the copies itself from one stream when the job says so.
void CJobSendQDXA::UpdateCurrentJob() {
    std::uint32_t number = job_->GetOutputNum() + 1;
    std::uint32_t single = 0;
    if (job_->ReadSingleJobFlagFromInfo(&single) && single == 1) {
        number = job_->GetCopies();
    }
    if (job_->GetCopies() <= number) {
        job_->SetIsJobFinish(1);
        ClearSendingJob();
        return;
    }
    job_->SetOutputNum(number);
    job_->SetSendSize(0);
    job_->CloseFile();
    job_->OpenFile();
    endOfData_ = 0;
    // The copy that went whole is told at once, before the next is read or opened.
    tellCopyAboutToOpen(number + 1);
}

void CJobSendQDXA::ClearSendingJob() {
    job_->SetStatusCode(0);
    job_->SetWaitReason({});
    job_->SetSendSize(0);
    job_->SetOutputNum(0);
    job_->SetIsJobSend(0);
    job_->CloseFile();
    job_ = nullptr;
    carryOffset_ = 0;
    headerPending_ = 0;
    endOfData_ = 0;
    sendPointer_ = 0;
    sendLength_ = 0;
    remaining_ = 0;
    copyAboutToOpen_ = 0;
    setUpWait_.Reset();
}

}  // namespace jobsender
