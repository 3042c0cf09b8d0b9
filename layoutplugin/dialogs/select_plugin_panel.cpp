/*
 * Offers printer names in a pop-up menu and runs the window modally. The constructor ties the
 * buttons to selectStartExe and selectCancel, which record the answer in the members and close the
 * window; showDlg then returns that answer.
 */
#include "dialogs/select_plugin_panel.h"

#include <algorithm>

#include "dialogs/window_placement.h"
#include "settings/text_field.h"

namespace layout {

SelectPlugInPanel::SelectPlugInPanel(ui::Port& port, const ui::Strings& strings)
    : port_(port), strings_(strings), hasWindow_(port.loadWindow(kWindow)) {
    if (hasWindow_) {
        port_.onAction(kWindow, kStartExe, [this] { selectStartExe(); });
        port_.onAction(kWindow, kCancel, [this] { selectCancel(); });
    }
}

bool SelectPlugInPanel::showDlg(int32_t selected, const XMLFileDataInfoStr* xmlInfoData) {
    // Cleared first, so an earlier run's true cannot be returned when there is no window or list.
    returnKey = false;
    selPlugIn = selected;
    if (!hasWindow_ || xmlInfoData == nullptr) {
        return false;
    }
    port_.clearMenu(kWindow, kPluginSelectBox);
    // The smaller of the declared count and the records present. A negative count becomes 0 before
    // the cast, since -1 as an unsigned size would be huge.
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(xmlInfoData->DeviceCount, 0)),
                              xmlInfoData->DeviceData.size());
    for (std::size_t i = 0; i < count; ++i) {
        ui::MenuItem item;
        item.title = textFieldView(xmlInfoData->DeviceData[i].PrinterName);
        item.tag = static_cast<int>(i);
        port_.addMenuItem(kWindow, kPluginSelectBox, std::move(item));
    }
    port_.selectMenuIndex(kWindow, kPluginSelectBox, selected);

    port_.setTitle(kWindow, strings_.text("STR_DLGTITLE_SELECTPLGIN"));
    port_.setText(kWindow, kPluginSelectStr, strings_.text("STR_SELECTPRINTER_SELECT_TITLE"));
    port_.setText(kWindow, kCancel, strings_.text("STR_MAIN_CANCEL"));
    port_.setText(kWindow, kStartExe, strings_.text("STR_MAIN_OK"));

    runCentredAboveKeyWindow(port_, kWindow);
    return returnKey;
}

void SelectPlugInPanel::selectStartExe() {
    returnKey = true;
    // Entries were added in DeviceData order from 0, so the menu index is also the record index.
    selPlugIn = port_.selectedMenuIndex(kWindow, kPluginSelectBox);
    closeModalWindow(port_, kWindow);
}

void SelectPlugInPanel::selectCancel() {
    returnKey = false;
    closeModalWindow(port_, kWindow);
}

}  // namespace layout
