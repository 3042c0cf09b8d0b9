// The printer searches under way and their stop.
#include "discovery/search_stop.h"

#include <map>
#include <mutex>

namespace {

// Lets one thread stop a search running on another, through one mutex-guarded map from the
// caller's list variable to that search's wait limit. A SearchUnderWay enters its limit when made
// and takes it out when destroyed; LocalStopSearch looks the variable up and abandons the limit
// found.
struct Searches {
    std::mutex mutex;
    std::map<void**, device::WaitLimit*> byVariable;
};

Searches& searches() {
    static Searches all;
    return all;
}

}  // namespace

SearchUnderWay::SearchUnderWay(void** variable) : variable_(variable), scope_(&limit_) {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    all.byVariable[variable_] = &limit_;
}

SearchUnderWay::~SearchUnderWay() {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    // A later search into the same variable replaces the entry, so only an entry that still points
    // to this object's limit is erased.
    if (const auto found = all.byVariable.find(variable_);
        found != all.byVariable.end() && found->second == &limit_) {
        all.byVariable.erase(found);
    }
}

bool LocalStopSearch(void** variable) {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    const auto found = all.byVariable.find(variable);
    if (found == all.byVariable.end()) {
        return false;
    }
    // The mutex is still held here: the search's destructor needs it before limit_ goes away, so
    // the pointer stays valid during the call.
    found->second->abandon();
    return true;
}

bool LocalSearchStopped() {
    return device::waitLimitReached();
}
