// The name a setting goes by wherever a person reads it outside the print dialog (the history's
// details, the printed test-pattern sheet): the text of the dialog's label for it, without the
// label's colon.
#pragma once

#include <string>

#include "ui/strings.h"

namespace dialogs_test {

inline std::string settingName(const ui::Strings& texts, const char* labelKey) {
    std::string text = texts.text(labelKey);
    if (text.ends_with(':')) {
        text.pop_back();
    }
    return text;
}

}  // namespace dialogs_test
