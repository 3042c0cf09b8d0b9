// Discovery in a private network of the loopback interface: printers announced by a real
// avahi-daemon, printers that answer the echo broadcast, and an emulated USB printer, found
// together; printers that vanish, cannot be resolved or answer wrongly are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "DovoCommonLib/ios_printer_address.h"
#include "avahi_bed.h"
#include "cf/property_list.h"
#include "discovery/bonjour_search.h"
#include "discovery/lpr_search.h"
#include "discovery/search_status.h"
#include "discovery_printers.h"
#include "echo_crowd.h"
#include "private_network.h"
#include "qdxa_protocol/codes.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"
#include "umockdev_usb_bed.h"

namespace {

using namespace discoverytest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
using Service = nettest::AvahiBed::Service;

constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;
constexpr std::uint32_t kLoopbackBroadcast = 0x7FFFFFFF;  // 127.255.255.255
constexpr std::uint64_t kCollectTime = 300;               // ms
// Beyond a search's own waits, for a loaded machine.
constexpr std::chrono::milliseconds kSearchMargin{2000};
// The printers confirmed have this long to tell their models.
constexpr LprSearchWaits kShortModelWait{kLprSearchWaits.confirmation,
                                         std::chrono::milliseconds(2000)};
// Shorter than the daemon's time limit for a resolution that cannot end (5 s).
constexpr BonjourSearchTimes kShortResolutions{kBonjourSearchTimes.browse,
                                               std::chrono::milliseconds(2000)};
// Long enough for an answer delayed by 400 ms.
constexpr std::uint64_t kOrderedCollectTime = 1000;  // ms
// How long a search may take to reach the wait where a test stops it.
constexpr std::chrono::milliseconds kPhaseLimit{2000};
constexpr std::chrono::milliseconds kMonitorStartLimit{5000};
// Far longer than the browse before the first resolution.
constexpr std::chrono::milliseconds kResolutionStartLimit{4000};

class NetworkDiscovery : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!network.entered()) {
            SKIP_OR_FAIL_IN_CI() << network.error();
        }
    }

    /// Starts the mDNS daemon of the private network.
    void startBonjour() { ASSERT_TRUE(bed.start()) << bed.error(); }

    /// A printer service on a host of its own at `address` (none: the host has no address).
    struct Printer {
        std::string name;
        std::string type;
        std::string host;
        std::string address;
        std::string product;
    };

    /// Announces the printers together.
    void announce(const std::vector<Printer>& printers) {
        std::vector<nettest::AvahiBed::Address> addresses;
        std::vector<Service> services;
        for (const Printer& printer : printers) {
            if (!printer.address.empty()) {
                addresses.push_back({printer.host, printer.address});
            }
            services.push_back({printer.name,
                                printer.type,
                                515,
                                {"txtvers=1", "product=(" + printer.product + ")"},
                                printer.host});
        }
        ASSERT_TRUE(bed.publishTogether(addresses, services)) << bed.error();
    }
    void announce(const std::string& name, const std::string& type, const std::string& host,
                  const std::string& address, const std::string& product) {
        announce({{name, type, host, address, product}});
    }

    std::vector<std::uint32_t> lprSearch(const IOS_LPRSearchContext& context) {
        cf::Value entries = cf::Value::emptyArray();
        EXPECT_EQ(SearchLPRPrinterAddressList(context, entries), kSearchNoErr);
        std::vector<std::uint32_t> found;
        for (const cf::Value& entry : *entries.array()) {
            found.push_back(
                static_cast<std::uint32_t>(*device::Int32Value(entry.find("PrinterAddress"))));
        }
        return found;
    }

    PrivateRegistry registry;
    testsupport::TemporaryFolder folder;
    // No search of these tests may reach the machine's own system bus.
    testsupport::ScopedVariable bus{"DBUS_SYSTEM_BUS_ADDRESS",
                                    ("unix:path=" + (folder.path() / "no_bus").string()).c_str()};
    nettest::PrivateNetwork network;
    nettest::AvahiBed bed{folder.path()};
};

