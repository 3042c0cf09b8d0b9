// Printer addresses: kinds, device URIs, the exported create and name functions.
#include "address/printer_address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "address/tests/address_test_support.h"

namespace {

using namespace addresstest;

// Gives nullopt both when no address could be created and when the created address has no URI, so
// a comparison with a concrete URI fails in either case and a null handle is never dereferenced.
std::optional<std::string> createAddressURI(const char* iomName, const char* name) {
    auto address = createAddress(iomName, name);
    return address ? object(address).deviceURI() : std::nullopt;
}

TEST(PrinterAddress, IomNamesMapToConnectionTypesAndBack) {
    // Matching is exact: "usb" in lower case and the empty name fall to type 4, the same as
    // "AppleTalk", which has no connection type of its own here.
    const struct {
        const char* iomName;
        std::int32_t type;
    } cases[] = {{"USB", 0},       {"WQS_LPR", 1}, {"WQS_LPRV6", 2}, {"Rendezvous", 3},
                 {"AppleTalk", 4}, {"usb", 4},     {"", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iomName);
        EXPECT_EQ(CLibPrinterAddress::localPrinterConnectionTypeWithIOMName(c.iomName), c.type);
        const auto back = CLibPrinterAddress::iomNameForConnectionType(c.type);
        // Types 0 to 3 must give a name back. Type 4 stands for several inputs at once, so it has
        // no name to return.
        EXPECT_EQ(back.has_value(), c.type != 4);
        if (back && std::strcmp(c.iomName, "usb") != 0) {
            EXPECT_EQ(*back, c.iomName);
        }
    }
}

TEST(PrinterAddress, DeviceURIsOfEachKind) {
    EXPECT_EQ(createAddressURI("WQS_LPR", "192.168.1.5"), "lpd://192.168.1.5/");
    // An IPv6 literal is put in brackets, because its own colons would otherwise read as the
    // separator before a port.
    EXPECT_EQ(createAddressURI("WQS_LPRV6", "fe80::1"), "lpd://[fe80::1]/");

    cf::Value lpr = cf::Value::emptyDictionary();
    // A numeric address is read with its high byte first: C0 A8 01 05 gives 192, 168, 1, 5. The
    // value is above the largest signed 32-bit number, hence the cast; it is stored as a negative
    // number with the same bits.
    lpr.set("PrinterAddress", std::int32_t{static_cast<std::int32_t>(0xC0A80105)});  // 192.168.1.5
    lpr.set("MODEL:", "Stratoline X9 (192.168.1.5)");
    auto fromNumber = CLibPrinterAddress::initWithIOMNameAddress("WQS_LPR", lpr);
    ASSERT_TRUE(fromNumber);
    EXPECT_EQ(fromNumber->deviceURI(), "lpd://192.168.1.5/");
    EXPECT_EQ(fromNumber->printerName(), "Stratoline X9 (192.168.1.5)");

    cf::Value usb = cf::Value::emptyDictionary();
    // For USB the address text already holds maker, model and serial query. It follows the scheme
    // unchanged, space included, so no escaping may be added on the way.
    usb.set("PrinterAddress", "Orvane/Stratoline X9?serial=00A1");
    usb.set("MODEL:", "Stratoline X9");
    auto usbAddress = CLibPrinterAddress::initWithIOMNameAddress("USB", usb);
    ASSERT_TRUE(usbAddress);
    EXPECT_EQ(usbAddress->deviceURI(), "usb://Orvane/Stratoline X9?serial=00A1");

    cf::Value bonjour = cf::Value::emptyDictionary();
    bonjour.set("PrinterAddress", "net6:fe80::2%en0");
    // Both a service name and a model are present here, so the expectation below shows that the
    // service name wins for a Bonjour entry. In the LPR entry above, the model was the name.
    bonjour.set("ServiceName", "Studio X9");
    bonjour.set("MODEL:", "Stratoline X9");
    auto bonjourAddress = CLibPrinterAddress::initWithIOMNameAddress("Rendezvous", bonjour);
    ASSERT_TRUE(bonjourAddress);
    EXPECT_EQ(bonjourAddress->printerName(), "Studio X9");
    EXPECT_EQ(bonjourAddress->deviceURI(), "dnssd://net6:fe80::2%en0");
}

TEST(PrinterAddress, ObjectsThatCannotBeMade) {
    EXPECT_FALSE(CLibPrinterAddress::initWithIOMName("WQS_LPR", nullptr, nullptr, nullptr));
    // A name alone makes no USB address through this function, whereas a Bonjour address below is
    // made from name, service type and domain.
    EXPECT_FALSE(CLibPrinterAddress::initWithIOMName("USB", "Stratoline X9", nullptr, nullptr));
    EXPECT_FALSE(CLibPrinterAddress::initWithIOMName("AppleTalk", "X9", nullptr, nullptr));
    EXPECT_TRUE(CLibPrinterAddress::initWithIOMName("Rendezvous", "Studio", "_t._tcp.", "local."));

    // Type 1 needs both a name and a URI, so leaving out either one gives no object. Type 3 may
    // lack the URI, because it can be looked up later from the name.
    EXPECT_FALSE(CLibPrinterAddress::initWithConnectionType(1, std::nullopt, "lpd://h/"));
    EXPECT_FALSE(CLibPrinterAddress::initWithConnectionType(1, "h", std::nullopt));
    EXPECT_TRUE(CLibPrinterAddress::initWithConnectionType(3, "Studio", std::nullopt));

    cf::Value noAddress = cf::Value::emptyDictionary();
    noAddress.set("MODEL:", "X9");
    EXPECT_FALSE(CLibPrinterAddress::initWithIOMNameAddress("USB", noAddress));
    cf::Value noName = cf::Value::emptyDictionary();
    noName.set("PrinterAddress", "net:192.0.2.1");
    noName.set("MODEL:", "X9");  // a Bonjour entry is named by its service name
    EXPECT_FALSE(CLibPrinterAddress::initWithIOMNameAddress("Rendezvous", noName));
}

TEST(PrinterAddress, BonjourURIIsResolvedOnFirstUseAndKept) {
    // Stands in for the real network search and records the names it is asked for. It has to exist
    // before the first URI is requested, since that request starts the lookup.
    ScriptedDiscovery discovery;
    auto address = CLibPrinterAddress::initWithConnectionType(3, "Studio X9", std::nullopt);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->deviceURI(), std::nullopt);  // nothing found: tried again next time

