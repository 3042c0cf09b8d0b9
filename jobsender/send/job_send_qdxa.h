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
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "job/local_job.h"
#include "send/job_send.h"
#include "send/set_up_wait.h"

namespace jobsender {

inline constexpr std::size_t kPacketBufferBytes = 131072;
inline constexpr std::size_t kPacketHeaderBytes = 20;
/// Closes of a cancelled device job that the printer may put off before it is given up.
inline constexpr int kCancelCloseAttempts = 50;

class CJobSendQDXA final : public CJobSend {
  public:
    CJobSendQDXA();
    /// Closes an open device job as cancelled.
    ~CJobSendQDXA();

    CLocalJob* GetSendingJob() override { return job_; }
    void SetSendingJob(CLocalJob* job) override;
    std::int32_t SendData() override;
    void StopCurrentJob() override { SetStopFlag(1); }
    void DeleteCurrentJob() override;
    void RestertJob() override { SetStopFlag(0); }
    std::uint32_t GetJobType() override;

  private:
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
    int cancelCloses_ = 0;
    /// The copy whose coming open has been told (CopyStage::kAboutToOpen); 0 when none.
    std::uint32_t copyAboutToOpen_ = 0;
    SetUpWait setUpWait_;
};

}  // namespace jobsender
