// The USB search and list builder against emulated USB printers: the three texts from the device
// id or the string descriptors, printers without them left out, and addresses that the USB
// transport finds again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "DovoCommonLib/ios_printer_address.h"
#include "address/printer_address.h"
#include "discovery/printer_list_builders.h"
#include "discovery/search_status.h"
#include "discovery/usb_printer_search.h"
#include "discovery_printers.h"
#include "transport/caio.h"
#include "umockdev_usb_bed.h"
#include "usb/usb_device_search.h"
#include "usb/usb_search_key.h"

namespace {

using namespace discoverytest;
using usb_test::UsbPrinterIdentity;

// The defaulted comparison goes through the fields in order, manufacturer first. It gives search()
// its sort order and the tests their equality check.
struct Texts {
    std::string manufacturer;
    std::string model;
    std::string serialNumber;
    std::string printerAddress;
    auto operator<=>(const Texts&) const = default;
};
// gtest uses this to print a failed comparison; the address already contains the other three
// texts.
std::ostream& operator<<(std::ostream& out, const Texts& texts) {
    return out << texts.printerAddress;
}

// Runs one search and returns its entries sorted, so that the expected lists do not depend on the
// order in which the devices are enumerated.
std::vector<Texts> search() {
    cf::Value entries = cf::Value::emptyArray();
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // that returns void.
    EXPECT_EQ(SearchUSBPrinterAddressList(entries), kSearchNoErr);
    std::vector<Texts> found;
    for (const cf::Value& entry : *entries.array()) {
        found.push_back({*device::StringValue(entry.find("MANUFACTURER:")),
                         *device::StringValue(entry.find("MODEL:")),
                         *device::StringValue(entry.find("SERN:")),
                         *device::StringValue(entry.find("PrinterAddress"))});
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Sets only the product string, the serial number string and the device id. All else, such as the
// manufacturer string, keeps the default of UsbPrinterIdentity.
UsbPrinterIdentity identity(std::string product, std::string serialNumber, std::string deviceId) {
    UsbPrinterIdentity printer;
    printer.product = std::move(product);
    printer.serialNumber = std::move(serialNumber);
    printer.deviceId = std::move(deviceId);
    return printer;
}

TEST(LocalGetStringForKey, AValueRunsFromTheKeyToTheNextSemicolon) {
    const std::string id = "MFG:Orvane;CMD:QDXA,PJL;MDL:SL-7440;SREN:;DES:x";
    EXPECT_EQ(LocalGetStringForKey(id, "MFG"), "Orvane");
    EXPECT_EQ(LocalGetStringForKey(id, "MDL"), "SL-7440");
    // An empty value is still a value. The search then keeps the empty serial number and does not
    // turn to the string descriptor.
    EXPECT_EQ(LocalGetStringForKey(id, "SREN"), "");
    EXPECT_EQ(LocalGetStringForKey(id, "DES"), std::nullopt);  // no ";" follows
    EXPECT_EQ(LocalGetStringForKey(id, "SERN"), std::nullopt);
}

class UsbDiscovery : public ::testing::Test {
  protected:
    PrivateRegistry registry;
    usb_test::UmockdevUsbBed bed;
};

TEST_F(UsbDiscovery, TextsComeFromTheDeviceIdElseFromTheStringDescriptors) {
    // "SERN" is not the key the search reads: the serial number comes from its string.
    bed.addPrinter(
        identity("Stratoline X9", "S-STRING", "MFG:Orvane;MDL:Stratoline X9;SERN:S-ID;"));
    // "Not read" marks strings that the device id makes needless; if the search took one of them,
    // it would show up in the expected texts.
    bed.addPrinter(identity("Not read", "Not read", "MFG:Orvane;MDL:SL-7440;SREN:77;"));
    // The model is the last field, without its ";": the product string names it.
    bed.addPrinter(identity("Stratoline SL-2400", "Not read", "MFG:Orvane;SREN:5;MDL:SL-2400"));
    // No device id at all: everything from the strings.
    usb_test::UsbPrinterModel& silent = bed.addPrinter(identity("SL-5170", "9", ""));
    // The empty answer replaces the device id, so all three values have to come from the string
    // descriptors.
    silent.setRawDeviceIdAnswer(usb_test::Bytes{});

    // Sorted by model within one manufacturer: "SL-" comes before "Stratoline" because "L" sorts
    // before "t".
    EXPECT_EQ(search(),
              (std::vector<Texts>{
                  {"Orvane", "SL-5170", "9", "Orvane/SL-5170?serial=9"},
                  {"Orvane", "SL-7440", "77", "Orvane/SL-7440?serial=77"},
                  {"Orvane", "Stratoline SL-2400", "5", "Orvane/Stratoline SL-2400?serial=5"},
                  {"Orvane", "Stratoline X9", "S-STRING", "Orvane/Stratoline X9?serial=S-STRING"},
              }));
}

TEST_F(UsbDiscovery, APrinterWithoutASerialNumberStringIsLeftOut) {
    // The device descriptor names string 0 for the serial number: that is the table of language
    // ids, not a serial number.
    bed.addPrinter(identity("Stratoline X9", "", "MFG:Orvane;MDL:Stratoline X9;"));
    // Here the id has the serial number field with nothing in it. That counts as present, so this
    // printer is listed and its address ends in "?serial=", while the one above is dropped.
    bed.addPrinter(identity("SL-7440", "", "MFG:Orvane;MDL:SL-7440;SREN:;"));
    EXPECT_EQ(search(), (std::vector<Texts>{{"Orvane", "SL-7440", "", "Orvane/SL-7440?serial="}}));
}

TEST_F(UsbDiscovery, TheAddressOfTheFirstMatchingPrinterLeadsTheTransportBackToIt) {
    bed.addPrinter(identity("SL-7440", "1", "MFG:Orvane;MDL:SL-7440;SREN:1;"));
    bed.addPrinter(identity("Not read", "2", "MFG:Orvane;MDL:Stratoline X9;SREN:2;"));
    void* address = nullptr;
    // "X9" occurs only in the second printer's model, so the call has to pass over the first one.
    ASSERT_EQ(IOS_PrinterAddressCreate("USB", "X9", nullptr, nullptr, &address), kIOS_NoErr);
    auto* printer = static_cast<CLibPrinterAddress*>(address);
    EXPECT_EQ(printer->printerName(), "Stratoline X9");
    const auto uri = printer->deviceURI();
    ASSERT_TRUE(uri);
    EXPECT_EQ(*uri, "usb://Orvane/Stratoline X9?serial=2");
    device::UsbFoundPrinter found;
    // The transport is given the address without its scheme and percent-decoded:
    // "Orvane/Stratoline X9?serial=2".
    ASSERT_EQ(device::UsbFindPrinter(
                  device::UsbPercentDecode(uri->substr(std::string_view("usb://").size())), found),
              kCaioNoErr);
    // The serial number in the device id tells the two attached printers apart and proves that the
    // right one was found.
    EXPECT_NE(found.deviceId.find("SREN:2;"), std::string::npos);
    IOS_PrinterAddressDispose(address);
}

TEST_F(UsbDiscovery, TheListHoldsThePrintersWhoseModelMatchesAKey) {
    bed.addPrinter(identity("SL-7440", "1", "MFG:Orvane;MDL:Stratoline SL-7440;SREN:1;"));
    bed.addPrinter(identity("SL-5170", "2", "MFG:Orvane;MDL:Stratoline SL-5170;SREN:2;"));
    bed.addPrinter(identity("Other", "3", "MFG:Elsewhere;MDL:Photo 12;SREN:3;"));
    // Each key matches a different printer, and the SL-7440 matches neither. "Photo 12" is listed
    // under the model from its device id, not under its product string "Other".
    auto found = findPrinters("USB", nullptr, Keys{"SL-5170", "Photo"});
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    EXPECT_EQ(found, (std::vector<Found>{
                         {"Photo 12", "usb://Elsewhere/Photo 12?serial=3"},
                         {"Stratoline SL-5170", "usb://Orvane/Stratoline SL-5170?serial=2"},
                     }));
}

// The searches pause 300 ms between them; here they pause a shortened time.
constexpr std::chrono::milliseconds kSearchPause{300};
// A tenth of the production pause, which keeps the test with its repeated searches short.
constexpr USBSearchPause kShortenedPause{std::chrono::milliseconds(30)};

TEST_F(UsbDiscovery, NoMatchAfterFiveSearchesIsAnEmptyListAndNoAddress) {
    // Checked before the override, so that the shortened pause does not hide a change of the
    // production value.
    EXPECT_EQ(usbSearchPauseSeam().production().pause, kSearchPause);
    // Stays in force to the end of the test, so it covers the address call below as well as the
    // list call.
    const seam::ScopedOverride shortened(usbSearchPauseSeam(), kShortenedPause);
    bed.addPrinter();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::uint32_t status = 1;
    EXPECT_TRUE(findPrinters("USB", nullptr, Keys{"SL-9999"}, &status).empty());
    EXPECT_EQ(status, kIOS_NoErr);
    // Four pauses between the five searches.
    constexpr int kPauses = 4;
    // At least 4 x 30 = 120 ms. Only a lower bound is checked, since a slow machine can only add
    // time.
    EXPECT_GE(Clock::now() - start, kPauses * kShortenedPause.pause);
    void* address = reinterpret_cast<void*>(1);
    // Finding no match is an error for a single address, whereas the list call above succeeds with
    // an empty list. The output is cleared from its non-null start value.
    EXPECT_EQ(IOS_PrinterAddressCreate("USB", "SL-9999", nullptr, nullptr, &address),
              kIOS_ErrNoUSBPrinter);
    EXPECT_EQ(address, nullptr);
}

}  // namespace