TEST_F(NetworkDiscovery, PrintersOfThreeKindsAreFoundTogether) {
    usb_test::UmockdevUsbBed usb;
    usb.addPrinter();
    startBonjour();
    announce({{"Studio North", "_printer._tcp", "north.local", "127.0.0.71", "Stratoline SL-7440"},
              {"Studio South", "_pdl-datastream._tcp", "south.local", "127.0.0.72",
               "Stratoline SL-5170"}});
    ModelPrinter lpr("Stratoline SL-2400", {"255.255.255.255"}, 10);
    ASSERT_TRUE(lpr.start()) << lpr.printer->error();
    const std::string lprAddress = lpr.printer->address();
    const auto broadcast = lprContext(0, kCollectTime, 0);

    EXPECT_EQ(findPrinters("USB", nullptr, Keys{"Stratoline"}),
              (std::vector<Found>{{"Stratoline X9", "usb://Orvane/Stratoline X9?serial=00A1"}}));
    // The types in their order: "_printer._tcp." first.
    EXPECT_EQ(findPrinters("Rendezvous", nullptr, Keys{"Stratoline"}),
              (std::vector<Found>{{"Studio North", "dnssd://net:127.0.0.71"},
                                  {"Studio South", "dnssd://net:127.0.0.72"}}));
    EXPECT_EQ(findPrinters("WQS_LPR", &broadcast, Keys{"Stratoline"}),
              (std::vector<Found>{
                  {"Stratoline SL-2400 (" + lprAddress + ")", "lpd://" + lprAddress + "/"}}));

    // The keys narrow each list.
    EXPECT_EQ(findPrinters("Rendezvous", nullptr, Keys{"SL-5170", "SL-9999"}),
              (std::vector<Found>{{"Studio South", "dnssd://net:127.0.0.72"}}));
    EXPECT_TRUE(findPrinters("WQS_LPR", &broadcast, Keys{"SL-5170"}).empty());
}

TEST_F(NetworkDiscovery, APrinterThatCannotBeResolvedHidesNoLaterOne) {
    startBonjour();
    // Its host has no address: its resolution fails after the daemon's time limit.
    announce("Gone Printer", "_printer._tcp", "gone.local", "", "Stratoline SL-7440");
    std::vector<Found> found;
    std::thread search([&] { found = findPrinters("Rendezvous", nullptr, Keys{"Stratoline"}); });
    // Announced while the search waits for the first one: resolved after it.
    announce("Late Printer", "_printer._tcp", "late.local", "127.0.0.73", "Stratoline SL-5170");
    search.join();
    EXPECT_EQ(found, (std::vector<Found>{{"Late Printer", "dnssd://net:127.0.0.73"}}));
}

TEST_F(NetworkDiscovery, APrinterThatDisappearsDuringItsResolutionIsSkipped) {
    startBonjour();
    // The second one's resolution waits for an address record that never comes.
    const auto published = bed.publishTogether(
        {{"north.local", "127.0.0.71"}},
        {{"Studio North", "_printer._tcp", 515, {"product=(Stratoline SL-7440)"}, "north.local"},
         {"Vanishing Printer",
          "_printer._tcp",
          515,
          {"product=(Stratoline SL-5170)"},
          "nowhere.local"}});
    ASSERT_TRUE(published) << bed.error();
    const std::size_t vanishing = published->back();

    // The resolutions the search asks the daemon for, as it asks for them.
    const char* busAddress = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    ASSERT_NE(busAddress, nullptr);
    nettest::ChildProcess resolutions;
    ASSERT_TRUE(resolutions.start({{"dbus-monitor", "--address", busAddress,
                                    "type='method_call',member='ServiceResolverNew'"},
                                   {},
                                   {}}))
        << resolutions.error();
    // Its own name given up, the monitor sees every call from here on.
    ASSERT_TRUE(resolutions.waitForOutput("member=NameLost", kMonitorStartLimit))
        << resolutions.output();

    const auto start = Clock::now();
    std::vector<Found> found;
    std::thread search([&] { found = findPrinters("Rendezvous", nullptr, Keys{"Stratoline"}); });
    // The browse is over and its resolution runs.
    const bool resolving =
        resolutions.waitForOutput("string \"Vanishing Printer\"", kResolutionStartLimit);
    bed.withdraw(vanishing);
    search.join();
    EXPECT_TRUE(resolving) << resolutions.output();
    EXPECT_EQ(found, (std::vector<Found>{{"Studio North", "dnssd://net:127.0.0.71"}}));
    // The search went on when the printer went, not when its resolution gave up (5 s).
    EXPECT_LT(Clock::now() - start, 4500ms);
}

