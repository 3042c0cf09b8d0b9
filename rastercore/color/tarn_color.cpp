/*
 * Sets up a job's colour processing, describes the band it delivers, sends each row to the model's
 * processing and tears everything down. Set-up binds the frameworks, then makes the adjustment
 * objects, the first conversion and matching as the job needs them, and last tries to fold the
 * path into a lattice. The colour record carries the job between these calls, so set-up comes
 * before rows and termination last.
 */
#include "color/tarn_color.h"

#include <algorithm>

#include "color/color_codes.h"
#include "color/color_frameworks.h"
#include "color/color_path_lattice.h"
#include "color/color_sync.h"
#include "color/framework_objects.h"
#include "color/mxxxr_color_processing.h"
#include "command/cmd_info.h"
#include "rastercore/result_codes.h"
#include "record/color_info.h"
#include "record/job_context.h"
#include "record/model_flags.h"
#include "util/memory.h"

namespace {

constexpr std::int32_t kColorProcessingKind = 2;  // model value 4: the framework processes colour
constexpr std::int32_t kFamilyProcessing = 3;     // model value 3: the MXXXR family's rows
constexpr std::int32_t kOutputSpaceId = 18;
constexpr std::int32_t kRgbPlanes = 3;
constexpr std::int32_t kGreyPlanes = 1;
constexpr int kGreySlot = 6;
constexpr std::uint8_t kBits8 = 8;
constexpr std::uint8_t kBits16 = 16;

// Output description kinds (model value 2).
enum OutputKind : std::int32_t {
    kOutputKind1 = 1,
    kOutputThreePlanes = 2,
    kOutputKind3 = 3,
    kOutputGreyOrThree = 4,
};

bool matchingNeeded(const Color_Info& info) {
    const std::int16_t mode = info.imageMode;
    // These image modes need matching even when the job's matching setting is 0, as a monochrome
    // print does.
    const bool greyOrCmyk = mode == 1 || mode == 4 || mode == 10 || mode == 13;
    return info.matching != 0 || greyOrCmyk || info.colorMode == kColorModeMonochromePhoto;
}

// Colour mode 1, and monochrome when the model does not leave the conversion out. A grey-plane
// monochrome row holds one sample a pixel, which an RGB conversion must not read.
bool csc1Needed(const Color_Info& info) {
    const ModelAtlasTbl& model = info.context->modelTable;
    if (info.colorMode == kColorModeColor) {
        return true;
    }
    // The last test reads `preprocNeeded`, so the answer holds only after set-up has filled that
    // field.
    return info.colorMode == kColorModeMonochromePhoto &&
           model.Create_CSC1_AUTO_MONO != kModelYes &&
           !(info.preprocNeeded != 0 && model.TNR2_T_RGB_Y == kModelYes);
}

}  // namespace

std::int32_t tarn_Color_Initialize_ForMXXXR(Color_Info* info, std::uint8_t* mediaDatabase) {
    if (info == nullptr || info->context == nullptr) {
        return colorcode::kBadArgument;
    }
    // The record must hold the database before the object makers run, since they are given only
    // the record.
    info->mediaDatabase = mediaDatabase;
    if (const std::int32_t result = bindColorFrameworks(*info); result != 0) {
        return result;
    }
    // Other models end here with success: frameworks bound, but no objects, conversion, matching
    // or lattice.
    if (info->context->modelTable.Medab != kColorProcessingKind) {
        return 0;
    }
    info->preprocNeeded = preprocessingNeeded(*info) ? 1 : 0;
    if (info->preprocNeeded != 0) {
        if (const std::int32_t result = createPreprocObjects(*info); result != 0) {
            return result;
        }
    }
    if (csc1Needed(*info)) {
        if (const std::int32_t result = createCsc1Object(*info); result != 0) {
            return result;
        }
    }
    if (matchingNeeded(*info)) {
        if (const std::int32_t result = OpenColorSync(info); result != 0) {
            return result;
        }
    }
    // The rows of a folded job go through its lattice alone.
    if (foldColorPath(*info)) {
        // A job that could not be folded skips this and keeps them, since its rows still run stage
        // by stage.
        releaseMatchingLattices(*info);
    }
    return 0;
}

std::int32_t tarn_Color_GetInfo_OutputColorSpece(Color_Info* info, TARNColorSpace* space) {
    if (info == nullptr || space == nullptr || info->context == nullptr) {
        return colorcode::kBadArgument;
    }
    const ModelAtlasTbl& model = info->context->modelTable;
    // 10 and 12-bit output is described as 16 bits because its samples travel in two bytes each.
    const std::uint8_t bits = info->outputDepth == kOutput8Bit ? kBits8 : kBits16;
    switch (model.OutputColorSpace) {
        case kOutputKind1:
        case kOutputKind3:
            return rastercore::kResultFailure;
        case kOutputGreyOrThree:
            if (info->colorMode == kColorModeMonochromePhoto && model.TNR2_T_RGB_Y == kModelYes) {
                *space = {kOutputSpaceId, kGreyPlanes, {}};
                // Only slot 6 gets a depth; the braces above have set the others to 0.
                space->depth[kGreySlot] = bits;
                return 0;
            }
            // A colour job, or a model without a grey plane, is described with three planes like
            // kind 2.
            [[fallthrough]];
        case kOutputThreePlanes:
            *space = {kOutputSpaceId, kRgbPlanes, {}};
            std::fill_n(space->depth, kRgbPlanes, bits);
            return 0;
        default:
            return 0;
    }
}

std::int32_t tarn_Color_ColorProcessing(Color_Info* info, std::uint8_t* source, TARNRect* rect,
                                        std::uint8_t* destination) {
    if (info == nullptr || info->context == nullptr) {
        return rastercore::kResultFailure;
    }
    switch (info->context->modelTable.Tonara) {
        case 1:
        case 2:
            return rastercore::kResultFailure;
        case kFamilyProcessing:
            return tarn_MXXXR_Color_ColorProcessing(info, source, rect, destination);
        // Other kinds answer success and leave `destination` unwritten.
        default:
            return 0;
    }
}

std::int32_t tarn_Color_ColorProcessing_For_Caption(Color_Info* info, std::uint8_t* source,
                                                    TARNRect* rect, std::uint8_t* destination) {
    if (info == nullptr || info->context == nullptr) {
        return rastercore::kResultFailure;
    }
    switch (info->context->modelTable.Tonara) {
        case 1:
        case 2:
            return rastercore::kResultFailure;
        case kFamilyProcessing:
            return tarn_MXXXR_Color_ColorProcessing_For_Caption(info, source, rect, destination);
        default:
            return 0;
    }
}

void tarn_Color_Terminate_ForMXXXR(Color_Info* info) {
    if (info != nullptr) {
        releaseColorPathLattice(*info);
        freeFrameworkObjects(*info);
    }
}

std::int32_t tarn_Color_Terminate(Color_Info* info) {
    if (info == nullptr) {
        return 0;
    }
    tarn_Color_Terminate_ForMXXXR(info);
    // The objects go before the frameworks, because they are freed through functions those
    // frameworks supply.
    releaseColorFrameworks(*info);
    CloseColorSync(info);
    // A different record in the context keeps its place; only a pointer to this one is cleared.
    if (info->context != nullptr && info->context->colorInfo == info) {
        info->context->colorInfo = nullptr;
    }
    // Only the local copy of the pointer is passed, so the caller's own keeps the old address and
    // must not be used again.
    Dispose_MemoryClear(&info, kUnusedKind);
    return 0;
}
