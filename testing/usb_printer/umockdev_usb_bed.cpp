// USB printers emulated with umockdev.
#include "umockdev_usb_bed.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <utility>

namespace usb_test {

namespace {

// Makes sure the umockdev preload library is in the process, then puts printers into a umockdev
// test bed and answers the usbdevfs ioctls on their device nodes. A submitted URB is copied and
// either answered at once (control) or queued by direction (bulk); serve() moves it to the
// client's done queue when the model takes or gives data, and a later reap hands it back. Each
// device's mutex guards its clients and claimer. It is taken before the model's own mutex, so code
// running under the model's lock must not call into the bed.
constexpr const char* kPreloadLibrary = "libumockdev-preload.so.0";
constexpr const char* kRestartedMark = "STRATOLINE_UMOCKDEV_RESTARTED";

// umockdev works through its preload library, which must be in the program from its start. A
// program started without it starts itself again with it. The sanitizer runtime then no longer
// comes first among the preloaded libraries, which it accepts once told.
__attribute__((constructor)) void restartWithUmockdevPreload(int, char** argv, char**) {
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload != nullptr && std::strstr(preload, "libumockdev-preload") != nullptr) {
        return;
    }
    // The mark survives the exec, so a restart that still lacks the library ends here instead of
    // restarting forever.
    if (std::getenv(kRestartedMark) != nullptr) {
        std::fprintf(stderr, "umockdev preload library could not be loaded\n");
        std::_Exit(EXIT_FAILURE);
    }
    std::string preloads = kPreloadLibrary;
    // Libraries that were already preloaded stay, behind umockdev's.
    if (preload != nullptr && *preload != '\0') {
        preloads.append(":").append(preload);
    }
    std::string asan = "verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS"); options != nullptr && *options != 0) {
        asan.append(":").append(options);
    }
    ::setenv("LD_PRELOAD", preloads.c_str(), 1);
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    ::setenv(kRestartedMark, "1", 1);
    ::execv("/proc/self/exe", argv);
    // Reached only if execv failed, as a successful call does not return.
    std::perror("restarting with the umockdev preload library");
    std::_Exit(EXIT_FAILURE);
}

// Owns one GObject reference, or none when null. It can be moved but not copied, so each reference
// is dropped exactly once.
struct DataRef {
    UMockdevIoctlData* data = nullptr;
    // Takes over the caller's reference without adding one.
    explicit DataRef(UMockdevIoctlData* d = nullptr) : data(d) {}
    DataRef(DataRef&& other) noexcept : data(std::exchange(other.data, nullptr)) {}
    DataRef& operator=(DataRef&& other) noexcept {
        // The old reference goes to `other` and is dropped when that is destroyed; for a temporary
        // this is the end of the statement.
        std::swap(data, other.data);
        return *this;
    }
    ~DataRef() {
        if (data != nullptr) {
            g_object_unref(data);
        }
    }
};

// A submitted URB and its buffer, both as the bed's local copies of the client's memory.
struct Urb {
    DataRef urb;
    DataRef buffer;
    // Needs a resolved URB: submit() turns away a null one before anything calls this. The
    // reference points into the GObject's data, so it outlives a move of the Urb.
    usbdevfs_urb& fields() const { return *reinterpret_cast<usbdevfs_urb*>(urb.data->data); }
    // Null for a URB without a buffer, such as a zero-length transfer.
    std::uint8_t* bytes() const { return buffer.data != nullptr ? buffer.data->data : nullptr; }
};

// The URBs of one open device node. Each URB sits in exactly one queue, and each pending queue is
// served from the front, so transfers of one direction finish in the order they were submitted
// unless discarded.
struct Client {
    std::deque<Urb> pendingOut;
    std::deque<Urb> pendingIn;
    std::deque<Urb> done;
};

std::string hex(const Bytes& bytes) {
    std::string text;
    // Two digits and the terminating NUL; 0x0A becomes "0a".
    char digits[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        text += digits;
    }
    return text;
}

}  // namespace

// Only forward declared in the header, so users of the bed need no umockdev headers.
struct UmockdevUsbBed::Native {
    UMockdevTestbed* testbed = nullptr;
};

