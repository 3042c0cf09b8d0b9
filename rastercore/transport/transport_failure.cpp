// Why a direct job failed.
#include "transport/transport_failure.h"

#include "rastercore/result_codes.h"

namespace {

// Transport failures the device library passes up unchanged.
constexpr std::uint32_t kLibraryConnectionReset = 4150;
constexpr std::uint32_t kLibraryTimedOut = 4156;

}  // namespace

std::int32_t transportFailureOf(std::uint32_t status) {
    switch (status) {
        case kLibraryTimedOut:
            return rastercore::kTransportNotAnswering;
        case kLibraryConnectionReset:
            return rastercore::kTransportConnectionLost;
        default:
            return rastercore::kTransportFailure;
    }
}
