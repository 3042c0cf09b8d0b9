// The library interface's test fixture: a private work directory and registry for each test,
// handles that are always released, and a look at the registry's records.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "DovoCommonLib/ios_library.h"
#include "DovoCommonLib/ios_printer_address.h"
#include "DovoCommonLib/ios_ticket.h"
#include "interface/lib_state.h"
#include "registry/shared_memory.h"
#include "registry/work_directory.h"
#include "support/temporary_folder.h"

namespace interfacetest {

/// The URI of the USB printer that the tests attach, serve and emulate.
inline constexpr const char* kURI = "usb://Orvane/Stratoline X9?serial=00A1";
/// The test printer's raw job port.
inline constexpr std::uint16_t kRawPort = 9100;

/// A printer address made through the exported interface, released with the object.
class Address {
  public:
    Address(const char* iomName, const std::string& name) {
        EXPECT_EQ(IOS_PrinterAddressCreate(iomName, name.c_str(), nullptr, nullptr, &handle_),
                  kIOS_NoErr);
    }
    explicit Address(void* handle) : handle_(handle) {}
    ~Address() { IOS_PrinterAddressDispose(handle_); }
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;
    void* get() const { return handle_; }

  private:
    void* handle_ = nullptr;
};

/// A ticket made through the exported interface, released with the object.
class Ticket {
  public:
    Ticket() { EXPECT_EQ(IOS_TicketCreate(&handle_), kIOS_NoErr); }
    ~Ticket() { IOS_TicketDispose(handle_); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    void* get() const { return handle_; }

  private:
    void* handle_ = nullptr;
};

/// Sets the write time limit of the job options `options`: each write waits up to `limit`
/// hundredths of a second.
inline void setWriteLimit(Ticket& options, std::int32_t limit) {
    ASSERT_EQ(IOS_TicketSetSInt32(options.get(), kIOS_JobWriteTimeLimitKey, limit), kIOS_NoErr);
}

/// A job on `printer` whose writes wait up to `limit` hundredths of a second each; null, and a
/// failure of the test, when it does not open.
inline void* openJobWithWriteLimit(const Address& printer, std::int32_t limit) {
    Ticket options;
    setWriteLimit(options, limit);
    void* job = nullptr;
    EXPECT_EQ(IOS_JobOpen(&job, printer.get(), options.get(), nullptr), kIOS_NoErr);
    return job;
}

/// `size` bytes of a job's data, wrapping at a prime so that a shifted block shows.
inline std::string jobData(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 13) % 251);
    }
    return data;
}

class InterfaceTest : public ::testing::Test {
  protected:
    InterfaceTest()
        : prefix_("InterfaceTest." + std::to_string(::getpid()) + "." +
                  std::to_string(counter()++)) {
        ::setenv("STRATOLINE_CACHES", (folder_.path() / "caches").c_str(), 1);
        ::setenv("HOME", (folder_.path() / "home").c_str(), 1);
        ::setenv("STRATOLINE_DOVO_SHM_PREFIX", prefix_.c_str(), 1);
        // An OnSandbox call marks the process for good; each test starts as a process that has
        // made none, whichever tests ran before it in the same program.
        LibProcessState().appSandbox = false;
    }
    ~InterfaceTest() override {
        // Every test closes what it opened: the library is torn down again.
        EXPECT_EQ(LibProcessState().openCount, 0u);
        EXPECT_EQ(LibProcessState().sharedInfo, nullptr);
    }

    /// Whether the registry's block exists.
    static bool registryExists() {
        return std::filesystem::exists(device::WorkDirectoryBase(kLibGroupName, false) /
                                       device::RegistryBlockName(kLibGroupName));
    }

    /// The record of `uri` in the open registry, or null.
    static const SharedDeviceRecord* record(const std::string& uri) {
        const auto& registry = LibProcessState().sharedInfo;
        if (!registry) {
            return nullptr;
        }
        for (const SharedDeviceRecord& device : registry->contents()->devices) {
            if (uri == device.identifier) {
                return &device;
            }
        }
        return nullptr;
    }

  private:
    static std::atomic<int>& counter() {
        static std::atomic<int> value{0};
        return value;
    }

    testsupport::TemporaryFolder folder_;
    std::string prefix_;
};

}  // namespace interfacetest
