// The host's recorded actions and the results of played events.
#include "suites/piu_actions.h"

#include "suites/four_char_code.h"
#include "suites/layout_codes.h"
#include "suites/piu_get_info.h"
#include "suites/piu_get_info_internal.h"
#include "suites/suite_holders.h"

namespace layout {

using namespace layout::literals;

namespace {

// Plays a recorded action and judges its outcome, and fetches object names and result messages.
// Playing wraps a reference in a descriptor, sends the play event and checks the result before
// freeing it. Name lookups give getInfoOfObject a lambda that identifies the object, while
// messages are read straight from the result descriptor.
constexpr HostTypeID kEventPlay = "Ply "_id;
constexpr HostTypeID kKeyTarget = "null"_id;
constexpr HostTypeID kClassAction = "Actn"_id;
constexpr HostTypeID kClassActionSet = "ASet"_id;
constexpr HostTypeID kKeyName = "Nm  "_id;
constexpr HostTypeID kKeyMessage = "Msge"_id;
constexpr int32_t kPlayFailed = -1;

}  // namespace

int32_t PIUActionsPlayByName(const char* setName, const char* actionName) {
    HostActionReference reference = nullptr;
    HostActionDescriptor descriptor = nullptr;
    HostActionDescriptor result = nullptr;
    // Each step runs only while error is 0, so the first failure skips the rest yet still reaches
    // the frees below, where handles not made are null.
    HostError error = sPSActionReference->Make(&reference);
    if (error == 0) {
        error = sPSActionReference->PutName(reference, kClassAction, actionName);
    }
    if (error == 0) {
        error = sPSActionReference->PutName(reference, kClassActionSet, setName);
    }
    if (error == 0) {
        error = sPSActionDescriptor->Make(&descriptor);
    }
    if (error == 0) {
        error = sPSActionDescriptor->PutReference(descriptor, kKeyTarget, reference);
    }
    int32_t answer = 0;
    if (error == 0) {
        error = sPSActionControl->Play(&result, kEventPlay, descriptor, HOST_DIALOG_SILENT);
        // The check reads the result, so it must come before the Free; a play without error but
        // with no result descriptor answers -1.
        answer = error == 0 ? PIUCheckPlayResult(result) : 0;
    }
    if (result != nullptr) {
        sPSActionDescriptor->Free(result);
    }
    if (descriptor != nullptr) {
        sPSActionDescriptor->Free(descriptor);
    }
    if (reference != nullptr) {
        sPSActionReference->Free(reference);
    }
    return error != 0 ? static_cast<int32_t>(error) : answer;
}

int32_t PIUActionsGetName(HostTypeID classID, uint32_t index, char* name, uint32_t size) {
    // The address of the local size travels as the extra argument, which readString takes as the
    // buffer's capacity.
    return getInfoOfObject(
        kKeyName,
        [&](HostActionReference reference) {
            return sPSActionReference->PutIndex(reference, classID, index);
        },
        name, &size);
}

int32_t PIUActionsGetName(HostTypeID classID, const char* objectName, char* name, uint32_t size) {
    return getInfoOfObject(
        kKeyName,
        [&](HostActionReference reference) {
            return sPSActionReference->PutName(reference, classID, objectName);
        },
        name, &size);
}

int32_t PIUCheckPlayResult(HostActionDescriptor result) {
    if (result == nullptr) {
        return kPlayFailed;
    }
    HostBoolean hasMessage = 0;
    // A failed HasKey also counts as a failed play, since it leaves open whether a message exists.
    if (sPSActionDescriptor->HasKey(result, kKeyMessage, &hasMessage) != 0 || hasMessage != 0) {
        return kPlayFailed;
    }
    return 0;
}

int32_t PIUGetErrorStringFromDescriptor(HostActionDescriptor result, char* buffer, uint32_t size) {
    if (result == nullptr || buffer == nullptr || size == 0) {
        return static_cast<int32_t>(kLayoutParm);
    }
    // An absent message key answers 0 without writing, so the buffer has to be emptied first.
    buffer[0] = '\0';
    return PIUGetSingleItemFromDescriptor(result, kKeyMessage, buffer, &size);
}

void PIUDumpDescriptor(HostTypeID, HostActionDescriptor, const char*) {}

}  // namespace layout
