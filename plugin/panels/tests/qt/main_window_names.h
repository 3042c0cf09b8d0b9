// What the panels' tests on real widgets call the main window and its tab view, and how wide the
// window is drawn.
#pragma once

namespace panels_qt_test {

/// The main window's layout.
inline constexpr char kMainWindow[] = "PLMainUI";
/// The main window's tab view.
inline constexpr char kMainTab[] = "mainTab";
/// The main window's width at its default size.
inline constexpr int kMainWindowWidth = 880;

}  // namespace panels_qt_test
