#include "panels/basic_setup_panel.h"

namespace panels {

void kBasicSetupControl::initMediumList() {}

std::int32_t kBasicSetupControl::makeMadiumMenu() {
    return 0;
}

void kBasicSetupControl::selectMediumMenu(std::int16_t) {}

void kBasicSetupControl::eraseMarkMediumMenu() {}

ui::MenuItem kBasicSetupControl::createMenuItem(const std::string& title, std::int16_t tag,
                                                bool enabled, std::int32_t) const {
    ui::MenuItem item;
    item.title = title;
    item.tag = tag;
    item.enabled = enabled;
    return item;
}

void kBasicSetupControl::changeMadiaColumns() {}

void kBasicSetupControl::madiaConstrains() {}

void kBasicSetupControl::alertInkSystem(std::int32_t) {}

void kBasicSetupControl::changeMedium(std::int16_t, const std::string&) {}

}  // namespace panels
