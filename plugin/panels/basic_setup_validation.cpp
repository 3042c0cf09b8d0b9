/*
 * Brings the panel's settings back in line with the medium and with each other after a change.
 * validateUIValues takes a set of bits and runs the matching steps in a fixed order; the
 * resolution and proof steps may add the image size bit, which is therefore tested last. Where a
 * setting no longer fits, a step corrects cData, in several cases after an alert. The copy count
 * is handled apart, through its text field and stepper.
 */
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/dialog_notifications.h"
#include "loaders/media_db_loader.h"
#include "panels/basic_setup_panel.h"
#include "panels/panels_internal.h"
#include "paper/paper_source.h"
#include "profiles/profile_check.h"

namespace panels {
namespace {

// The manual feeds a medium may take instead of another manual feed, in order of preference.
constexpr std::int32_t kManualFeeds[] = {kPaperSourceManual, kPaperSourceManual2};
// Load_mdb3PaperSource: every source the medium takes, or its default one.
constexpr std::uint16_t kSupportedSources = 1;
constexpr std::uint16_t kDefaultSource = 0;
constexpr std::int32_t kFinestPrintMode = 16;

/// The whole text as a decimal integer, or none.
std::optional<int> wholeNumber(std::string_view text) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be used up: "12a" stops at the a and gives none, as does a number too
    // large for int.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

// The order matters: depth support is judged at the settled resolution, the print mode list is
// built from both, and the proof check reads the colour mode that the colour step may have
// changed. Ink impact has no bit and is checked whenever `bits` is not 0.
void kBasicSetupControl::validateUIValues(std::uint32_t bits) {
    if (bits == 0) {
        return;
    }
    const std::uint32_t medium = mediumHint();
    const std::uint32_t optimize = optimizeModeHint();
    if ((bits & kValidateInputResolution) != 0 && validateInputResolution()) {
        bits |= kValidateImageSize;
    }
    if ((bits & kValidateInputBit) != 0) {
        validateInputBit();
    }
    if ((bits & kValidatePrintMode) != 0) {
        initPrintModeList();
        makeMenu(m_printMode_menuList, kPrintModePop);
        // On false no default was stored, so method, resolution and halftone still have to be
        // looked up for the mode that stays.
        if (!selectPrintMode(cData->printMode())) {
            setPrintMethodResID();
        }
    }
    if ((bits & kValidateMirror) != 0 && cData->checkMirrorAlert() != 0) {
        showCriticalAlert("MESS_MIRROR_IMAGE_ON");
        cData->setMirror(1);
    }
    if ((bits & kValidateColor) != 0) {
        // The new colour rows are joined to the printer profiles already listed; nothing is
        // scanned here, so remakeOutPutProfileSelector renews that list before it asks for this
        // step.
        initColorList();
        initOutPutProfileMenuList();
        makeOutputProfileMenu();
        if (cData->colorMode() == color_modes::kMonochromePhoto &&
            (optimize & kOptimizeHintMonoPhoto) == 0) {
            cData->setColorMode(color_modes::kAutoColor);
        }
        selectOutputProfileMenu();
        enableDisableControls();
        post(dialogs::kChangeColorNotification);
    }
    if ((bits & kValidateProof) != 0 && validateProofProfile()) {
        bits |= kValidateImageSize;
    }
    if ((bits & kValidateMatchingMethod) != 0) {
        validateMatchingMethod(optimize);
    }
    if ((bits & kValidatePaperSource) != 0) {
        validatePaperSource();
    }
    validateInkImpact(medium, optimize);
    if ((bits & kValidateImageSize) != 0) {
        post(dialogs::kChangeImageSizeNotification);
        post(dialogs::kImageUpdateNotification);
    }
}

// Alerts when the profile needed for the proof is missing, but answers true only if it is the
// medium's own, used under automatic colour or no correction. A missing printer profile gives the
// alert and false.
bool kBasicSetupControl::validateProofProfile() {
    bool mediumProfileMissing = false;
    if (cData->previewProof() != 0 && cData->previewProofEnable() != 0) {
        const std::int32_t mode = cData->colorMode();
        bool missing = false;
        if (mode == color_modes::kAutoColor || mode == color_modes::kNoCorrection) {
            missing = mediumProfileMissing = !cData->getMediaICCProfile();
        } else if (mode == color_modes::kProfile) {
            const auto path = cData->outputProfilePath();
            missing = !path || ProfileExistsCheck(path->c_str()) == 0;
        }
        if (missing) {
            showCriticalAlert("MESS_ERR_NOT_EXIST_COLOR_PROFILE");
        }
    }
    cData->validatePreviewProof();
    m_previewCtl.previewProofEnableDisable();
    return mediumProfileMissing;
}

// Falls back to perceptual when the laboratory method meets a profile or a medium without its
// hint, or when absolute meets automatic colour. The pop-up is rebuilt first, so the final
// selection works on the new items.
void kBasicSetupControl::validateMatchingMethod(std::uint32_t optimizeHint) {
    makeMatchingMethodPop();
    const std::int32_t mode = cData->colorMode();
    const std::int16_t method = cData->matchingMethod();
    const bool laboAllowed =
        (optimizeHint & kOptimizeHintLabo) != 0 && mode != color_modes::kProfile;
    if ((method == kMatchingLabo && !laboAllowed) ||
        (method == kMatchingAbsolute && mode == color_modes::kAutoColor)) {
        cData->setMatchingMethod(kMatchingPerceptual);
    }
    selectTagOrFirst(kMatchingMethodPop, cData->matchingMethod());
}

void kBasicSetupControl::validatePaperSource() {
    std::uint8_t* media = cData->getMediaData();
    const std::int16_t medium = cData->mediumID();
    const std::uint16_t supported = Load_mdb3PaperSource(media, medium, kSupportedSources);
    const std::int32_t source = cData->paperSource();
    // Sources are bit flags: for example, source 4 against a supported set of 6 gives 4 and is
    // kept, while source 1 gives 0 and must be replaced.
    if ((source & supported) != 0) {
        m_pageSetupCtl.changePaperSource();
        return;
    }
    std::optional<std::int32_t> manualFeed;
    if (SelectManualFeed(source)) {
        for (const std::int32_t feed : kManualFeeds) {
            if (!manualFeed && (feed & supported) != 0) {
                manualFeed = feed;
            }
        }
    }
    if (manualFeed) {
        cData->setPaperSource(*manualFeed);
        m_pageSetupCtl.changePaperSource();
    } else {
        // Also reached from a manual feed when the medium takes none of kManualFeeds. The default
        // source is stored before SelectRoll judges it, which may bring a second alert.
        showCriticalAlert("MESS_MSG_NO_SUPPLY_METHOD");
        cData->setPaperSource(Load_mdb3PaperSource(media, medium, kDefaultSource));
        m_pageSetupCtl.changePaperSource();
        if (!SelectRoll(cData->paperSource())) {
            showCriticalAlert("MESS_CUT_PAPER_SELECT");
        }
    }
    m_previewCtl.validatePreviewMenu();
    post(dialogs::kChangeLayoutNotification);
}

void kBasicSetupControl::validateInkImpact(std::uint32_t mediumHint, std::uint32_t optimizeHint) {
    if (!inkImpactAllowed(mediumHint, optimizeHint) && cData->inkImpact() != 0) {
        showCriticalAlert("MESS_MSG_INK_IMPACT_OFF_2");
        cData->setInkImpact(0);
    }
    // Ink impact switched off above is already 0 here, so one call shows at most one of the two
    // alerts.
    if (cData->printMode() == kFinestPrintMode && cData->inkImpact() != 0) {
        showCriticalAlert("MESS_MSG_INK_IMPACT_OFF_1");
        cData->setInkImpact(0);
    }
}

bool kBasicSetupControl::copiesAcceptable(std::string_view text) {
    const auto copies = wholeNumber(text);
    return copies && *copies >= kCopiesMinimum && *copies <= kCopiesMaximum;
}

void kBasicSetupControl::requestCopies() {
    cData->setCopies(static_cast<std::int32_t>(m_port.value(m_panel, kCopyStepper)));
}

// Text that is no acceptable count, such as a field emptied while typing, leaves the stepper and
// the stored copies as they were; resetting it is left to checkValuesError.
void kBasicSetupControl::copyFieldChanged() {
    const std::string text = m_port.text(m_panel, kCopyEditText);
    if (copiesAcceptable(text)) {
        m_port.setValue(m_panel, kCopyStepper, *wholeNumber(text));
        requestCopies();
    }
}

void kBasicSetupControl::copyStepperChanged() {
    m_port.setText(m_panel, kCopyEditText,
                   std::to_string(static_cast<int>(m_port.value(m_panel, kCopyStepper))));
    requestCopies();
}

// True means the entry was refused: stored copies, field and stepper are then all set to the
// minimum, and the field's text is selected for retyping.
bool kBasicSetupControl::checkValuesError() {
    if (copiesAcceptable(m_port.text(m_panel, kCopyEditText))) {
        return false;
    }
    showCriticalAlert("MESS_INVALID_VALUE_ALERT");
    cData->setCopies(kCopiesMinimum);
    m_port.setText(m_panel, kCopyEditText, std::to_string(kCopiesMinimum));
    m_port.setValue(m_panel, kCopyStepper, kCopiesMinimum);
    m_port.selectText(m_panel, kCopyEditText);
    return true;
}

}  // namespace panels
