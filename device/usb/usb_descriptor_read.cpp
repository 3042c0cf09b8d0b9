// Reading a USB printer's texts from the device.
#include "usb/usb_descriptor_read.h"

#include <algorithm>

#include "usb/usb_descriptor_text.h"

namespace {

// An IN request on the default pipe: the bytes received, nothing when it fails.
std::optional<std::vector<std::uint8_t>> requestIn(usb::DeviceHandle& device,
                                                   std::uint8_t requestType, std::uint8_t request,
                                                   std::uint16_t value, std::uint16_t index,
                                                   std::size_t size,
                                                   std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> answer(size);
    std::size_t received = 0;
    // A failed transfer gives nullopt, while one that succeeds with no data gives an empty vector;
    // callers rely on the difference.
    if (device.control(requestType, request, value, index, answer, timeout, received) !=
        usb::Status::ok) {
        return std::nullopt;
    }
    // Cuts off the zeros the buffer was filled with, which would otherwise pass for received
    // bytes. The min keeps the resize from ever growing the vector.
    answer.resize(std::min(received, answer.size()));
    return answer;
}

}  // namespace

namespace device {

std::optional<std::string> UsbReadDeviceId(usb::DeviceHandle& device,
                                           const usb::InterfaceInfo& interface,
                                           std::chrono::milliseconds timeout) {
    // The request wants a configuration index counted from 0, while configuration values usually
    // count from 1: value 1 becomes index 0.
    const auto configurationIndex = static_cast<std::uint16_t>(interface.configurationValue - 1);
    // The interface number goes in the high byte and the alternate setting in the low one, so
    // interface 1 with setting 2 gives 0x0102.
    const auto index =
        static_cast<std::uint16_t>(interface.interfaceNumber << 8 | interface.alternateSetting);
    const auto answer =
        requestIn(device, usb::kRequestTypeClassInterfaceIn, usb::kRequestGetDeviceId,
                  configurationIndex, index, kUsbDeviceIdRequestSize, timeout);
    if (!answer) {
        return std::nullopt;
    }
    return UsbDeviceIdFromAnswer(*answer);
}

// A short answer is handed on as it is, so callers must check the size before they read a field.
std::optional<std::vector<std::uint8_t>> UsbReadDeviceDescriptor(
    usb::DeviceHandle& device, std::chrono::milliseconds timeout) {
    return requestIn(device, usb::kRequestTypeStandardIn, usb::kRequestGetDescriptor,
                     usb::kDescriptorValueDevice, 0, usb::kDeviceDescriptorSize, timeout);
}

std::optional<std::string> UsbReadStringDescriptor(usb::DeviceHandle& device, std::uint8_t index,
                                                   std::size_t requestSize,
                                                   std::chrono::milliseconds timeout) {
    // Devices also use index 0 to say that they have no such string, so no request is sent for it.
    if (index == 0) {
        return std::nullopt;
    }
    // The descriptor type sits in the high byte of the value and the index in the low byte, so
    // adding the index selects the string.
    const auto descriptor =
        requestIn(device, usb::kRequestTypeStandardIn, usb::kRequestGetDescriptor,
                  static_cast<std::uint16_t>(usb::kDescriptorValueString + index),
                  usb::kLanguageEnglishUS, requestSize, timeout);
    // UsbStringFromDescriptor would turn so short an answer into an empty text; stopping here
    // keeps it apart from a string that really is empty.
    if (!descriptor || descriptor->size() < kUsbDescriptorHeadSize) {
        return std::nullopt;
    }
    return UsbStringFromDescriptor(*descriptor);
}

}  // namespace device
