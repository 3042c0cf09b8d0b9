// A USB printer for tests.
#include "usb_printer_model.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace usb_test {

namespace {

// Standard requests and descriptor types (USB 2.0, chapter 9) and the printer class's
// GET_DEVICE_ID (USB printer class 1.1, 4.2.1).
constexpr std::uint8_t kRequestTypeStandardIn = 0x80;
// 0x80 (device to host) + 0x20 (class request) + 0x01 (to an interface).
constexpr std::uint8_t kRequestTypeClassInterfaceIn = 0xA1;
constexpr std::uint8_t kGetDescriptor = 6;
constexpr std::uint8_t kGetDeviceId = 0;
constexpr std::uint8_t kDescriptorDevice = 1;
constexpr std::uint8_t kDescriptorConfiguration = 2;
constexpr std::uint8_t kDescriptorString = 3;
constexpr std::uint16_t kLanguageEnglishUS = 0x0409;
// The device descriptor hands out these indexes and stringDescriptor() resolves them, so the two
// must agree.
constexpr std::uint8_t kManufacturerIndex = 1;
constexpr std::uint8_t kProductIndex = 2;
constexpr std::uint8_t kSerialIndex = 3;
constexpr std::uint16_t kBulkPacketSize = 512;

// Low byte first, as USB descriptors need: 0x0409 becomes 09 04.
void put16le(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Byte by byte, as a range insertion after the descriptor's first fields makes GCC 12 at -O2
// report overflows of the grown buffer that cannot happen.
void putBytes(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        out.push_back(byte);
    }
}

// The caller makes sure that at + 1 is within the span.
std::uint16_t le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The pieces must add up to the 18 bytes stated in the first one.
Bytes deviceDescriptor(const UsbPrinterIdentity& identity) {
    Bytes d{18, kDescriptorDevice};
    put16le(d, 0x0200);  // USB 2.0
    // Class 0 leaves the class to the interface; 64 is the packet size of endpoint 0.
    putBytes(d, {0, 0, 0, 64});
    put16le(d, identity.vendorId);
    put16le(d, identity.productId);
    put16le(d, 0x0100);  // device release
    // Index 0 tells the host there is no serial string. The final 1 is the number of
    // configurations.
    putBytes(d, {kManufacturerIndex, kProductIndex,
                 static_cast<std::uint8_t>(identity.serialNumber.empty() ? 0 : kSerialIndex), 1});
    return d;
}

Bytes configurationDescriptor() {
    constexpr std::uint8_t kBidirectional = 2;
    constexpr std::uint8_t kBulk = 2;
    Bytes c{9, kDescriptorConfiguration};
    // Total length of this descriptor and all that follow it: 32, sent as 20 00. It must change
    // with any descriptor added below.
    put16le(c, 9 + 9 + 7 + 7);
    // One interface, configuration value 1, no name string, self-powered.
    putBytes(c, {1, 1, 0, 0xC0, 1});
    // Interface 0 with two endpoints, class 7 (printer), subclass 1. The endpoint count must match
    // the descriptors that follow.
    putBytes(c, {9, 4, 0, 0, 2, 7, 1, kBidirectional, 0});
    putBytes(c, {7, 5, kPrinterOutEndpoint, kBulk});
    put16le(c, kBulkPacketSize);
    c.push_back(0);
    putBytes(c, {7, 5, kPrinterInEndpoint, kBulk});
    put16le(c, kBulkPacketSize);
    c.push_back(0);
    return c;
}

}  // namespace

UsbPrinterModel::UsbPrinterModel(UsbPrinterIdentity identity, Ieee1284_4Peer::Settings settings)
    : identity_(std::move(identity)), peer_(settings) {}

// The layout of a sysfs `descriptors` file, 18 + 32 = 50 bytes.
Bytes UsbPrinterModel::descriptors() const {
    Bytes all = deviceDescriptor(identity_);
    const Bytes config = configurationDescriptor();
    all.insert(all.end(), config.begin(), config.end());
    return all;
}

