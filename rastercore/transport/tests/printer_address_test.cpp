// Printer addresses by connection kind, through a recording device library and through the real
// one, and the status monitor's start through an injected launcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "DovoCommonLib/ios_printer_address.h"
#include "rastercore/result_codes.h"
#include "scripted_transport.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "transport/print_monitor.h"
#include "transport/printer_address.h"

namespace {

using namespace transporttest;

// Address requests are checked by swapping the one device-library call that makes an address: the
// recorder notes its arguments and answers with the status a test chose. The recorder has to exist
// before PLG_Get_PrinterAddress is called and works for its own lifetime. One test uses no
// recorder, so the address it gets is a real one and it disposes it. The monitor tests set
// STRATOLINE_ROOT, which the launch command is built from, and compare the scripted transport's
// log or the production launcher's answers.
std::string text(const char* value) {
    // Null becomes a visible marker, which tells it from an empty string and keeps std::string
    // from being built from a null pointer.
    return value != nullptr ? value : "<null>";
}

// What the device library was asked for: kind, name, service, domain.
class RecordingAddresses {
  public:
    explicit RecordingAddresses(std::uint32_t status) {
        // The lambda keeps this, so the recorder must stay at its address while the override
        // stands.
        calls_.printerAddressCreate = [this, status](const char* kind, const char* name,
                                                     const char* service, const char* domain,
                                                     void** address) {
            asked = text(kind) + "|" + text(name) + "|" + text(service) + "|" + text(domain);
            *address = status == 0 ? &token_ : nullptr;
            return status;
        };
    }
    std::string asked;

