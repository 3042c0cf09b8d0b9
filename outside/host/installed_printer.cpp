// A printer of the family installed for one run of the host.
#include "installed_printer.h"

#include <arpa/inet.h>

#include <sstream>
#include <vector>

#include "cf/folders.h"
#include "cf/property_list.h"
#include "driver_mirror.h"
#include "printers/driver_check.h"
#include "printers/make_printer_list.h"
#include "printing/installed_ppds.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// Maker and family are joined with the model by single spaces into the text familyPpd writes as
// Product, ShortNickName and NickName; the maker alone fills Manufacturer, the model alone
// ModelName.
constexpr char kMaker[] = "Orvane";
constexpr char kFamily[] = "Stratoline";
constexpr char kMonitorName[] = "TARN Printmonitor";
constexpr char kInfoFile[] = "Info.plist";
// The IPv6 brackets of a device URI, escaped as the printer list reads them.
constexpr char kOpenBracket[] = "%5b";
constexpr char kCloseBracket[] = "%5d";

// The status monitor's information, which the driver check reads its version from.
std::string monitorInfo(const std::string& version) {
    cf::Value info = cf::Value::emptyDictionary();
    info.set("CFBundleName", cf::Value(kMonitorName));
    // Both version keys get the same string, so a reader of either one sees the same version.
    info.set("CFBundleVersion", cf::Value(version));
    info.set("CFBundleShortVersionString", cf::Value(version));
    std::vector<std::uint8_t> bytes;
    cf::writePropertyList(info, cf::PropertyListFormat::Xml, bytes);
    // The braces pick the string's iterator-range constructor, which copies the XML bytes
    // unchanged.
    return {bytes.begin(), bytes.end()};
}

}  // namespace

// inet_pton serves only as a syntax check, its parsed result being dropped: the URI keeps the
// address as it was typed. A host name or an address already in brackets passes neither test and
// gives nullopt.
std::optional<std::string> lprDeviceUri(const std::string& address, const std::string& queue) {
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        return "lpd://" + address + "/" + queue;
    }
    if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        return std::string("lpd://") + kOpenBracket + address + kCloseBracket + "/" + queue;
    }
    return std::nullopt;
}

std::string familyPpd(const std::string& model, const std::string& version) {
    const std::string product = std::string(kMaker) + " " + kFamily + " " + model;
    std::ostringstream ppd;
    // A4 is the one page size, 595 by 842 points, with an imageable area covering the whole sheet.
    // The "-" in cupsFilter names no filter program, so CUPS raster goes on unconverted.
    ppd << "*PPD-Adobe: \"4.3\"\n"
        << "*FormatVersion: \"4.3\"\n"
        << "*FileVersion: \"" << version << "\"\n"
        << "*LanguageVersion: English\n"
        << "*LanguageEncoding: ISOLatin1\n"
        << "*PCFileName: \"" << model << ".PPD\"\n"
        << "*Manufacturer: \"" << kMaker << "\"\n"
        << "*Product: \"(" << product << ")\"\n"
        << "*ModelName: \"" << model << "\"\n"
        << "*ShortNickName: \"" << product << "\"\n"
        << "*NickName: \"" << product << "\"\n"
        << "*PSVersion: \"(3010.000) 0\"\n"
        << "*LanguageLevel: \"3\"\n"
        << "*ColorDevice: True\n"
        << "*DefaultColorSpace: RGB\n"
        << "*FileSystem: False\n"
        << "*Throughput: \"1\"\n"
        << "*LandscapeOrientation: Plus90\n"
        << "*TTRasterizer: Type42\n"
        << "*" << kPpdFamilyKeyword << ": \"" << kPpdFamily << "\"\n"
        << "*" << kPpdModelKeyword << ": \"" << model << "\"\n"
        << "*cupsVersion: 2.4\n"
        << "*cupsModelNumber: 0\n"
        << "*cupsManualCopies: True\n"
        << "*cupsFilter: \"application/vnd.cups-raster 0 -\"\n"
        << "*OpenUI *PageSize/Media Size: PickOne\n"
        << "*OrderDependency: 10 AnySetup *PageSize\n"
        << "*DefaultPageSize: A4\n"
        << "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
        << "*CloseUI: *PageSize\n"
        << "*OpenUI *PageRegion/Media Size: PickOne\n"
        << "*OrderDependency: 10 AnySetup *PageRegion\n"
        << "*DefaultPageRegion: A4\n"
        << "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
        << "*CloseUI: *PageRegion\n"
        << "*DefaultImageableArea: A4\n"
        << "*ImageableArea A4/A4: \"0 0 595 842\"\n"
        << "*DefaultPaperDimension: A4\n"
        << "*PaperDimension A4/A4: \"595 842\"\n";
    return ppd.str();
}

