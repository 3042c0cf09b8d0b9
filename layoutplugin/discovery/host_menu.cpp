// Reading the host application's main menu through the host's menu suite.
#include "discovery/host_menu.h"

#include <cstdint>

#include "layouthost/host_suites.h"
#include "suites/suite_holders.h"

namespace layout {

namespace {

// The items of `menu`; none when one of them cannot be read.
std::optional<HostMenu> readMenu(HostMenuRef menu) {
    uint32_t count = 0;
    if (sHostMenu->CountItems(menu, &count) != 0) {
        return std::nullopt;
    }
    HostMenu items;
    items.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        const char* title = nullptr;
        HostMenuRef submenu = nullptr;
        if (sHostMenu->GetItemTitle(menu, index, &title) != 0 || title == nullptr ||
            sHostMenu->GetItemSubmenu(menu, index, &submenu) != 0) {
            return std::nullopt;
        }
        HostMenuItem item{title, std::nullopt};
        if (submenu != nullptr) {
            item.submenu = readMenu(submenu);
            if (!item.submenu) {
                return std::nullopt;
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::optional<HostMenu> readApplicationMainMenu() {
    try {
        HostMenuRef mainMenu = nullptr;
        if (sHostMenu->GetMainMenu(&mainMenu) != 0 || mainMenu == nullptr) {
            return std::nullopt;
        }
        return readMenu(mainMenu);
    } catch (uint32_t) {
        // A host without the menu suite shows no menus to its plug-ins.
        return std::nullopt;
    }
}

}  // namespace layout
