// A wait window whose Cancel the user presses at a chosen turn.
#pragma once

#include <cstdint>

#include "builder/modal_session.h"

namespace layout {

/// Sets the cancel flag during its n-th turn (0: never).
class ScriptedSession : public ModalSession {
  public:
    ScriptedSession(int32_t& cancelFlag, int cancelAtTurn)
        : cancelFlag_(cancelFlag), cancelAtTurn_(cancelAtTurn) {}
    void runOnce() override {
        ++turns;
        if (turns == cancelAtTurn_) {
            cancelFlag_ = 1;
        }
    }
    int turns = 0;

  private:
    int32_t& cancelFlag_;
    int cancelAtTurn_;
};

}  // namespace layout
