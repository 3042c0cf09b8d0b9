// A model printer that counts the jobs whose data began to arrive and tells how many it holds of a
// stream whole: what a test of a job sender killed at a chosen moment looks at.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>

#include "qdxa_model_printer.h"
#include "sender_fixture.h"

namespace sendertest {

/// The printer takes a job's data this fast, so that the job sender can be stopped at a chosen
/// moment of its sending: about a second for a job of kPackets packets of kPacketPayload bytes.
inline constexpr testsupport::ReadPace kSlowPace{.step = 16 * 1024,
                                                 .pause = std::chrono::milliseconds(40)};
/// A receive buffer of the printer's that holds little, so that the job sender's sending keeps
/// pace with the printer's reading.
inline constexpr int kSmallReceiveBuffer = 16 * 1024;
/// The job's data of the tests that choose a moment of its sending.
inline constexpr std::size_t kPackets = 5;
inline constexpr std::size_t kPacketPayload = 60000;

class CountingPrinter {
  public:
    /// A printer that reads at `pace`, with a receive buffer of `receiveBuffer` bytes (0: the
    /// system's).
    explicit CountingPrinter(testsupport::ReadPace pace = {}, int receiveBuffer = 0)
        : model_(options(dataStarts_, pace, receiveBuffer)) {
        EXPECT_TRUE(model_.printer->start()) << model_.printer->error();
    }

    testsupport::TestPrinter& printer() { return *model_.printer; }
    std::size_t dataStarts() const { return dataStarts_; }

    /// How many of the jobs received hold `data` whole.
    std::size_t wholeCopies(const Bytes& data) const {
        const auto jobs = model_.printer->jobs();
        return static_cast<std::size_t>(std::count_if(
            jobs.begin(), jobs.end(), [&](const auto& job) { return job.data == text(data); }));
    }

  private:
    static testsupport::TestPrinterOptions options(std::atomic<std::size_t>& starts,
                                                   testsupport::ReadPace pace, int receiveBuffer) {
        testsupport::TestPrinterOptions options;
        options.dataPace = pace;
        options.receiveBuffer = receiveBuffer;
        options.onJobData = [&starts] { ++starts; };
        return options;
    }

    std::atomic<std::size_t> dataStarts_{0};
    qdxa_test::ModelPrinter model_;
};

}  // namespace sendertest
