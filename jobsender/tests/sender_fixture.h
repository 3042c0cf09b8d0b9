// Test support of the job sender: private folders for the spool, the event sockets, the device
// library and the trash; spooled jobs written through the spooling framework; QDXA packet
// streams; the device library's job calls answered from a script; and an application around the
// application object whose clock and alert the test controls.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "DovoCommonLib/ios_printer_address.h"
#include "IOSProxyKit/ios_agency.h"
#include "app/app_services.h"
#include "send/device_call_thread.h"
#include "send/device_calls.h"
#include "spool_folder.h"
#include "support/folder_without_room.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace sendertest {

using Bytes = std::vector<std::uint8_t>;

/// One QDXA packet: magic, version, flags 0, `operation`, sequence 1, the payload length, zero
/// identifiers and result, then `payloadSize` bytes counting up from `seed`.
inline Bytes packet(std::uint16_t operation, std::size_t payloadSize, std::uint8_t seed = 0) {
    Bytes bytes = {0xCD,
                   0xCA,
                   0x10,
                   0,
                   static_cast<std::uint8_t>(operation >> 8),
                   static_cast<std::uint8_t>(operation),
                   0,
                   1,
                   static_cast<std::uint8_t>(payloadSize >> 8),
                   static_cast<std::uint8_t>(payloadSize)};
    bytes.resize(20, 0);
    for (std::size_t i = 0; i < payloadSize; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(seed + i));
    }
    return bytes;
}

/// The largest payload a packet holds: its length field has 16 bits.
inline constexpr std::size_t kLargestPayload = std::numeric_limits<std::uint16_t>::max();

