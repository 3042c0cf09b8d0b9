// The names of the windows that the sub-dialogs' tests open their dialogs above or beside.
#pragma once

namespace subdialogs_test {

/// The print dialog's main window, above which the sub-dialogs run modally.
inline constexpr char kMainWindow[] = "PLMainUI";

/// The dialog that asks the name of a new favourite.
inline constexpr char kNameDialog[] = "PLAddFavorite";

}  // namespace subdialogs_test
