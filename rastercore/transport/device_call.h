// The job's device-library calls run on a thread of their own while the job's thread waits for
// them and polls the user's cancel, which also keeps the image editor's progress window alive.
// A printer can keep a call waiting for seconds (the status check of a printer that stopped
// answering waits out its exchange): a cancel seen meanwhile gives the call up through the
// library's job cancel, which ends the call's waits, so the job ends within a moment whatever the
// printer does. Each thread that runs jobs has one call thread, made on its first call and
// joined when that thread ends; the job's thread never calls the library while its call thread
// does, so the library's one-thread-at-a-time rule holds.
#pragma once

#include <chrono>
#include <cstdint>
#include <type_traits>

struct QDXA_Info;

/// A device-library call for runDeviceCall: a reference to a callable that returns the call's
/// status, which lives until runDeviceCall returns. Unlike a std::function it never allocates,
/// which a job's many sends would otherwise do each.
class DeviceCall {
  public:
    template <class Call>
    requires(!std::is_same_v<std::remove_cvref_t<Call>, DeviceCall>)
        DeviceCall(Call&& call)  // NOLINT: made from each call site's lambda
        : call_(&call), invoke_([](const void* made) {
              return (*static_cast<const std::remove_reference_t<Call>*>(made))();
          }) {}

    std::uint32_t operator()() const { return invoke_(call_); }

  private:
    const void* call_;
    std::uint32_t (*invoke_)(const void*);
};

/// How long a call may run before the first cancel poll, and how often the polls come after it.
inline constexpr std::chrono::milliseconds kDeviceCallFirstPoll{100};
inline constexpr std::chrono::milliseconds kDeviceCallPollStep{50};
/// How long a call may keep the job waiting before the progress window says that it waits for
/// the printer: a printer that stopped answering shows at once, not only when the library gives
/// the call up.
inline constexpr std::chrono::milliseconds kDeviceCallWaitingNotice{1000};

/// Runs `call` (a device-library call on the job of `info`) on the call thread and returns its
/// status. When the user cancels while it runs, the job is cancelled in the library
/// (IOS_JobCancel on the record's job handle), which gives the call up, and `*cancelled` is
/// set; the call's status is returned all the same once it has come back. A call still running
/// after kDeviceCallWaitingNotice shows the waiting status (1) and sets `*waited` (when given):
/// the caller shows what follows the wait.
std::uint32_t runDeviceCall(QDXA_Info& info, DeviceCall call, bool* cancelled,
                            bool* waited = nullptr);