/// Packets one after the other, with payloads of the given sizes.
inline Bytes stream(const std::vector<std::size_t>& payloadSizes) {
    Bytes bytes;
    std::uint8_t seed = 1;
    for (const std::size_t size : payloadSizes) {
        const Bytes one = packet(0x1A, size, seed++);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

inline std::string text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

/// The spool folder, the event sockets, the preferences, the temporary folder, the trash (under
/// the data folder) and the device library's folders and registry, private to one test. No job
/// sender is started by the spooling framework unless `program` names one.
class SenderEnvironment {
  public:
    explicit SenderEnvironment(const char* program = "")
        : caches_("STRATOLINE_CACHES", (folder_ / "caches").c_str()),
          home_("HOME", makeFolder("home").c_str()),
          registry_("STRATOLINE_DOVO_SHM_PREFIX", registryName().c_str()),
          preferences_("XDG_CONFIG_HOME", (folder_ / "preferences").c_str()),
          data_("XDG_DATA_HOME", (folder_ / "data").c_str()),
          temporary_("TMPDIR", makeFolder("tmp").c_str()),
          events_("STRATOLINE_EVENTS", makeFolder("events").c_str()),
          spool_(spool::kRootVariable, makeFolder("spool").c_str()),
          program_("STRATOLINE_JOBSENDER", program),
          localVfs_("GIO_USE_VFS", "local") {}

    std::filesystem::path spoolRoot() const { return folder_.path() / "spool"; }
    std::filesystem::path temporary() const { return folder_.path() / "tmp"; }
    std::filesystem::path trash() const { return folder_.path() / "data/Trash/files"; }
    const testsupport::TemporaryFolder& folder() const { return folder_; }

  private:
    std::string makeFolder(const char* name) {
        std::filesystem::create_directories(folder_ / name);
        return (folder_ / name).string();
    }
    static std::string registryName() {
        static std::atomic<int> counter{0};
        return "SenderTest." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    }

    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable caches_;
    testsupport::ScopedVariable home_;
    testsupport::ScopedVariable registry_;
    testsupport::ScopedVariable preferences_;
    testsupport::ScopedVariable data_;
    testsupport::ScopedVariable temporary_;
    testsupport::ScopedVariable events_;
    testsupport::ScopedVariable spool_;
    testsupport::ScopedVariable program_;
    testsupport::ScopedVariable localVfs_;
};

/// A printer address for jobs whose device calls are scripted.
class PrinterAddress {
  public:
    explicit PrinterAddress(const char* host = "192.0.2.7") {
        EXPECT_EQ(IOS_PrinterAddressCreate("WQS_LPR", host, nullptr, nullptr, &address_),
                  kIOS_NoErr);
    }
    ~PrinterAddress() { IOS_PrinterAddressDispose(address_); }
    PrinterAddress(const PrinterAddress&) = delete;
    PrinterAddress& operator=(const PrinterAddress&) = delete;
    void* get() const { return address_; }

  private:
    void* address_ = nullptr;
};

/// A job written through the spooling framework: opened at construction, its data appended
/// piece by piece, closed as complete or cancelled.
class SpooledJob {
  public:
    SpooledJob(const PrinterAddress& printer, const char* name = "photo.tif",
               std::uint16_t copies = 1, const char* comment = "note", bool single = false) {
        EXPECT_EQ(IOS_Agency_JobOpen(&job_, printer.get(), name, copies, comment, single ? 1 : 0),
                  kIOSAgencyNoErr);
        const auto ids = spool::readJobList(spool::rootSpoolFolder());
        id_ = ids.empty() ? 0 : ids.back();
    }
    ~SpooledJob() {
        if (job_ != nullptr) {
            IOS_Agency_JobClose(job_, 1);
        }
    }
    SpooledJob(const SpooledJob&) = delete;
    SpooledJob& operator=(const SpooledJob&) = delete;

    std::uint32_t id() const { return id_; }
    std::filesystem::path folder() const { return spool::jobFolder(spool::rootSpoolFolder(), id_); }

    void append(const Bytes& bytes) { EXPECT_EQ(appendAnswer(bytes), kIOSAgencyNoErr); }
    /// Appends `bytes`; what the send answers.
    std::int32_t appendAnswer(const Bytes& bytes) {
        auto length = static_cast<std::uint32_t>(bytes.size());
        return IOS_Agency_JobSend(job_, bytes.data(), &length);
    }
    /// Closes the job, whose close is to answer `expected`.
    void close(bool cancelled = false, std::int32_t expected = kIOSAgencyNoErr) {
        EXPECT_EQ(closeAnswer(cancelled), expected);
    }
    /// Closes the job; what the close answers.
    std::int32_t closeAnswer(bool cancelled = false) {
        const std::int32_t answer = IOS_Agency_JobClose(job_, cancelled ? 1 : 0);
        job_ = nullptr;
        return answer;
    }

  private:
    void* job_ = nullptr;
    std::uint32_t id_ = 0;
};

/// A complete job holding `data`.
inline std::uint32_t spoolJob(const PrinterAddress& printer, const Bytes& data,
                              std::uint16_t copies = 1, bool single = false,
                              const char* name = "photo.tif", const char* comment = "note") {
    SpooledJob job(printer, name, copies, comment, single);
    job.append(data);
    job.close();
    return job.id();
}

/// One answer of a scripted device call: its status, the sub-code it reports and, for a send,
/// how many of the offered bytes it takes (all unless told). A call that holds waits, as for a
/// printer that keeps it waiting, until the test lets it go or its job is cancelled: it then
/// answers that the job was aborted, having taken nothing.
struct Answer {
    std::uint32_t status = 0;
    std::uint32_t subCode = 0;
    std::int64_t taken = -1;
    bool holds = false;
};
inline Answer offline(std::uint32_t subCode = 1001) {
    return {10501, subCode, 0};
}
inline Answer busy() {
    return {10502, 0, 0};
}
inline Answer held() {
    return {.holds = true};
}
/// What a call given up by the cancel of its job answers.
inline constexpr std::uint32_t kJobAborted = 10550;

/// The device library's job calls answered from scripts (each call takes the next answer; the
/// last one repeats; an empty script answers 0), and the folder without room that it names when
/// told one. Records every call, every block sent, and the bytes of each device job. Each step
/// waits for its call to come back, unless the test puts the production wait in place.
class ScriptedDevice {
  public:
    ScriptedDevice() {
        calls_.jobOpen = [this](void** job, void* address, void*, std::uint32_t* subCode) {
            log.push_back("open");
            addresses.push_back(address);
            Answer answer = next(openAnswers);
            hold(answer);
            *subCode = answer.subCode;
            *job = answer.status == 0 ? &token_ : nullptr;
            if (answer.status == 0) {
                jobs.emplace_back();
                ++openJobs;
            }
            return answer.status;
        };
        calls_.jobSend = [this](void* job, const void* data, std::uint32_t* length, std::uint8_t,
                                std::uint32_t* subCode) {
            EXPECT_EQ(job, &token_);
            log.push_back("send");
            Answer answer = next(sendAnswers);
            hold(answer);
            if (answer.taken >= 0 && answer.taken < *length) {
                *length = static_cast<std::uint32_t>(answer.taken);
            }
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            blocks.emplace_back(bytes, bytes + *length);
            if (!jobs.empty()) {
                jobs.back().insert(jobs.back().end(), bytes, bytes + *length);
            }
            *subCode = answer.subCode;
            return answer.status;
        };
        calls_.jobClose = [this](void* job, std::uint8_t cancel, std::uint32_t* subCode) {
            EXPECT_EQ(job, &token_);
            log.push_back(cancel != 0 ? "close(cancel)" : "close");
            Answer answer = next(closeAnswers);
            hold(answer);
            *subCode = answer.subCode;
            if (answer.status != 10501 && answer.status != 10502) {
                --openJobs;
            }
            return answer.status;
        };
        // Only a call that holds is given up; any other, as an open not yet under way in the
        // library, is not reached, and the sender tries again.
        calls_.jobCancel = [this](void**) {
            const std::lock_guard lock(holding_);
            ++cancels_;
            if (!holds_) {
                return kNotReached;
            }
            givenUp_ = true;
            released_.notify_all();
            return std::uint32_t{0};
        };
        calls_.workDirectoryWithoutRoom = [this](char* folder, std::uint32_t size) {
            return testsupport::answerFolderWithoutRoom(folderWithoutRoom, folder, size);
        };
    }
    ScriptedDevice(const ScriptedDevice&) = delete;
    ScriptedDevice& operator=(const ScriptedDevice&) = delete;

    std::deque<Answer> openAnswers;
    std::deque<Answer> sendAnswers;
    std::deque<Answer> closeAnswers;
    std::string folderWithoutRoom;  ///< none when empty

    std::vector<std::string> log;
    std::vector<void*> addresses;
    std::vector<Bytes> blocks;
    std::vector<Bytes> jobs;  ///< the bytes of each device job opened
    int openJobs = 0;         ///< device jobs open (never below 0 while the sender is sound)

    int count(const std::string& call) const {
        return static_cast<int>(std::count(log.begin(), log.end(), call));
    }

    /// Waits until a call holds; false after `limit`.
    bool waitUntilHeld(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(holding_);
        return released_.wait_for(lock, limit, [this] { return holds_; });
    }
    /// Lets the call that holds go with its answer: a cancel no longer reaches it.
    void release() {
        const std::lock_guard lock(holding_);
        ++releases_;
        holds_ = false;
        released_.notify_all();
    }
    /// The cancels of jobs the sender asked for, reached or not.
    int cancels() {
        const std::lock_guard lock(holding_);
        return cancels_;
    }

  private:
    // Waits while `answer` holds, until the test lets it go or a cancel comes.
    void hold(Answer& answer) {
        if (!answer.holds) {
            return;
        }
        std::unique_lock lock(holding_);
        const int releases = releases_;
        holds_ = true;
        released_.notify_all();
        released_.wait(lock, [&] { return releases_ != releases || givenUp_; });
        holds_ = false;
        if (std::exchange(givenUp_, false)) {
            answer = {kJobAborted, 0, 0};
        }
    }

    static constexpr std::uint32_t kNotReached = 10553;

    static Answer next(std::deque<Answer>& script) {
        if (script.empty()) {
            return {};
        }
        const Answer answer = script.front();
        if (script.size() > 1) {
            script.pop_front();
        }
        return answer;
    }

    char token_ = 0;
    std::mutex holding_;
    std::condition_variable released_;  // a call holds, or is let go
    bool holds_ = false;
    bool givenUp_ = false;
    int releases_ = 0;
    int cancels_ = 0;
    jobsender::SenderDeviceCalls calls_ = jobsender::senderDeviceCalls().production();
    seam::ScopedOverride<jobsender::SenderDeviceCalls> override_{jobsender::senderDeviceCalls(),
                                                                 calls_};
    const jobsender::DeviceCallTiming untilBack_{.stepWait = std::nullopt};
    seam::ScopedOverride<jobsender::DeviceCallTiming> timing_{jobsender::deviceCallTiming(),
                                                              untilBack_};
};

/// The application around the application object: a clock the test moves, termination
/// requests counted, texts that are their keys, and an alert that answers as told.
class TestServices : public jobsender::AppServices {
  public:
    double clock =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    int terminationRequests = 0;
    bool alertAnswer = false;
    std::vector<std::string> alerts;  ///< "message|first|second" of each alert shown

    double now() override { return clock; }
    void requestTermination() override { ++terminationRequests; }
    std::string localizedString(std::string_view key) override {
        return std::string("[").append(key).append("]");
    }
    bool runQuitAlert(const std::string& message, const std::string& firstButton,
                      const std::string& secondButton) override {
        alerts.push_back(message + "|" + firstButton + "|" + secondButton);
        return alertAnswer;
    }
};

/// Makes `folder` refuse the removal of what it holds: immutable for root (who may remove
/// anything else), without write permission for other users. False when that cannot be done.
inline bool lockFolder(const std::filesystem::path& folder, bool locked) {
    if (::geteuid() != 0) {
        std::error_code error;
        std::filesystem::permissions(
            folder,
            locked ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                   : std::filesystem::perms::owner_all,
            error);
        return !error;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = locked ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return done;
}

/// Keeps folders locked (lockFolder) while it lives.
class LockedFolders {
  public:
    explicit LockedFolders(std::vector<std::filesystem::path> folders)
        : folders_(std::move(folders)) {
        for (const auto& folder : folders_) {
            EXPECT_TRUE(lockFolder(folder, true)) << "cannot lock " << folder;
        }
    }
    ~LockedFolders() {
        for (const auto& folder : folders_) {
            lockFolder(folder, false);
        }
    }
    LockedFolders(const LockedFolders&) = delete;
    LockedFolders& operator=(const LockedFolders&) = delete;

  private:
    std::vector<std::filesystem::path> folders_;
};

/// The bytes of a file; empty when it cannot be read.
inline Bytes fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sendertest
