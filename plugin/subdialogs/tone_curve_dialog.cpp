#include "subdialogs/tone_curve_dialog.h"

#include <utility>

namespace subdialogs {

kToneCurve::kToneCurve(ui::Port& port) : kSubDialogBaseClass(port, kLayout) {}

kToneCurve::~kToneCurve() = default;

std::uint8_t kToneCurve::show(const ui::Strings& bundle,
                              std::optional<std::string> printerShortName, std::int32_t printerID,
                              ToneCurveValues* values, std::int32_t colorMode,
                              kCommonDataClass_ZORVEX_common_V600_PS* model) {
    if (values == nullptr || model == nullptr) {
        return 0;
    }
    m_ioToneValues = values;
    m_toneValues = *values;
    m_colorMode = colorMode;
    cData = model;
    return showDialog(bundle, std::move(printerShortName), printerID);
}

}  // namespace subdialogs