TEST_F(NetworkDiscovery, AnIPv4AddressWithoutARouteGivesWayToIPv6) {
    startBonjour();
    // 192.0.2.1 has no route in this network: the attempt fails at once.
    ASSERT_TRUE(bed.publishAddress("dual.local", "192.0.2.1")) << bed.error();
    announce({{"Dual Printer", "_printer._tcp", "dual.local", "::1", "Stratoline SL-7440"},
              {"Six Printer", "_printer._tcp", "six.local", "::1", "Stratoline SL-5170"}});
    auto found = findPrinters("Rendezvous", nullptr, Keys{"Stratoline"});
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    EXPECT_EQ(found, (std::vector<Found>{{"Dual Printer", "dnssd://net6:::1"},
                                         {"Six Printer", "dnssd://net6:::1"}}));
}

TEST_F(NetworkDiscovery, ABonjourAddressWithoutURIIsResolvedByItsServiceName) {
    startBonjour();
    std::vector<Service> services;
    for (const char* type : {"_printer._tcp", "_pdl-datastream._tcp"}) {
        services.push_back({"Studio North", type, 515, {"product=(SL-7440)"}, "north.local"});
    }
    ASSERT_TRUE(bed.publishTogether({{"north.local", "127.0.0.71"}}, services)) << bed.error();
    // As the print monitor and the spool folder keep it: a name and no URI.
    const auto file = folder.path() / "address.plist";
    cf::Value form = cf::Value::emptyDictionary();
    form.set("MODEL:", "Studio North");
    form.set("connectionType", 3);
    ASSERT_EQ(cf::writePropertyListFile(file, form), cf::PlistStatus::Ok);
    void* address = nullptr;
    ASSERT_EQ(IOS_ReadPrinterAddressFromFile(&address, file.c_str()), kIOS_NoErr);
    auto* printer = static_cast<CLibPrinterAddress*>(address);
    EXPECT_FALSE(printer->storedDeviceURI());
    EXPECT_EQ(printer->deviceURI(), "dnssd://net:127.0.0.71");
    EXPECT_EQ(printer->storedDeviceURI(), "dnssd://net:127.0.0.71");
    IOS_PrinterAddressDispose(address);

    ASSERT_EQ(IOS_PrinterAddressCreate("Rendezvous", "Studio North", "_pdl-datastream._tcp.",
                                       "local.", &address),
              kIOS_NoErr);
    EXPECT_EQ(static_cast<CLibPrinterAddress*>(address)->printerIdentifier(),
              "dnssd://net:127.0.0.71");
    IOS_PrinterAddressDispose(address);
}

TEST_F(NetworkDiscovery, WithoutADaemonBonjourFindsNothing) {
    std::uint32_t status = 1;
    EXPECT_TRUE(findPrinters("Rendezvous", nullptr, Keys{"Stratoline"}, &status).empty());
    EXPECT_EQ(status, kIOS_NoErr);
    EXPECT_FALSE(bonjourPrinterAddress("Studio North"));
}

// Answers every echo broadcast with fixed bytes from its own loopback address and port.
class OddAnswerer {
  public:
    OddAnswerer(int host, std::uint16_t port, Bytes answer) : answer_(std::move(answer)) {
        const int on = 1;
        listener_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in bound{AF_INET, htons(47545), {htonl(kLimitedBroadcast)}, {}};
        bound_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&bound), sizeof bound) == 0;
        sender_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{
            AF_INET, htons(port), {htonl(0x7F000000u | static_cast<std::uint32_t>(host))}, {}};
        bound_ = bound_ && ::bind(sender_, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0;
        thread_ = std::thread([this] { serve(); });
    }
    ~OddAnswerer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
        ::close(sender_);
    }
    bool bound() const { return bound_; }

  private:
    void serve() {
        std::uint8_t request[64];
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        while (::recvfrom(listener_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&peer),
                          &size) > 0) {
            ::sendto(sender_, answer_.data(), answer_.size(), 0, reinterpret_cast<sockaddr*>(&peer),
                     sizeof peer);
            size = sizeof peer;
        }
    }

    Bytes answer_;
    int listener_ = -1;
    int sender_ = -1;
    bool bound_ = false;
    std::thread thread_;
};

