// The one road of every property read: a reference made, the property put when a key is given,
// the object named, its descriptor got from the host, and everything made freed again.
#pragma once

#include <cstdint>
#include <functional>

#include "layouthost/host_suites.h"

namespace layout {

// Puts the elements that name the object into the reference; answers the host's error.
using ObjectNamer = std::function<HostError(HostActionReference reference)>;

// Reads key of the object that nameObject names, as PIUGetInfo reads a key of the current object.
int32_t getInfoOfObject(HostTypeID key, const ObjectNamer& nameObject, void* data, void* extra);

}  // namespace layout