InstalledPrinter::InstalledPrinter(std::string queue, std::string deviceUri)
    : queue_(std::move(queue)), deviceUri_(std::move(deviceUri)) {}

// Members go in reverse order of declaration: the scheduler first, then the STRATOLINE_ROOT
// setting, then the mirror folder. Reordering them in the class could remove the PPDs while the
// scheduler still runs.
InstalledPrinter::~InstalledPrinter() = default;

std::unique_ptr<InstalledPrinter> InstalledPrinter::install(const std::string& address,
                                                            const std::string& model,
                                                            std::string* error) {
    return install(std::vector<std::string>{address}, model, error);
}

std::unique_ptr<InstalledPrinter> InstalledPrinter::install(
    const std::vector<std::string>& addresses, const std::string& model, std::string* error) {
    // The code below takes queues.front(), which needs at least one address.
    if (addresses.empty()) {
        *error = "no printer address";
        return nullptr;
    }
    std::vector<testsupport::CupsQueue> queues;
    for (const std::string& address : addresses) {
        // The number counts the queues already listed plus one, so the third address gets "-3",
        // and a repeated address still gets a queue name of its own.
        const std::string queue =
            queues.empty() ? model : model + "-" + std::to_string(queues.size() + 1);
        const std::optional<std::string> uri = lprDeviceUri(address, queue);
        // One bad address fails the whole installation, before the mirror or the scheduler exists.
        if (!uri) {
            *error = address + " is no IPv4 or IPv6 address";
            return nullptr;
        }
        // The PPD stays unset until the mirror's path is known.
        queues.push_back({queue, *uri, std::nullopt});
    }
    if (!testsupport::CupsServer::installed()) {
        *error =
            std::string("a printer needs the CUPS scheduler ") + testsupport::CupsServer::kCupsd;
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique. From here on, an early return
    // destroys the printer and with it whatever was set up so far.
    std::unique_ptr<InstalledPrinter> printer(
        new InstalledPrinter(queues.front().name, queues.front().deviceUri));
    // The driver root is read before STRATOLINE_ROOT is pointed at the mirror, because it is the
    // source to be mirrored.
    const fs::path root = cf::Folders::driverRoot();
    // The path is kept relative to the root so that it can serve both as the added file's key and,
    // appended to the mirror, as the queue's PPD; appending an absolute path would discard the
    // mirror part.
    const fs::path ppd = printing::driverPpdFolder().lexically_relative(root) / (model + ".ppd");
    const AddedFiles added = {
        {ppd, familyPpd(model, STRATOLINE_VERSION)},
        {fs::path(kPrintMonitorApp) / kInfoFile, monitorInfo(STRATOLINE_VERSION)},
    };
    const fs::path mirror = printer->driverRoot_.path();
    if (!mirrorFolder(root, mirror, added)) {
        *error = "the printer driver cannot be installed in " + mirror.string();
        return nullptr;
    }
    printer->rootVariable_.emplace("STRATOLINE_ROOT", mirror.c_str());
    // All queues share the one PPD, since they are printers of the same model.
    for (testsupport::CupsQueue& queue : queues) {
        queue.ppd = mirror / ppd;
    }
    printer->server_ = std::make_unique<testsupport::CupsServer>(queues);
    if (!printer->server_->running()) {
        *error = "the print queue cannot be served: " + printer->server_->failure();
        return nullptr;
    }
    // Only a printer with a running scheduler gets here, so schedulerSocket() can dereference
    // server_ without a check.
    return printer;
}

}  // namespace host
