// Events over real Unix-domain sockets: a listener serving events and replies, one listener per
// socket, a socket left behind by a dead listener, senders that stall, and the socket folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "events/event_codec.h"
#include "events/event_dispatcher.h"
#include "events/event_socket.h"
#include "events/socket_folder.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

using events::fourCharCode;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kEcho = fourCharCode("echo");
constexpr auto kTest = fourCharCode("test");
/// A user of no one's, for the tests that root runs as another user.
constexpr uid_t kOtherUser = 65534;

/// Answers 'test' 'echo' with its direct parameter as the reply's, counting the events.
std::int32_t echo(const events::Event& event, events::Event& reply, void* reference) {
    ++*static_cast<int*>(reference);
    if (const auto value = event.parameter(events::kKeyDirectObject, events::kTypeLong)) {
        reply.putParameter(events::kKeyDirectObject, events::kTypeLong, *value);
    }
    return 0;
}

/// A listener served on a thread of its own until the object ends.
class ServedListener {
  public:
    explicit ServedListener(const std::filesystem::path& socket) {
        events::EventListener::OpenStatus status{};
        listener_ = events::EventListener::open(socket, status);
        EXPECT_EQ(status, events::EventListener::OpenStatus::kOk);
        dispatcher_.installHandler(kTest, kEcho, echo, &handled);
        thread_ = std::thread([this] {
            while (!stop_) {
                listener_->serveOne(
                    [this](const events::Event& e) { return dispatcher_.dispatch(e); }, 200ms);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~ServedListener() {
        stop_ = true;
        thread_.join();
    }

    std::atomic<int> handled{0};

  private:
    std::unique_ptr<events::EventListener> listener_;
    events::EventDispatcher dispatcher_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// The address of the socket at `path`.
sockaddr_un addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    return address;
}

events::Event echoEvent(std::int32_t value, bool wantsReply) {
    events::Event event;
    event.eventClass = kTest;
    event.eventId = kEcho;
    event.transactionId = 42;
    event.wantsReply = wantsReply;
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    event.putParameter(events::kKeyDirectObject, events::kTypeLong, bytes);
    return event;
}

class EventSocket : public ::testing::Test {
  protected:
    std::filesystem::path socket() const { return folder_ / "test.socket"; }
    testsupport::TemporaryFolder folder_;
};

TEST_F(EventSocket, EventsAndTheirReplies) {
    ServedListener served(socket());
    events::Event reply;
    ASSERT_EQ(events::sendEvent(socket(), echoEvent(77, true), &reply, 5s),
              events::SendStatus::kOk);
    EXPECT_EQ(reply.eventClass, events::kClassCore);
    EXPECT_EQ(reply.eventId, events::kIdAnswer);
    EXPECT_EQ(reply.transactionId, 42u);
    const auto value = reply.parameter(events::kKeyDirectObject, events::kTypeLong);
    ASSERT_TRUE(value);
    std::int32_t echoed = 0;
    std::memcpy(&echoed, value->data(), 4);
    EXPECT_EQ(echoed, 77);

    EXPECT_EQ(events::sendEvent(socket(), echoEvent(1, false), nullptr, 5s),
              events::SendStatus::kOk);
    events::Event unknown = echoEvent(1, true);
    unknown.eventId = fourCharCode("none");
    ASSERT_EQ(events::sendEvent(socket(), unknown, &reply, 5s), events::SendStatus::kOk);
    const auto error = reply.parameter(events::kKeyErrorNumber, events::kTypeLong);
    ASSERT_TRUE(error);
    std::int32_t number = 0;
    std::memcpy(&number, error->data(), 4);
    EXPECT_EQ(number, events::kErrEventNotHandled);
    for (int i = 0; i < 500 && served.handled < 2; ++i) {
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(served.handled, 2);
}

TEST_F(EventSocket, NobodyListening) {
    EXPECT_EQ(events::sendEvent(socket(), echoEvent(1, false), nullptr, 1s),
              events::SendStatus::kNoListener);
    events::Event reply;
    EXPECT_EQ(events::sendEvent(folder_ / std::string(200, 'n'), echoEvent(1, true), &reply, 1s),
              events::SendStatus::kFailed);
}

TEST_F(EventSocket, OneListenerPerSocketAndADeadOnesSocketIsTakenOver) {
    events::EventListener::OpenStatus status{};
    {
        const auto first = events::EventListener::open(socket(), status);
        ASSERT_TRUE(first);
        EXPECT_FALSE(events::EventListener::open(socket(), status));
        EXPECT_EQ(status, events::EventListener::OpenStatus::kInUse);
        struct stat info {};
        ASSERT_EQ(::stat(socket().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(socket()));

    // A listener that died left its socket file: nobody answers there, and a new listener
    // takes the place.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = addressOf(socket());
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);
    EXPECT_EQ(events::sendEvent(socket(), echoEvent(1, false), nullptr, 1s),
              events::SendStatus::kNoListener);
    ServedListener served(socket());
    EXPECT_EQ(events::sendEvent(socket(), echoEvent(1, false), nullptr, 1s),
              events::SendStatus::kOk);
}

// A listener about to end withdraws: nobody reaches it any more, while the event that reached it
// before is still served and answered.
TEST_F(EventSocket, AWithdrawnListenerServesOnlyWhatReachedItBefore) {
    events::EventListener::OpenStatus status{};
    const auto listener = events::EventListener::open(socket(), status);
    ASSERT_TRUE(listener);
    events::Event reply;
    std::atomic<events::SendStatus> sent{events::SendStatus::kFailed};
    std::thread sender([&] { sent = events::sendEvent(socket(), echoEvent(5, true), &reply, 5s); });
    pollfd waiting{listener->descriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 5000), 1);
    listener->withdraw();
    EXPECT_EQ(events::sendEvent(socket(), echoEvent(6, false), nullptr, 1s),
              events::SendStatus::kNoListener);
    events::EventDispatcher dispatcher;
    int handled = 0;
    dispatcher.installHandler(kTest, kEcho, echo, &handled);
    const auto serve = [&](const events::Event& event) { return dispatcher.dispatch(event); };
    EXPECT_TRUE(listener->serveOne(serve, 5s));
    EXPECT_FALSE(listener->serveOne(serve, 100ms));
    sender.join();
    EXPECT_EQ(sent, events::SendStatus::kOk);
    EXPECT_EQ(handled, 1);
}

// A sender that stops in the middle of its event costs the listener no more than its wait; a
// listener that never answers costs the sender no more than its own.
TEST_F(EventSocket, StalledPeersAreWaitedForABoundedTime) {
    events::EventListener::OpenStatus status{};
    const auto listener = events::EventListener::open(socket(), status);
    ASSERT_TRUE(listener);
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = addressOf(socket());
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::write(client, "SLev\0\0\0\x20", 8), 8);
    int handled = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(listener->serveOne(
        [&](const events::Event& event) {
            ++handled;
            return events::replyTo(event);
        },
        100ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(listener->serveOne([](const events::Event& e) { return e; }, 100ms));
    ::close(client);

    events::Event reply;
    EXPECT_EQ(events::sendEvent(socket(), echoEvent(1, true), &reply, 100ms),
              events::SendStatus::kTimedOut);
}

// A listener that another user made listen at the socket gets not one byte of the sender's
// event, and a connection of another user gets nothing of the listener (as root, who can be
// another user).
TEST(EventSocketUsers, NeitherSideTalksToAnotherUser) {
    if (::geteuid() != 0) {
        SKIP_OR_FAIL_IN_CI() << "only root can act as another user";
    }
    // A folder the other user can reach, whatever the test's temporary folder is.
    std::string pattern = "/tmp/strato-peer-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::filesystem::path socket = folder / "test.socket";
    int bytes[2];
    ASSERT_EQ(::pipe(bytes), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The other user's listener: made listening after the switch, so that it is the other
        // user's; it tells how many bytes the one connection it accepts brought.
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = addressOf(socket);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0 || ::listen(listener, 1) != 0) {
            ::_exit(1);
        }
        const int connection = ::accept(listener, nullptr, nullptr);
        char received[64];
        const ssize_t count = ::read(connection, received, sizeof(received));
        ::_exit(::write(bytes[1], &count, sizeof(count)) == sizeof(count) ? 0 : 1);
    }
    ::close(bytes[1]);
    events::SendStatus status = events::SendStatus::kNoListener;
    events::SendDetail detail;
    events::Event reply;
    for (int i = 0; i < 500 && status == events::SendStatus::kNoListener; ++i) {
        std::this_thread::sleep_for(2ms);
        status = events::sendEvent(socket, echoEvent(1, true), &reply, 1s, &detail);
    }
    EXPECT_EQ(status, events::SendStatus::kOtherUser);
    EXPECT_EQ(detail.peer, kOtherUser);
    ssize_t received = -1;
    EXPECT_EQ(::read(bytes[0], &received, sizeof(received)), sizeof(received));
    EXPECT_EQ(received, 0) << "the other user's listener read the event";
    ::close(bytes[0]);
    int childStatus = 0;
    ::waitpid(child, &childStatus, 0);

    // This user's listener serves no connection of another user.
    ServedListener served(socket);
    ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);
    constexpr int kUnreached = 2;
    constexpr int kAnswered = 3;
    const pid_t other = ::fork();
    if (other == 0) {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = addressOf(socket);
        const std::vector<std::uint8_t> message = events::encodeEvent(echoEvent(1, true));
        char answer = 0;
        if (::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::_exit(kUnreached);
        }
        // The listener may have dropped the connection before the event is written.
        [[maybe_unused]] const ssize_t sent =
            ::send(connection, message.data(), message.size(), MSG_NOSIGNAL);
        ::_exit(::read(connection, &answer, 1) <= 0 ? 0 : kAnswered);
    }
    ::waitpid(other, &childStatus, 0);
    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_NE(WEXITSTATUS(childStatus), kUnreached) << "the other user could not reach the socket";
    EXPECT_NE(WEXITSTATUS(childStatus), kAnswered) << "another user's event was answered";
    EXPECT_EQ(served.handled, 0);
    std::filesystem::remove_all(folder);
}

// The socket folder is the first of this user's own that no other user can write and whose path
// leaves room for the socket's name; each one passed over is named with why.
TEST(EventSocketFolder, TheFirstFolderOfTheUsersOwnThatHoldsTheSocket) {
    const testsupport::TemporaryFolder folder;
    const std::filesystem::path own = folder / "own";
    const std::filesystem::path shared = folder / "shared";
    const std::filesystem::path link = folder / "link";
    const std::filesystem::path file = folder / "file";
    std::filesystem::create_directory(own);
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all);
    std::filesystem::create_directory_symlink(own, link);
    std::ofstream(file) << "not a folder";
    const std::filesystem::path longFolder = folder / std::string(100, 'l');
    std::filesystem::create_directory(longFolder);
    const std::filesystem::path temporary = folder / "tmp";
    const std::filesystem::path caches = folder / "caches";
    std::filesystem::create_directory(temporary);
    std::filesystem::create_directory(caches);
    const std::string perUser = "stratoline-" + std::to_string(::geteuid());

    const struct {
        const char* name;
        std::filesystem::path events;
        std::filesystem::path runtime;
        std::filesystem::path chosen;
        const char* whyFirstPassed;
    } cases[] = {
        {"the events folder", own, shared, own, nullptr},
        {"a folder others can write", shared, own, own, "other users can write in it"},
        {"a link", link, own, own, "it is a link"},
        {"a file", file, own, own, "it is no folder"},
        {"a missing folder", folder / "missing", own, own, "No such file or directory"},
        {"a path too long", longFolder, own, own, "too long for a socket's address"},
        {"none named: the temporary folder's own", "", "", temporary / perUser, nullptr},
        {"the runtime folder too long", "", longFolder, temporary / perUser, "too long"},
    };
    const testsupport::ScopedVariable temporaryFolder("TMPDIR", temporary.c_str());
    const testsupport::ScopedVariable cachesFolder("XDG_CACHE_HOME", caches.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ScopedVariable events(events::kSocketFolderVariable,
                                                 c.events.empty() ? nullptr : c.events.c_str());
        const testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR",
                                                  c.runtime.empty() ? nullptr : c.runtime.c_str());
        const events::SocketPlace place = events::socketPlace("agent.socket");
        ASSERT_TRUE(place.socket);
        EXPECT_EQ(*place.socket, c.chosen / "agent.socket");
        if (c.whyFirstPassed == nullptr) {
            EXPECT_TRUE(place.passedOver.empty()) << place.passedOver.front();
            continue;
        }
        ASSERT_EQ(place.passedOver.size(), 1u);
        EXPECT_NE(place.passedOver.front().find(c.whyFirstPassed), std::string::npos)
            << place.passedOver.front();
    }
    // The per-user folders are made owner-only.
    struct stat info {};
    ASSERT_EQ(::stat((temporary / perUser).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Another user took the temporary folder's name: the caches folder's own. Where no folder
    // holds the socket, every folder is named.
    const testsupport::ScopedVariable noRuntime("XDG_RUNTIME_DIR", nullptr);
    {
        const testsupport::ScopedVariable longTemporary("TMPDIR", longFolder.c_str());
        const events::SocketPlace place = events::socketPlace("agent.socket");
        ASSERT_TRUE(place.socket);
        EXPECT_EQ(*place.socket, caches / perUser / "agent.socket");
    }
    const testsupport::ScopedVariable events(events::kSocketFolderVariable, longFolder.c_str());
    const testsupport::ScopedVariable longTemporary("TMPDIR", longFolder.c_str());
    const testsupport::ScopedVariable longCaches("XDG_CACHE_HOME", longFolder.c_str());
    const events::SocketPlace place = events::socketPlace("agent.socket");
    EXPECT_FALSE(place.socket);
    ASSERT_EQ(place.passedOver.size(), 3u);
    for (const std::string& passed : place.passedOver) {
        EXPECT_NE(passed.find(longFolder.string()), std::string::npos) << passed;
    }
}

// A name in the temporary folder that another user took first is passed over and named with its
// owner (as root, who can give a folder away).
TEST(EventSocketFolder, AnotherUsersFolderIsPassedOver) {
    if (::geteuid() != 0) {
        SKIP_OR_FAIL_IN_CI() << "only root can give a folder to another user";
    }
    const testsupport::TemporaryFolder folder;
    const std::filesystem::path taken = folder / ("stratoline-" + std::to_string(::geteuid()));
    std::filesystem::create_directory(taken);
    ASSERT_EQ(::chown(taken.c_str(), kOtherUser, kOtherUser), 0);
    const testsupport::ScopedVariable events(events::kSocketFolderVariable, nullptr);
    const testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    const testsupport::ScopedVariable temporary("TMPDIR", folder.path().c_str());
    const testsupport::ScopedVariable caches("XDG_CACHE_HOME", (folder / "caches").c_str());
    const events::SocketPlace place = events::socketPlace("agent.socket");
    ASSERT_TRUE(place.socket);
    EXPECT_EQ(place.socket->parent_path().parent_path(), folder / "caches");
    ASSERT_EQ(place.passedOver.size(), 1u);
    EXPECT_NE(place.passedOver.front().find(taken.string() +
                                            " cannot hold the socket: it "
                                            "belongs to another user (user id " +
                                            std::to_string(kOtherUser) + ")"),
              std::string::npos)
        << place.passedOver.front();
}

}  // namespace
