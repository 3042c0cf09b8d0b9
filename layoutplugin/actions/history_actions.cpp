// Host actions on the history.
#include "actions/history_actions.h"

#include "actions/host_action.h"

namespace layout {

namespace {

// The current history state.
HostActionReference currentState(HostAction& action) {
    // The reference belongs to the action passed in and is freed with it, so it must be used
    // before that action ends.
    HostActionReference state = action.reference();
    action.refProperty(state, "HstS"_id, "CrnH"_id);
    return state;
}

// The number of history states, as the current state's descriptor tells it.
int32_t readStateCount(int32_t* count) {
    // On an error the answer is not 0, and the count must not be used.
    HostAction action;
    HostActionDescriptor state = action.currentObject("HstS"_id);
    action.getInteger(state, "Cnt "_id, count);
    return action.result();
}

int32_t selectLastState() {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference last = action.reference();
    action.refEnumerated(last, "HstS"_id, "Ordn"_id, "Lst "_id);
    action.putReference(event, "null"_id, last);
    return action.play("slct"_id, event);
}

}  // namespace

int32_t PEHistroyDelete() {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    // The target is whichever state is current when the event is played, so the caller chooses it
    // by selecting first.
    action.putReference(event, "null"_id, currentState(action));
    return action.play("Dlt "_id, event);
}

int32_t PEHistroyAllDelete() {
    int32_t count = 0;
    if (const int32_t error = readStateCount(&count)) {
        return error;
    }
    // Each delete below works on the current state, so the run must begin at the last one.
    if (const int32_t error = selectLastState()) {
        return error;
    }
    // Starts at 1 so that one state remains: a count of 5 gives four deletes, and a count of 1 or
    // 0 gives none.
    for (int32_t state = 1; state < count; ++state) {
        PEHistroyDelete();
    }
    // Tells that the count was read and the last state selected; the answers of the single deletes
    // are not part of it.
    return 0;
}

int32_t PEHistroyBrushSet() {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference brush = action.reference();
    // The brush source and the current state are two properties of the same history class: this
    // one is the target, the other the value it is set to.
    action.refProperty(brush, "HstS"_id, "HstB"_id);
    action.putReference(event, "null"_id, brush);
    action.putReference(event, "T   "_id, currentState(action));
    return action.play("setd"_id, event);
}

int32_t PECreateHistroySnapShot(const char* name) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference snapshot = action.reference();
    action.refClass(snapshot, "SnpS"_id);
    action.putReference(event, "null"_id, snapshot);
    action.putReference(event, "From"_id, currentState(action));
    // A null name leaves the key out of the event.
    if (name != nullptr) {
        action.putString(event, "Nm  "_id, name);
    }
    action.putEnumerated(event, "Usng"_id, "HstS"_id, "FllD"_id);
    return action.play("Mk  "_id, event);
}

int32_t PESelectHistroySnapShot(const char* name) {
    HostAction action;
    HostActionDescriptor event = action.descriptor();
    HostActionReference snapshot = action.reference();
    // The name is what finds the snapshot, so it is needed here, unlike when a snapshot is made.
    action.refName(snapshot, "SnpS"_id, name);
    action.putReference(event, "null"_id, snapshot);
    return action.play("slct"_id, event);
}

}  // namespace layout
