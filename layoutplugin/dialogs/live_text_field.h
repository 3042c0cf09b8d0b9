// A text field that reports every keystroke: its action runs on each edit of the user and again
// when editing ends (Return), so that the dialog follows the text while it is typed.
#pragma once

#include <string_view>

#include "ui/port.h"

namespace layout {

class cTextField {
  public:
    /// Gives the field `action` for every edit and for the end of editing.
    static void attach(ui::Port& port, std::string_view window, std::string_view field,
                       const ui::Port::Callback& action);
};

}  // namespace layout