// One printer with its device node. The signal handlers hold a raw pointer to this object, so it
// must stay at one address while they are connected.
struct UmockdevUsbBed::Device {
    std::unique_ptr<UsbPrinterModel> model;
    UMockdevIoctlBase* handler = nullptr;
    mutable std::mutex mutex;
    // Keyed by client pointer without holding a reference; an entry appears with the client's
    // first ioctl and must be erased when the client goes.
    std::map<UMockdevIoctlClient*, Client> clients;
    UMockdevIoctlClient* claimer = nullptr;

    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<Device*>(self)->ioctl(client);
    }
    // Drops the URBs the client left behind, and its claim.
    static void onVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        auto* device = static_cast<Device*>(self);
        std::lock_guard lock(device->mutex);
        device->clients.erase(client);
        if (device->claimer == client) {
            device->setClaimer(nullptr);
        }
    }

    // The claimer is held referenced, so that it can be asked whether it is still connected.
    void setClaimer(UMockdevIoctlClient* client) {
        // The old reference is dropped before the new one is taken, so callers must not pass the
        // current claimer again.
        if (claimer != nullptr) {
            g_object_unref(claimer);
        }
        claimer =
            client != nullptr ? static_cast<UMockdevIoctlClient*>(g_object_ref(client)) : nullptr;
    }

    // Answers one request under the device lock. TRUE means the request was completed here, on
    // success and on error alike; FALSE leaves it to umockdev.
    gboolean ioctl(UMockdevIoctlClient* client) {
        std::lock_guard lock(mutex);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        Client& state = clients[client];
        switch (umockdev_ioctl_client_get_request(client)) {
            case USBDEVFS_GET_CAPABILITIES: {
                DataRef caps(umockdev_ioctl_data_resolve(arg, 0, sizeof(std::uint32_t), nullptr));
                const std::uint32_t value =
                    USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
                std::memcpy(caps.data->data, &value, sizeof value);
                umockdev_ioctl_client_complete(client, 0, 0);
                return TRUE;
            }
            // The interface number is not looked at, because the printer has a single interface.
            // With no kernel driver to detach, both requests come to the same.
            case USBDEVFS_CLAIMINTERFACE:
            case USBDEVFS_DISCONNECT_CLAIM:
                // Must come before the comparison, or a dead process would keep the interface busy
                // for everyone else.
                forgetGoneClaimer();
                if (claimer != nullptr && claimer != client) {
                    umockdev_ioctl_client_complete(client, -1, EBUSY);
                } else {
                    // Claiming again is allowed and changes nothing.
                    if (claimer != client) {
                        setClaimer(client);
                    }
                    umockdev_ioctl_client_complete(client, 0, 0);
                }
                return TRUE;
            case USBDEVFS_RELEASEINTERFACE:
                if (claimer == client) {
                    setClaimer(nullptr);
                }
                umockdev_ioctl_client_complete(client, 0, 0);
                return TRUE;
            // Acknowledged only: neither the model nor the queued URBs change.
            case USBDEVFS_SETINTERFACE:
            case USBDEVFS_CLEAR_HALT:
            case USBDEVFS_RESET:
            case USBDEVFS_RESETEP:
                umockdev_ioctl_client_complete(client, 0, 0);
                return TRUE;
            case USBDEVFS_GETDRIVER:
                // This is how usbfs says that no kernel driver is bound to the interface.
                umockdev_ioctl_client_complete(client, -1, ENODATA);
                return TRUE;
            case USBDEVFS_SUBMITURB:
                submit(client, state, arg);
                return TRUE;
            // Neither variant waits here; with nothing finished, both fail with EAGAIN.
            case USBDEVFS_REAPURB:
            case USBDEVFS_REAPURBNDELAY:
                reap(client, state, arg);
                return TRUE;
            case USBDEVFS_DISCARDURB:
                discard(client, state, arg);
                return TRUE;
            default:
                return FALSE;
        }
    }

    // A process that ended without releasing the interface (killed, say) loses its claim, as
    // the kernel's would. umockdev does not always report such a client as vanished.
    void forgetGoneClaimer() {
        if (claimer != nullptr && !umockdev_ioctl_client_get_connected(claimer)) {
            // Erase first: setClaimer() clears the pointer that serves as the key.
            clients.erase(claimer);
            setClaimer(nullptr);
        }
    }

    // Copies the URB and its buffer and queues them. Success only means the URB was accepted; how
    // the transfer went is in the URB's status, which the client sees when it reaps.
    void submit(UMockdevIoctlClient* client, Client& state, UMockdevIoctlData* arg) {
        Urb urb;
        urb.urb = DataRef(umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr));
        if (urb.urb.data == nullptr) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return;
        }
        usbdevfs_urb& fields = urb.fields();
        if (fields.buffer_length > 0) {
            // Resolved relative to the URB, whose `buffer` member holds the client's pointer.
            urb.buffer = DataRef(
                umockdev_ioctl_data_resolve(urb.urb.data, offsetof(usbdevfs_urb, buffer),
                                            static_cast<gsize>(fields.buffer_length), nullptr));
        }
        // Clears what the client left in these fields, so that a URB discarded later reports no
        // bytes moved.
        fields.status = 0;
        fields.actual_length = 0;
        if (fields.type == USBDEVFS_URB_TYPE_CONTROL) {
            control(urb);
            state.done.push_back(std::move(urb));
        } else if (fields.type != USBDEVFS_URB_TYPE_BULK) {
            // Interrupt and isochronous URBs are refused; the local copy is released on return.
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return;
        } else if ((fields.endpoint & 0x80) != 0) {
            state.pendingIn.push_back(std::move(urb));
        } else {
            state.pendingOut.push_back(std::move(urb));
        }
        // Served before the ioctl completes, so a transfer the model can satisfy at once is ready
        // for the client's first reap.
        serve(state);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // Answers a control URB in place. Its buffer holds the 8-byte setup packet followed by the
    // data stage, so a buffer_length of 1032 leaves room for 1024 data bytes.
    void control(Urb& urb) {
        usbdevfs_urb& fields = urb.fields();
        if (fields.buffer_length < static_cast<int>(kSetupSize) || urb.bytes() == nullptr) {
            // A stalled request shows up as EPIPE in the URB's status, not as a failed ioctl.
            fields.status = -EPIPE;
            return;
        }
        const std::span<const std::uint8_t> setup(urb.bytes(), kSetupSize);
        const ControlAnswer answer = model->control(setup);
        if (answer.stall) {
            fields.status = -EPIPE;
            return;
        }
        const bool in = (setup[0] & 0x80) != 0;
        const std::size_t room = static_cast<std::size_t>(fields.buffer_length) - kSetupSize;
        if (in) {
            const std::size_t count = std::min(room, answer.in.size());
            if (count > 0) {
                std::memcpy(urb.bytes() + kSetupSize, answer.in.data(), count);
            }
            // Counts the data stage only, without the setup packet.
            fields.actual_length = static_cast<int>(count);
        } else {
            fields.actual_length = static_cast<int>(room);
        }
    }

    // Moves what the printer takes or has to give into finished URBs; a transfer the model fails
    // finishes with a protocol error and moves nothing.
    void serve(Client& state) {
        // OUT goes first, so that a reply the peer makes to these bytes can fill a waiting IN
        // transfer in the same pass.
        while (!state.pendingOut.empty()) {
            Urb& urb = state.pendingOut.front();
            const auto length = static_cast<std::size_t>(urb.fields().buffer_length);
            const std::span<const std::uint8_t> bytes(urb.bytes(),
                                                      urb.bytes() != nullptr ? length : 0);
            // Asked before hostWrote(), which would already record the bytes and pass them to the
            // peer.
            if (model->transferFails(Pipe::kOut, bytes)) {
                urb.fields().status = -EPROTO;
            } else if (!model->hostWrote(bytes)) {
                // The printer is not reading. The URB stays at the front, so later ones cannot
                // overtake it, and the next submit or reap tries again.
                break;
            } else {
                urb.fields().actual_length = static_cast<int>(length);
            }
            // `urb` refers to the front element, so it must be moved out before the pop.
            state.done.push_back(std::move(urb));
            state.pendingOut.pop_front();
        }
        while (!state.pendingIn.empty()) {
            Urb& urb = state.pendingIn.front();
            // This takes the bytes out of the peer; if the transfer then fails, they are lost.
            const Bytes bytes = model->take(static_cast<std::size_t>(urb.fields().buffer_length));
            // With no data the transfer stays pending rather than finishing with zero bytes.
            if (bytes.empty()) {
                break;
            }
            if (model->transferFails(Pipe::kIn, bytes)) {
                urb.fields().status = -EPROTO;
            } else {
                std::memcpy(urb.bytes(), bytes.data(), bytes.size());
                urb.fields().actual_length = static_cast<int>(bytes.size());
            }
            state.done.push_back(std::move(urb));
            state.pendingIn.pop_front();
        }
    }

    void reap(UMockdevIoctlClient* client, Client& state, UMockdevIoctlData* arg) {
        // The model may have changed since the submit: a test can let it read again or make its
        // peer send.
        serve(state);
        if (state.done.empty()) {
            umockdev_ioctl_client_complete(client, -1, EAGAIN);
            return;
        }
        // The local Urb keeps both copies alive until the ioctl has completed.
        Urb urb = std::move(state.done.front());
        state.done.pop_front();
        DataRef pointer(umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr));
        // The reap's result is a pointer to the URB, by which the client recognises the transfer
        // it submitted.
        umockdev_ioctl_data_set_ptr(pointer.data, 0, urb.urb.data);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // Cancels a pending URB, for example after a timeout. It moves to the done queue with ENOENT,
    // and the client still has to reap it.
    void discard(UMockdevIoctlClient* client, Client& state, UMockdevIoctlData* arg) {
        gulong address = 0;
        // The argument is itself the URB's address in the client, so it is compared with the
        // address each copy came from.
        std::memcpy(&address, arg->data, sizeof address);
        for (auto* list : {&state.pendingIn, &state.pendingOut}) {
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (it->urb.data->client_addr == address) {
                    it->fields().status = -ENOENT;
                    state.done.push_back(std::move(*it));
                    // The erase invalidates the iterator; the return right after keeps the loop
                    // from using it.
                    list->erase(it);
                    umockdev_ioctl_client_complete(client, 0, 0);
                    return;
                }
            }
        }
        // Also the answer for a URB that has already finished: it waits in the done queue and is
        // reaped as usual.
        umockdev_ioctl_client_complete(client, -1, EINVAL);
    }
};

