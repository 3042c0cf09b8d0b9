// Reading the host's objects: a property of an object named as the current one of its class, by
// index, by identifier or as the background layer, and one value of a descriptor by its type.
#pragma once

#include <cstdint>

#include "layouthost/host_suites.h"

namespace layout {

// Reads key of the current (target) object of classID. Without a key (0) the whole descriptor is
// written to data as a HostActionDescriptor, and the caller frees it; with a key, the value is
// read as PIUGetSingleItemFromDescriptor reads it. Answers 'Parm' without data, else 0 or the
// host's error, widened with its sign.
int32_t PIUGetInfo(HostTypeID classID, HostTypeID key, void* data, void* extra);

// As PIUGetInfo, the object of classID chosen by its index as the host counts its objects.
int32_t PIUGetInfoByIndex(HostTypeID classID, HostTypeID key, uint32_t index, void* data,
                          void* extra);

// As PIUGetInfoByIndex, inside the enclosing object of parentClassID chosen by parentIndex.
int32_t PIUGetInfoByIndexIndex(HostTypeID classID, HostTypeID parentClassID, HostTypeID key,
                               uint32_t index, uint32_t parentIndex, void* data, void* extra);

// As PIUGetInfo, the object of classID chosen by its identifier.
int32_t PIUGetInfoByID(HostTypeID classID, HostTypeID key, uint32_t id, void* data, void* extra);

// As PIUGetInfoByID, inside the enclosing object of parentClassID chosen by parentID.
int32_t PIUGetInfoByIDID(HostTypeID classID, HostTypeID parentClassID, HostTypeID key, uint32_t id,
                         uint32_t parentID, void* data, void* extra);

// As PIUGetInfo, a property of the background layer ('BckL') of the current document.
int32_t PIUGetBackgroundInfo(HostTypeID key, void* data, void* extra);

// Reads the value of key by its type into data:
//   'long' int32_t;  'doub' double;  'UntF' double, its unit (HostTypeID) into extra;
//   'TEXT' char buffer whose size (uint32_t, terminator included) extra holds;  'bool' HostBoolean;
//   'enum' HostTypeID value, its type into extra;  'Objc', 'GlbO' HostActionDescriptor, its class
//   into extra;  'GlbC', 'type' HostTypeID;  'obj ' HostActionReference;  'VlLs' HostActionList;
//   'alis', 'Pth ' HostHandle;  'comp' int64_t.
// A descriptor without the key reads nothing and answers 0. 'Parm' without data, without the
// extra that a type needs, or for a string that does not fit its buffer (which is then emptied).
int32_t PIUGetSingleItemFromDescriptor(HostActionDescriptor descriptor, HostTypeID key, void* data,
                                       void* extra);

}  // namespace layout
