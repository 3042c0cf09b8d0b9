// The controls of the main window's layout "PLMainUI" that its tab, window-size, help and support
// code addresses, beside those the controller class names itself.
#pragma once

namespace main_dialog {

/// The places of the preview and its control strip, on the basic, page, colour, history and
/// maintenance tabs.
inline constexpr const char* kBaseView1 = "baseView1";
inline constexpr const char* kBaseView2 = "baseView2";
inline constexpr const char* kBaseView3 = "baseView3";
inline constexpr const char* kBaseView4 = "baseView4";
inline constexpr const char* kBaseView5 = "baseView5";

/// The places of the setup panels.
inline constexpr const char* kBasicSetupView = "basicSetupView";
inline constexpr const char* kPageSetupView = "pageSetupView";
inline constexpr const char* kColorSetupView = "colorSetupView";
inline constexpr const char* kHistorySetupView = "historySetupView";
inline constexpr const char* kMaintenanceSetupView = "maintenanceSetupView";

/// The support tab.
inline constexpr const char* kSupportTitle = "kSupportTitle";
inline constexpr const char* kSupportText = "kSupportText";
inline constexpr const char* kSupportButton = "kSupportButton";
inline constexpr const char* kOnlineManualTitle = "kOnlineManualTitle";
inline constexpr const char* kOnlineManualText = "kOnlineManualText";
inline constexpr const char* kOnlineManualButton = "kOnlineManualButton";
inline constexpr const char* kGetVersionButton = "kGetVersionButton";

/// The tab identifiers of the layout.
inline constexpr const char* kBasicTabIdentifier = "1";
inline constexpr const char* kPageTabIdentifier = "2";
inline constexpr const char* kColorTabIdentifier = "3";
inline constexpr const char* kHistoryTabIdentifier = "4";
inline constexpr const char* kMaintenanceTabIdentifier = "5";
inline constexpr const char* kSupportTabIdentifier = "6";

}  // namespace main_dialog
