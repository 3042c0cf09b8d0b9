// Applying a preset of the history tab: the chosen favourite's settings, worked on a copy, become
// the dialog's, with the current choices that a favourite does not carry kept and the colour
// choices that cannot be honoured here given up with an alert.
#include <filesystem>
#include <string>

#include "dialogs/alert.h"
#include "language/user_language.h"
#include "panels/history_setup_panel.h"
#include "panels/panels_internal.h"
#include "paper/paper_source.h"
#include "profiles/profile_check.h"
#include "subdialogs/icc_v4_check.h"

namespace panels {
namespace {

using Model = kCommonDataClass_ZORVEX_common_V600_PS;

constexpr std::int32_t kEngineBuiltIn = 1;
constexpr std::int32_t kEngineAdobe = 2;
constexpr std::int32_t kProofOn = 1;
constexpr std::int32_t kProofOff = 0;
constexpr std::int32_t kPreviewLayout = 0;

constexpr std::uint16_t kUnitMillimetre = 2;
constexpr std::uint16_t kUnitInch = 4;

constexpr std::uint8_t kHostTypeVPX = 2;

constexpr char kNoAdobeEngine[] = "MESS_MSG_NO_APPLY_ADOBE_CMM";
constexpr char kNoProofProfile[] = "MESS_MSG_NO_APPLY_PROOF_PROFILE";
constexpr char kNoOutputProfile[] = "MESS_ERR_NOT_EXIST_COLOR_PROFILE";
constexpr char kBlackPointVPX[] = "MESS_CHANGE_BLACKSPOT_CORRECT_VPX";
constexpr char kBlackPointPhoto[] = "MESS_CHANGE_BLACKSPOT_CORRECT_PH";
constexpr char kMirrorOn[] = "MESS_MIRROR_IMAGE_ON";

constexpr std::uint8_t kOkOnly = 0;
constexpr std::uint8_t kOkCancel = 1;

/// The critical alerts of an apply, over the panel's window with the panel's texts.
struct Alerts {
    ui::Port& port;
    std::string window;
    const ui::Strings& strings;

