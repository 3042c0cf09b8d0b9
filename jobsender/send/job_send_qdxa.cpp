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

seam::Seam<EndingCloseTiming>& endingCloseTiming() {
    static const EndingCloseTiming production{.wait = kEndingCloseWait};
    static seam::Seam<EndingCloseTiming> seam(production);
    return seam;
}

CJobSendQDXA::CJobSendQDXA() : buffer_(new std::uint8_t[kPacketBufferBytes]()) {}

// The call under way is given up, and a device job it opened is closed with the rest.
CJobSendQDXA::~CJobSendQDXA() {
    ending_ = true;
    for (;;) {
        if (calls_.UnderWay()) {
            GiveUpCall();
            FinishCall(kFinalClosePause);
        } else if (opened_ == 1) {
            closeCancelledDeviceJob();
            if (opened_ == 1 && !calls_.UnderWay()) {
                std::this_thread::sleep_for(kFinalClosePause);
            }
        } else {
            return;
        }
    }
}

// The copy about to go is told as the job is taken, so that a spool folder that cannot record it
// stops the queue at once, before the printer is asked for anything.
void CJobSendQDXA::SetSendingJob(CLocalJob* job) {
    job_ = job;
    if (job_ != nullptr) {
        job_->SetIsJobSend(1);
        tellCopyAboutToOpen(job_->GetOutputNum() + 1);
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

bool CJobSendQDXA::Stopping() const {
    if (GetStopFlag() == 1 || job_->GetIsJobFinish() == 1 ||
        job_->GetProblem() != JobProblem::kNone) {
        return true;
    }
    return ending_ && !MayCloseWhileEnding();
}

void CJobSendQDXA::EndSending() {
    if (!ending_ && AllHandedOver()) {
        endingCloseEnd_ = Clock::now() + endingCloseTiming().current().wait;
    }
    ending_ = true;
}

bool CJobSendQDXA::HasEndingWork() const {
    return calls_.UnderWay() || (job_ != nullptr && MayCloseWhileEnding());
}

// A send or close under way may be handing the copy's bytes over as it is asked; an open is not.
SentSoFar CJobSendQDXA::SentOfCurrentJob() const {
    if (job_ == nullptr) {
        return {};
    }
    return {.wholeCopies = job_->GetOutputNum(),
            .cutBytes = copyBytesOut_,
            .copyBytes = job_->GetFileSize(),
            .underWay = calls_.UnderWay() && call_ != DeviceCall::kOpen,
            .beingWritten = job_->GetIsJobMake() == 1};
}

std::int32_t CJobSendQDXA::SendData() {
    SetWaitFlag(0);
    if (job_ == nullptr) {
        return 0;
    }
    // A call still under way has had its wait: its coming back wakes the loop.
    if (calls_.UnderWay()) {
        if (Stopping()) {
            GiveUpCall();
        }
        return FinishCall(std::chrono::milliseconds{0});
    }
    // A stopped, finished or set-aside job takes one step to close its device job and one to be
    // released.
    if (Stopping()) {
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
                return closeDeviceJob();
            }
            UpdateCurrentJob();
            return 0;
        }
    }
    if (opened_ == 1) {
        return sendBlock();
    }
    return tellCopyAboutToOpen(job_->GetOutputNum() + 1) ? openDeviceJob() : 0;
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

std::int32_t CJobSendQDXA::StartCall(DeviceCall kind, DeviceCallThread::Call call) {
    call_ = kind;
    givenUp_ = false;
    subCode_ = 0;
    calls_.Start(std::move(call));
    return FinishCall(deviceCallTiming().current().stepWait);
}

std::int32_t CJobSendQDXA::FinishCall(std::optional<std::chrono::milliseconds> wait) {
    const std::optional<std::uint32_t> status = calls_.Take(wait);
    if (!status) {
        SetWaitFlag(1);  // the printer keeps the call waiting
        return 0;
    }
    std::int32_t result = 0;
    switch (call_) {
        case DeviceCall::kOpen:
            result = Opened(*status);
            break;
        case DeviceCall::kSend:
            result = Sent(*status);
            break;
        case DeviceCall::kClose:
            result = Closed(*status);
            break;
        case DeviceCall::kCancelledClose:
            CancelClosed(*status);
            break;
    }
    if (result != 0) {
        StopCurrentJob();
    }
    return result;
}

// Tried again at each step until the library takes it: an open is known to it only once under
// way. A cancelled close gives nothing up: it waits for nothing but the library's own work.
void CJobSendQDXA::GiveUpCall() {
    if (givenUp_ || call_ == DeviceCall::kCancelledClose) {
        return;
    }
    void** job = call_ == DeviceCall::kOpen ? &opening_ : &handle_;
    givenUp_ = senderDeviceCalls().current().jobCancel(job) == kIOS_NoErr;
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
    if (!setUpWait_.Due(SetUpWait::Clock::now())) {
        SetWaitFlag(1);
        return 0;
    }
    opening_ = nullptr;
    void* address = job_->GetPrinterAddress();
    return StartCall(DeviceCall::kOpen, [this, address] {
        return senderDeviceCalls().current().jobOpen(&opening_, address, nullptr, &subCode_);
    });
}

// A job opened for a job that is stopping meanwhile is kept to be closed as cancelled; an open
// that such a job gave up, or that failed, leaves no job and is no failure of the printer.
std::int32_t CJobSendQDXA::Opened(std::uint32_t status) {
    if (IOS_IsSetUpFailure(status)) {
        setUpWait_.Failed(SetUpWait::Clock::now());
        waitFor(SetUpWait::WaitReason(status));
        SetWaitFlag(1);
        return 0;
    }
    setUpWait_.Reset();
    job_->SetWaitReason({});
    if (status == kIOS_NoErr && opening_ != nullptr) {
        job_->SetStatusCode(0);
        handle_ = std::exchange(opening_, nullptr);
        opened_ = 1;
        cancelCloses_ = 0;
        if (!Stopping() && !CopyMayGoOn(*job_, job_->GetOutputNum() + 1, CopyStage::kSending)) {
            StopCurrentJob();  // the device job is closed as cancelled in the next step
        }
        return 0;
    }
    if (Stopping()) {
        return 0;
    }
    if (IOS_IsPutOff(status)) {
        ShowPutOff(status);
        SetWaitFlag(1);
        return 0;
    }
    return static_cast<std::int32_t>(status == kIOS_NoErr ? kIOS_ErrInternal : status);
}

void CJobSendQDXA::ShowPutOff(std::uint32_t status) {
    job_->SetStatusCode(status == kIOS_ErrOffline ? static_cast<std::int32_t>(subCode_) : 0);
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
    taken_ = sendLength_;
    const std::uint8_t* block = buffer_.get() + sendPointer_;
    return StartCall(DeviceCall::kSend, [this, handle = handle_, block, last = endOfData_] {
        return senderDeviceCalls().current().jobSend(handle, block, &taken_, last, &subCode_);
    });
}

// What the printer took counts whatever the status; a send that a stopping job gave up is no
// failure: the device job is closed as cancelled next.
std::int32_t CJobSendQDXA::Sent(std::uint32_t status) {
    const std::uint32_t length = std::min(taken_, remaining_);
    copyBytesOut_ += length;
    sendPointer_ += length;
    remaining_ -= length;
    sendLength_ = remaining_;
    if (status == kIOS_NoErr || IOS_IsPutOff(status)) {
        ShowPutOff(status);
        SetWaitFlag(length == 0 ? 1 : 0);
        return 0;
    }
    return Stopping() ? 0 : static_cast<std::int32_t>(status);
}

std::int32_t CJobSendQDXA::closeDeviceJob() {
    return StartCall(DeviceCall::kClose, [this, handle = handle_] {
        return senderDeviceCalls().current().jobClose(handle, 0, &subCode_);
    });
}

// Offline and busy keep the device job open, to be closed again later. Any other status has
// released it in the device library, so its handle is never used again. A copy whose close went
// through has reached the printer, also when its job is stopping meanwhile.
std::int32_t CJobSendQDXA::Closed(std::uint32_t status) {
    if (IOS_IsPutOff(status)) {
        ShowPutOff(status);
        SetWaitFlag(1);
        return 0;
    }
    handle_ = nullptr;
    opened_ = 0;
    if (status != kIOS_NoErr) {
        return Stopping() ? 0 : static_cast<std::int32_t>(status);
    }
    job_->SetStatusCode(0);
    UpdateCurrentJob();
    return 0;
}

// A cancelled device job is closed whatever the printer says, except that an offline or busy
// printer keeps it: the handle stays and the close is tried again, kCancelCloseAttempts times at
// most. The device library keeps the job open after those two answers, for the caller's retry;
// taking them as closed would drop the only handle of a job that is still open, leaving its
// connection and a USB printer's queue held by this program, so that no later job could open
// the printer.
void CJobSendQDXA::closeCancelledDeviceJob() {
    StartCall(DeviceCall::kCancelledClose, [this, handle = handle_] {
        return senderDeviceCalls().current().jobClose(handle, 1, &subCode_);
    });
}

void CJobSendQDXA::CancelClosed(std::uint32_t status) {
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
    copyBytesOut_ = 0;
    std::uint32_t number = job_->GetOutputNum() + 1;
    std::uint32_t single = 0;
    if (job_->ReadSingleJobFlagFromInfo(&single) && single == 1) {
        number = job_->GetCopies();
    }
    if (job_->GetCopies() <= number) {
        job_->SetOutputNum(number);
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

// The job is told released with what of it went out, before its copies' count is cleared. A job
// whose last copy closed whole is done.
void CJobSendQDXA::ClearSendingJob() {
    job_->CalculationFileSize();
    SentSoFar sent = SentOfCurrentJob();
    sent.done = job_->GetIsJobFinish() == 1 && sent.cutBytes == 0 &&
                sent.wholeCopies >= std::max<std::uint32_t>(job_->GetCopies(), 1);
    TellReleased(*job_, sent);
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
    copyBytesOut_ = 0;
    copyAboutToOpen_ = 0;
    setUpWait_.Reset();
}

}  // namespace jobsender
