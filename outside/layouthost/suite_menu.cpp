// The menu suite: the application's main menu as the executor's application has it, read only.
// A menu reference is the address of a menu item of the current main menu; one that is not
// found in it is refused.
#include "host_internal.h"
#include "layouthost/host_codes.h"

namespace layouthost {

namespace {

const MenuItem* currentMainMenu() {
    const Host::State* host = currentHost();
    return host != nullptr && host->executor != nullptr ? host->executor->mainMenu() : nullptr;
}

bool holds(const MenuItem& menu, const MenuItem* wanted) {
    if (&menu == wanted) {
        return true;
    }
    for (const MenuItem& item : menu.submenu) {
        if (holds(item, wanted)) {
            return true;
        }
    }
    return false;
}

HostMenuRef refOf(const MenuItem* menu) {
    return reinterpret_cast<HostMenuRef>(const_cast<MenuItem*>(menu));
}

// The menu behind a reference, null when it is not one of the current main menu's.
const MenuItem* menuOf(HostMenuRef menu) {
    const MenuItem* mainMenu = currentMainMenu();
    const auto* wanted = reinterpret_cast<const MenuItem*>(menu);
    return mainMenu != nullptr && wanted != nullptr && holds(*mainMenu, wanted) ? wanted : nullptr;
}

// The item at index of a menu reference, null when there is none.
const MenuItem* itemOf(HostMenuRef menu, uint32_t index) {
    const MenuItem* found = menuOf(menu);
    return found != nullptr && index < found->submenu.size() ? &found->submenu[index] : nullptr;
}

HostError getMainMenu(HostMenuRef* menu) {
    if (currentHost() == nullptr || menu == nullptr) {
        return kHostErrorParameter;
    }
    *menu = refOf(currentMainMenu());
    return kHostOk;
}

HostError countItems(HostMenuRef menu, uint32_t* count) {
    const MenuItem* found = menuOf(menu);
    if (found == nullptr || count == nullptr) {
        return kHostErrorParameter;
    }
    *count = static_cast<uint32_t>(found->submenu.size());
    return kHostOk;
}

HostError getItemTitle(HostMenuRef menu, uint32_t index, const char** title) {
    const MenuItem* item = itemOf(menu, index);
    if (item == nullptr || title == nullptr) {
        return kHostErrorParameter;
    }
    *title = item->title.c_str();
    return kHostOk;
}

HostError getItemSubmenu(HostMenuRef menu, uint32_t index, HostMenuRef* submenu) {
    const MenuItem* item = itemOf(menu, index);
    if (item == nullptr || submenu == nullptr) {
        return kHostErrorParameter;
    }
    *submenu = item->submenu.empty() ? nullptr : refOf(item);
    return kHostOk;
}

const HostMenuSuite kMenu{getMainMenu, countItems, getItemTitle, getItemSubmenu};

}  // namespace

const HostMenuSuite* menuSuiteTable() {
    return &kMenu;
}

}  // namespace layouthost
