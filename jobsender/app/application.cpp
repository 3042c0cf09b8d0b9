// The program's life: the library's set-up, the application object, the one loop that serves
// events and runs the processing cycles, and the end.
#include "app/application.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>

#include "DovoCommonLib/ios_library.h"
#include "IOSProxyKit/ios_agency.h"
#include "app/app_main.h"
#include "app/app_resources.h"
#include "cf/own_folder.h"
#include "events/event_socket.h"
#include "job/tell.h"
#include "jobsender_protocol/job_sender_client.h"
#include "jobsender_protocol/job_sender_events.h"
#include "jobsender_protocol/socket_record.h"
#include "jobsender_protocol/spool_folder_lock.h"

namespace jobsender {
namespace {

using Clock = std::chrono::steady_clock;

/// How long one connection may take to deliver its event.
constexpr std::chrono::milliseconds kEventReadWait{2000};

// The answer to `event`: an event meant for another spool folder than `spoolFolder` is not
// handled; every answer names `spoolFolder`, so that a client takes none of another job sender.
events::Event answerFor(const events::Event& event, const std::string& spoolFolder,
                        const events::EventDispatcher& dispatcher) {
    const auto meant = spoolFolderOf(event);
    events::Event reply;
    if (meant && *meant != spoolFolder) {
        reply = events::replyTo(event);
        events::putErrorNumber(reply, kErrOtherSpoolFolder);
    } else {
        reply = dispatcher.dispatch(event);
    }
    putSpoolFolder(reply, spoolFolder);
    return reply;
}

// The application's delegate: it makes the application object at launch, asks it whether the
// application may terminate, and ends it with the device library.
class AppDelegate final : public AppServices {
  public:
    explicit AppDelegate(const QuitAlert& quitAlert) : quitAlert_(quitAlert) {}

    void applicationWillFinishLaunching(events::EventDispatcher& dispatcher) {
        IOS_Initialize();
        appMain_ = std::make_unique<CAppMain>(dispatcher, *this);
    }
    bool applicationShouldTerminate() { return appMain_->shouldQuit(); }
    void applicationWillTerminate() {
        appMain_.reset();
        IOS_Terminate();
    }

