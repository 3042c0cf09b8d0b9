#include "panels/basic_setup_panel.h"

namespace panels {

bool kBasicSetupControl::validateInputResolution() {
    return false;
}

void kBasicSetupControl::validateInputBit() {}

void kBasicSetupControl::initPrintModeList() {}

bool kBasicSetupControl::selectPrintMode(std::int32_t) {
    return false;
}

void kBasicSetupControl::setPrintMethodResID() {}

void kBasicSetupControl::requestPrintModePop() {}

void kBasicSetupControl::requestInputResolutionRadio() {}

void kBasicSetupControl::requestInputBitRadio() {}

}  // namespace panels
