// The action control suite: plays and reads go to the recorder, then to a failure plan, then
// to the executor (or, without one, to the recording host's answers).
#include <string>

#include "host_internal.h"
#include "layouthost/dump_writer.h"
#include "layouthost/host_codes.h"

namespace layouthost {

namespace {

// Lets a plug-in play events, read properties and turn strings into type IDs. play and get both
// clear their out, count a step with beginStep, resolve the handle and write the request to the
// dump before the outcome is settled, so requests that fail later are recorded too. Answers go
// back as new descriptors in the host's table.
const HostTypeID kMessageKey = fourCC("Msge");

// The result a failed play hands back: the error as the message text.
Descriptor failureResult(HostError error) {
    Descriptor result;
    result.putString(kMessageKey, "host error " + std::to_string(error));
    return result;
}

HostError play(HostActionDescriptor* result, HostTypeID event, HostActionDescriptor descriptor,
               int32_t dialogOption) {
    if (result != nullptr) {
        *result = nullptr;
    }
    std::optional<HostError> planned = beginStep();
    Host::State* host = currentHost();
    if (host == nullptr) {
        // With no current host, beginStep must have returned an error; this dereference relies on
        // it.
        return *planned;
    }
    const HostDescriptorObject* played = nullptr;
    if (descriptor != nullptr) {
        // A null descriptor is a play without parameters, but a handle that is not live is refused
        // before anything is dumped.
        played = host->descriptors.find(descriptor);
        if (played == nullptr) {
            return kHostErrorParameter;
        }
    }
    const Descriptor* sent = played ? &played->value : nullptr;
    DumpWriter(host->registry).play(event, sent, dialogOption, host->dump);

    // Called even when the step is already planned to fail, so the host hears of every event that
    // reaches the dump.
    std::optional<HostError> eventFailure = host->eventPlayed(event);
    Descriptor answer;
    // The step's planned failure wins over the event's own. Either one keeps the executor from
    // running; with neither and no executor, the play succeeds with an empty answer.
    HostError error = planned ? *planned : eventFailure.value_or(kHostOk);
    if (!planned && !eventFailure && host->executor != nullptr) {
        error = host->executor->play(event, sent, dialogOption, answer);
    }
    if (error != kHostOk) {
        DumpWriter(host->registry).failure(error, host->dump);
        answer = failureResult(error);
    }
    // A failed play also hands back a descriptor, the one with the message text.
    if (result != nullptr) {
        *result = host->descriptors.add({std::move(answer)});
    }
    return error;
}

HostError get(HostActionDescriptor* result, HostActionReference reference) {
    if (result != nullptr) {
        *result = nullptr;
    }
    std::optional<HostError> planned = beginStep();
    Host::State* host = currentHost();
    if (host == nullptr) {
        return *planned;
    }
    const HostReferenceObject* asked = host->references.find(reference);
    // Unlike play, a read needs somewhere to put its answer, so a null out is an error.
    if (asked == nullptr || result == nullptr) {
        return kHostErrorParameter;
    }
    DumpWriter(host->registry).get(asked->value, host->dump);
    Descriptor answer;
    HostError error = planned.value_or(kHostOk);
    if (!planned) {
        error = host->executor ? host->executor->get(asked->value, answer)
                               : host->answer(asked->value, answer);
    }
    // A failed read hands back no descriptor; `*result` is still null from the start.
    if (error != kHostOk) {
        DumpWriter(host->registry).failure(error, host->dump);
        return error;
    }
    *result = host->descriptors.add({std::move(answer)});
    return kHostOk;
}

HostError stringIDToTypeID(const char* stringID, HostTypeID* typeID) {
    // Stopping here also covers the case of no current host, which the registry access below
    // depends on.
    if (auto stop = beginStep()) {
        return *stop;
    }
    if (stringID == nullptr || typeID == nullptr) {
        return kHostErrorParameter;
    }
    *typeID = currentHost()->registry.typeID(stringID);
    return kHostOk;
}

const PSActionControlProcs kControl{play, get, stringIDToTypeID};

}  // namespace

const PSActionControlProcs* controlSuiteTable() {
    return &kControl;
}

}  // namespace layouthost
