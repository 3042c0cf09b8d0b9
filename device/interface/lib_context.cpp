// Job and administration contexts.
#include "interface/lib_context.h"

#include "interface/lib_connector.h"

// Builds contexts and tears them down. A context is made only with both a device view and an
// address, so the accessors can dereference them unchecked.
std::unique_ptr<CLibContext> CLibContext::initWithType(Type type,
                                                       std::unique_ptr<CLibDeviceInfo> deviceInfo,
                                                       device::PrinterAddressRef printerAddress) {
    if (!deviceInfo || !printerAddress) {
        return nullptr;
    }
    return std::unique_ptr<CLibContext>(
        new CLibContext(type, std::move(deviceInfo), std::move(printerAddress)));
}

void LocalReleaseContext(CLibContext* context) {
    if (context == nullptr) {
        return;
    }
    if (CoreContext* core = context->coreContext()) {
        // Cleared before the close, which may delete the core context, so the handle never points
        // at freed memory.
        context->setCoreContext(nullptr);
        if (context->type() == CLibContext::kJob) {
            LibConnectorJobClose(core, CoreJobEnding::kAbandoned);
        } else {
            LibConnectorAdminClose(core);
        }
    }
    delete context;
}