  private:
    // Its address only serves as a non-null result; it is no real printer address and must not be
    // disposed.
    char token_ = 0;
    TransportCalls calls_ = transportCalls().production();
    // Declared after calls_, which its initialiser uses; as members are destroyed in reverse
    // order, the override ends before calls_ and token_ do.
    seam::ScopedOverride<TransportCalls> override_{transportCalls(), calls_};
};

// Every case passes the same zone, so a null domain shows that it was dropped. Only AppleTalk
// hands it on; DNSSD is asked for as Rendezvous, with a fixed service and domain.
TEST(PrinterAddress, ConnectionKindsAskTheDeviceLibraryForTheirAddresses) {
    const struct {
        const char* kind;
        std::string asked;
    } cases[] = {
        {"DNSSD", "Rendezvous|Studio 7|_pdl-datastream._tcp.|local."},
        {"Rendezvous", "Rendezvous|Studio 7|_pdl-datastream._tcp.|local."},
        {"WQS_LPR", "WQS_LPR|Studio 7|<null>|<null>"},
        {"WQS_LPRV6", "WQS_LPRV6|Studio 7|<null>|<null>"},
        {"USB", "USB|Studio 7|<null>|<null>"},
        {"AppleTalk", "AppleTalk|Studio 7|TARN|zone 4"},
    };
    for (const auto& c : cases) {
        RecordingAddresses addresses(0);
        void* address = nullptr;
        EXPECT_EQ(PLG_Get_PrinterAddress(c.kind, "Studio 7", "zone 4", &address), 0) << c.kind;
        EXPECT_NE(address, nullptr);
        EXPECT_EQ(addresses.asked, c.asked) << c.kind;
    }
}

TEST(PrinterAddress, CancelPassesAndEveryOtherFailureIsATransportFailure) {
    for (const auto& [status, result] : {std::pair{1100u, 1100}, std::pair{21000u, 14000}}) {
        RecordingAddresses addresses(status);
        // Starts non-null, so the null expected below must have been written during the call.
        void* address = &addresses;
        EXPECT_EQ(PLG_Get_PrinterAddress("USB", "Studio", nullptr, &address), result);
        EXPECT_EQ(address, nullptr);
    }
    void* address = nullptr;
    EXPECT_EQ(PLG_Get_PrinterAddress(nullptr, "Studio", nullptr, &address), 14000);
    EXPECT_EQ(PLG_Get_PrinterAddress("USB", "Studio", nullptr, nullptr), 14000);
}

TEST(PrinterAddress, RealDeviceLibraryRefusesAppleTalkAndMakesNetworkAddresses) {
    void* address = nullptr;
    EXPECT_EQ(PLG_Get_PrinterAddress("AppleTalk", "Studio", "zone", &address), 14000);
    EXPECT_EQ(address, nullptr);

    // An assertion that ends the test, because the calls below use the address. The host number is
    // from a range reserved for documentation.
    ASSERT_EQ(PLG_Get_PrinterAddress("WQS_LPR", "192.0.2.7", nullptr, &address), 0);
    char kind[kIOS_IomNameBufferSize] = {};
    EXPECT_EQ(IOS_PrinterAddressGetIomName(address, kind), kIOS_NoErr);
    EXPECT_STREQ(kind, "WQS_LPR");
    EXPECT_EQ(PLG_Dispose_PrinterAddress(address), 0);
    EXPECT_EQ(PLG_Dispose_PrinterAddress(nullptr), 0);
    EXPECT_EQ(PLG_CheckPrinter_Rendezvous(nullptr), -1);
}

TEST(PrintMonitor, StartedThroughTheLauncherOnlyWhenNoProcessIsTheMonitor) {
    const testsupport::ScopedVariable root("STRATOLINE_ROOT", "/opt/strato root");
    // The quotes keep a path with spaces one shell word, and the closing ampersand lets the shell
    // return without waiting for the monitor.
    const std::string command =
        "\"/opt/strato root/Orvane/TARN/Utilities/TARN Printmonitor.app/Contents/MacOS/TARN "
        "Printmonitor\" mode=print &";
    EXPECT_EQ(printMonitorCommand(), command);
    {
        ScriptedTransport transport;
        // The second path ends in only part of the monitor's file name, which must not count as
        // the monitor running.
        transport.runningProcesses = {"/usr/bin/bash", "/opt/other/Printmonitor"};
        EXPECT_EQ(launchPrintMonitor(nullptr, &transport), 0);
        EXPECT_EQ(transport.log, (std::vector<std::string>{"monitorPrinter", "launch"}));
        EXPECT_EQ(transport.launched, std::vector<std::string>{command});
    }
    {
        ScriptedTransport transport;
        // Lies under another root than STRATOLINE_ROOT: a monitor started from elsewhere still
        // counts as running.
        transport.runningProcesses = {
            "/opt/x/TARN Printmonitor.app/Contents/MacOS/TARN Printmonitor"};
        EXPECT_TRUE(isLaunchProcess(kPrintMonitorName));
        EXPECT_EQ(launchPrintMonitor(nullptr, &transport), 0);
        EXPECT_TRUE(transport.log.empty());
    }
}

// Double quotes do not stop a shell from reading a quote, dollar sign, backquote or backslash.
// Each root holds at least one of them, and the launch must fail with -1 before any command is
// run.
TEST(PrintMonitor, AMonitorPathTheShellWouldReadInsideQuotesIsNeverRun) {
    for (const char* root : {"/tmp/a\"; rm -rf x; \"", "/tmp/$(id)", "/tmp/`id`", "/tmp/a\\"}) {
        const testsupport::ScopedVariable variable("STRATOLINE_ROOT", root);
        ScriptedTransport transport;
        EXPECT_EQ(launchPrintMonitor(nullptr, &transport), -1) << root;
        EXPECT_TRUE(transport.launched.empty()) << root;
    }
}

// A machine without the monitor prints without it: the monitor is neither recorded for nor
// started, and nothing is run that the shell would answer with "not found". It is installed only
// as an executable file of its name.
TEST(PrintMonitor, OnlyAnInstalledMonitorIsStarted) {
    const testsupport::TemporaryFolder folder;
    const testsupport::ScopedVariable root("STRATOLINE_ROOT", folder.path().c_str());
    const std::filesystem::path monitor =
        folder.path() /
        "Orvane/TARN/Utilities/TARN Printmonitor.app/Contents/MacOS/TARN Printmonitor";
    const auto installed = [] { return corePrintMonitorLauncher().monitorInstalled(); };
    // What the spooled open asks for with the monitor installed as it is now.
    const auto launched = [&] {
        ScriptedTransport transport;
        transport.monitorInstalled = installed();
        EXPECT_EQ(launchPrintMonitor(nullptr, &transport), 0);
        return transport.log;
    };
    EXPECT_FALSE(installed());
    EXPECT_EQ(launched(), std::vector<std::string>{});

    // Also makes the parent folders, which the file written below needs; the remove takes away
    // only the last, empty one.
    std::filesystem::create_directories(monitor);
    EXPECT_FALSE(installed()) << "a folder of its name";
    std::filesystem::remove(monitor);
    std::ofstream(monitor) << "#!/bin/sh\n";
    std::filesystem::permissions(monitor, std::filesystem::perms::owner_read);
    EXPECT_FALSE(installed()) << "a file that is not executable";
    std::filesystem::permissions(monitor, std::filesystem::perms::owner_all);
    EXPECT_TRUE(installed());
    EXPECT_EQ(launched(), (std::vector<std::string>{"monitorPrinter", "launch"}));
}

TEST(PrintMonitor, TheProductionProcessListSeesThisProcess) {
    const std::vector<std::string> paths = corePrintMonitorLauncher().runningProcessPaths();
    // On Linux this link names the running executable, so the list must hold full paths in that
    // same form.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_NE(std::find(paths.begin(), paths.end(), self), paths.end());
}

}  // namespace
