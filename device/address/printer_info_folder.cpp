// Printer addresses of the printer-information folder.
#include "address/printer_info_folder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DovoCommonLib/ios_status.h"
#include "address/printer_address_archive.h"
#include "cf/folders.h"
#include "cf/open_folder.h"
#include "cf/property_list.h"
#include "cf/regular_file.h"

namespace {

constexpr const char* kPrinterInfoFolder = "Orvane/TARN/PrinterInfo";
constexpr const char* kBonjourSubfolder = "DNSSD";
constexpr std::string_view kAddressKey = "com.apple.print.PrinterInfo.PMPrinterAddress";
constexpr std::string_view kItemArrayKey = "com.apple.print.ticket.itemArray";

// The address in one printer-information file: the first item of the address ticket's item
// array holds the keyed archive.
device::PrinterAddressRef addressOfInfo(const cf::Value& info) {
    const cf::Value* ticket = info.find(kAddressKey);
    const cf::Value* items = ticket != nullptr ? ticket->find(kItemArrayKey) : nullptr;
    if (items == nullptr || items->array() == nullptr || items->array()->empty()) {
        return {};
    }
    const cf::Value* archive = items->array()->front().find(kAddressKey);
    return archive != nullptr ? device::PrinterAddressUnarchive(*archive)
                              : device::PrinterAddressRef{};
}

// The address in the folder's entry `name`. Only what a printer-information file can be is read:
// a regular file (a link is never followed) of one name and of at most kLargestPrinterInfoFile
// bytes, so that another user's names of one large file cost a listing nothing.
device::PrinterAddressRef addressOfEntry(const cf::OpenFolder& folder, const std::string& name) {
    const cf::RegularFile file(folder.descriptor(), name);
    std::vector<std::uint8_t> bytes;
    cf::Value info;
    if (file.nameCount() != 1 ||
        cf::readRegularFile(file, device::kLargestPrinterInfoFile, bytes) !=
            cf::FileReadStatus::Ok ||
        cf::readPropertyList(bytes, info) != cf::PlistStatus::Ok) {
        return {};
    }
    return addressOfInfo(info);
}

}  // namespace

namespace device {

std::filesystem::path PrinterInfoFolder(std::string_view iomName) {
    const auto base = cf::Folders::sharedCaches() / kPrinterInfoFolder;
    return iomName == kIomNameBonjour ? base / kBonjourSubfolder : base / iomName;
}

std::uint32_t PrinterInfoFolderReadList(std::string_view iomName, PrinterList& list) {
    // A name that would lead out of the printer-information folder names no folder of it.
    if (iomName.find('/') != std::string_view::npos || iomName == "." || iomName == "..") {
        list = PrinterList{};
        return kIOS_NoErr;
    }
    const cf::OpenFolder folder(PrinterInfoFolder(iomName));
    std::vector<std::string> entries = folder.entryNames();
    std::sort(entries.begin(), entries.end());
    PrinterList found;
    for (const auto& entry : entries) {
        if (auto address = addressOfEntry(folder, entry)) {
            found.addresses.push_back(std::move(address));
        }
    }
    if (!entries.empty() && found.addresses.empty()) {
        return kIOS_ErrInternal;
    }
    list = std::move(found);
    return kIOS_NoErr;
}

}  // namespace device
