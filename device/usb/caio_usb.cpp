// The USB transport's channel operations ("usb://"): device contexts shared per printer and
// process, one IEEE 1284.4 channel per handle.
#include <csignal>
#include <cstring>
#include <mutex>
#include <new>

#include "transport/caio.h"
#include "usb/multichannel_packet.h"
#include "usb/usb_context.h"
#include "usb/usb_search_key.h"

namespace {

// Turns a channel's mode into a socket number and leaves the transfers to the Multichannel
// functions. Create finds or makes the context for an address and counts a reference on it; Open
// gives the handle its channel, Read and Write use that channel, and Close or Destroy lets it go.
// Handles for one address share a context, and with it one connection and its time limit. The
// cache's mutex covers the slots and reference counts, not the transfers.
constexpr std::size_t kContextCacheSize = 16;
constexpr std::uint8_t kJobSocket = 0x10;
constexpr std::int16_t kEventAddressUSB = 15;

// The process's device contexts, one per printer (by decoded search key). Guarded by its mutex
// although the library creates and destroys handles from one thread at a time: the
// administration thread of the queue owner makes its own handles.
struct ContextCache {
    std::mutex mutex;
    // The cache owns these contexts and handles only borrow them; a null slot is free for the next
    // new address.
    CaioUSBContext* slots[kContextCacheSize] = {};
};

ContextCache& contextCache() {
    static ContextCache cache;
    return cache;
}

CaioUSBHandle* asHandle(void* handle) {
    return static_cast<CaioUSBHandle*>(handle);
}

// Positive values are channel codes, such as a timeout, and need translating; zero and negative
// values are already transport statuses.
std::int32_t channelStatus(std::int32_t code) {
    return code > 0 ? caioStatusFromCode(code) : code;
}

// Only a raw job uses the caller's port; any other job goes to socket 16. The port's range is not
// checked here: MultichannelOpen refuses numbers outside its table.
std::int32_t socketFor(std::int32_t mode, std::int32_t port, std::uint8_t raw) {
    switch (mode) {
        case kCaioModeJobData:
            return raw != 0 ? port : kJobSocket;
        case kCaioModeControlDatagram:
            return mlc::kDatagramSocket;
        case kCaioModeControlStream:
            return mlc::kStreamSocket;
        default:
            return kCaioFailure;
    }
}

}  // namespace

void* caioUSBlibCreate(const char* address) {
    if (address == nullptr) {
        return nullptr;
    }
    // Ignored for the whole process, so that writing to a broken pipe returns an error instead of
    // ending the process.
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        return nullptr;
    }
    try {
        const std::string key = device::UsbPercentDecode(address);
        ContextCache& cache = contextCache();
        std::lock_guard lock(cache.mutex);
        CaioUSBContext** emptySlot = nullptr;
        // The search goes on past a free slot, because the address may sit in a later one: with
        // slot 0 freed and slot 1 holding the key, stopping early would make a second context for
        // the same printer.
        for (CaioUSBContext*& slot : cache.slots) {
            if (slot != nullptr && slot->address == key) {
                ++slot->referenceCount;
                return new CaioUSBHandle{slot, 0};
            }
            if (slot == nullptr && emptySlot == nullptr) {
                emptySlot = &slot;
            }
        }
        if (emptySlot == nullptr) {
            return nullptr;
        }
        auto context = std::make_unique<CaioUSBContext>();
        context->address = key;
        context->referenceCount = 1;
        // Both allocations come before the slot is filled, so a failure here frees the context and
        // leaves the slot empty.
        auto handle = std::make_unique<CaioUSBHandle>(CaioUSBHandle{context.get(), 0});
        *emptySlot = context.release();
        return handle.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::int32_t caioUSBlibOpen(void* handle, std::int32_t mode, std::int32_t port, std::uint8_t raw,
                            CaioEventAddress* eventAddress, char** addressCopy,
                            std::int32_t timeLimit) {
    if (handle == nullptr) {
        return kCaioFailure;
    }
    const std::int32_t socket = socketFor(mode, port, raw);
    if (socket == kCaioFailure) {
        return kCaioFailure;
    }
    if (eventAddress != nullptr) {
        *eventAddress = CaioEventAddress{};
        eventAddress->kind = kEventAddressUSB;
    }
    const std::int32_t status = MultichannelOpen(asHandle(handle), socket, timeLimit);
    if (status == kCaioNoErr && addressCopy != nullptr) {
        *addressCopy = ::strdup(asHandle(handle)->context->address.c_str());
        // Without the copy the open fails as a whole, so the channel just opened is given back.
        if (*addressCopy == nullptr) {
            MultichannelClose(asHandle(handle));
            return kCaioFailure;
        }
    }
    return channelStatus(status);
}

std::int32_t caioUSBlibRead(void* handle, std::int32_t, void* buffer, std::uint64_t* count,
                            std::int32_t timeLimit) {
    if (handle == nullptr || buffer == nullptr || count == nullptr) {
        return kCaioFailure;
    }
    return channelStatus(
        MultichannelRead(asHandle(handle), static_cast<std::uint8_t*>(buffer), count, timeLimit));
}

std::int32_t caioUSBlibWrite(void* handle, std::int32_t, const void* buffer, std::uint64_t* count,
                             std::int32_t timeLimit) {
    if (handle == nullptr || buffer == nullptr || count == nullptr) {
        return kCaioFailure;
    }
    return channelStatus(MultichannelWrite(
        asHandle(handle), static_cast<const std::uint8_t*>(buffer), count, timeLimit));
}

std::int32_t caioUSBlibClose(void* handle, std::int32_t mode) {
    if (handle == nullptr) {
        return kCaioFailure;
    }
    // A job is closed once the printer has accepted the close of its channel, its word that it
    // has the job's end; until it has answered, the channel stays for the next close.
    if (mode == kCaioModeJobData) {
        // Socket 0 means no channel is held, so closing a job again after it has closed succeeds.
        return asHandle(handle)->socket == 0
                   ? kCaioNoErr
                   : channelStatus(MultichannelCloseJob(asHandle(handle)));
    }
    // For the control modes the outcome is dropped: the handle loses its channel whatever the
    // printer replies.
    MultichannelClose(asHandle(handle));
    return kCaioNoErr;
}

void caioUSBlibDestroy(void* handle) {
    if (handle == nullptr) {
        return;
    }
    std::unique_ptr<CaioUSBHandle> owned(asHandle(handle));
    if (owned->socket != 0) {
        MultichannelClose(owned.get());  // no channel outlives its handle
    }
    ContextCache& cache = contextCache();
    std::lock_guard lock(cache.mutex);
    for (CaioUSBContext*& slot : cache.slots) {
        if (slot == owned->context) {
            // Other handles may still use the context; the last one ends the connection before the
            // memory goes.
            if (--slot->referenceCount == 0) {
                USBThreadClose(slot);
                delete slot;
                slot = nullptr;
            }
            return;
        }
    }
}
