// Reading the host application's main menu.
#include "discovery/host_menu.h"

namespace layout {

std::optional<HostMenu> readApplicationMainMenu() {
    return std::nullopt;
}

}  // namespace layout
