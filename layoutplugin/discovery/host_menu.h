// The host application's main menu as the layout plug-in reads it: a tree of titles, read whole
// through the host's menu suite before it is searched.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace layout {

/// One item of a host menu: a command (no submenu) or the title of a submenu.
struct HostMenuItem {
    std::string title;
    std::optional<std::vector<HostMenuItem>> submenu;
};

/// The items of one menu.
using HostMenu = std::vector<HostMenuItem>;

/// The application's main menu (its top-level items, each with the submenu it opens); none when
/// the application has no main menu or its menus cannot be read.
std::optional<HostMenu> readApplicationMainMenu();

}  // namespace layout
