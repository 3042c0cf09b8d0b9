// Job opens under way.
#include "interface/lib_job_opening.h"

#include <map>
#include <mutex>

namespace {

// Maps each variable being opened into to the wait limit of its open, so that another thread can
// abandon it. An entry lasts as long as its JobOpening, and one mutex guards every access.
struct Openings {
    std::mutex mutex;
    std::map<void**, device::WaitLimit*> byVariable;
};

Openings& openings() {
    static Openings all;
    return all;
}

}  // namespace

JobOpening::JobOpening(void** variable, device::WaitLimit& limit) : variable_(variable) {
    Openings& all = openings();
    const std::lock_guard lock(all.mutex);
    all.byVariable[variable_] = &limit;
}

JobOpening::~JobOpening() {
    Openings& all = openings();
    const std::lock_guard lock(all.mutex);
    all.byVariable.erase(variable_);
}

bool LocalAbandonJobOpening(void** variable) {
    Openings& all = openings();
    const std::lock_guard lock(all.mutex);
    const auto found = all.byVariable.find(variable);
    if (found == all.byVariable.end()) {
        return false;
    }
    // Called under the lock, so the JobOpening destructor cannot finish while the limit is in use.
    found->second->abandon();
    return true;
}
