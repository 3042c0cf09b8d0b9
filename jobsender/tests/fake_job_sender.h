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
#include "protocol/job_sender_client.h"

namespace sendertest {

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
                    listener_->serveOne(answer, std::chrono::milliseconds(200));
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
