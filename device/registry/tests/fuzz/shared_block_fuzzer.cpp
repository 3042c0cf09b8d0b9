// The registry block and the ledger of its holders, as a damaged file may hold them: both are
// filled with the input (repeated to fill them), header included, and read through the
// registry. A look-up hands out a view on the printer asked for, unless every record is a
// well-formed record of another printer in use; no bytes there crash the registry or keep its
// place from the printers that can use it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "registry/attach_ledger.h"
#include "registry/lib_shared_info.h"
#include "registry_test_support.h"
#include "support/fuzz_check.h"

namespace {

constexpr const char* kDeviceURI = "lpd://192.0.2.7/";
constexpr std::uint32_t kLPRConnection = 1;  // a printer address's connection type

struct Registry {
    registrytest::PrivateWorkDirectory work;
    std::unique_ptr<CLibSharedInfo> info = CLibSharedInfo::initWithGroupName(work.group(), false);
    std::unique_ptr<device::AttachLedger> ledger = device::AttachLedger::open(work.block());
};

// `bytes` filled with the input over and over; all zero for an empty input.
void fill(void* bytes, std::size_t length, const std::uint8_t* data, std::size_t size) {
    auto* out = static_cast<std::uint8_t*>(bytes);
    if (size == 0) {
        std::memset(out, 0, length);
        return;
    }
    for (std::size_t offset = 0; offset < length; offset += size) {
        std::memcpy(out + offset, data, std::min(size, length - offset));
    }
}

bool everyRecordIsAnotherPrintersInUse(const SharedInfoBlock& block) {
    return std::all_of(std::begin(block.devices), std::end(block.devices), [](const auto& device) {
        return device.identifier[0] != '\0' && CLibSharedInfo::isWellFormedRecord(device) &&
               device::SharedString(device.identifier) != kDeviceURI;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Registry registry;
    CLibSharedInfo& info = *registry.info;
    testsupport::fuzzRequire(info.lock() == 0, "the registry lock is free");
    fill(info.contents(), CLibSharedInfo::memorySize(), data, size);
    fill(registry.ledger->holders().data(), sizeof(device::AttachLedgerBlock), data, size);
    for (std::uint32_t type = kSharedConnectionOther; type <= kSharedConnectionBonjour; ++type) {
        testsupport::fuzzRequire(info.deviceCountForConnectionType(type) <= kSharedDeviceCount,
                                 "no more printers than records");
    }
    auto device = info.deviceInfoForPrinterAddress(kDeviceURI, kLPRConnection);
    testsupport::fuzzRequire(
        device != nullptr || everyRecordIsAnotherPrintersInUse(*info.contents()),
        "the printer gets a record unless other printers fill them all");
    if (device) {
        testsupport::fuzzRequire(device->identifier() == kDeviceURI, "the printer asked for");
        device->shouldUseQueue();
        device->queueOwnerExists();
        device->ticketDirectoryURLForRequest();
        device->ticketDirectoryURLForResponse();
        testsupport::fuzzRequire(device->clone() != nullptr, "a view can be copied");
        testsupport::fuzzRequire(device->lock() == 0, "the printer's record can be locked");
        device->attach();
        device->detach();
        device->unlock();
        testsupport::fuzzRequire(info.unregisterDevice(device.get()) == 0,
                                 "the printer found can be removed");
    }
    testsupport::fuzzRequire(info.unlock() == 0, "the registry lock is given back");
    return 0;
}