TEST_F(NetworkDiscovery, BroadcastAnswersThatAreCutOrMalformedAreSkipped) {
    ModelPrinter good("Stratoline SL-2400", {"255.255.255.255"}, 10);
    ASSERT_TRUE(good.start()) << good.printer->error();
    const Bytes answer = qdxa_test::buildPacket(1, 1, 0x01, 0, Bytes{0x10});
    Bytes cut(answer.begin(), answer.begin() + 12);
    Bytes otherMagic = answer;
    otherMagic[1] = 0xCB;
    Bytes secondSequence = qdxa_test::buildPacket(1, 2, 0x01, 0, Bytes{0x10});
    OddAnswerer odd[] = {{201, 47545, cut},
                         {202, 47545, otherMagic},
                         {203, 47545, secondSequence},
                         {204, 47546, answer}};  // not from the printers' port
    for (const OddAnswerer& answerer : odd) {
        ASSERT_TRUE(answerer.bound());
    }
    const auto start = Clock::now();
    EXPECT_EQ(lprSearch(lprContext(0, kCollectTime, 0)), std::vector<std::uint32_t>{good.number()});
    // A broadcast collects answers for the whole time limit.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kCollectTime));
}

TEST_F(NetworkDiscovery, EchoesGoWhereTheContextSays) {
    ModelPrinter everywhere("SL-7440", {"255.255.255.255"}, 10);
    ModelPrinter subnet("SL-5170", {"127.255.255.255"}, 11);
    ASSERT_TRUE(everywhere.start()) << everywhere.printer->error();
    ASSERT_TRUE(subnet.start()) << subnet.printer->error();
    // No direction, or a direction to no host or every host: the limited broadcast.
    for (const auto& context :
         {lprContext(subnet.number(), kCollectTime, 0), lprContext(0, kCollectTime, 1),
          lprContext(kLimitedBroadcast, kCollectTime, 1)}) {
        EXPECT_EQ(lprSearch(context), std::vector<std::uint32_t>{everywhere.number()});
    }
    EXPECT_EQ(everywhere.echoes(), 6u);  // each search: the broadcast and the confirmation
    EXPECT_EQ(subnet.echoes(), 0u);
    // An address with a byte 255: that subnet's broadcast.
    EXPECT_EQ(lprSearch(lprContext(kLoopbackBroadcast, kCollectTime)),
              std::vector<std::uint32_t>{subnet.number()});
    EXPECT_EQ(subnet.echoes(), 2u);
}

// Addresses that answer the broadcast and never their own echo are confirmed in one window: the
// search ends within its time limit and that window however many answer, and the printer among
// them is listed.
TEST_F(NetworkDiscovery, AnswerersThatDoNotConfirmCostOneWindowTogether) {
    constexpr std::size_t kAnswerers = 200;
    EchoCrowd crowd(kAnswerers, false);
    ASSERT_TRUE(crowd.start());
    ModelPrinter printer("Stratoline SL-2400", {"255.255.255.255"}, 10);
    ASSERT_TRUE(printer.start()) << printer.printer->error();
    const std::string address = printer.printer->address();
    const auto context = lprContext(0, kCollectTime, 0);
    const auto start = Clock::now();
    std::uint32_t status = 1;
    EXPECT_EQ(
        findPrinters("WQS_LPR", &context, Keys{"Stratoline"}, &status),
        (std::vector<Found>{{"Stratoline SL-2400 (" + address + ")", "lpd://" + address + "/"}}));
    EXPECT_EQ(status, kIOS_NoErr);
    EXPECT_EQ(crowd.ownEchoes(), kAnswerers);  // each was asked to confirm
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kCollectTime) +
                                        kLprSearchWaits.confirmation + kSearchMargin);
}

