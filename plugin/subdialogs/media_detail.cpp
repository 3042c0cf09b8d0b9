#include "subdialogs/media_detail.h"

#include <string_view>
#include <utility>

namespace subdialogs {

kMediaDetail::kMediaDetail(ui::Port& port) : kSubDialogBaseClass(port, kLayout) {}

kMediaDetail::~kMediaDetail() = default;

const char* kMediaDetail::layoutFor(std::int32_t printerID) {
    if (CheckPrinterTypeM105_107(printerID) != 0) {
        return kLegacyView;
    }
    return Check_Calibration_Printer(printerID) != 0 ? kType1View : kType2View;
}

// The capability record names the help page; the media list, the optimisation, the method, the
// resolution and borderless printing change nothing here.
std::uint8_t kMediaDetail::show(const ui::Strings& bundle, const PrinterFunction* function,
                                const cf::Bundle* /*cfBundle*/,
                                std::optional<std::string> printerShortName,
                                std::uint8_t* mediaData, std::int32_t printerID,
                                std::int16_t mediumID, std::int32_t /*optimize*/,
                                std::int32_t printMode, std::int16_t /*method*/,
                                std::int16_t /*resolution*/, std::int32_t paperSource,
                                std::uint8_t /*noFrame*/, MediaDetailValues* values) {
    if (values == nullptr) {
        return 0;
    }
    m_Func = function;
    m_ioDetails = values;
    m_details = *values;
    if (loaded()) {
        const char* layout = layoutFor(printerID);
        placeLayout(layout);
        m_view = std::make_unique<kMediaDetailView>(m_port, layout, sWindow);
        m_view->initView(mediaData, bundle, printerID, mediumID, printMode, paperSource);
    }
    return showDialog(bundle, std::move(printerShortName), printerID);
}

void kMediaDetail::placeLayout(const char* layout) {
    // A window loaded by an earlier opening holds the layouts placed then: placing again refuses.
    m_port.placePanel(layout, sWindow, kMediaDetailSubView);
    for (const char* other : {kLegacyView, kType1View, kType2View}) {
        if (std::string_view(other) != layout && m_port.isVisible(other)) {
            m_port.closeWindow(other);
        }
    }
    m_port.showWindow(layout);
}

void kMediaDetail::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_MEDIADETAIL_CAP"));
    m_port.setText(sWindow, kOkButton, localized("STEXT_OK_BUTTON"));
    m_port.setText(sWindow, kCancelButton, localized("STEXT_CANCEL_BUTTON"));
    m_port.setText(sWindow, kDefaultButton, localized("STEXT_DEFAULT_BUTTON"));
}

void kMediaDetail::setControlValues() {
    m_view->setControlValues(m_details);
}

void kMediaDetail::readControlValues() {
    m_view->getControlValues(&m_details);
}

void kMediaDetail::commitWorkingCopy() {
    *m_ioDetails = m_details;
}

void kMediaDetail::takeDefaults(const UISave& defaults) {
    const auto byteOf = [](std::int32_t value) { return static_cast<std::uint8_t>(value); };
    m_details.pageWaitTime = defaults.DryingTime_BetweenPages;
    m_details.bandWaitTime = defaults.DryingTime_BetweenScans;
    m_details.tipSpace = defaults.SafetyMargin_NearEndMargin;
    m_details.backendSpace = defaults.SafetyMargin_FarEndMargin;
    m_details.cutspeed = defaults.CutSpeed;
    m_details.calibration = defaults.CalibrationValue;
    m_details.forceOneDirection = byteOf(defaults.UnidirectionalPrinting);
    m_details.inkImpact = byteOf(defaults.DotPlacement);
    m_details.paperThick = defaults.MediaThickness;
    m_details.paperSuction = defaults.VacuumStrength;
    m_details.ssc = byteOf(defaults.SSCCheck);
    m_details.sscLevel = defaults.SSCAdjustment;
    m_details.mirror = byteOf(defaults.Mirror);
}

std::optional<std::string> kMediaDetail::helpFileName(const PrinterFunction& function) const {
    return (m_Func != nullptr ? *m_Func : function).MediaDetailDLGHelp;
}

}  // namespace subdialogs
