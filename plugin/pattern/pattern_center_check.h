// The notice the test-pattern dialog shows before another preview cell becomes the reference
// cell, with a box not to show it again.
#pragma once

#include "subdialogs/check_dialogs.h"
#include "ui/port.h"

namespace pattern {

inline constexpr char kPatternCenterCheckLayout[] = "PLPatternCenterCheck";

class kPatternCenterCheck final : public subdialogs::kNoDisplayCheck {
  public:
    explicit kPatternCenterCheck(ui::Port& port)
        : kNoDisplayCheck(port, kPatternCenterCheckLayout, "MESS_PATTERN_LAYOUT_CENTER") {}
};

}  // namespace pattern
