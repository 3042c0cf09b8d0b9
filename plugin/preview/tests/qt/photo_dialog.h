// The print dialog opened on a real photograph with the plug-in's own parts, for the shipped model
// over the driver root's media databases, as the preview's window tests and its screenshots open
// it: the host's preview of the photograph, the alerts answered and kept, the preview's panel and
// the refreshes the panels post.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cf/value.h"
#include "main_dialog/main_dialog.h"
#include "main_dialog_fixture.h"
#include "qt_fixture.h"

namespace preview_qt_test {

using UIMain = UIMain_ZORVEX_common_V600_PS;

/// The photograph as the host hands its preview over: 8-bit RGB rows, and the image it stands
/// for, four times larger, at 300 pixels per inch, in sRGB.
class PhotoHost {
  public:
    explicit PhotoHost(const QImage& photo);
    CommonInfoTable* table() { return &table_; }

  private:
    main_dialog_test::PreviewHost host_;  // the host's callbacks and names
    std::vector<std::uint8_t> pixels_;
    cf::Value profile_;
    CommonInfoTable table_{};
};

/// The opened dialog while its main window runs.
struct OpenedDialog {
    dialogs_qt_test::QtDialogs& d;
    UIMain& dialog;
    QWidget* window;
    QWidget* scroll;  ///< the preview's scroll area
    QWidget* view;    ///< the preview's drawing view, the scroll area's document
};

/// Opens the dialog on `photo` and runs `act` once its main window runs, then closes the window
/// as a person does. Fails the test when the window did not run or an alert came up.
void runPhotoDialog(const QImage& photo, const std::function<void(OpenedDialog&)>& act);

/// What a panel posts after a change of the preview's frame or of what it shows.
void refreshFrame();

/// What a panel posts after a change of the preview's colours or pixels.
void refreshImage();

/// Shows the main window's tab `index` with a click on the tab bar, as a person does.
void clickTab(QWidget* window, int index);

}  // namespace preview_qt_test