    int show(const char* messageKey, std::uint8_t cancel) const {
        return kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(port, window, strings,
                                                                      messageKey, nullptr, cancel);
    }
};

/// What an apply keeps of the dialog as it was.
struct KeptDialogState {
    std::uint8_t notEndDialog;
    std::uint8_t notICCv4Dialog;
    std::uint8_t centerMSGNoDisplay;
    std::uint8_t patternWindowZoom;
    PatternUISettings patternColor;
    PatternUISettings patternMono;
};

KeptDialogState keptState(const Model& model) {
    KeptDialogState kept{.notEndDialog = model.notEndDialog(),
                         .notICCv4Dialog = model.notICCv4Dialog(),
                         .centerMSGNoDisplay = model.centerMSGNoDisplay(),
                         .patternWindowZoom = model.patternWindowZoom(),
                         .patternColor = {},
                         .patternMono = {}};
    model.getPatternUISettingsColor(&kept.patternColor);
    model.getPatternUISettingsMono(&kept.patternMono);
    return kept;
}

void restoreDialogFlags(Model& model, const KeptDialogState& kept) {
    model.setNotEndDialog(kept.notEndDialog);
    model.setNotICCv4Dialog(kept.notICCv4Dialog);
    model.setCenterMSGNoDisplay(kept.centerMSGNoDisplay);
    model.setPatternWindowZoom(kept.patternWindowZoom);
}

bool profileExists(const UISaveString& path) {
    return path && ProfileExistsCheck(path->c_str()) == 1;
}

/// The default entry takes the image's name, no crop or range, the engine there is, the layout
/// preview and the locale's unit.
void prepareDefaultEntry(Model& model, UISave& settings) {
    model.setSaveDataName(model.getExportFileName());
    model.setSelRangePrint(0);
    model.setFirstSelect(0);
    model.setClopFlag(0);
    model.setSelectBox(PlgRect{});
    if (model.getAdobeCMMInstalled() == 0) {
        settings.BlackPointCompensation = 0;
        settings.ConversionEngine = kEngineBuiltIn;
    } else {
        settings.BlackPointCompensation = model.firstBPCValue();
        settings.ConversionEngine = kEngineAdobe;
    }
    settings.Preview = kPreviewLayout;
    model.setDefaultUnit(language::localeUsesMetricSystem() ? kUnitMillimetre : kUnitInch);
    model.setUnit(model.defaultUnit());
}

/// What the profile checks of a favourite gave up.
struct ProfileFallBack {
    bool profileMatchingDropped = false;  ///< matching through the output profile became colour
    std::uint8_t proofEnableBefore = 0;   ///< the model's proof preview was possible then
};

/// A favourite's colour engine where this machine has another: true when it was switched to the
/// Adobe engine because the image or monitor profile is of version 4.
bool prepareColorEngine(const Model& model, const Alerts& alerts, UISave& settings, bool iccV4) {
    if (model.getAdobeCMMInstalled() == 0) {
        settings.BlackPointCompensation = 0;
        if (settings.ConversionEngine == kEngineAdobe) {
            alerts.show(kNoAdobeEngine, kOkOnly);
            settings.ConversionEngine = kEngineBuiltIn;
        }
        return false;
    }
    if (iccV4 && settings.ConversionEngine == kEngineBuiltIn) {
        settings.ConversionEngine = kEngineAdobe;
        return true;
    }
    return false;
}

ProfileFallBack prepareProfiles(const Model& model, const Alerts& alerts, UISave& settings) {
    ProfileFallBack fallBack;
    if (settings.Proof == kProofOn && !profileExists(settings.ProofProfilePath)) {
        alerts.show(kNoProofProfile, kOkOnly);
        settings.Proof = kProofOff;
    }
    if (settings.ColorMode != color_modes::kMonochromePhoto && model.previewProof() != 0) {
        if (!settings.OutputProfilePath) {
            alerts.show(kNoOutputProfile, kOkOnly);
        } else if (!profileExists(settings.OutputProfilePath)) {
            if (settings.ColorMode == color_modes::kProfile) {
                settings.ColorMode = color_modes::kAutoColor;
                fallBack = {.profileMatchingDropped = true,
                            .proofEnableBefore = model.previewProofEnable()};
            } else {
                alerts.show(kNoOutputProfile, kOkOnly);
            }
        }
    }
    settings.PerformPrrof = model.previewProof();
    settings.Preview = model.previewSelect();
    return fallBack;
}

void prepareBlackPoint(const Model& model, const Alerts& alerts, UISave& settings,
                       bool switchedToAdobe) {
    if (settings.ConversionEngine == kEngineBuiltIn || switchedToAdobe) {
        settings.BlackPointCompensation = model.blackCorect();
        return;
    }
    if (settings.ColorMode == color_modes::kProfile && settings.ConversionEngine == kEngineAdobe &&
        settings.BlackPointCompensation != model.firstBPCValue()) {
        const char* message =
            model.getCallApplicationType() == kHostTypeVPX ? kBlackPointVPX : kBlackPointPhoto;
        if (alerts.show(message, kOkCancel) != ui::kAlertFirstButtonReturn) {
            settings.BlackPointCompensation = model.blackCorect();
        }
    }
}

/// Left and centred placement take the position the model computes now; custom keeps the
/// favourite's margins.
void preparePosition(Model& model, UISave& settings) {
    auto& center = cf::NotificationCenter::defaultCenter();
    if (settings.Layout == kPrintLayoutLeft) {
        model.setDefaultTopPositionValue();
        model.setDefaultLeftPositionValue();
    } else if (settings.Layout == kPrintLayoutCentre) {
        model.convertFromUISavePageSetup(settings);
        center.post(dialogs::kChangePreviewFrameSizeNotification);
        center.post(dialogs::kGetLeftOrCenterPositionNotification);
    } else {
        return;
    }
    settings.FromTopMargin = model.printLayoutTop();
    settings.FromLeftMargin = model.printLayoutLeft();
}

/// The favourite is printed with the caption set now.
void keepCaption(const Model& model, UISave& settings) {
    settings.PrintInformation = model.caption();
    settings.InfomationPrintPosition = model.infoPosition();
    settings.PrintHistoryNumber = model.number();
    settings.FileName = model.imFileName();
    settings.PrintedAt = model.dateTime();
    settings.ColorAdjustmentValue = model.colorSet();
    settings.PrinterName = model.printerName();
    settings.CommentChk = model.jobComment();
    settings.CommentDetails = model.captionComment();
}

ProfileFallBack prepareFavorite(Model& model, const Alerts& alerts, UISave& settings, bool iccV4) {
    const bool switchedToAdobe = prepareColorEngine(model, alerts, settings, iccV4);
    const ProfileFallBack fallBack = prepareProfiles(model, alerts, settings);
    prepareBlackPoint(model, alerts, settings, switchedToAdobe);
    preparePosition(model, settings);
    keepCaption(model, settings);
    return fallBack;
}

/// The model takes the prepared settings whole, the paper source as the new medium allows it.
void takeSettings(Model& model, UISave& settings) {
    settings.MaximizeDialogBox = model.windowZoom();
    settings.SelectTab = model.selectTab();
    model.convertFromUISave(settings);
    model.setPaperSource(validatePaperSource(model.getMediaData(), model.mediumID(),
                                             static_cast<std::uint16_t>(model.paperSource())));
}

}  // namespace

void kHistorySetupControl::requestAPPButton() {
    const bool iccV4 = subdialogs::isSRCorMONProfileICCv4(cData->getCallApplicationType(),
                                                          cData->getExportImageData().profileInfo);
    // The favourite is applied from a copy: the stored one stays as it is.
    const PrintJobsPtr favorites = GetCopyPrintJobs(cData->getFavoriteData());
    const std::optional<int> row = selectedPreset();
    if (!favorites || !row || static_cast<std::size_t>(*row) >= favorites->entries.size()) {
        return;
    }
    const KeptDialogState kept = keptState(*cData);
    SetDataList& entry = favorites->entries[static_cast<std::size_t>(*row)];
    if (entry.settings) {
        const Alerts alerts{m_port, m_port.keyWindow(), m_nsBundle};
        UISave& settings = *entry.settings;
        const bool isDefault = entry.DefaultFlg == kDefaultEntry;
        ProfileFallBack fallBack;
        if (isDefault) {
            prepareDefaultEntry(*cData, settings);
        } else {
            fallBack = prepareFavorite(*cData, alerts, settings, iccV4);
        }
        takeSettings(*cData, settings);
        if (isDefault) {
            if (cData->checkMirrorAlert() == 1) {
                alerts.show(kMirrorOn, kOkOnly);
                cData->setMirror(1);
            }
        } else {
            cData->setPatternUISettingsColor(kept.patternColor);
            cData->setPatternUISettingsMono(kept.patternMono);
        }
        if (fallBack.profileMatchingDropped && fallBack.proofEnableBefore != 0 &&
            cData->previewProofEnable() == 0) {
            alerts.show(kNoOutputProfile, kOkOnly);
        }
    }
    restoreDialogFlags(*cData, kept);
    previewCtl.validatePreviewMenu();
    auto& center = cf::NotificationCenter::defaultCenter();
    center.post(dialogs::kChangeColorNotification);
    center.post(dialogs::kChangeUISettingNotification);
}

}  // namespace panels
