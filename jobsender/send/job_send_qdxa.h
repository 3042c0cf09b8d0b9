// Sends a job's stream of QDXA packets from its growing "JobData" to its printer: whole packets
// are read into a 128 KiB buffer as they arrive, a device job is opened when the first are
// ready, the buffer goes out block by block, and the device job is closed at the end of the
// data; then the stream is sent again for the next copy.
//
// Each packet is a 20-byte header (magic CD CA at 0, big-endian payload length at 8) and its
// payload; everything else of the header passes to the printer as it stands. A job that cannot be
// sent, its data unreadable, holding a packet that does not begin with the magic or, finished,
// ending inside a packet, is set aside (its device job closed as cancelled) and the queue goes on
// with the next job. While the printer is offline or busy the same operation is tried again in
// the next step; so is the open while the device library cannot be set up (send/set_up_wait.h),
// which the job shows and which is told once. Any other failure of the printer stops the queue.
//
// The device calls run on a thread of their own (send/device_call_thread.h): a step waits for its
// call only a moment, and a call that the printer keeps waiting comes back to a later step, the
// events being served meanwhile. A job stopped, deleted or set aside while its call is under way
// gives the call up (IOS_JobCancel), so that its device job is closed as cancelled at once,
// whatever the printer does; what the given-up call answers is no failure of the printer.
//
// The sender counts what of the job went out: the copies that went whole, and the bytes of the
// copy being sent that the device library took. When the program ends while every byte of a copy
// has been handed to the printer, the copy's close is let finish for a short while, so that a copy
// that the printer takes whole then counts as whole; any other copy under way is given up.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "job/local_job.h"
#include "seam/seam.h"
#include "send/device_call_thread.h"
#include "send/job_send.h"
#include "send/set_up_wait.h"

namespace jobsender {

inline constexpr std::size_t kPacketBufferBytes = 131072;
inline constexpr std::size_t kPacketHeaderBytes = 20;
/// Closes of a cancelled device job that the printer may put off before it is given up.
inline constexpr int kCancelCloseAttempts = 50;
/// How long a copy whose bytes were all handed to the printer may take to close once the program
/// ends, before it is given up as unfinished.
inline constexpr std::chrono::milliseconds kEndingCloseWait{3000};

/// The wait in use: kEndingCloseWait unless a test put another in place.
struct EndingCloseTiming {
    std::chrono::milliseconds wait;
};
seam::Seam<EndingCloseTiming>& endingCloseTiming();

class CJobSendQDXA final : public CJobSend {
  public:
    CJobSendQDXA();
    /// Gives up the device call under way, and closes an open device job as cancelled.
    ~CJobSendQDXA();

    CLocalJob* GetSendingJob() override { return job_; }
    void SetSendingJob(CLocalJob* job) override;
    std::int32_t SendData() override;
    void StopCurrentJob() override { SetStopFlag(1); }
    void DeleteCurrentJob() override;
    void RestertJob() override { SetStopFlag(0); }
    std::uint32_t GetJobType() override;

    /// A descriptor that polls readable once a device call under way has come back, so that the
    /// loop runs the step that takes its status at once; -1 when there is none.
    int GetCallDescriptor() const { return calls_.Descriptor(); }
    /// What of the current job has gone out so far; nothing when there is none.
    SentSoFar SentOfCurrentJob() const;
    /// The program ends: from now on each step gives up the device call under way, and closes an
    /// open device job as cancelled, but for the close of a copy whose bytes were all handed to
    /// the printer, which may finish within the ending close's wait.
    void EndSending();
    bool IsEnding() const { return ending_; }
    /// True while the program's end waits for the sender: a device call is under way, or the
    /// close of a copy handed over whole may still be made.
    bool HasEndingWork() const;

  private:
    enum class DeviceCall { kOpen, kSend, kClose, kCancelledClose };
    using Clock = std::chrono::steady_clock;

    /// The job is stopped, deleted or set aside, or the sender ends: its device job is to be
    /// closed as cancelled, and the call under way is given up.
    bool Stopping() const;
    /// Every byte of the copy has been handed to the printer: its close is all that is left.
    bool AllHandedOver() const { return opened_ == 1 && endOfData_ == 1 && remaining_ == 0; }
    /// The program ends, and the copy's close may still finish.
    bool MayCloseWhileEnding() const { return AllHandedOver() && Clock::now() < endingCloseEnd_; }
    /// Starts `call` of `kind` on the call thread and finishes it if it comes back in time.
    std::int32_t StartCall(DeviceCall kind, DeviceCallThread::Call call);
    /// Takes the status of the call under way when it has come back within the step's wait, and
    /// goes on from it; otherwise the step is put off. 0, or the printer's error.
    std::int32_t FinishCall(std::optional<std::chrono::milliseconds> wait);
    /// Cancels the device job of the call under way, so that the call gives up its waits.
    void GiveUpCall();
    std::int32_t Opened(std::uint32_t status);
    std::int32_t Sent(std::uint32_t status);
    std::int32_t Closed(std::uint32_t status);
    void CancelClosed(std::uint32_t status);

    /// Reads whole packets into the buffer; what keeps the job from being sent, if anything.
    JobProblem ReadPacketData();
    JobProblem endOfReadable(bool insidePacket);
    std::int32_t openDeviceJob();
    /// Tells, once for each copy, that the current copy is about to be opened; false when it may
    /// not be (the queue is then stopped).
    bool tellCopyAboutToOpen(std::uint32_t copy);
    /// The job waits for `reason` before its open is tried again.
    void waitFor(std::string reason);
    std::int32_t sendBlock();
    std::int32_t closeDeviceJob();
    void closeCancelledDeviceJob();
    /// The job's status code after a call that was put off with `status` and `subCode_`.
    void ShowPutOff(std::uint32_t status);
    void UpdateCurrentJob();
    void ClearSendingJob();

    CLocalJob* job_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t sendPointer_ = 0;
    std::uint32_t sendLength_ = 0;
    std::uint32_t remaining_ = 0;
    void* handle_ = nullptr;
    std::uint8_t opened_ = 0;
    std::int64_t carryOffset_ = 0;
    std::uint8_t headerPending_ = 0;
    std::uint8_t endOfData_ = 0;
    /// Bytes of the current copy that the device library took.
    std::int64_t copyBytesOut_ = 0;
    int cancelCloses_ = 0;
    /// The copy whose coming open has been told (CopyStage::kAboutToOpen); 0 when none.
    std::uint32_t copyAboutToOpen_ = 0;
    SetUpWait setUpWait_;
    /// The call under way, the variable its open fills, and what its send took and its sub-code;
    /// written by the call thread while the call runs, read once its status has been taken.
    DeviceCall call_ = DeviceCall::kOpen;
    void* opening_ = nullptr;
    std::uint32_t taken_ = 0;
    std::uint32_t subCode_ = 0;
    /// The device job of the call under way has been cancelled.
    bool givenUp_ = false;
    bool ending_ = false;
    /// Until when a copy handed over whole may close once the program ends.
    Clock::time_point endingCloseEnd_{};
    DeviceCallThread calls_;  // last: its thread is ended, after its call, before the rest goes
};

}  // namespace jobsender
