// History states and snapshots by name.
#include "history.h"

#include <algorithm>

namespace layouthost {

// Keeps state names and snapshot names in two lists, with an index for the current state and an
// optional index that takes precedence while a snapshot is selected. Recording or selecting the
// last state clears the snapshot index. The brush holds a copy of a name, so later deletions don't
// alter it.
History::History(std::string first, std::string documentTitle)
    : states_{std::move(first)}, snapshots_{std::move(documentTitle)} {
    brush_ = currentName();
}

void History::record(std::string state) {
    states_.resize(current_ + 1);
    states_.push_back(std::move(state));
    current_ = states_.size() - 1;
    currentSnapshot_.reset();
}

void History::snapshot(std::optional<std::string> name) {
    // The number counts every snapshot held, including the one named after the document, so the
    // first unnamed one is "Snapshot 2".
    snapshots_.push_back(name ? std::move(*name)
                              : "Snapshot " + std::to_string(snapshots_.size() + 1));
}

bool History::selectSnapshot(const std::string& name) {
    // Among equal names the earliest snapshot is found.
    const auto found = std::find(snapshots_.begin(), snapshots_.end(), name);
    if (found == snapshots_.end()) {
        return false;
    }
    currentSnapshot_ = static_cast<std::size_t>(found - snapshots_.begin());
    return true;
}

void History::selectLast() {
    current_ = states_.size() - 1;
    currentSnapshot_.reset();
}

bool History::deleteCurrent() {
    if (currentSnapshot_) {
        snapshots_.erase(snapshots_.begin() + static_cast<std::ptrdiff_t>(*currentSnapshot_));
        currentSnapshot_.reset();
        return true;
    }
    // The first state can't be deleted, which also keeps the unsigned index from wrapping below
    // zero.
    if (current_ == 0) {
        return false;
    }
    states_.resize(current_);
    --current_;
    return true;
}

std::string History::currentName() const {
    return currentSnapshot_ ? snapshots_[*currentSnapshot_] : states_[current_];
}

}  // namespace layouthost
