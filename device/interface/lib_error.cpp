// Conversion of the lower layers' codes to library statuses.
#include "interface/lib_error.h"

#include <array>

#include "DovoCommonLib/ios_status.h"

namespace {

// Core codes 0 to 16 in order: protocol-layer failures (158xx) and transport failures (41xx)
// pass up unchanged.
// clang-format off
constexpr std::array<std::uint32_t, 17> kCoreErrors{
    kIOS_NoErr, 15850, 15851, 15831, 15832, kIOS_ErrConnectionReset, 4157, 4112,
    kIOS_ErrTimedOut, 4131, 15834, 15850, kIOS_ErrUnknownCore, kIOS_ErrPrinterRefused, 15852,
    kIOS_ErrUnknownCore, kIOS_ErrJobRefused};
// clang-format on

constexpr std::array<std::uint32_t, 5> kSharedInfoErrors{
    kIOS_NoErr, kIOS_ErrInternal, kIOS_ErrInternal, kIOS_ErrBusy, kIOS_ErrInternal};

// Indexed by the device-view code, so the order must match those codes: 2 gives the memory status,
// 4 and 11 give busy.
constexpr std::array<std::uint32_t, 13> kDeviceInfoErrors{
    kIOS_NoErr,       kIOS_ErrInternal, kIOS_ErrMemory,   kIOS_ErrInternal, kIOS_ErrBusy,
    kIOS_ErrInternal, kIOS_ErrInternal, kIOS_ErrInternal, kIOS_ErrInternal, kIOS_ErrInternal,
    kIOS_ErrInternal, kIOS_ErrBusy,     kIOS_ErrInternal};

// The bound is the table's own size, so a code past the end gets `otherwise` instead of reading
// outside the array. With 13 entries, code 12 is the last one looked up and 13 falls back.
template <std::size_t N>
std::uint32_t lookUp(const std::array<std::uint32_t, N>& table, std::uint32_t code,
                     std::uint32_t otherwise) {
    return code < table.size() ? table[code] : otherwise;
}

}  // namespace

// Codes 12 and 15 give the same status as a code beyond the table, so callers can't tell these
// apart.
std::uint32_t LocalConvertCoreError(std::uint32_t coreError) {
    return lookUp(kCoreErrors, coreError, kIOS_ErrUnknownCore);
}

// Only code 3 becomes busy; a code of 5 or more counts as internal.
std::uint32_t LocalConvertSharedInfoError(std::uint32_t sharedInfoError) {
    return lookUp(kSharedInfoErrors, sharedInfoError, kIOS_ErrInternal);
}

std::uint32_t LocalConvertDeviceInfoError(std::uint32_t deviceInfoError) {
    return lookUp(kDeviceInfoErrors, deviceInfoError, kIOS_ErrInternal);
}
