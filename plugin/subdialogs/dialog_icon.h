// The icon beside a dialog's message: a picture of the plug-in's resources, centred in its view.
#pragma once

#include <optional>
#include <string_view>

#include "ui/port.h"

namespace subdialogs {

/// The pictures of the plug-in's resources that mark a message (and a menu item that asks for
/// care).
inline constexpr char kNoteIcon[] = "note.tiff";
inline constexpr char kCautionIcon[] = "caution.tiff";

/// Shows the picture `resource` ("name.type") centred in the picture view `view` of `window`; a
/// missing picture shows nothing.
inline void showDialogIcon(ui::Port& port, std::string_view window, std::string_view view,
                           std::string_view resource) {
    if (const std::optional<ui::RgbaImage> icon = port.loadPicture(resource)) {
        // The port's views count upward from their lower-left corner.
        const ui::Size size = port.viewSize(window, view);
        port.setMarkedPicture(window, view, {}, *icon,
                              {(size.width - icon->width) / 2, (size.height - icon->height) / 2});
    }
}

}  // namespace subdialogs
