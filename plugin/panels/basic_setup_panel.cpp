#include "panels/basic_setup_panel.h"

namespace panels {

kBasicSetupControl::kBasicSetupControl(const main_dialog::PartContext& context,
                                       main_dialog::PreviewControlStrip& previewCtl,
                                       main_dialog::PageSetupPanel& pageSetupCtl)
    : BasicSetupPanel(context.port, kLayout, context.cData, context.strings, context.bundle),
      m_previewCtl(previewCtl),
      m_pageSetupCtl(pageSetupCtl),
      m_proofScan(context.port) {}

kBasicSetupControl::~kBasicSetupControl() {
    m_proofScan.stop();
    KMenu::DisposeMenuData(&m_medium_menuList);
}

void kBasicSetupControl::setControlString() {}

void kBasicSetupControl::initControls() {}

bool kBasicSetupControl::checkValuesError() {
    return false;
}

void kBasicSetupControl::terminate() {
    kBaseClass::terminate();
}

void kBasicSetupControl::connectActions() {}

}  // namespace panels