    cf::Value entry = cf::Value::emptyDictionary();
    entry.set("PrinterAddress", "net:192.0.2.44");
    // The entry appears only after one lookup has failed, so the next call succeeds only if the
    // failure was not remembered.
    discovery.bonjourEntry = entry;
    EXPECT_EQ(address->deviceURI(), "dnssd://net:192.0.2.44");
    EXPECT_EQ(address->printerIdentifier(), "dnssd://net:192.0.2.44");
    // Three calls needed a URI but only two lookups were recorded: the one that found nothing and
    // the one that succeeded. The identifier was answered from the URI kept by the second.
    EXPECT_EQ(discovery.bonjourNames, (std::vector<std::string>{"Studio X9", "Studio X9"}));
}

TEST(PrinterAddress, CreateByConnectionKind) {
    // Bonjour needs both service and domain, and lacking either is a parameter error. The last row
    // also has no domain, yet an unknown kind must be reported as a connection-kind error instead.
    const struct {
        const char* iomName;
        const char* service;
        const char* domain;
        std::uint32_t status;
    } cases[] = {
        {"WQS_LPR", nullptr, nullptr, kIOS_NoErr},
        {"WQS_LPRV6", nullptr, nullptr, kIOS_NoErr},
        {"Rendezvous", "_pdl-datastream._tcp.", "local.", kIOS_NoErr},
        {"Rendezvous", nullptr, "local.", kIOS_ErrParam},
        {"Rendezvous", "_pdl-datastream._tcp.", nullptr, kIOS_ErrParam},
        {"AppleTalk", "TARN", nullptr, kIOS_ErrConnectionKind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iomName);
        // The output starts as a non-null dummy, so the check below can tell that a failing create
        // really wrote null and did not just leave the pointer alone.
        void* address = reinterpret_cast<void*>(1);
        EXPECT_EQ(IOS_PrinterAddressCreate(c.iomName, "Printer", c.service, c.domain, &address),
                  c.status);
        EXPECT_EQ(address != nullptr, c.status == kIOS_NoErr);
        // Runs for the failing rows too, where the pointer is null; disposing of null is accepted.
        IOS_PrinterAddressDispose(address);
    }
    void* address = nullptr;
    EXPECT_EQ(IOS_PrinterAddressCreate(nullptr, "P", nullptr, nullptr, &address), kIOS_ErrParam);
    EXPECT_EQ(IOS_PrinterAddressCreate("WQS_LPR", nullptr, nullptr, nullptr, &address),
              kIOS_ErrParam);
    EXPECT_EQ(IOS_PrinterAddressCreate("WQS_LPR", "P", nullptr, nullptr, nullptr), kIOS_ErrParam);
}

