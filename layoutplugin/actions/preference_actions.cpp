// The host's interface preference "openNewDocsAsTabs".
#include "actions/preference_actions.h"

#include "actions/host_action.h"

namespace layout {

// Reads and writes a single flag in the application's interface preferences. The getter goes from
// the application's descriptor to the nested preferences object, then to the flag. The setter
// plays one set event that names the preferences object and carries a descriptor with the new
// value.
int32_t PEGetPrefDocsAsTabs(uint8_t* value) {
    HostAction action;
    HostActionDescriptor application = action.currentObject("capp"_id);
    HostActionDescriptor preferences = action.getObject(application, "interfacePrefs"_sid);
    bool asTabs = false;
    action.getBoolean(preferences, "openNewDocsAsTabs"_sid, &asTabs);
    // After a failed step the caller's byte is left untouched, so it must look at the result
    // before using it.
    if (action.ok()) {
        *value = asTabs ? 1 : 0;
    }
    return action.result();
}

int32_t PESetPrefDocsAsTabs(uint8_t value) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference preferences = action.reference();
    // A reference runs from the inside out: the property first, then the application that holds
    // it.
    action.refProperty(preferences, "Prpr"_id, "interfacePrefs"_sid);
    action.refEnumerated(preferences, "capp"_id, "Ordn"_id, "Trgt"_id);
    action.putReference(event, "null"_id, preferences);
    HostActionDescriptor settings = action.descriptor();
    action.putBoolean(settings, "openNewDocsAsTabs"_sid, value != 0);
    action.putObject(event, "T   "_id, "interfacePrefs"_sid, settings);
    return action.play("setd"_id, event);
}

}  // namespace layout
