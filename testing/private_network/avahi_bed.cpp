// An mDNS daemon for tests.
#include "avahi_bed.h"

#include <avahi-client/client.h>
#include <avahi-common/simple-watch.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

namespace nettest {

namespace {

// Applied separately to the bus and to avahi-daemon, so start() can wait about twenty seconds in
// all before it gives up.
constexpr std::chrono::milliseconds kStartTimeLimit{10000};
constexpr std::chrono::milliseconds kPublishTimeLimit{10000};
// The longest one poll step blocks, and so about how far waitUntilDaemonRuns can run past its
// deadline.
constexpr int kPollStepMilliseconds = 50;
// D-Bus clients look up the system bus in this variable. It belongs to the whole process, so while
// the bed is up every system bus client in the test process is directed to the private bus too.
constexpr const char* kBusVariable = "DBUS_SYSTEM_BUS_ADDRESS";
// avahi-publish prints this once the daemon has accepted its record as unique on the network;
// startPublishers waits for it.
constexpr std::string_view kEstablished = "Established under name";

// A system bus that lets everyone own and send everything: only the test's programs are on it.
constexpr const char* kBusConfiguration = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=@SOCKET@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
)";

// mDNS over IPv4 on the loopback interface only, nothing published of the machine itself.
constexpr const char* kDaemonConfiguration = R"([server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
enable-dbus=yes
ratelimit-interval-usec=1000000
ratelimit-burst=1000
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
publish-addresses=yes
)";

// A failed open, as when the folder is missing, leaves the stream failed through the write, so the
// check at the end returns false for it.
bool writeFile(const std::filesystem::path& path, std::string text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// Replaces the first occurrence only. The mark must occur in the text: otherwise find gives npos
// and replace throws std::out_of_range.
std::string replaced(std::string text, std::string_view mark, const std::string& value) {
    text.replace(text.find(mark), mark.size(), value);
    return text;
}

// avahi-publish reads name, type and port by position and takes everything after them as TXT
// entries. Name "P", type "_ipp._tcp", port 631 and one entry "a=b" give: avahi-publish --service
// P _ipp._tcp 631 a=b.
std::vector<std::string> serviceArguments(const AvahiBed::Service& service) {
    std::vector<std::string> arguments{"avahi-publish", "--service"};
    // Without --host the service points to the daemon's own host name.
    if (!service.host.empty()) {
        arguments.push_back("--host=" + service.host);
    }
    arguments.insert(arguments.end(), {service.name, service.type, std::to_string(service.port)});
    arguments.insert(arguments.end(), service.txt.begin(), service.txt.end());
    return arguments;
}

std::vector<std::string> addressArguments(const AvahiBed::Address& record) {
    // Without the reverse record: several test hosts may share an address.
    return {"avahi-publish", "--address", "--no-reverse", record.host, record.address};
}

}  // namespace

// The former value is taken here, before start() overwrites the variable; it stays empty when the
// variable was not set, which the destructor tells apart from a set one.
AvahiBed::AvahiBed(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (const char* former = ::getenv(kBusVariable)) {
        formerBusAddress_ = former;
    }
}

// Takes things down in the reverse of their start: the publishers need the daemon, and the daemon
// needs the bus. The variable is restored last, or removed if it was not set before.
AvahiBed::~AvahiBed() {
    publishers_.clear();
    daemon_.stop();
    bus_.stop();
    if (formerBusAddress_) {
        ::setenv(kBusVariable, formerBusAddress_->c_str(), 1);
    } else {
        ::unsetenv(kBusVariable);
    }
}

// The order matters: avahi-daemon connects to the bus as it starts, so the bus must be listening
// and the variable set by then. After a failure, what already started keeps running until the
// destructor stops it.
bool AvahiBed::start() {
    const std::filesystem::path socket = folder_ / "system_bus_socket";
    const std::filesystem::path runFolder = folder_ / "run";
    std::error_code ignored;
    // This also creates folder_ itself when it is missing, which the configuration files below
    // rely on.
    std::filesystem::create_directories(runFolder / "avahi-daemon", ignored);
    if (!writeFile(folder_ / "bus.conf",
                   replaced(kBusConfiguration, "@SOCKET@", socket.string())) ||
        !writeFile(folder_ / "avahi-daemon.conf", kDaemonConfiguration)) {
        error_ = "cannot write the configuration files into " + folder_.string();
        return false;
    }
    // dbus-daemon prints its address once it listens, so seeing "unix:" means that clients can
    // connect. With --nofork the daemon stays the very process that bus_ started.
    if (!bus_.start({{"dbus-daemon", "--config-file=" + (folder_ / "bus.conf").string(), "--nofork",
                      "--print-address=1"},
                     {},
                     {}}) ||
        !bus_.waitForOutput("unix:", kStartTimeLimit)) {
        error_ = "the D-Bus daemon did not start: " + bus_.error() + bus_.output();
        return false;
    }
    ::setenv(kBusVariable, ("unix:path=" + socket.string()).c_str(), 1);
    // The daemon keeps its process-id file and socket in /run/avahi-daemon: it gets a /run of
    // its own, in the test's folder.
    if (!daemon_.start({{"avahi-daemon", "--file=" + (folder_ / "avahi-daemon.conf").string(),
                         "--no-drop-root", "--no-chroot", "--no-rlimits", "--no-proc-title"},
                        folder_ / "avahi-daemon.log",
                        runFolder}) ||
        !waitUntilDaemonRuns(kStartTimeLimit)) {
        error_ = "avahi-daemon did not start (see " + (folder_ / "avahi-daemon.log").string() +
                 ") " + daemon_.error();
        return false;
    }
    return true;
}

