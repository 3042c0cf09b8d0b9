#include "subdialogs/media_detail.h"

#include <string_view>
#include <utility>

#include "media_detail_record.h"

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
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kDefaultButton, "STEXT_DEFAULT_BUTTON");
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

// Blur prevention is not the dialog's: it stays as the caller gave it.
void kMediaDetail::takeDefaults(const UISave& defaults) {
    const std::uint8_t grazeGurd = m_details.grazeGurd;
    m_details = mediaDetailsFromUISave(defaults);
    m_details.grazeGurd = grazeGurd;
}

std::optional<std::string> kMediaDetail::helpFileName(const PrinterFunction& function) const {
    return (m_Func != nullptr ? *m_Func : function).MediaDetailDLGHelp;
}

}  // namespace subdialogs
