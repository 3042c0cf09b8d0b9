// Printer lists read from the printer-information folder, and the IOM list.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "address/printer_address_archive.h"
#include "address/printer_info_folder.h"
#include "address/tests/address_test_support.h"
#include "cf/property_list.h"
#include "support/bounded_call.h"
#include "support/peak_memory.h"

namespace {

using namespace addresstest;

// Lets a unique_ptr release a list through the exported function. A unique_ptr does not call its
// deleter for null, so a failed listing needs no special care.
struct ListDisposer {
    void operator()(void* list) const { IOS_PrinterListDispose(list); }
};
using ListHandle = std::unique_ptr<void, ListDisposer>;

// Fixture that writes printer-information files into private folders and reads them back through
// the exported list functions. GoogleTest builds a new fixture for each test, so files left by one
// test are not seen by the next.
class PrinterInfoList : public ::testing::Test {
  protected:
    // A printer-information file as the printing system leaves it, with `kept` bytes more of what
    // else it keeps about the printer.
    void writeInfoFile(std::string_view iomName, const char* fileName,
                       const CLibPrinterAddress& address, std::size_t kept = 0) {
        // Builds the nesting from the inside out: the archived address sits in an item, the item
        // in an array, the array in a ticket, and the ticket in the file's top dictionary.
        cf::Value item = cf::Value::emptyDictionary();
        item.set(kAddressKey, *device::PrinterAddressArchive(address));
        cf::Value items = cf::Value::emptyArray();
        items.append(item);
        cf::Value ticket = cf::Value::emptyDictionary();
        ticket.set("com.apple.print.ticket.itemArray", items);
        cf::Value info = cf::Value::emptyDictionary();
        // The same key is used at two levels: here it names the ticket, and inside the ticket's
        // item it names the archive itself.
        info.set(kAddressKey, ticket);
        info.set("com.apple.print.PrinterInfo.PMPrinterName", address.printerName());
        // Filler that makes the file larger by at least `kept` bytes without touching the address,
        // for the tests of the size limit.
        info.set("com.apple.print.PrinterInfo.Notes", std::string(kept, 'n'));
        // A failed ASSERT returns only from this helper; the calling test is marked as failed but
        // carries on.
        ASSERT_EQ(cf::writePropertyListFile(folder(iomName) / fileName, info), cf::PlistStatus::Ok);
    }
    // Creates the folder as a side effect, so a test of a missing folder must not call this for
    // that kind.
    static std::filesystem::path folder(std::string_view iomName) {
        const auto path = device::PrinterInfoFolder(iomName);
        std::filesystem::create_directories(path);
        return path;
    }
    // Checks the status, then returns whatever pointer was written. The pointer starts as null, so
    // a failed listing gives an empty handle that callers can compare with nullptr.
    static ListHandle readList(const char* iomName, std::uint32_t expected = kIOS_NoErr) {
        void* list = nullptr;
        EXPECT_EQ(IOS_PrinterListCreateFromPreference(iomName, &list), expected);
        return ListHandle(list);
    }
    // Passes null for the address, so no reference is handed out that would need disposing. The
    // zeroed buffer makes a failed call return an empty string instead of stray bytes.
    static std::string nameAt(const ListHandle& list, std::int32_t index) {
        char name[kIOS_PrinterNameBufferSize] = {};
        EXPECT_EQ(IOS_PrinterListGetAddress(list.get(), index, name, nullptr), kIOS_NoErr);
        return name;
    }

