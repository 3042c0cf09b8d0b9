// The wait window as the long host work sees it: one turn of its modal session after every host
// step, so that its animation runs and its Cancel button is noticed. The window itself sets the
// work's cancel flag during a turn; the work reads the flag after the turn.
#pragma once

namespace layout {

/// A modal session that the work gives one turn at a time.
class ModalSession {
  public:
    virtual ~ModalSession() = default;
    /// Delivers what waits for the session's window and returns at once.
    virtual void runOnce() = 0;
};

}  // namespace layout
