// Reading the host's objects: a property of an object named as the current one of its class, by
// index, by identifier or as the background layer, and one value of a descriptor by its type.
#include "suites/piu_get_info.h"

#include "suites/piu_get_info_internal.h"

#include "suites/four_char_code.h"
#include "suites/layout_codes.h"
#include "suites/suite_holders.h"

namespace layout {

using namespace layout::literals;

namespace {

// Reads one property of a host object, or its whole descriptor, by naming the object in an action
// reference. The public lookups differ only in the lambda that names the object; getInfoOfObject
// builds the reference, asks the host for a descriptor and passes it to
// PIUGetSingleItemFromDescriptor. That function finds out the value's type and lets readValue
// choose the matching getter. The caller's data and extra pointers are untyped all the way down,
// so they must fit the type that the host reports for the key.
constexpr HostTypeID kTypePath = "Pth "_id;
constexpr HostTypeID kClassProperty = "Prpr"_id;
constexpr HostTypeID kClassDocument = "Dcmn"_id;
constexpr HostTypeID kClassLayer = "Lyr "_id;
constexpr HostTypeID kKeyBackground = "BckL"_id;

// Names the current (target) object of a class.
HostError putTarget(HostActionReference reference, HostTypeID classID) {
    return sPSActionReference->PutEnumerated(reference, classID, "Ordn"_id, "Trgt"_id);
}

// Keeps the sign of the host's 16-bit codes: -128 stays -128 as a 32-bit answer instead of turning
// into 65408.
int32_t widen(HostError error) {
    return static_cast<int32_t>(error);
}

// Reads a string of a descriptor into a buffer whose size extra holds.
int32_t readString(HostActionDescriptor descriptor, HostTypeID key, char* buffer,
                   const uint32_t* bufferSize) {
    uint32_t length = 0;
    if (const HostError error = sPSActionDescriptor->GetStringLength(descriptor, key, &length)) {
        return widen(error);
    }
    // The length leaves out the terminator, so a length equal to the size is already too long: 8
    // characters in an 8-byte buffer are refused with an empty string, while 9 bytes are enough.
    // Nothing is cut short.
    if (length >= *bufferSize) {
        // With a size of 0 there is no room even for the terminator, so the buffer is not touched.
        if (*bufferSize > 0) {
            buffer[0] = '\0';
        }
        return static_cast<int32_t>(kLayoutParm);
    }
    return widen(sPSActionDescriptor->GetString(descriptor, key, buffer, *bufferSize));
}

int32_t readValue(HostActionDescriptor descriptor, HostTypeID key, HostTypeID type, void* data,
                  void* extra) {
    // The suite's table is fetched once here, and the cases below call through this pointer.
    const PSActionDescriptorProcs* procs = sPSActionDescriptor.operator->();
    switch (type) {
        case HOST_TYPE_INTEGER:
            return widen(procs->GetInteger(descriptor, key, static_cast<int32_t*>(data)));
        case HOST_TYPE_FLOAT:
            return widen(procs->GetFloat(descriptor, key, static_cast<double*>(data)));
        case HOST_TYPE_UNIT_FLOAT:
            // The unit goes to extra and the number to data. Enumerated values and objects are
            // split the same way, with their type or class in extra.
            return widen(procs->GetUnitFloat(descriptor, key, static_cast<HostTypeID*>(extra),
                                             static_cast<double*>(data)));
        case HOST_TYPE_STRING:
            return readString(descriptor, key, static_cast<char*>(data),
                              static_cast<const uint32_t*>(extra));
        case HOST_TYPE_BOOLEAN:
            return widen(procs->GetBoolean(descriptor, key, static_cast<HostBoolean*>(data)));
        case HOST_TYPE_ENUMERATED:
            return widen(procs->GetEnumerated(descriptor, key, static_cast<HostTypeID*>(extra),
                                              static_cast<HostTypeID*>(data)));
        case HOST_TYPE_OBJECT:
            // The handle obtained goes to data and is not freed here; the same holds for the other
            // object, reference, list and alias cases.
            return widen(procs->GetObject(descriptor, key, static_cast<HostTypeID*>(extra),
                                          static_cast<HostActionDescriptor*>(data)));
        case HOST_TYPE_GLOBAL_OBJECT:
            return widen(procs->GetGlobalObject(descriptor, key, static_cast<HostTypeID*>(extra),
                                                static_cast<HostActionDescriptor*>(data)));
        case HOST_TYPE_GLOBAL_CLASS:
            return widen(procs->GetGlobalClass(descriptor, key, static_cast<HostTypeID*>(data)));
        case HOST_TYPE_CLASS:
            return widen(procs->GetClass(descriptor, key, static_cast<HostTypeID*>(data)));
        case HOST_TYPE_REFERENCE:
            return widen(
                procs->GetReference(descriptor, key, static_cast<HostActionReference*>(data)));
        case HOST_TYPE_LIST:
            return widen(procs->GetList(descriptor, key, static_cast<HostActionList*>(data)));
        case HOST_TYPE_ALIAS:
        // A path value is fetched with the alias getter, so data receives a handle and not a
        // character string.
        case kTypePath:
            return widen(procs->GetAlias(descriptor, key, static_cast<HostHandle*>(data)));
        case HOST_TYPE_INTEGER64:
            return widen(procs->GetInteger64(descriptor, key, static_cast<int64_t*>(data)));
        default:
            // A type without a case counts as success, with data and extra left as they were.
            return 0;
    }
}

// The types that give a second value through the extra out.
bool needsExtra(HostTypeID type) {
    // For a string, extra is an input, the buffer's size; for the other four types it is an
    // output. Either way it gets dereferenced, so null cannot be accepted.
    return type == HOST_TYPE_UNIT_FLOAT || type == HOST_TYPE_ENUMERATED ||
           type == HOST_TYPE_OBJECT || type == HOST_TYPE_GLOBAL_OBJECT || type == HOST_TYPE_STRING;
}

}  // namespace

// Runs one lookup from start to end: makes the reference, lets nameObject add the object, gets the
// descriptor and delivers the value. A key of 0 asks for the whole descriptor, in which case extra
// is not used.
int32_t getInfoOfObject(HostTypeID key, const ObjectNamer& nameObject, void* data, void* extra) {
    if (data == nullptr) {
        return static_cast<int32_t>(kLayoutParm);
    }
    HostActionReference reference = nullptr;
    HostActionDescriptor descriptor = nullptr;
    HostError error = sPSActionReference->Make(&reference);
    // The property goes into the reference before the object that owns it, so this has to precede
    // nameObject. Without a property the host is asked for the object as a whole.
    if (error == 0 && key != 0) {
        error = sPSActionReference->PutProperty(reference, kClassProperty, key);
    }
    if (error == 0) {
        error = nameObject(reference);
    }
    if (error == 0) {
        error = sPSActionControl->Get(&descriptor, reference);
    }
    int32_t result = widen(error);
    if (error == 0 && key == 0) {
        *static_cast<HostActionDescriptor*>(data) = descriptor;
        // The caller now owns the descriptor and has to free it; clearing the local pointer keeps
        // the cleanup below from freeing it as well.
        descriptor = nullptr;
    } else if (error == 0) {
        result = PIUGetSingleItemFromDescriptor(descriptor, key, data, extra);
    }
    // By now a single value has been read out, so the descriptor is no longer needed. It is still
    // null when an earlier step failed.
    if (descriptor != nullptr) {
        sPSActionDescriptor->Free(descriptor);
    }
    if (reference != nullptr) {
        sPSActionReference->Free(reference);
    }
    return result;
}

int32_t PIUGetInfo(HostTypeID classID, HostTypeID key, void* data, void* extra) {
    return getInfoOfObject(
        key, [&](HostActionReference reference) { return putTarget(reference, classID); }, data,
        extra);
}

int32_t PIUGetInfoByIndex(HostTypeID classID, HostTypeID key, uint32_t index, void* data,
                          void* extra) {
    return getInfoOfObject(
        key,
        [&](HostActionReference reference) {
            return sPSActionReference->PutIndex(reference, classID, index);
        },
        data, extra);
}

int32_t PIUGetInfoByIndexIndex(HostTypeID classID, HostTypeID parentClassID, HostTypeID key,
                               uint32_t index, uint32_t parentIndex, void* data, void* extra) {
    return getInfoOfObject(
        key,
        [&](HostActionReference reference) {
            // The inner object is put first and its container second. With index 3 and parentIndex
            // 2 the reference names object 3 of classID inside object 2 of parentClassID.
            HostError error = sPSActionReference->PutIndex(reference, classID, index);
            if (error == 0) {
                error = sPSActionReference->PutIndex(reference, parentClassID, parentIndex);
            }
            return error;
        },
        data, extra);
}

int32_t PIUGetInfoByID(HostTypeID classID, HostTypeID key, uint32_t id, void* data, void* extra) {
    return getInfoOfObject(
        key,
        [&](HostActionReference reference) {
            return sPSActionReference->PutIdentifier(reference, classID, id);
        },
        data, extra);
}

int32_t PIUGetInfoByIDID(HostTypeID classID, HostTypeID parentClassID, HostTypeID key, uint32_t id,
                         uint32_t parentID, void* data, void* extra) {
    return getInfoOfObject(
        key,
        [&](HostActionReference reference) {
            // Same order as in PIUGetInfoByIndexIndex, inner object before container, but both are
            // chosen by identifier, and the parent is added only if the first put succeeded.
            HostError error = sPSActionReference->PutIdentifier(reference, classID, id);
            if (error == 0) {
                error = sPSActionReference->PutIdentifier(reference, parentClassID, parentID);
            }
            return error;
        },
        data, extra);
}

int32_t PIUGetBackgroundInfo(HostTypeID key, void* data, void* extra) {
    return getInfoOfObject(
        key,
        [](HostActionReference reference) {
            // The background layer is named as a property of the layer class within the current
            // document, so no index or identifier is needed.
            HostError error =
                sPSActionReference->PutProperty(reference, kClassLayer, kKeyBackground);
            if (error == 0) {
                error = putTarget(reference, kClassDocument);
            }
            return error;
        },
        data, extra);
}

int32_t PIUGetSingleItemFromDescriptor(HostActionDescriptor descriptor, HostTypeID key, void* data,
                                       void* extra) {
    // Repeats the check in getInfoOfObject because this function is also called directly with a
    // descriptor.
    if (data == nullptr) {
        return static_cast<int32_t>(kLayoutParm);
    }
    HostBoolean hasKey = 0;
    if (const HostError error = sPSActionDescriptor->HasKey(descriptor, key, &hasKey)) {
        return widen(error);
    }
    // A missing key answers 0 and leaves data unchanged, so 0 alone does not prove that a value
    // was written. Callers that need to tell the difference set data beforehand.
    if (hasKey == 0) {
        return 0;
    }
    HostTypeID type = 0;
    if (const HostError error = sPSActionDescriptor->GetType(descriptor, key, &type)) {
        return widen(error);
    }
    // Whether extra is needed depends on the type the host has just reported, so this cannot be
    // checked any earlier; it must come before readValue, which dereferences extra for strings.
    if (needsExtra(type) && extra == nullptr) {
        return static_cast<int32_t>(kLayoutParm);
    }
    return readValue(descriptor, key, type, data, extra);
}

}  // namespace layout
