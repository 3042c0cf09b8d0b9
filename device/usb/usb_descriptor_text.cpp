// The texts a USB printer hands out.
#include "usb/usb_descriptor_text.h"

#include <algorithm>
#include <cstring>

#include "bytes/utf16_text.h"

namespace {

constexpr std::size_t kDeviceIdHead = 2;  // big-endian length of the device id
constexpr std::size_t kUnitSize = 2;

}  // namespace

namespace device {

std::string UsbDeviceIdFromAnswer(std::span<const std::uint8_t> answer) {
    const std::size_t received = std::min(answer.size(), kUsbDeviceIdRequestSize);
    // Also keeps the subtraction below from wrapping around when fewer than two bytes came.
    if (received <= kDeviceIdHead) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(answer.data() + kDeviceIdHead);
    // The bound stops the scan at the last received byte when the printer sent no NUL.
    return std::string(text, ::strnlen(text, received - kDeviceIdHead));
}

std::string UsbStringFromDescriptor(std::span<const std::uint8_t> descriptor) {
    // Both lengths must cover the head, or the unsigned length - 2 below would wrap.
    if (descriptor.size() < kUsbDescriptorHeadSize || descriptor[0] < kUsbDescriptorHeadSize) {
        return {};
    }
    const std::size_t length = std::min<std::size_t>(descriptor[0], descriptor.size());
    // Rounds down to whole units, so units[at + 1] stays in range: a length of 5 leaves 3 bytes,
    // of which 2 are used.
    std::span<const std::uint8_t> units = descriptor.subspan(
        kUsbDescriptorHeadSize, (length - kUsbDescriptorHeadSize) / kUnitSize * kUnitSize);
    for (std::size_t at = 0; at < units.size(); at += kUnitSize) {
        if (units[at] == 0 && units[at + 1] == 0) {
            units = units.first(at);  // the text is a C string for its users
            break;
        }
    }
    return bytes::utf8FromUtf16(units, bytes::Utf16Order::LittleEndian);
}

}  // namespace device
