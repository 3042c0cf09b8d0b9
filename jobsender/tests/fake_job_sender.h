// A fake job sender at the socket of a spool folder, for clients' tests: it answers every event
// with what the test gives, or never answers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "events/event_socket.h"
#include "jobsender_protocol/job_sender_client.h"

namespace sendertest {

/// How long the fake takes to read an event and write its answer: the job sender's own wait, so
/// that an answer of a megabyte is written whole on a loaded machine as the job sender's would be.
inline constexpr std::chrono::milliseconds kFakeAnswerWait{2000};

class FakeJobSender {
  public:
    /// Listens at the socket of `spoolRoot`'s job sender and answers each event with what
    /// `answer` returns for it; without `answer`, takes no event.
    FakeJobSender(const std::filesystem::path& spoolRoot,
                  std::function<events::Event(const events::Event&)> answer) {
        events::EventListener::OpenStatus status{};
        listener_ =
            events::EventListener::open(*jobsender::jobSenderSocket(spoolRoot).socket, status);
        EXPECT_EQ(status, events::EventListener::OpenStatus::kOk);
        if (answer) {
            thread_ = std::thread([this, answer] {
                while (!stop_) {
                    listener_->serveOne(answer, kFakeAnswerWait);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        }
    }
    ~FakeJobSender() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    FakeJobSender(const FakeJobSender&) = delete;
    FakeJobSender& operator=(const FakeJobSender&) = delete;

  private:
    std::unique_ptr<events::EventListener> listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sendertest
