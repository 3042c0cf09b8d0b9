// What a person reads beside "A needed file was not found." when the printer models' information
// cannot be had: which file or program is missing, and what to do about it.
#pragma once

#include <string>

#include "ui/strings.h"

namespace dialogs {

/// The informative text of the file-not-found alert, as the model-information look-up stands
/// now: the identifier file that is missing, the shell it names that is not running here, the
/// bundle that is missing or the bundle that lacks the printer's tables, each with what to do.
std::string MissingModelInformationText(const ui::Strings& strings);

}  // namespace dialogs
