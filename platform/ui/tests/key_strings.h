// A string table whose every text is its own key, for the interface's tests that read no texts.
#pragma once

#include <string>
#include <string_view>

#include "ui/strings.h"

namespace ui_test {

class KeyStrings : public ui::Strings {
  public:
    std::string text(std::string_view key) const override { return std::string(key); }
};

}  // namespace ui_test
