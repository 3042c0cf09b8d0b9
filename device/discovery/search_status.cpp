// The library statuses of the search codes.
#include "discovery/search_status.h"

#include "DovoCommonLib/ios_status.h"

// Maps search codes to library statuses; the socket, send, no-reply and system codes, like any
// unknown value, fall to the default and become kIOS_ErrInternal.
std::uint32_t LocalSearchErrorCodeToLibErrorCode(std::int32_t code) {
    switch (code) {
        case kSearchNoErr:
            return kIOS_NoErr;
        case kSearchParamErr:
            return kIOS_ErrParam;
        case kSearchMemErr:
            return kIOS_ErrMemory;
        case kSearchStopped:
            return kIOS_ErrJobAborted;
        default:
            return kIOS_ErrInternal;
    }
}