    double now() override {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    void requestTermination() override { terminationRequested_ = true; }
    std::string localizedString(std::string_view key) override { return mainBundleString(key); }
    bool runQuitAlert(const std::string& message, const std::string& firstButton,
                      const std::string& secondButton) override {
        return quitAlert_(message, firstButton, secondButton);
    }

    // The one loop: events between cycles, cycles when due (at once when the sender's device call
    // came back), and a requested termination once the application object agrees and no job of
    // the spool folder is left that it does not hold. A signal ends the loop at once. So does a
    // spool folder whose lock is no longer the file at its path (removed, or made again, where
    // another job sender may serve it): nothing is then served, written or removed there, and the
    // loop gives false.
    bool run(events::EventListener& listener, const events::EventDispatcher& dispatcher,
             const std::filesystem::path& spoolRoot, const SpoolFolderLock& lock, int signals) {
        const std::string spoolFolder = spoolFolderIdentity(spoolRoot);
        const auto handle = [&](const events::Event& event) {
            return answerFor(event, spoolFolder, dispatcher);
        };
        auto nextCycle = Clock::now();
        for (;;) {
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(nextCycle - Clock::now());
            pollfd ready[] = {{listener.descriptor(), POLLIN, 0},
                              {signals, POLLIN, 0},
                              {appMain_->deviceCallDescriptor(), POLLIN, 0}};
            const int woken = ::poll(ready, std::size(ready),
                                     static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
            if (!lock.isAtItsPath()) {
                tell(
                    "the spool folder %s was removed or replaced while this job sender served it: "
                    "the job sender ends and leaves whatever stands at that path alone",
                    spoolRoot.c_str());
                appMain_->leaveSpoolFolderAlone();
                return false;
            }
            if (woken > 0) {
                if (ready[1].revents != 0) {
                    endSending();
                    return true;
                }
                while (listener.serveOne(handle, kEventReadWait)) {
                }
                if (ready[2].revents != 0) {
                    nextCycle = Clock::now();  // the device call came back: the sender goes on
                }
            }
            if (Clock::now() >= nextCycle) {
                nextCycle = Clock::now() + appMain_->JobProcessing();
            }
            if (terminationRequested_) {
                terminationRequested_ = false;
                if (applicationShouldTerminate() && !appMain_->takeInUnheldJobs()) {
                    endSending();
                    leave(listener, handle, spoolRoot);
                    return true;
                }
            }
        }
    }

  private:
    // The device call under way is given up, but for the close of a copy handed over whole, which
    // may finish for a short while, and what the calls answer is taken in cycles of their own.
    void endSending() {
        while (appMain_->endSendingCycle()) {
            pollfd back{appMain_->deviceCallDescriptor(), POLLIN, 0};
            ::poll(&back, 1, static_cast<int>(kIdleCycle.count()));
        }
    }

    // Leaving, the program is no longer to be found, and every event that reached it before is
    // answered: a client that finds nobody starts the next job sender, which takes the spool
    // folder's lock once this one has let it go.
    static void leave(events::EventListener& listener,
                      const std::function<events::Event(const events::Event&)>& handle,
                      const std::filesystem::path& spoolRoot) {
        removeSocketRecord(spoolRoot);
        listener.withdraw();
        while (listener.serveOne(handle, kEventReadWait)) {
        }
    }

    const QuitAlert& quitAlert_;
    std::unique_ptr<CAppMain> appMain_;
    bool terminationRequested_ = false;
};

// SIGTERM and SIGINT arrive as readable bytes on a descriptor of the loop; SIGPIPE is ignored.
int signalDescriptor() {
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    if (::sigprocmask(SIG_BLOCK, &set, nullptr) != 0) {
        return -1;
    }
    return ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

}  // namespace

int runApplication(const QuitAlert& quitAlert) {
    openTelling();
    char root[kIOSAgencyPathBufferSize] = {};
    const std::int32_t found = IOS_Agency_GetRootSpoolFolder(root);
    const std::filesystem::path spoolRoot(fieldText(root, sizeof(root)));
    if (found == kIOSAgencyErrSpoolFolderRefused) {
        std::fprintf(stderr, "JobSenderAgent: the spool folder %s is not served: %s\n",
                     spoolRoot.c_str(), cf::whyNotOwnFolder(spoolRoot).c_str());
        return kExitNoSpool;
    }
    if (found != kIOSAgencyNoErr) {
        std::fprintf(stderr, "JobSenderAgent: no root spool folder\n");
        return kExitNoSpool;
    }
    const SpoolFolderLock lock(spoolRoot, kSpoolFolderLockWait);
    if (lock.status() == SpoolFolderLock::Status::kInUse) {
        return kExitDone;  // another job sender serves this spool folder
    }
    if (lock.status() != SpoolFolderLock::Status::kHeld) {
        std::fprintf(stderr,
                     "JobSenderAgent: the spool folder %s is not served: its lock %s cannot be "
                     "had, since %s\n",
                     spoolRoot.c_str(), spoolFolderLockFile(spoolRoot).c_str(), lock.why().c_str());
        return kExitNoLock;
    }
    const auto socket = jobSenderSocket(spoolRoot).socket;
    events::EventListener::OpenStatus status = events::EventListener::OpenStatus::kFailed;
    const auto listener = socket ? events::EventListener::open(*socket, status) : nullptr;
    if (status == events::EventListener::OpenStatus::kInUse) {
        return kExitDone;  // the job sender of another spool folder of the same socket name
    }
    const int signals = signalDescriptor();
    if (!listener || signals < 0) {
        std::fprintf(stderr, "JobSenderAgent: cannot listen for events\n");
        return kExitNoSocket;
    }
    events::EventDispatcher dispatcher;
    AppDelegate delegate(quitAlert);
    delegate.applicationWillFinishLaunching(dispatcher);
    // Other sessions, whose environments may choose other socket folders, find it by its record;
    // the record goes before the lock does.
    recordSocket(spoolRoot, *socket);
    const bool served = delegate.run(*listener, dispatcher, spoolRoot, lock, signals);
    if (served) {
        removeSocketRecord(spoolRoot);
    }
    delegate.applicationWillTerminate();
    ::close(signals);
    return served ? kExitDone : kExitFolderGone;
}

}  // namespace jobsender
