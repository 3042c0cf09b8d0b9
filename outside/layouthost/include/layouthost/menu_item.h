// One item of the host application's menus: a command, or the title of the menu it opens.
#pragma once

#include <string>
#include <vector>

namespace layouthost {

struct MenuItem {
    std::string title;
    std::vector<MenuItem> submenu;  ///< empty for a command
};

}  // namespace layouthost
