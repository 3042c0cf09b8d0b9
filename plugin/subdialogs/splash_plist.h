// The host shell's splash screen preference of one printer: the shell stops showing its splash
// screen once the user asked it to, and the environment settings dialog's "show every message
// again" brings it back.
#pragma once

#include <string_view>

namespace subdialogs {

/// The preference file in the printer's folder of the image-editing host's product folder.
inline constexpr char kSplashPreferencesFile[] = "orvane.PhotoShop_Plugin_Splash.plist";
/// Its key: a number above 0 while the splash screen stays hidden.
inline constexpr char kDontShowSplashScreenKey[] = "DontShowSplashScreen";

/// Shows the splash screen again for `printerShortName`: a "DontShowSplashScreen" above 0 becomes
/// 0 and the file is written back whole as an XML property list. Creates Preferences when it is
/// missing. A missing or unreadable file, a missing key, a value of 0 or less, a short name that
/// is no folder name, or a failed write change nothing; nothing is reported.
void SetSplashPlist(std::string_view printerShortName);

}  // namespace subdialogs