// Printers that confirm and then leave their administration sessions unanswered are asked side
// by side: they hold the search for one bounded wait together, and the list, holding the printer
// that told its model, says that it lacks some.
TEST_F(NetworkDiscovery, SilentConfirmersHoldTheSearchForOneBoundedWait) {
    constexpr std::size_t kSilent = 20;
    const seam::ScopedOverride<LprSearchWaits> waits(lprSearchWaitsSeam(), kShortModelWait);
    EchoCrowd crowd(kSilent, true);
    ASSERT_TRUE(crowd.start());
    ModelPrinter printer("Stratoline SL-2400", {"255.255.255.255"}, 10);
    ASSERT_TRUE(printer.start()) << printer.printer->error();
    const std::string address = printer.printer->address();
    const auto context = lprContext(0, kCollectTime, 0);
    const auto start = Clock::now();
    bool partial = false;
    EXPECT_EQ(
        findPrinters("WQS_LPR", &context, Keys{"Stratoline"}, nullptr, &partial),
        (std::vector<Found>{{"Stratoline SL-2400 (" + address + ")", "lpd://" + address + "/"}}));
    EXPECT_TRUE(partial);
    EXPECT_GE(crowd.otherRequests(), kSilent);  // each was asked
    // Every one confirms at once: the window ends early.
    EXPECT_LT(Clock::now() - start,
              std::chrono::milliseconds(kCollectTime) + kShortModelWait.models + kSearchMargin);

    // Printers that all tell their models make a whole list.
    const auto directed = lprContext(printer.number(), kCollectTime);
    EXPECT_FALSE(findPrinters("WQS_LPR", &directed, Keys{"SL"}, nullptr, &partial).empty());
    EXPECT_FALSE(partial);
}

// The models are asked side by side, and the list keeps the order in which the printers answered
// the broadcast, not the order in which they told their models.
TEST_F(NetworkDiscovery, TheListKeepsTheOrderInWhichThePrintersAnswered) {
    ModelPrinter first("Stratoline SL-2400", {"255.255.255.255"}, 10);
    ModelPrinter second("Stratoline SL-7440", {"255.255.255.255"}, 11);
    const auto delay = [](std::uint16_t wanted, std::chrono::milliseconds pause) {
        return [wanted, pause](std::uint16_t operation, auto, std::uint16_t&, Bytes&) {
            if (operation == wanted) {
                std::this_thread::sleep_for(pause);
            }
        };
    };
    second.responder.filters.push_back(delay(qdxa::kOpEcho, 400ms));  // found second
    first.responder.filters.push_back(delay(qdxa::kOpGet2, 1500ms));  // tells its model last
    ASSERT_TRUE(first.start()) << first.printer->error();
    ASSERT_TRUE(second.start()) << second.printer->error();
    const std::string a = first.printer->address();
    const std::string b = second.printer->address();
    const auto context = lprContext(0, kOrderedCollectTime, 0);
    EXPECT_EQ(findPrinters("WQS_LPR", &context, Keys{"Stratoline"}),
              (std::vector<Found>{{"Stratoline SL-2400 (" + a + ")", "lpd://" + a + "/"},
                                  {"Stratoline SL-7440 (" + b + ")", "lpd://" + b + "/"}}));
}

// The printer list dialog's Cancel or close stops the search within a second, whatever it waits
// for, and the search makes no list.
TEST_F(NetworkDiscovery, ASearchStopsWithinASecondOfItsCancel) {
    constexpr auto kStopTime = 1s;
    void* none = nullptr;
    EXPECT_EQ(IOS_PrinterListCancel(&none), kIOS_ErrParam);  // no search into it
    startBonjour();
    // Its host has no address: its resolution waits for the daemon's time limit.
    announce("Gone Printer", "_printer._tcp", "gone.local", "", "Stratoline SL-7440");
    enum class Phase { kCollecting, kConfirming, kAskingModels, kResolving };
    const struct {
        const char* what;
        Phase phase;
    } cases[] = {{"collecting the echo's answers", Phase::kCollecting},
                 {"waiting for the confirmations", Phase::kConfirming},
                 {"waiting for the models", Phase::kAskingModels},
                 {"resolving Bonjour services", Phase::kResolving}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EchoCrowd crowd(c.phase == Phase::kCollecting ? 0 : 5, c.phase == Phase::kAskingModels);
        ASSERT_TRUE(crowd.start());
        const auto context = lprContext(0, c.phase == Phase::kCollecting ? 10000 : kCollectTime, 0);
        const char* kind = c.phase == Phase::kResolving ? "Rendezvous" : "WQS_LPR";
        const Keys keys{"Stratoline"};
        void* list = nullptr;
        auto call = std::async(std::launch::async, [&] {
            return IOS_PrinterListCreate(kind, &context, keys.get(), &list);
        });
        // Until the search waits where the case says (bounded).
        const auto reached = [&] {
            switch (c.phase) {
                case Phase::kConfirming:
                    return crowd.ownEchoes() > 0;
                case Phase::kAskingModels:
                    return crowd.otherRequests() > 0;
                default:
                    return false;
            }
        };
        const auto phaseLimit = Clock::now() + kPhaseLimit;
        while (!reached() && Clock::now() < phaseLimit) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_EQ(IOS_PrinterListCancel(&list), kIOS_NoErr);
        const auto cancelled = Clock::now();
        ASSERT_EQ(call.wait_for(kStopTime * 5), std::future_status::ready);
        EXPECT_LT(Clock::now() - cancelled, kStopTime);
        EXPECT_EQ(call.get(), kIOS_ErrJobAborted);
        EXPECT_EQ(list, nullptr);
    }
}