TEST(PrinterAddress, CreateUSBSearchesByTheName) {
    void* address = nullptr;
    ScriptedDiscovery discovery;
    // With no printer scripted, an empty search result becomes its own error, distinct from a
    // search that fails.
    EXPECT_EQ(IOS_PrinterAddressCreate("USB", "X9", nullptr, nullptr, &address),
              kIOS_ErrNoUSBPrinter);
    // A failure of the search itself is handed to the caller with its own status, not turned into
    // the no-printer error.
    discovery.usbStatus = kIOS_ErrParam;
    EXPECT_EQ(IOS_PrinterAddressCreate("USB", "X9", nullptr, nullptr, &address), kIOS_ErrParam);

    discovery.usbStatus = kIOS_NoErr;
    // Two printers share one name and differ only in serial, so the URI checked below shows that
    // the first one found is taken.
    discovery.usbPrinters = {
        CLibPrinterAddress::initWithConnectionType(0, "Stratoline X9", "usb://O/X9?serial=1"),
        CLibPrinterAddress::initWithConnectionType(0, "Stratoline X9", "usb://O/X9?serial=2")};
    EXPECT_EQ(IOS_PrinterAddressCreate("USB", "X9", nullptr, nullptr, &address), kIOS_NoErr);
    // Takes over the reference that the create function handed out, so it is released when the
    // test ends.
    AddressHandle first(address);
    discovery.usbPrinters.clear();  // the caller's reference keeps the address alive
    EXPECT_EQ(object(first).deviceURI(), "usb://O/X9?serial=1");
    EXPECT_EQ(discovery.usbSearchKeys.back(), std::vector<std::string>{"X9"});
}

TEST(PrinterAddress, NamesAreCopiedIntoBoundedBuffers) {
    // The 16 extra bytes lie behind the size the function may fill. Set to 'Z' beforehand, they
    // reveal a write past the limit.
    char buffer[kIOS_PrinterNameBufferSize + 16];
    std::memset(buffer, 'Z', sizeof buffer);
    // 254 ASCII bytes, then a two-byte character that would end at byte 256.
    const std::string name = std::string(254, 'a').append("\xC3\xA9").append("tail");
    auto address = CLibPrinterAddress::initWithConnectionType(1, name, "lpd://h/");
    ASSERT_TRUE(address);
    // The 254 letters and the two-byte character make 256 bytes, which leaves no room for the
    // closing zero. The character must be dropped whole, not cut after its first byte, so 254
    // bytes and the zero remain.
    EXPECT_EQ(IOS_GetPrinterName(address.get(), buffer), kIOS_NoErr);
    EXPECT_EQ(std::string(buffer), std::string(254, 'a'));
    EXPECT_EQ(buffer[kIOS_PrinterNameBufferSize], 'Z');  // nothing past the 256 bytes

    auto shortName = createAddress("WQS_LPRV6", "fe80::1");
    EXPECT_EQ(IOS_GetPrinterName(shortName.get(), buffer), kIOS_NoErr);
    EXPECT_STREQ(buffer, "fe80::1");
    EXPECT_EQ(IOS_GetPrinterName(nullptr, buffer), kIOS_ErrParam);
    EXPECT_EQ(IOS_GetPrinterName(shortName.get(), nullptr), kIOS_ErrParam);
}

TEST(PrinterAddress, IomNameOfAnAddress) {
    char buffer[kIOS_IomNameBufferSize];
    for (const char* iomName : {"WQS_LPR", "WQS_LPRV6"}) {
        auto address = createAddress(iomName, "192.0.2.1");
        EXPECT_EQ(IOS_PrinterAddressGetIomName(address.get(), buffer), kIOS_NoErr);
        EXPECT_STREQ(buffer, iomName);
    }
    auto bonjour = createAddress("Rendezvous", "Studio", "_pdl-datastream._tcp.", "local.");
    EXPECT_EQ(IOS_PrinterAddressGetIomName(bonjour.get(), buffer), kIOS_NoErr);
    EXPECT_STREQ(buffer, "Rendezvous");
    // Type 4 has no IOM name, so asking for it must fail instead of filling the buffer with a
    // made-up one.
    auto unknown = CLibPrinterAddress::initWithConnectionType(4, "X", "lpd://h/");
    EXPECT_EQ(IOS_PrinterAddressGetIomName(unknown.get(), buffer), kIOS_ErrParam);
    EXPECT_EQ(IOS_PrinterAddressGetIomName(nullptr, buffer), kIOS_ErrParam);
    EXPECT_EQ(IOS_PrinterAddressGetPrinterInfo(), kIOS_NoErr);
}

TEST(PrinterAddress, ReferencesOutliveTheCreatorsHandle) {
    // Declared outside the block so that it is still there after the creating handle has been
    // destroyed.
    device::PrinterAddressRef kept;
    {
        auto address = createAddress("WQS_LPR", "192.0.2.9");
        // Adds a reference of its own. When the handle releases its reference at the end of the
        // block, this one keeps the object alive for the URI check.
        kept = device::PrinterAddressRef::retain(&object(address));
    }
    EXPECT_EQ(kept->deviceURI(), "lpd://192.0.2.9/");
    EXPECT_EQ(IOS_PrinterAddressDispose(nullptr), kIOS_NoErr);
}

}  // namespace
