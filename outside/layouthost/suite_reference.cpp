// The action reference and action list suites.
#include "host_internal.h"
#include "layouthost/host_codes.h"

namespace layouthost {

namespace {

// Runs one counted routine that adds an element to a live reference.
template <typename Change>
HostError onReference(HostActionReference reference, Change change) {
    // The step is taken before the lookup, so a put on an unknown reference has already passed
    // beginStep when it is refused, and a planned failure wins over a bad argument. The lines
    // below use currentHost() without a null check and rely on beginStep to have stopped the call
    // when there is no host.
    if (auto stop = beginStep()) {
        return *stop;
    }
    HostReferenceObject* object = currentHost()->references.find(reference);
    if (object == nullptr) {
        return kHostErrorParameter;
    }
    change(object->value);
    return kHostOk;
}

HostError make(HostActionReference* reference) {
    if (auto stop = beginStep()) {
        return *stop;
    }
    // This check stands before the add, so a null argument leaves no new reference in the host
    // that the caller could not free.
    if (reference == nullptr) {
        return kHostErrorParameter;
    }
    *reference = currentHost()->references.add({});
    return kHostOk;
}

// Freeing does not go through beginStep, so it is no counted step and a planned step failure
// cannot hit it. For that reason it has to check for a living host itself.
HostError release(HostActionReference reference) {
    Host::State* host = currentHost();
    // The host is tested first because remove needs one. A handle that remove does not know, such
    // as one freed before, ends in the host's invalidFree(), while without a host there is nowhere
    // to count it.
    if (host == nullptr || !host->references.remove(reference)) {
        return host ? host->invalidFree() : kHostErrorParameter;
    }
    return kHostOk;
}

// The lambda holds the name by reference and runs only after the lookup has found an object. With
// a null name the lookup gets nullptr instead of the reference, so r.putName does not run, though
// the step has been taken.
HostError putName(HostActionReference reference, HostTypeID classID, const char* name) {
    // A missing name is refused like an unknown reference.
    return onReference(name ? reference : nullptr, [&](Reference& r) { r.putName(classID, name); });
}

HostError putIndex(HostActionReference reference, HostTypeID classID, uint32_t index) {
    return onReference(reference, [&](Reference& r) { r.putIndex(classID, index); });
}

HostError putIdentifier(HostActionReference reference, HostTypeID classID, uint32_t identifier) {
    return onReference(reference, [&](Reference& r) { r.putIdentifier(classID, identifier); });
}

HostError putEnumerated(HostActionReference reference, HostTypeID classID, HostTypeID type,
                        HostTypeID value) {
    return onReference(reference, [&](Reference& r) { r.putEnumerated(classID, type, value); });
}

HostError putProperty(HostActionReference reference, HostTypeID classID, HostTypeID key) {
    return onReference(reference, [&](Reference& r) { r.putProperty(classID, key); });
}

HostError putClass(HostActionReference reference, HostTypeID classID) {
    return onReference(reference, [&](Reference& r) { r.putClass(classID); });
}

// The entries are matched to the struct's members by position. putIndex and putIdentifier have the
// same signature, so swapping them would still compile.
const PSActionReferenceProcs kReference{make,          release,       putName,     putIndex,
                                        putIdentifier, putEnumerated, putProperty, putClass};

// ---- lists ----

HostError makeList(HostActionList* list) {
    if (auto stop = beginStep()) {
        return *stop;
    }
    if (list == nullptr) {
        return kHostErrorParameter;
    }
    *list = currentHost()->lists.add({});
    return kHostOk;
}

HostError releaseList(HostActionList list) {
    Host::State* host = currentHost();
    if (host == nullptr || !host->lists.remove(list)) {
        return host ? host->invalidFree() : kHostErrorParameter;
    }
    return kHostOk;
}

// Both handles are looked up before the list is touched, so a refusal leaves it unchanged. The
// descriptor stays registered with the host after the put, and its owner still has to free it.
HostError listPutObject(HostActionList list, HostTypeID classID, HostActionDescriptor value) {
    if (auto stop = beginStep()) {
        return *stop;
    }
    Host::State* host = currentHost();
    HostListObject* target = host->lists.find(list);
    HostDescriptorObject* object = host->descriptors.find(value);
    if (target == nullptr || object == nullptr) {
        return kHostErrorParameter;
    }
    target->value.putObject(classID, object->value);
    return kHostOk;
}

HostError listPutReference(HostActionList list, HostActionReference value) {
    if (auto stop = beginStep()) {
        return *stop;
    }
    Host::State* host = currentHost();
    HostListObject* target = host->lists.find(list);
    HostReferenceObject* reference = host->references.find(value);
    if (target == nullptr || reference == nullptr) {
        return kHostErrorParameter;
    }
    target->value.putReference(reference->value);
    return kHostOk;
}

const PSActionListProcs kList{makeList, releaseList, listPutObject, listPutReference};

}  // namespace

// The table has static storage and holds no host. Its routines ask currentHost() at each call, so
// the pointer stays valid when a host goes away.
const PSActionReferenceProcs* referenceSuiteTable() {
    return &kReference;
}
const PSActionListProcs* listSuiteTable() {
    return &kList;
}

}  // namespace layouthost
