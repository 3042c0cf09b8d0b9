// Finding the attached USB printer that a search key names.
#include "usb/usb_device_search.h"

#include "transport/caio.h"
#include "usb/usb_descriptor_read.h"
#include "usb/usb_descriptor_text.h"
#include "usb/usb_search_key.h"

namespace {

// Limits each control request, not the whole search: a printer lacking all three fields can take
// five requests, each with its own 60 seconds.
constexpr std::chrono::milliseconds kRequestTimeout{60000};

// The device id of the interface, completed from the string descriptors; nothing when a request
// fails.
std::optional<std::string> completedDeviceId(usb::DeviceHandle& device,
                                             const usb::InterfaceInfo& interface) {
    std::optional<std::string> id = device::UsbReadDeviceId(device, interface, kRequestTimeout);
    if (!id) {
        return std::nullopt;
    }
    // An id that already has all three fields costs no further request.
    const device::UsbMissingIdFields missing = device::UsbMissingDeviceIdFields(*id);
    if (!missing.any()) {
        return id;
    }
    // The device descriptor is needed for the indexes of the strings. Failing to read it fails the
    // whole id, unlike a string that cannot be read, which only counts as empty.
    const auto descriptor = device::UsbReadDeviceDescriptor(device, kRequestTimeout);
    if (!descriptor) {
        return std::nullopt;
    }
    // The descriptor may have come back short, so the position is checked before the string index
    // is taken from it.
    const auto stringAt = [&](std::size_t at) {
        return descriptor->size() > at ? zUsbGetString(device, (*descriptor)[at]) : std::string();
    };
    if (missing.manufacturer) {
        device::UsbAppendDeviceIdField(*id, device::kUsbIdMfgKey,
                                       stringAt(usb::kManufacturerIndexAt));
    }
    if (missing.model) {
        device::UsbAppendDeviceIdField(*id, device::kUsbIdMdlKey, stringAt(usb::kProductIndexAt));
    }
    if (missing.serialNumber) {
        device::UsbAppendDeviceIdField(*id, device::kUsbIdSerialKey,
                                       stringAt(usb::kSerialNumberIndexAt));
    }
    return id;
}

}  // namespace

std::string zUsbGetString(usb::DeviceHandle& device, std::uint8_t index) {
    return device::UsbReadStringDescriptor(device, index, device::kUsbStringRequestSize,
                                           kRequestTimeout)
        .value_or(std::string());
}

namespace device {

// Takes the first match in listing order and writes `found` only then. A failed listing, a device
// that cannot be examined and the lack of a match all return the same code, so callers cannot tell
// them apart.
std::int32_t UsbFindPrinter(const std::string& searchKey, UsbFoundPrinter& found) {
    std::vector<usb::InterfaceInfo> interfaces;
    if (usb::listInterfaces(interfaces) != usb::Status::ok) {
        return kCaioCodeReset;
    }
    for (const usb::InterfaceInfo& interface : interfaces) {
        if (!usb::isPrinterInterface(interface)) {
            continue;
        }
        // Declared inside the loop so that the handle of a printer that does not match is released
        // before the next one is opened.
        std::unique_ptr<usb::DeviceHandle> device;
        if (usb::DeviceHandle::open(interface, device) != usb::Status::ok) {
            return kCaioCodeReset;
        }
        const auto id = completedDeviceId(*device, interface);
        if (!id) {
            return kCaioCodeReset;
        }
        if (UsbDeviceIdMatchesSearchKey(*id, searchKey)) {
            // The open handle moves to the caller, who can go on with the same connection instead
            // of opening the device again.
            found = {std::move(device), interface, *id};
            return kCaioNoErr;
        }
    }
    return kCaioCodeReset;
}

}  // namespace device
