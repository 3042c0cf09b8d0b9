/*
 * Fits the stored input resolution, bit depth and print mode to what the current medium supports,
 * and shows the outcome in the panel. They depend on each other in that order: the depth check
 * reads the stored resolution, and the print mode list is built from both. A request method stores
 * the user's choice in cData, then passes validateUIValues the bits of the steps to redo, which
 * lead back into the validate, init and select methods here.
 */
#include "panels/basic_setup_panel.h"
#include "printmode/print_mode_menu.h"
#include "printmode/print_mode_query.h"

namespace panels {
namespace {

constexpr std::uint8_t kSupported = 1;

/// Whether the print-mode list has an enabled row of `mode`.
bool hasEnabledMode(MenuDataArray list, std::int32_t mode) {
    // Rows are numbered from 1, so a list of three is read as 1, 2, 3; a null list has no rows and
    // so no enabled mode.
    const auto rows = static_cast<std::int32_t>(list == nullptr ? 0 : list->array()->size());
    for (std::int32_t row = 1; row <= rows; ++row) {
        const char* name = nullptr;
        std::int32_t value = 0, unused2 = 0, unused3 = 0;
        bool enabled = false;
        KMenu::GetMenuData(list, &name, &value, &unused2, &unused3, &enabled, row);
        if (value == mode && enabled) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Moves the choice to the other resolution when the medium lacks one, and tells whether the stored
// value really changed. With 600 stored and 300 unsupported, 600 is merely stored again and the
// answer is false, so validateUIValues adds no image size update.
bool kBasicSetupControl::validateInputResolution() {
    const auto supports = [this](std::uint16_t resolution) {
        return CheckSupportResolution(cData->getMediaData(), cData->mediumID(), cData->optimize(),
                                      static_cast<std::int16_t>(resolution)) == kSupported;
    };
    const bool supports300 = supports(kInputResolution300ppi);
    const bool supports600 = supports(kInputResolution600ppi);
    const std::uint16_t before = cData->inputResolution();
    if (!supports300) {
        m_port.selectCell(m_panel, kInputResolutionRadio, kSecondColumn);
        cData->setInputResolution(kInputResolution600ppi);
    }
    m_port.setCellEnabled(m_panel, kInputResolutionRadio, kFirstColumn, supports300);
    if (!supports600) {
        m_port.selectCell(m_panel, kInputResolutionRadio, kFirstColumn);
        cData->setInputResolution(kInputResolution300ppi);
    }
    m_port.setCellEnabled(m_panel, kInputResolutionRadio, kSecondColumn, supports600);
    return cData->inputResolution() != before;
}

bool kBasicSetupControl::supportsInputBit(std::uint16_t kind) const {
    return CheckSupportBit(cData->getMediaData(), m_printerID, cData->mediumID(), cData->optimize(),
                           static_cast<std::int16_t>(cData->inputResolution()),
                           static_cast<std::int16_t>(kind)) == kSupported;
}

// Both sixteen-bit kinds share the second column, so the radio alone cannot tell which one is
// stored; the column is enabled when either is supported. When a kind has to be chosen, the first
// is preferred.
void kBasicSetupControl::validateInputBit() {
    const bool supports8 = supportsInputBit(kInputBit8Bits);
    const bool supports16 = supportsInputBit(kInputBit16Bits);
    const bool supports16Second = supportsInputBit(kInputBit16BitsSecondKind);
    if (!supports8 &&
        m_port.selectedCell(m_panel, kInputBitRadio) == std::optional<ui::Cell>(kFirstColumn)) {
        m_port.selectCell(m_panel, kInputBitRadio, kSecondColumn);
        cData->setInputBit(supports16 ? kInputBit16Bits : kInputBit16BitsSecondKind);
    }
    m_port.setCellEnabled(m_panel, kInputBitRadio, kFirstColumn, supports8);
    const bool supportsSixteen = supports16 || supports16Second;
    // The selection is read afresh because the step above may just have moved it here; with no
    // depth supported at all, the choice ends at 8 bits.
    if (!supportsSixteen &&
        m_port.selectedCell(m_panel, kInputBitRadio) == std::optional<ui::Cell>(kSecondColumn)) {
        m_port.selectCell(m_panel, kInputBitRadio, kFirstColumn);
        cData->setInputBit(kInputBit8Bits);
    }
    m_port.setCellEnabled(m_panel, kInputBitRadio, kSecondColumn, supportsSixteen);
    // Sixteen bits of a kind the medium does not take would leave it without print qualities.
    const std::uint16_t bit = cData->inputBit();
    // A stored first kind on a medium that supports only the second gives false here; the second
    // kind is then stored without the radio moving.
    const bool kindTaken = (bit == kInputBit16Bits && supports16) ||
                           (bit == kInputBit16BitsSecondKind && supports16Second);
    if (supportsSixteen && !kindTaken &&
        m_port.selectedCell(m_panel, kInputBitRadio) == std::optional<ui::Cell>(kSecondColumn)) {
        cData->setInputBit(supports16 ? kInputBit16Bits : kInputBit16BitsSecondKind);
    }
}

void kBasicSetupControl::initPrintModeList() {
    KMenu::DisposeMenuData(&m_printMode_menuList);
    if (KMenu::NewMenuData(&m_printMode_menuList) != 0) {
        return;
    }
    ConstructPrintModeList(cData->getMediaData(), m_cfBundle, m_printerID, cData->mediumID(),
                           cData->optimize(), static_cast<std::int16_t>(cData->inputResolution()),
                           static_cast<std::int16_t>(cData->inputBit()),
                           cData->getPrintModeTblHdl(), m_printMode_menuList);
}

// Answers true only when the default mode was stored in place of `mode`, together with its method,
// resolution and halftone. On false the stored mode stands, and validateUIValues looks those three
// up through setPrintMethodResID.
bool kBasicSetupControl::selectPrintMode(std::int32_t mode) {
    if (hasEnabledMode(m_printMode_menuList, mode)) {
        m_port.selectMenuTag(m_panel, kPrintModePop, mode);
        return false;
    }
    std::int16_t defaultMode = 0, method = 0, resolution = 0, halftone = 0;
    // The default must itself be an enabled row; otherwise neither the pop-up nor the stored
    // values are touched.
    if (!GetDefaultPrintMode(cData->getPrintModeTblHdl(), cData->mediumID(),
                             static_cast<std::int16_t>(cData->inputResolution()),
                             static_cast<std::int16_t>(cData->inputBit()), &defaultMode, &method,
                             &resolution, &halftone) ||
        !hasEnabledMode(m_printMode_menuList, defaultMode)) {
        return false;
    }
    m_port.selectMenuTag(m_panel, kPrintModePop, defaultMode);
    cData->setPrintMode(defaultMode);
    cData->setMethodResolutionHT(method, resolution, halftone);
    return true;
}

// Works from the stored mode, resolution and depth, so these must be set before the call; a failed
// lookup keeps the former method, resolution and halftone.
void kBasicSetupControl::setPrintMethodResID() {
    std::int16_t method = 0, resolution = 0, halftone = 0;
    if (GetPrintMethodResIDHT(cData->getMediaData(), cData->getPrintModeTblHdl(), cData->mediumID(),
                              static_cast<std::int16_t>(cData->inputResolution()),
                              static_cast<std::int16_t>(cData->inputBit()),
                              static_cast<std::int16_t>(cData->printMode()), &method, &resolution,
                              &halftone)) {
        cData->setMethodResolutionHT(method, resolution, halftone);
    }
}

void kBasicSetupControl::requestPrintModePop() {
    const std::optional<int> mode = m_port.selectedMenuTag(m_panel, kPrintModePop);
    // Stays 0 when the same mode is picked again or nothing is selected, and validateUIValues then
    // returns at once.
    std::uint32_t bits = 0;
    if (mode && *mode != cData->printMode()) {
        cData->setPrintMode(*mode);
        setPrintMethodResID();
        bits = kValidateProof | kValidateImageSize;
    }
    validateUIValues(bits);
}

void kBasicSetupControl::requestInputResolutionRadio() {
    const bool sixHundred =
        m_port.selectedCell(m_panel, kInputResolutionRadio) == std::optional(kSecondColumn);
    cData->setInputResolution(sixHundred ? kInputResolution600ppi : kInputResolution300ppi);
    validateUIValues(kValidatePrintMode | kValidateInputBit | kValidateProof | kValidateImageSize);
}

void kBasicSetupControl::requestInputBitRadio() {
    const bool sixteen =
        m_port.selectedCell(m_panel, kInputBitRadio) == std::optional(kSecondColumn);
    std::uint16_t bit = kInputBit8Bits;
    if (sixteen) {
        bit = supportsInputBit(kInputBit16Bits) ? kInputBit16Bits : kInputBit16BitsSecondKind;
    }
    cData->setInputBit(bit);
    validateUIValues(kValidatePrintMode | kValidateProof | kValidateImageSize);
}

}  // namespace panels
