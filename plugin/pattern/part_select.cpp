/*
 * Runs the modal selection dialog around a kImageSelectView, which holds the selection and answers
 * what is read after OK. show() passes the model and the starting selection on before the dialog
 * opens, and initControls() then gives the view the model's preview pixels. ok() either keeps the
 * dialog open with an alert or records the answer and ends the modal run.
 */
#include "pattern/part_select.h"

#include "dialogs/alert.h"
#include "pattern/pattern_internal.h"

namespace pattern {
namespace {

/// What stopModal hands the modal run; the dialog's answer is m_selOK.
constexpr int kModalEnded = 0;
/// The model's preview image data: its width, height and byte size.
constexpr std::size_t kPreviewWidthValue = 0;
constexpr std::size_t kPreviewHeightValue = 1;

}  // namespace

kPatternSelect::kPatternSelect(ui::Port& port)
    : kSubDialogBaseClass(port, kPatternSelectLayout),
      m_imageView(std::make_unique<kImageSelectView>(port, kPatternSelectLayout, kImageView)) {
    if (loaded()) {
        m_imageView->awakeFromNib();
    }
}

kPatternSelect::~kPatternSelect() = default;

std::uint8_t kPatternSelect::show(const ui::Strings& bundle,
                                  const kCommonDataClass_ZORVEX_common_V600_PS* model,
                                  std::uint8_t clopFlag, const PlgRect& selectBox) {
    // The model must be stored before showDialog, because initControls and ok dereference cData
    // without a null check.
    cData = model;
    m_imageView->setM_clopFlag(clopFlag != 0);
    m_imageView->setM_baseClopRect(selectBox);
    return showDialog(bundle, std::nullopt, 0);
}

void kPatternSelect::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_PATTERNCLOP_CAP"));
    setLocalizedText(subdialogs::kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(subdialogs::kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kExpText, "STEXT_PATTERN_CLOPEXP");
}

void kPatternSelect::initControls() {
    const ModelImageData& preview = cData->getPreviewImageData();
    m_imageView->setBaseImage(preview.bytes.data(), preview.bytes.size(),
                              static_cast<std::uint32_t>(preview.values[kPreviewWidthValue]),
                              static_cast<std::uint32_t>(preview.values[kPreviewHeightValue]),
                              cData);
}

PlgRect kPatternSelect::getImageRect() const {
    const ui::Rect& rect = m_imageView->m_imageRect();
    return {rect.x, rect.y, rect.width, rect.height};
}

void kPatternSelect::ok() {
    const PlgRect& box = m_imageView->m_baseClopRect();
    const double resolution = cData->getExportImageData().imageHRes;
    // One resolution value is the minimum for both sides: at 300, a part of 300 × 300 pixels
    // passes and one of 299 × 400 is refused. Without a selection the size is not checked.
    if (m_imageView->m_clopFlag() && (resolution > box.width || resolution > box.height)) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(
            m_port, sWindow, *m_nsBundle, kImageSmallMessage, nullptr, kNoCancel);
        // Leaves m_selOK and the modal run untouched, so the user can correct the selection or
        // cancel.
        return;
    }
    m_selOK = 1;
    m_port.stopModal(sWindow, kModalEnded);
}

}  // namespace pattern
