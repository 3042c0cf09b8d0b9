// The host's recorded actions and the results of played events: playing an action by its set's
// and its own name, the names of actions and action sets, a play result's check and message.
#pragma once

#include <cstdint>

#include "layouthost/host_suites.h"

namespace layout {

// Plays the action actionName of the action set setName silently. Answers the host's error of
// the play, widened with its sign, or else PIUCheckPlayResult of its result.
int32_t PIUActionsPlayByName(const char* setName, const char* actionName);

// The name ('Nm  ') of the action set ('ASet') or action ('Actn') chosen by its index, into name
// (size bytes with the terminator). Answers as PIUGetInfo.
int32_t PIUActionsGetName(HostTypeID classID, uint32_t index, char* name, uint32_t size);

// The name ('Nm  ') of the action set or action called objectName, as the host spells it.
int32_t PIUActionsGetName(HostTypeID classID, const char* objectName, char* name, uint32_t size);

// -1 when there is no result descriptor or it holds a message ('Msge'), else 0.
int32_t PIUCheckPlayResult(HostActionDescriptor result);

// The message ('Msge') of a play result into buffer (size bytes with the terminator); the buffer
// is empty when the result holds none. Answers as PIUGetSingleItemFromDescriptor; 'Parm'
// without a result or a buffer.
int32_t PIUGetErrorStringFromDescriptor(HostActionDescriptor result, char* buffer, uint32_t size);

// Kept for the callers of a descriptor dump: writes nothing and asks the host nothing.
void PIUDumpDescriptor(HostTypeID classID, HostActionDescriptor descriptor, const char* fileName);

}  // namespace layout