UmockdevUsbBed::UmockdevUsbBed() : native_(std::make_unique<Native>()) {
    native_->testbed = umockdev_testbed_new();
}

UmockdevUsbBed::~UmockdevUsbBed() {
    // Runs before the members are destroyed, so each lock is released while its Device still
    // exists.
    for (const auto& device : devices_) {
        std::lock_guard lock(device->mutex);
        device->setClaimer(nullptr);
        g_object_unref(device->handler);
    }
    g_object_unref(native_->testbed);
}

UsbPrinterModel& UmockdevUsbBed::addPrinter(UsbPrinterIdentity identity,
                                            Ieee1284_4Peer::Settings settings) {
    auto device = std::make_unique<Device>();
    device->model = std::make_unique<UsbPrinterModel>(std::move(identity), settings);
    // The first printer gets number 2, hence /dev/bus/usb/001/002 and the sysfs name 1-2.
    const int number = static_cast<int>(devices_.size()) + 2;  // 1 is the root hub's
    char devnode[32];
    std::snprintf(devnode, sizeof devnode, "/dev/bus/usb/001/%03d", number);

    device->handler = umockdev_ioctl_base_new();
    // The raw pointer stays valid when the unique_ptr moves into devices_. Both handlers are
    // connected before the node is attached, so no request arrives without them.
    g_signal_connect(device->handler, "handle-ioctl", G_CALLBACK(Device::onIoctl), device.get());
    g_signal_connect(device->handler, "client-vanished", G_CALLBACK(Device::onVanished),
                     device.get());
    umockdev_testbed_attach_ioctl(native_->testbed, devnode, device->handler, nullptr);

    char record[2048];
    // The device is announced only after its node can answer. In the attribute lines `\\n` is an
    // escaped newline within the value, and the real newline ends the record line. The
    // configuration value matches the descriptors, and speed 480 (high speed) fits their 512-byte
    // bulk packets.
    std::snprintf(record, sizeof record,
                  "P: /devices/pci0000:00/usb1/1-%d\n"
                  "N: bus/usb/001/%03d\n"
                  "E: SUBSYSTEM=usb\n"
                  "E: DEVTYPE=usb_device\n"
                  "E: DRIVER=usb\n"
                  "E: BUSNUM=001\n"
                  "E: DEVNUM=%03d\n"
                  "E: DEVNAME=%s\n"
                  "A: busnum=1\\n\n"
                  "A: devnum=%d\\n\n"
                  "A: bConfigurationValue=1\\n\n"
                  "A: speed=480\\n\n"
                  "H: descriptors=%s\n",
                  number, number, number, devnode, number,
                  hex(device->model->descriptors()).c_str());
    umockdev_testbed_add_from_string(native_->testbed, record, nullptr);
    devices_.push_back(std::move(device));
    // Stays valid as more printers are added, since the vector moves pointers and not models.
    return *devices_.back()->model;
}

bool UmockdevUsbBed::claimed(const UsbPrinterModel& printer) const {
    for (const auto& device : devices_) {
        // Found by address, so a copy or another bed's model counts as unclaimed.
        if (device->model.get() == &printer) {
            std::lock_guard lock(device->mutex);
            // Without this, a killed process would still count as holding the interface.
            device->forgetGoneClaimer();
            return device->claimer != nullptr;
        }
    }
    return false;
}

}  // namespace usb_test
