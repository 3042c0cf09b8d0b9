#include "panels/basic_setup_panel.h"

namespace panels {

void kBasicSetupControl::validateUIValues(std::uint32_t) {}

void kBasicSetupControl::validatePaperSource(std::uint32_t) {}

void kBasicSetupControl::validateInkImpact(std::uint32_t, std::uint32_t) {}

void kBasicSetupControl::requestCopies() {}

}  // namespace panels
