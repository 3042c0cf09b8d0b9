// The action descriptor suite.
#include <algorithm>
#include <cstring>

#include "host_internal.h"
#include "layouthost/host_codes.h"

namespace layouthost {

namespace {

// Runs one counted put on a live descriptor.
template <typename Change>
HostError onDescriptor(HostActionDescriptor descriptor, Change change) {
    // The step is counted before the handle is checked, so a call with a bad handle counts too.
    // Going on also means that there is a current host, which the callbacks rely on when they use
    // currentHost() unchecked.
    if (auto stop = beginStep()) {
        return *stop;
    }
    HostDescriptorObject* object = currentHost()->descriptors.find(descriptor);
    if (object == nullptr) {
        return kHostErrorParameter;
    }
    // The change works on the host's own object, not on a copy, and its result becomes the result
    // of the suite call.
    return change(object->value);
}

// Runs one counted read of a key's value of kind T into an out that must be given.
template <typename T, typename Out, typename Read>
HostError readKey(HostActionDescriptor descriptor, HostTypeID key, Out* out, Read read) {
    // The checks run in a fixed order: live handle, given out, present key, matching kind. A null
    // out is therefore reported even when the key is missing, and a failed read leaves the out
    // untouched.
    return onDescriptor(descriptor, [&](Descriptor& value) -> HostError {
        if (out == nullptr) {
            return kHostErrorParameter;
        }
        const Entry* entry = value.find(key);
        if (entry == nullptr) {
            return kHostErrorNoSuchKey;
        }
        // The kind must match exactly, with no conversion: a key that holds a 32-bit integer read
        // as a double gives kHostErrorWrongType.
        const T* held = std::get_if<T>(&entry->value.held);
        if (held == nullptr) {
            return kHostErrorWrongType;
        }
        return read(*held);
    });
}

// Adds an empty descriptor to the host's table; it stays there until release removes its handle.
HostError make(HostActionDescriptor* descriptor) {
    if (auto stop = beginStep()) {
        return *stop;
    }
    if (descriptor == nullptr) {
        return kHostErrorParameter;
    }
    *descriptor = currentHost()->descriptors.add({});
    return kHostOk;
}

// Releasing is not a counted step, so it takes no part in beginStep's planning. A handle that is
// not in the table, such as one released before, is reported through invalidFree.
HostError release(HostActionDescriptor descriptor) {
    Host::State* host = currentHost();
    if (host == nullptr || !host->descriptors.remove(descriptor)) {
        return host ? host->invalidFree() : kHostErrorParameter;
    }
    return kHostOk;
}

// Works for a value of any kind, so a caller can ask for the kind first and then pick the matching
// getter.
HostError getType(HostActionDescriptor descriptor, HostTypeID key, HostTypeID* type) {
    return onDescriptor(descriptor, [&](Descriptor& value) -> HostError {
        const Entry* entry = value.find(key);
        if (type == nullptr) {
            return kHostErrorParameter;
        }
        if (entry == nullptr) {
            return kHostErrorNoSuchKey;
        }
        *type = entry->value.type();
        return kHostOk;
    });
}

// A missing key is a successful answer of 0 here, not kHostErrorNoSuchKey as in the getters.
HostError hasKey(HostActionDescriptor descriptor, HostTypeID key, HostBoolean* has) {
    return onDescriptor(descriptor, [&](Descriptor& value) -> HostError {
        if (has == nullptr) {
            return kHostErrorParameter;
        }
        *has = value.has(key) ? 1 : 0;
        return kHostOk;
    });
}

// Puts a plain value.
template <typename Put>
HostError put(HostActionDescriptor descriptor, Put apply) {
    // For values that need no check of their own: once the descriptor is found, the put reports
    // success.
    return onDescriptor(descriptor, [&](Descriptor& value) -> HostError {
        apply(value);
        return kHostOk;
    });
}

HostError putInteger(HostActionDescriptor d, HostTypeID key, int32_t v) {
    return put(d, [&](Descriptor& value) { value.putInteger(key, v); });
}

HostError putFloat(HostActionDescriptor d, HostTypeID key, double v) {
    return put(d, [&](Descriptor& value) { value.putFloat(key, v); });
}

HostError putUnitFloat(HostActionDescriptor d, HostTypeID key, HostTypeID unit, double v) {
    return put(d, [&](Descriptor& value) { value.putUnitFloat(key, unit, v); });
}

HostError putString(HostActionDescriptor d, HostTypeID key, const char* v) {
    // Goes to onDescriptor directly rather than through put, because a null string has to be
    // refused.
    return onDescriptor(d, [&](Descriptor& value) -> HostError {
        if (v == nullptr) {
            return kHostErrorParameter;
        }
        value.putString(key, v);
        return kHostOk;
    });
}

HostError putBoolean(HostActionDescriptor d, HostTypeID key, HostBoolean v) {
    // Any nonzero value is stored as true, so 2 put in comes back from getBoolean as 1.
    return put(d, [&](Descriptor& value) { value.putBoolean(key, v != 0); });
}

HostError putEnumerated(HostActionDescriptor d, HostTypeID key, HostTypeID type, HostTypeID v) {
    return put(d, [&](Descriptor& value) { value.putEnumerated(key, type, v); });
}

HostError putClass(HostActionDescriptor d, HostTypeID key, HostTypeID v) {
    return put(d, [&](Descriptor& value) { value.putClass(key, v); });
}

// Puts the value of a live host object that the caller hands over by its handle; `objects` names
// the host's table of that kind.
template <typename Objects, typename Handle, typename Put>
HostError putHeld(HostActionDescriptor d, Objects Host::State::*objects, Handle handle, Put apply) {
    // The target descriptor is checked first, then the handed-over handle. Both belong to the same
    // counted step, and the target is left unchanged if either is not live.
    return onDescriptor(d, [&](Descriptor& value) -> HostError {
        // The member pointer picks the table, so lists, descriptors and references share this one
        // lookup.
        const auto* object = (currentHost()->*objects).find(handle);
        if (object == nullptr) {
            return kHostErrorParameter;
        }
        apply(value, object->value);
        return kHostOk;
    });
}

HostError putList(HostActionDescriptor d, HostTypeID key, HostActionList v) {
    return putHeld(d, &Host::State::lists, v,
                   [&](Descriptor& value, const List& list) { value.putList(key, list); });
}

HostError putObject(HostActionDescriptor d, HostTypeID key, HostTypeID classID,
                    HostActionDescriptor v) {
    // The nested descriptor is looked up in the same table as the target, and its handle stays in
    // that table after the put; the caller still has to release it.
    return putHeld(d, &Host::State::descriptors, v,
                   [&](Descriptor& value, const Descriptor& object) {
                       value.putObject(key, classID, object);
                   });
}

HostError putReference(HostActionDescriptor d, HostTypeID key, HostActionReference v) {
    return putHeld(
        d, &Host::State::references, v,
        [&](Descriptor& value, const Reference& reference) { value.putReference(key, reference); });
}

HostError putAlias(HostActionDescriptor d, HostTypeID key, HostHandle alias) {
    return onDescriptor(d, [&](Descriptor& value) -> HostError {
        const HostHandleObject* handle = currentHost()->handles.find(alias);
        // The descriptor stores the path taken from the alias record, not the handle. A handle
        // that is not live and one whose bytes are no alias record both end as a parameter error.
        std::optional<std::string> path = handle ? aliasPath(handle->bytes) : std::nullopt;
        if (!path) {
            return kHostErrorParameter;
        }
        value.putAlias(key, *path);
        return kHostOk;
    });
}

// Copies a read value into its out.
template <typename T>
HostError copyOut(HostActionDescriptor d, HostTypeID key, T* out) {
    // T comes from the out pointer's type, so that type alone decides which kind is accepted: an
    // int32_t out reads only 32-bit integers, an int64_t out only 64-bit ones.
    return readKey<T>(d, key, out, [&](const T& held) {
        *out = held;
        return kHostOk;
    });
}

HostError getInteger(HostActionDescriptor d, HostTypeID key, int32_t* v) {
    return copyOut(d, key, v);
}

// No put in this suite stores a 64-bit integer, and one put with putInteger is refused here as the
// wrong kind.
HostError getInteger64(HostActionDescriptor d, HostTypeID key, int64_t* v) {
    return copyOut(d, key, v);
}

// A number stored with a unit is a different kind and is refused here; getUnitFloat reads it.
HostError getFloat(HostActionDescriptor d, HostTypeID key, double* v) {
    return copyOut(d, key, v);
}

HostError getUnitFloat(HostActionDescriptor d, HostTypeID key, HostTypeID* unit, double* v) {
    return readKey<UnitFloat>(d, key, v, [&](const UnitFloat& held) {
        // The unit is optional for the caller, while a null value pointer has already been refused
        // by readKey.
        if (unit != nullptr) {
            *unit = held.unit;
        }
        *v = held.value;
        return kHostOk;
    });
}

HostError getStringLength(HostActionDescriptor d, HostTypeID key, uint32_t* length) {
    return readKey<std::string>(d, key, length, [&](const std::string& held) {
        *length = static_cast<uint32_t>(held.size());
        return kHostOk;
    });
}

HostError getString(HostActionDescriptor d, HostTypeID key, char* buffer, uint32_t bufferSize) {
    return readKey<std::string>(d, key, buffer, [&](const std::string& held) -> HostError {
        // Even an empty string needs room for its closing zero, and a size of 0 would make the
        // subtraction below wrap round.
        if (bufferSize == 0) {
            return kHostErrorParameter;
        }
        // A text that is too long is cut short without an error: "Layer" read into 4 bytes gives
        // "Lay" and the closing zero.
        std::size_t copied = std::min<std::size_t>(held.size(), bufferSize - 1);
        std::memcpy(buffer, held.data(), copied);
        buffer[copied] = '\0';
        return kHostOk;
    });
}

HostError getBoolean(HostActionDescriptor d, HostTypeID key, HostBoolean* v) {
    // Not done with copyOut, because the stored kind is bool while the out is a HostBoolean.
    return readKey<bool>(d, key, v, [&](bool held) {
        *v = held ? 1 : 0;
        return kHostOk;
    });
}

HostError getList(HostActionDescriptor d, HostTypeID key, HostActionList* v) {
    return readKey<List>(d, key, v, [&](const List& held) {
        *v = currentHost()->lists.add({held});
        return kHostOk;
    });
}

// Hands out a nested descriptor of an object or global object.
template <typename T>
HostError nested(HostActionDescriptor d, HostTypeID key, HostTypeID* classID,
                 HostActionDescriptor* v) {
    // Object and global object are separate kinds, so T keeps getObject from reading a global
    // object and the reverse.
    return readKey<T>(d, key, v, [&](const T& held) {
        if (classID != nullptr) {
            *classID = held.classID;
        }
        *v = currentHost()->descriptors.add({held.descriptor});
        return kHostOk;
    });
}

HostError getObject(HostActionDescriptor d, HostTypeID key, HostTypeID* classID,
                    HostActionDescriptor* v) {
    return nested<Object>(d, key, classID, v);
}

HostError getGlobalObject(HostActionDescriptor d, HostTypeID key, HostTypeID* classID,
                          HostActionDescriptor* v) {
    return nested<GlobalObject>(d, key, classID, v);
}

HostError getEnumerated(HostActionDescriptor d, HostTypeID key, HostTypeID* type, HostTypeID* v) {
    // The enumeration's type is optional for the caller; the value is not.
    return readKey<Enumerated>(d, key, v, [&](const Enumerated& held) {
        if (type != nullptr) {
            *type = held.type;
        }
        *v = held.value;
        return kHostOk;
    });
}

HostError getReference(HostActionDescriptor d, HostTypeID key, HostActionReference* v) {
    return readKey<Reference>(d, key, v, [&](const Reference& held) {
        *v = currentHost()->references.add({held});
        return kHostOk;
    });
}

// Hands out the class of a class or global class.
template <typename T>
HostError classOf(HostActionDescriptor d, HostTypeID key, HostTypeID* v) {
    return readKey<T>(d, key, v, [&](const T& held) {
        *v = held.classID;
        return kHostOk;
    });
}

HostError getClass(HostActionDescriptor d, HostTypeID key, HostTypeID* v) {
    return classOf<ClassValue>(d, key, v);
}

HostError getGlobalClass(HostActionDescriptor d, HostTypeID key, HostTypeID* v) {
    return classOf<GlobalClass>(d, key, v);
}

HostError getAlias(HostActionDescriptor d, HostTypeID key, HostHandle* v) {
    return readKey<Alias>(d, key, v, [&](const Alias& held) {
        *v = currentHost()->handles.add({aliasBytes(held.path)});
        return kHostOk;
    });
}

// The entries are matched to the struct's fields by position. Several share a signature, such as
// getObject and getGlobalObject, so swapping them would still compile.
const PSActionDescriptorProcs kDescriptor{
    make,         release,       getType,        hasKey,          putInteger,
    putFloat,     putUnitFloat,  putString,      putBoolean,      putList,
    putObject,    putEnumerated, putReference,   putClass,        putAlias,
    getInteger,   getFloat,      getUnitFloat,   getStringLength, getString,
    getBoolean,   getList,       getObject,      getGlobalObject, getEnumerated,
    getReference, getClass,      getGlobalClass, getAlias,        getInteger64,
};

}  // namespace

const PSActionDescriptorProcs* descriptorSuiteTable() {
    return &kDescriptor;
}

}  // namespace layouthost