    static constexpr const char* kAddressKey = "com.apple.print.PrinterInfo.PMPrinterAddress";
    PrivateFolders folders_;
};

TEST_F(PrinterInfoList, AddressesInFileNameOrderAndBadFilesSkipped) {
    // The files are written with "b_printer" before "a_printer", so the order expected below can
    // come only from the names, not from the time of writing.
    auto second = CLibPrinterAddress::initWithConnectionType(1, "192.0.2.8", "lpd://192.0.2.8/");
    auto first = CLibPrinterAddress::initWithConnectionType(1, "192.0.2.7", "lpd://192.0.2.7/");
    writeInfoFile("WQS_LPR", "b_printer", *second);
    writeInfoFile("WQS_LPR", "a_printer", *first);
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the list is read.
    std::ofstream(folder("WQS_LPR") / "c_broken") << "not a property list";

    ListHandle list = readList("WQS_LPR");
    ASSERT_EQ(IOS_PrinterListGetCount(list.get()), 2);
    EXPECT_EQ(nameAt(list, 0), "192.0.2.7");
    EXPECT_EQ(nameAt(list, 1), "192.0.2.8");

    void* address = nullptr;
    // Either output may be null; here only the address is wanted. It comes with its own reference,
    // which the handle on the next line takes over.
    ASSERT_EQ(IOS_PrinterListGetAddress(list.get(), 1, nullptr, &address), kIOS_NoErr);
    AddressHandle kept(address);
    list.reset();  // the handed-out address outlives its list
    EXPECT_EQ(object(kept).deviceURI(), "lpd://192.0.2.8/");
}

TEST_F(PrinterInfoList, BonjourAddressesComeFromTheDNSSDFolder) {
    // Has no URI, so this also shows that an address can be archived and listed before it has been
    // resolved.
    auto studio = CLibPrinterAddress::initWithConnectionType(3, "Studio X9", std::nullopt);
    writeInfoFile("Rendezvous", "studio", *studio);
    EXPECT_EQ(device::PrinterInfoFolder("Rendezvous").filename(), "DNSSD");
    ListHandle list = readList("Rendezvous");
    ASSERT_EQ(IOS_PrinterListGetCount(list.get()), 1);
    EXPECT_EQ(nameAt(list, 0), "Studio X9");
}

TEST_F(PrinterInfoList, EmptyMissingAndUnusableFolders) {
    EXPECT_EQ(IOS_PrinterListGetCount(readList("USB").get()), 0);  // no folder
    // Called only to create the folder, so that an empty one is tested apart from the missing one
    // above.
    folder("WQS_LPRV6");
    EXPECT_EQ(IOS_PrinterListGetCount(readList("WQS_LPRV6").get()), 0);  // empty folder
    // A name that would lead to the parent folder gives an empty list, not that folder's contents.
    EXPECT_EQ(IOS_PrinterListGetCount(readList("..").get()), 0);

    // Files, but none holds an address.
    std::ofstream(folder("WQS_LPR") / "broken") << "not a property list";
    // A valid property list without an address, which takes a different path from the broken text
    // file beside it.
    cf::Value noTicket = cf::Value::emptyDictionary();
    noTicket.set("com.apple.print.PrinterInfo.PMPrinterName", "X9");
    cf::writePropertyListFile(folder("WQS_LPR") / "noTicket", noTicket);
    // Files that yield no address at all are an error, unlike an empty folder, which gives a list
    // with a count of zero.
    EXPECT_EQ(readList("WQS_LPR", kIOS_ErrInternal), nullptr);

    void* list = nullptr;
    EXPECT_EQ(IOS_PrinterListCreateFromPreference(nullptr, &list), kIOS_ErrParam);
    EXPECT_EQ(IOS_PrinterListCreateFromPreference("USB", nullptr), kIOS_ErrParam);
}

TEST_F(PrinterInfoList, GetAddressArguments) {
    auto printer = CLibPrinterAddress::initWithConnectionType(1, "192.0.2.7", "lpd://192.0.2.7/");
    writeInfoFile("WQS_LPR", "printer", *printer);
    ListHandle list = readList("WQS_LPR");
    char name[kIOS_PrinterNameBufferSize];
    void* address = nullptr;
    // Index 5 is beyond the single entry, yet the call succeeds because neither output is asked
    // for.
    EXPECT_EQ(IOS_PrinterListGetAddress(list.get(), 5, nullptr, nullptr), kIOS_NoErr);
    for (std::int32_t index : {1, -1}) {  // 1 is the count
        EXPECT_EQ(IOS_PrinterListGetAddress(list.get(), index, name, &address), kIOS_ErrParam);
    }
    EXPECT_EQ(IOS_PrinterListGetAddress(nullptr, 0, name, nullptr), kIOS_ErrParam);
    // Shows that the failing calls above did not write to the address output.
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(IOS_PrinterListGetCount(nullptr), 0);
    EXPECT_EQ(IOS_PrinterListDispose(nullptr), kIOS_NoErr);
}

// Whatever another user leaves in the machine-wide folder, a listing costs what the folder holds:
// only regular files of one name and of a printer-information file's size are read. A hundred
// names of one sparse 64-MiB file (a few KB of disk), a second name of a printer-information file
// and a link to one are neither read nor listed; the printer-information file beside them is.
TEST_F(PrinterInfoList, OnlyPlainFilesOfOneNameAndABoundedSizeAreRead) {
    // A hundred names of 64 MiB come to 6400 MiB if each is read, far beyond both limits below.
    constexpr off_t kSparseSize = off_t{64} << 20;
    constexpr int kSparseNames = 100;
    // Processor time of the listing's process, and memory beyond what it held before.
    constexpr std::chrono::seconds kListingTime{5};
    // A quarter of one sparse file, so holding even a single one in full goes over the limit.
    constexpr std::size_t kListingMemory = std::size_t{16} << 20;

    const auto kind = folder("WQS_LPR");
    // Lies outside the listed folder but under the same private root, because hard links need to
    // stay on one file system.
    const auto sparse = folders_.path() / "sparse";
    const int made = ::open(sparse.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(made, 0);
    // Extends the empty file without writing data, which is what keeps its use of disk small.
    ASSERT_EQ(::ftruncate(made, kSparseSize), 0);
    ::close(made);
    for (int i = 0; i < kSparseNames; ++i) {
        std::filesystem::create_hard_link(sparse, kind / ("sparse" + std::to_string(i)));
    }
    auto listed = CLibPrinterAddress::initWithConnectionType(1, "192.0.2.7", "lpd://192.0.2.7/");
    auto twice = CLibPrinterAddress::initWithConnectionType(1, "192.0.2.9", "lpd://192.0.2.9/");
    writeInfoFile("WQS_LPR", "printer", *listed);
    writeInfoFile("WQS_LPR", "twice", *twice);
    // Gives the file two names, so "twice" itself drops out of the list along with the added name.
    std::filesystem::create_hard_link(kind / "twice", kind / "twice_again");
    // A symbolic link does not raise the link count of its target, so "printer" still has one name
    // and stays listed.
    std::filesystem::create_symlink(kind / "printer", kind / "linked");

    const auto outcome = testsupport::runBounded(
        [] {
            // Peak memory never falls, so the difference also catches memory that the listing has
            // already released on return.
            const std::size_t before = testsupport::peakResidentBytes();
            void* list = nullptr;
            const std::uint32_t status = IOS_PrinterListCreateFromPreference("WQS_LPR", &list);
            const std::size_t grown = testsupport::peakResidentBytes() - before;
            const ListHandle owned(list);
            char name[kIOS_PrinterNameBufferSize] = {};
            // The tests run from left to right, so the name is fetched only when exactly one
            // printer was listed; otherwise it stays empty for the message below.
            const bool onlyThePrinter =
                status == kIOS_NoErr && IOS_PrinterListGetCount(list) == 1 &&
                IOS_PrinterListGetAddress(list, 0, name, nullptr) == kIOS_NoErr &&
                std::strcmp(name, "192.0.2.7") == 0;
            if (!onlyThePrinter || grown > kListingMemory) {
                std::fprintf(stderr, "status %u, %d listed, first '%s', %zu bytes more held\n",
                             status, IOS_PrinterListGetCount(list), name, grown);
            }
            return onlyThePrinter && grown <= kListingMemory;
        },
        kListingTime);
    EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue);
}

TEST_F(PrinterInfoList, APrinterInformationFileIsReadUpToTheLargestSize) {
    auto kept = CLibPrinterAddress::initWithConnectionType(1, "192.0.2.7", "lpd://192.0.2.7/");
    auto past = CLibPrinterAddress::initWithConnectionType(1, "192.0.2.8", "lpd://192.0.2.8/");
    // Half the limit in notes, plus the small remainder, stays under it. In the next file the
    // notes alone reach the limit, so the surrounding data pushes it over.
    writeInfoFile("WQS_LPR", "kept", *kept, device::kLargestPrinterInfoFile / 2);
    writeInfoFile("WQS_LPR", "past", *past, device::kLargestPrinterInfoFile);
    // Confirms that the larger file really exceeds the limit; without this, its absence from the
    // list would prove nothing.
    ASSERT_GT(std::filesystem::file_size(folder("WQS_LPR") / "past"),
              device::kLargestPrinterInfoFile);
    ListHandle list = readList("WQS_LPR");
    ASSERT_EQ(IOS_PrinterListGetCount(list.get()), 1);
    EXPECT_EQ(nameAt(list, 0), "192.0.2.7");
}

TEST(IOMList, FourKindsInOrder) {
    void* list = nullptr;
    ASSERT_EQ(IOS_IOMListCreate(&list), kIOS_NoErr);
    ASSERT_EQ(IOS_IOMListGetCount(list), 4);
    // The list order is its own and does not follow the connection type numbers, which would put
    // USB first and Rendezvous last.
    const char* expected[] = {"USB", "Rendezvous", "WQS_LPR", "WQS_LPRV6"};
    char name[kIOS_IomNameBufferSize];
    for (std::int32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(IOS_IOMListGetName(list, i, name), kIOS_NoErr);
        EXPECT_STREQ(name, expected[i]);
    }
    // 4 equals the count and is the first index past the end.
    EXPECT_EQ(IOS_IOMListGetName(list, 4, name), kIOS_ErrParam);
    EXPECT_EQ(IOS_IOMListGetName(list, -1, name), kIOS_ErrParam);
    EXPECT_EQ(IOS_IOMListGetName(list, 0, nullptr), kIOS_ErrParam);
    EXPECT_EQ(IOS_IOMListGetName(nullptr, 0, name), kIOS_ErrParam);
    EXPECT_EQ(IOS_IOMListCreate(nullptr), kIOS_ErrParam);
    EXPECT_EQ(IOS_IOMListGetCount(nullptr), 0);
    EXPECT_EQ(IOS_IOMListDispose(list), kIOS_NoErr);
}

}  // namespace
