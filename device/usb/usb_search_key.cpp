// Search keys of USB printers and their matching against IEEE 1284 device ids.
#include "usb/usb_search_key.h"

#include "transport/percent_decoding.h"

namespace {

constexpr std::string_view kManufacturerKey = "MANUFACTURER:";
constexpr std::string_view kModelKey = "MODEL:";
constexpr std::string_view kKeySerial = "serial=";
constexpr std::string_view kKeyLocation = "location=";
constexpr std::string_view kFieldEnd = ";";

// The value of a device id field: from after its key to the next ";" (or the end).
std::optional<std::string> idValue(std::string_view deviceId, std::string_view key) {
    return zCreateValueFromSearchKey(deviceId, key, kFieldEnd);
}

// The key's manufacturer or model compared with the id's long key, else its short key.
bool idFieldEquals(std::string_view deviceId, std::string_view longKey, std::string_view shortKey,
                   std::string_view wanted) {
    // A long key that occurs settles the answer: when its value differs, the short key is not
    // tried.
    if (const auto value = idValue(deviceId, longKey)) {
        return *value == wanted;
    }
    const auto value = idValue(deviceId, shortKey);
    return value && *value == wanted;
}

}  // namespace

std::optional<std::string> zCreateValueFromSearchKey(std::string_view text,
                                                     std::optional<std::string_view> key,
                                                     std::optional<std::string_view> delimiters) {
    // With "MFG:Acme;MDL:X1;", key "MFG:" and delimiter ";", the rest becomes "Acme;MDL:X1;" and
    // the result is "Acme".
    std::string_view rest = text;
    if (key) {
        const std::size_t at = text.find(*key);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        rest = text.substr(at + key->size());
    }
    if (delimiters) {
        // Text that is empty or holds only delimiters gives an empty value, not nullopt, and the
        // npos test is needed because substr(npos) would throw.
        const std::size_t start = rest.find_first_not_of(*delimiters);
        rest = start == std::string_view::npos ? std::string_view() : rest.substr(start);
        // Without a further delimiter find_first_of gives npos, and substr then keeps the whole
        // rest.
        rest = rest.substr(0, rest.find_first_of(*delimiters));
    }
    return std::string(rest);
}

bool zCompareValue(const char* text1, std::string_view key1,
                   std::optional<std::string_view> delimiter1, const char* text2,
                   std::string_view key2) {
    // Tested before the calls below, since a string_view must not be built from a null pointer.
    if (text1 == nullptr || text2 == nullptr) {
        return true;
    }
    const auto value1 = zCreateValueFromSearchKey(text1, key1, delimiter1);
    const auto value2 = zCreateValueFromSearchKey(text2, key2, kFieldEnd);
    return value1 && value2 && *value1 == *value2;
}

namespace device {

std::string UsbPercentDecode(std::string_view text) {
    return percentDecoded(text).text;
}

UsbMissingIdFields UsbMissingDeviceIdFields(std::string_view deviceId) {
    const auto lacks = [&](std::string_view key) {
        return deviceId.find(key) == std::string_view::npos;
    };
    // The order follows the fields of UsbMissingIdFields; a manufacturer or model is missing only
    // when both of its keys are.
    return {lacks(kManufacturerKey) && lacks(kUsbIdMfgKey), lacks(kModelKey) && lacks(kUsbIdMdlKey),
            lacks(kUsbIdSerialKey)};
}

void UsbAppendDeviceIdField(std::string& deviceId, std::string_view key, std::string_view value) {
    // "MFG:Acme" plus "MDL:" and "X1" becomes "MFG:Acme;MDL:X1;"; an empty id gets no leading
    // separator.
    if (!deviceId.empty() && deviceId.back() != ';') {
        deviceId += ';';
    }
    deviceId.append(key).append(value).append(kFieldEnd);
}

bool UsbDeviceIdMatchesSearchKey(std::string_view deviceId, std::string_view searchKey) {
    const std::size_t slash = searchKey.find('/');
    if (slash == std::string_view::npos) {
        return false;
    }
    if (!idFieldEquals(deviceId, kManufacturerKey, kUsbIdMfgKey, searchKey.substr(0, slash))) {
        return false;
    }
    // For "Acme/X1?serial=123" this is "X1?serial=123", and cutting at "?" leaves the model "X1";
    // a key without "?" is model to its end.
    const std::string_view afterSlash = searchKey.substr(slash + 1);
    if (!idFieldEquals(deviceId, kModelKey, kUsbIdMdlKey,
                       afterSlash.substr(0, afterSlash.find('?')))) {
        return false;
    }
    // No delimiter is passed, so the serial is everything up to the end of the search key. An
    // empty serial or "0" accepts an id even when it has no serial field.
    if (const auto serial = zCreateValueFromSearchKey(searchKey, kKeySerial, std::nullopt)) {
        const auto idSerial = idValue(deviceId, kUsbIdSerialKey);
        return (idSerial && *idSerial == *serial) || serial->empty() || *serial == "0";
    }
    // The location's value is not compared: its presence is enough once manufacturer and model
    // agree, and a key with neither parameter matches nothing.
    return searchKey.find(kKeyLocation) != std::string_view::npos;
}

}  // namespace device