// Many services are resolved side by side: all are listed, well within the time the resolutions
// have together.
TEST_F(NetworkDiscovery, ManyServicesAreResolvedSideBySide) {
    constexpr int kServices = 50;
    startBonjour();
    std::vector<Service> services;
    for (int i = 0; i < kServices; ++i) {
        services.push_back({"Studio " + std::to_string(i),
                            "_printer._tcp",
                            515,
                            {"product=(Stratoline SL-7440)"},
                            "north.local"});
    }
    ASSERT_TRUE(bed.publishTogether({{"north.local", "127.0.0.71"}}, services)) << bed.error();
    const auto start = Clock::now();
    bool partial = true;
    const auto found = findPrinters("Rendezvous", nullptr, Keys{"Stratoline"}, nullptr, &partial);
    EXPECT_EQ(found.size(), static_cast<std::size_t>(kServices));
    EXPECT_FALSE(partial);
    EXPECT_LT(Clock::now() - start, kBonjourSearchTimes.allResolved);
}

// A search whose time runs out before every service is resolved lists those resolved and says
// that the list lacks some; without the service that holds it the list is whole.
TEST_F(NetworkDiscovery, AListCutByTheTimeOfItsResolutionsIsToldPartial) {
    const seam::ScopedOverride<BonjourSearchTimes> times(bonjourSearchTimesSeam(),
                                                         kShortResolutions);
    startBonjour();
    // The first service's host has no address: its resolution outlasts the time.
    const auto published = bed.publishTogether(
        {{"north.local", "127.0.0.71"}},
        {{"Gone Printer", "_printer._tcp", 515, {"product=(Stratoline SL-7440)"}, "gone.local"},
         {"Studio North", "_printer._tcp", 515, {"product=(Stratoline SL-5170)"}, "north.local"}});
    ASSERT_TRUE(published) << bed.error();
    bool partial = false;
    const std::vector<Found> north{{"Studio North", "dnssd://net:127.0.0.71"}};
    EXPECT_EQ(findPrinters("Rendezvous", nullptr, Keys{"Stratoline"}, nullptr, &partial), north);
    EXPECT_TRUE(partial);

    bed.withdraw((*published)[1]);
    EXPECT_EQ(findPrinters("Rendezvous", nullptr, Keys{"Stratoline"}, nullptr, &partial), north);
    EXPECT_FALSE(partial);
}

// A TXT record of 34 strings (8.6 kB) names the product in a string far past its first 255 bytes,
// as long as a string allows.
TEST_F(NetworkDiscovery, AServiceWhoseLargeTxtRecordNamesItsProductLateIsListed) {
    constexpr int kStrings = 34;
    constexpr std::size_t kStringSize = 255;
    const std::string product = "Stratoline " + std::string(kStringSize - 21, 'X');
    std::vector<std::string> txt;
    for (int i = 0; i < kStrings - 1; ++i) {
        // Appended piece by piece: GCC 12 at -O3 mistakes "k" + std::to_string(i) for an overflow.
        std::string entry = "k";
        entry += std::to_string(i);
        entry += '=';
        entry.resize(kStringSize, 'a');
        txt.push_back(std::move(entry));
    }
    // In the middle: on the wire far from the start, whichever order the strings go in.
    txt.insert(txt.begin() + kStrings / 2, "product=(" + product + ")");
    startBonjour();
    ASSERT_TRUE(bed.publishTogether({{"north.local", "127.0.0.71"}},
                                    {{"Studio North", "_printer._tcp", 515, txt, "north.local"}}))
        << bed.error();
    EXPECT_EQ(findPrinters("Rendezvous", nullptr, Keys{product.c_str()}),
              (std::vector<Found>{{"Studio North", "dnssd://net:127.0.0.71"}}));
}

}  // namespace
