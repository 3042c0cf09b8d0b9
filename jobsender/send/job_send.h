// The sender of the queue's head job: the processing loop gives it the job and lets it take one
// small step per cycle, so that events are served between steps.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "job/sending_record.h"
#include "job/sent_so_far.h"

namespace jobsender {

class CLocalJob;

class CJobSend {
  public:
    /// Asked as each copy reaches a stage (`copy` from 1): about to open, before the printer is
    /// asked for the copy's device job (the first copy) or as soon as the copy before it closed
    /// (the others); sending, once its device job is open, before its first byte goes. True lets
    /// the copy go on; false keeps it from the printer: the queue is stopped (a device job open is
    /// closed as cancelled in the next step), the one asked telling why.
    using CopyStaged = std::function<bool(CLocalJob& job, std::uint32_t copy, CopyStage stage)>;

    /// Told as the sender lets its job go (done, stopped, deleted or set aside), with what of the
    /// job went out.
    using Released = std::function<void(CLocalJob& job, const SentSoFar& sent)>;

    void SetCopyStaged(CopyStaged check) { copyStaged_ = std::move(check); }
    void SetReleased(Released released) { released_ = std::move(released); }
    std::uint8_t GetStopFlag() const { return stopFlag_; }
    void SetStopFlag(std::uint8_t flag) { stopFlag_ = flag; }
    /// 1 when the last step was put off (the printer offline or busy, its device call still
    /// under way, or no data yet): the next step need not follow at once.
    std::uint8_t GetWaitFlag() const { return waitFlag_; }

    virtual CLocalJob* GetSendingJob() = 0;
    virtual void SetSendingJob(CLocalJob* job) = 0;
    /// One step; 0, or the printer's error that stopped the queue. A job that cannot be sent is
    /// set aside instead (CLocalJob::SetAside), and the step answers 0.
    virtual std::int32_t SendData() = 0;
    virtual void StopCurrentJob() = 0;
    virtual void DeleteCurrentJob() = 0;
    virtual void RestertJob() = 0;
    virtual std::uint32_t GetJobType() = 0;

  protected:
    CJobSend() = default;
    ~CJobSend() = default;  // the owner destroys the concrete sender
    CJobSend(const CJobSend&) = delete;
    CJobSend& operator=(const CJobSend&) = delete;

    void SetWaitFlag(std::uint8_t flag) { waitFlag_ = flag; }
    bool CopyMayGoOn(CLocalJob& job, std::uint32_t copy, CopyStage stage) const {
        return !copyStaged_ || copyStaged_(job, copy, stage);
    }
    void TellReleased(CLocalJob& job, const SentSoFar& sent) const {
        if (released_) {
            released_(job, sent);
        }
    }

  private:
    CopyStaged copyStaged_;
    Released released_;
    std::uint8_t stopFlag_ = 0;
    std::uint8_t waitFlag_ = 0;
};

}  // namespace jobsender
