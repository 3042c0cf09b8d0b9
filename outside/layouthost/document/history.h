// The history of a stand-in document: the names of its states and of its snapshots, which
// state is current and which is the history brush's source. The stand-in keeps names only:
// selecting or deleting a state or a snapshot changes the history, never the pixels.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace layouthost {

class History {
  public:
    /// A history with one state, `first`, and one snapshot named after the document.
    History(std::string first, std::string documentTitle);

    /// Adds a state after the current one; states after the current one are dropped.
    void record(std::string state);
    /// Takes a snapshot of the current state; without a name it is "Snapshot <n>".
    void snapshot(std::optional<std::string> name);
    /// Makes the snapshot of that name current; false when there is none.
    bool selectSnapshot(const std::string& name);
    /// Makes the last state current.
    void selectLast();
    /// Deletes the current snapshot or state (and the states after it); the one before becomes
    /// current. False when only one state is left and no snapshot is current.
    bool deleteCurrent();
    /// The history brush paints from the current state.
    void setBrushToCurrent() { brush_ = currentName(); }

    std::size_t stateCount() const { return states_.size(); }
    const std::vector<std::string>& states() const { return states_; }
    const std::vector<std::string>& snapshots() const { return snapshots_; }
    /// The current state's or snapshot's name.
    std::string currentName() const;
    const std::string& brush() const { return brush_; }

  private:
    std::vector<std::string> states_;
    std::vector<std::string> snapshots_;
    std::size_t current_ = 0;                     ///< index into states_
    std::optional<std::size_t> currentSnapshot_;  ///< set while a snapshot is current
    std::string brush_;
};

}  // namespace layouthost