// Asks the daemon itself over D-Bus instead of reading its log. The running state also means that
// its host name is settled. The bus variable must be set before the call.
bool AvahiBed::waitUntilDaemonRuns(std::chrono::milliseconds timeout) {
    struct Watch {
        AvahiClientState state = AVAHI_CLIENT_CONNECTING;
        // Avahi may call this while avahi_client_new is still running, so the state goes through
        // `self` and not through the client, which is not assigned yet.
        static void changed(AvahiClient*, AvahiClientState state, void* self) {
            static_cast<Watch*>(self)->state = state;
        }
    } watch;
    AvahiSimplePoll* poll = avahi_simple_poll_new();
    int error = 0;
    // With NO_FAIL the client waits for a daemon that is not on the bus yet, where it would
    // otherwise fail at once. It can still be null, as when the bus cannot be reached; the loop is
    // then skipped and the result is false.
    AvahiClient* client = avahi_client_new(avahi_simple_poll_get(poll), AVAHI_CLIENT_NO_FAIL,
                                           Watch::changed, &watch, &error);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (client != nullptr && watch.state != AVAHI_CLIENT_S_RUNNING &&
           std::chrono::steady_clock::now() < deadline) {
        avahi_simple_poll_iterate(poll, kPollStepMilliseconds);
    }
    const bool running = watch.state == AVAHI_CLIENT_S_RUNNING;
    // The client is freed before the poll object, which holds its watches and timers.
    if (client != nullptr) {
        avahi_client_free(client);
    }
    avahi_simple_poll_free(poll);
    return running;
}

// The number returned is what withdraw() takes.
std::optional<std::size_t> AvahiBed::publish(const Service& service) {
    const auto numbers = startPublishers({serviceArguments(service)});
    return numbers ? std::optional<std::size_t>(numbers->front()) : std::nullopt;
}

std::optional<std::size_t> AvahiBed::publishAddress(const std::string& host,
                                                    const std::string& address) {
    const auto numbers = startPublishers({addressArguments({host, address})});
    return numbers ? std::optional<std::size_t>(numbers->front()) : std::nullopt;
}

// The numbers come back with the addresses first, then the services, each in the order given: on a
// new bed, two addresses and three services get 0, 1 and 2, 3, 4.
std::optional<std::vector<std::size_t>> AvahiBed::publishTogether(
    const std::vector<Address>& addresses, const std::vector<Service>& services) {
    std::vector<std::vector<std::string>> argumentLists;
    for (const Address& record : addresses) {
        argumentLists.push_back(addressArguments(record));
    }
    for (const Service& service : services) {
        argumentLists.push_back(serviceArguments(service));
    }
    return startPublishers(std::move(argumentLists));
}

// All or nothing: the publishers stay in the local list until each has established its record, so
// a failure leaves publishers_ and the numbers already given out unchanged.
std::optional<std::vector<std::size_t>> AvahiBed::startPublishers(
    std::vector<std::vector<std::string>> argumentLists) {
    std::vector<std::unique_ptr<ChildProcess>> started;
    for (std::vector<std::string>& arguments : argumentLists) {
        auto publisher = std::make_unique<ChildProcess>();
        if (!publisher->start({std::move(arguments), {}, {}})) {
            error_ = "avahi-publish did not start: " + publisher->error();
            return std::nullopt;
        }
        started.push_back(std::move(publisher));
    }
    // One time limit for all of them: they probe at the same time.
    const auto deadline = std::chrono::steady_clock::now() + kPublishTimeLimit;
    for (const auto& publisher : started) {
        // What remains of the shared limit, never negative: if the first publisher took 9 of the
        // 10 seconds, the second gets 1.
        const auto left = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       deadline - std::chrono::steady_clock::now()),
                                   std::chrono::milliseconds::zero());
        if (!publisher->waitForOutput(kEstablished, left)) {
            error_ = "avahi-publish did not establish its record: " + publisher->error() +
                     publisher->output();
            return std::nullopt;
        }
    }
    std::vector<std::size_t> numbers;
    for (auto& publisher : started) {
        publishers_.push_back(std::move(publisher));
        numbers.push_back(publishers_.size() - 1);
    }
    return numbers;
}

// The stopped publisher keeps its place in the list, because erasing it would shift the numbers of
// later ones. The daemon drops the records once avahi-publish is gone. A number that was never
// given out is ignored.
void AvahiBed::withdraw(std::size_t publication) {
    if (publication < publishers_.size() && publishers_[publication]) {
        publishers_[publication]->stop();
    }
}

}  // namespace nettest
