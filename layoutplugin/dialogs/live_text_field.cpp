/*
 * Registers one callback twice, for text changes and for the field's action, so both run the same
 * code.
 */
#include "dialogs/live_text_field.h"

namespace layout {

void cTextField::attach(ui::Port& port, std::string_view window, std::string_view field,
                        const ui::Port::Callback& action) {
    port.onTextChanged(window, field, action);
    port.onAction(window, field, action);
}

}  // namespace layout
