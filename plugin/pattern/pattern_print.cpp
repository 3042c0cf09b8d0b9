// The test-pattern dialog's print.
#include "pattern_print.h"

#include "rastercore/raster_core.h"

namespace pattern {

const PatternPrintCore& rasterCorePatternPrintCore() {
    static const PatternPrintCore core{[](CoreCommonInfoTbl* record, void* progress) {
        return RasterCore_Process(record, progress);
    }};
    return core;
}

seam::Seam<PatternPrintCore>& patternPrintCore() {
    static seam::Seam<PatternPrintCore> seam(rasterCorePatternPrintCore());
    return seam;
}

PatternPrint::PatternPrint(ui::Port& port, const ui::Strings& bundle,
                           kCommonDataClass_ZORVEX_common_V600_PS& model, std::string window,
                           std::string parentWindow)
    : m_port(port),
      m_bundle(bundle),
      m_model(model),
      m_window(std::move(window)),
      m_parentWindow(std::move(parentWindow)) {}

PatternPrint::~PatternPrint() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

PatternPrintOutcome PatternPrint::requestPatternPrint(const PatternPrintRequest& /*request*/) {
    return PatternPrintOutcome::kNotStarted;
}

}  // namespace pattern