Bytes UsbPrinterModel::stringDescriptor(std::uint8_t index) const {
    // The length byte is filled in at the end: "Orvane" gives 2 + 6 * 2 = 14. It limits a string
    // to 126 characters.
    Bytes d{0, kDescriptorString};
    if (index == 0) {
        put16le(d, kLanguageEnglishUS);
    } else {
        // Every index other than 0, 1 and 2 gets the serial number.
        const std::string& text = index == kManufacturerIndex ? identity_.manufacturer
                                  : index == kProductIndex    ? identity_.product
                                                              : identity_.serialNumber;
        for (const char c : text) {  // the tests' strings are ASCII
            put16le(d, static_cast<std::uint8_t>(c));
        }
    }
    d[0] = static_cast<std::uint8_t>(d.size());
    return d;
}

// Decodes the setup packet and builds the whole answer, then cuts it to the length the host asked
// for. Requests it does not know stall.
ControlAnswer UsbPrinterModel::control(std::span<const std::uint8_t> setup) {
    std::lock_guard lock(mutex_);
    ControlAnswer answer;
    if (setup.size() < kSetupSize) {
        answer.stall = true;
        return answer;
    }
    const std::uint8_t requestType = setup[0];
    const std::uint8_t request = setup[1];
    const std::uint16_t value = le16(setup, 2);
    const std::uint16_t length = le16(setup, 6);
    if (requestType == kRequestTypeClassInterfaceIn && request == kGetDeviceId) {
        if (rawDeviceId_) {
            answer.in = *rawDeviceId_;
        } else {
            // The length head is big-endian, unlike the other USB fields, and counts itself: 52
            // characters give 54, sent as 00 36.
            const auto total = static_cast<std::uint16_t>(identity_.deviceId.size() + 2);
            answer.in = {static_cast<std::uint8_t>(total >> 8), static_cast<std::uint8_t>(total)};
            std::ranges::copy(identity_.deviceId, std::back_inserter(answer.in));
        }
    } else if (requestType == kRequestTypeStandardIn && request == kGetDescriptor) {
        // The high byte is the descriptor type, the low byte the index: 0x0302 asks for string 2.
        switch (value >> 8) {
            case kDescriptorDevice:
                answer.in = deviceDescriptor(identity_);
                break;
            case kDescriptorConfiguration:
                answer.in = configurationDescriptor();
                break;
            case kDescriptorString:
                answer.in = stringDescriptor(static_cast<std::uint8_t>(value));
                break;
            default:
                answer.stall = true;
        }
    } else {
        answer.stall = true;
    }
    // Hosts often ask for just the start of a descriptor to learn its full length. A raw device id
    // answer is cut as well.
    if (answer.in.size() > length) {
        answer.in.resize(length);
    }
    return answer;
}

// The record and the peer are updated under one lock, so written() never shows bytes the peer has
// not seen. Refused and failed transfers are not recorded.
bool UsbPrinterModel::hostWrote(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (!reading_) {
        return false;
    }
    written_.insert(written_.end(), bytes.begin(), bytes.end());
    peer_.hostWrote(bytes);
    return true;
}

Bytes UsbPrinterModel::take(std::size_t capacity) {
    std::lock_guard lock(mutex_);
    return peer_.take(capacity);
}

// Only sets the flag; a transfer already pending moves at the client's next submit or reap.
void UsbPrinterModel::setReading(bool reading) {
    std::lock_guard lock(mutex_);
    reading_ = reading;
}

bool UsbPrinterModel::reading() const {
    std::lock_guard lock(mutex_);
    return reading_;
}

void UsbPrinterModel::failTransferOnce(TransferFault fault) {
    std::lock_guard lock(mutex_);
    // Replaces a fault that has not struck yet; an empty function disarms it.
    fault_ = std::move(fault);
}

bool UsbPrinterModel::transferFails(Pipe pipe, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    // The fault runs with the model locked, so it must not call the model's locking members, which
    // would deadlock. It stays armed until it chooses a transfer.
    if (!fault_ || !fault_(pipe, bytes)) {
        return false;
    }
    fault_ = nullptr;
    return true;
}

void UsbPrinterModel::setRawDeviceIdAnswer(std::optional<Bytes> raw) {
    std::lock_guard lock(mutex_);
    // An empty optional brings back the answer built from the identity.
    rawDeviceId_ = std::move(raw);
}

Bytes UsbPrinterModel::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

}  // namespace usb_test
