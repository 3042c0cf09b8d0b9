#include "panels/page_setup_panel.h"

namespace panels {

kPageSetupControl::kPageSetupControl(const main_dialog::PartContext& context,
                                     main_dialog::PreviewControlStrip& previewCtl)
    : PageSetupPanel(context.port, kLayout, context.cData, context.strings, context.bundle),
      m_previewCtl(previewCtl) {}

kPageSetupControl::~kPageSetupControl() {
    terminate();
}

void kPageSetupControl::setControlString() {}

void kPageSetupControl::initControls() {}

bool kPageSetupControl::checkValuesError() {
    return false;
}

void kPageSetupControl::terminate() {
    kBaseClass::terminate();
}

std::uint32_t kPageSetupControl::checkIamgeSize() {
    return 0;
}

void kPageSetupControl::changePaperSource() {}

}  // namespace panels
