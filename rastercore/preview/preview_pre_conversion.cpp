// The pre-conversion of the host's preview pixels into RGB.
#include <cstring>
#include <memory>
#include <optional>

#include "color/color_sync.h"
#include "color/matching_profiles.h"
#include "preview/preview_chain.h"
#include "preview/preview_color_management.h"
#include "preview/preview_profiles.h"
#include "record/color_info.h"

namespace {

using TransformHolder = std::unique_ptr<color::Transform>;

// The conversion mode: the colour mode with proof, else 2; monochrome always stays monochrome.
std::int32_t conversionMode(const CoreCommonInfoTbl& record) {
    // Tested before the proof setting, so a monochrome job keeps mode 3 even with the proof off. A
    // record in mode 1 with the proof off converts in mode 2.
    if (record.colorMode == kColorModeMonochromePhoto) {
        return kColorModeMonochromePhoto;
    }
    return record.previewProof == kPreviewProofOn ? record.colorMode : kColorModeFixedRgb;
}

// The RGB profile the image goes into in colour modes 1 to 3 (null when it cannot be opened);
// nothing when colour mode 2 leaves the image as it is.
std::optional<ProfileRef> targetProfile(const PreviewJob& job, color::Layout image) {
    // The returned optional is engaged even when the profile is null. The caller relies on this to
    // tell a profile that failed to open from an image that needs no conversion.
    if (job.colorMode != kColorModeFixedRgb) {
        return CreatePrevSrcProfile(job);
    }
    switch (image) {
        case color::Layout::Grey:
            return installedSrgbProfile();
        case color::Layout::Cmyk:
            return openFixedProfile(kRecommendedAdobeRgbPath);
        default:
            return std::nullopt;
    }
}

// One transform from the embedded profile into the RGB profile of colour modes 1 to 3.
std::int32_t convertIntoRgb(const PreviewJob& job, const ProfileRef& embedded,
                            const ColorDataRec& data) {
    const color::Layout image = imageLayoutOf(job.imageMode());
    const std::optional<ProfileRef> target = targetProfile(job, image);
    if (!target) {
        // Success without a write: the destination keeps what it held before the call.
        return 0;
    }
    if (*target == nullptr) {
        return kPrevFailure;
    }
    // Only mode 1 follows the record's matching method; modes 2 and 3 convert with the relative
    // colorimetric intent.
    const color::Intent intent = job.colorMode == kColorModeColor
                                     ? chosenIntent(job.record)
                                     : color::Intent::RelativeColorimetric;
    const ColorSyncProfile from{embedded};
    const ColorSyncProfile to{*target};
    color::Transform* made = nullptr;
    const std::int32_t result = Plg_TransformCreate(&made, &from, &to, intent, previewEngine(job));
    // Takes ownership before the result is looked at, so a transform is released on the error
    // return as well.
    const TransformHolder transform(made);
    if (result != 0) {
        return result;
    }
    const ChainStep step = {transform.get(), color::Layout::Rgb};
    return matchChain({&step, 1}, data.source, image, data.destination, pixelsOf(data));
}

// The ICC preview with proof: the embedded profile into the installed output printer profile,
// through the proof printer profile when the record asks for one.
std::int32_t convertThroughPrint(const PreviewJob& job, const ProfileRef& embedded,
                                 const ColorDataRec& data) {
    // One search object serves both lookups. The output and proof slots are separate, so the
    // second walk leaves the output profile found by the first in place.
    PrevProfileSearch search;
    search.outputPath = outputProfilePath(job.record);
    searchInstalledPrinterProfile(search);
    // The output search accepts RGB printer profiles only, which is why the last step of each
    // chain below can write the RGB layout.
    if (search.output == nullptr) {
        return kPrevFailure;
    }
    const bool proof = job.proofProfileAsked();
    if (proof) {
        search.mode = PrevProfileSearch::kProof;
        search.proofPath = proofProfilePath(job.record);
        searchInstalledPrinterProfile(search);
        if (search.proof == nullptr) {
            return kPrevFailure;
        }
    }
    const ColorSyncProfile source{embedded};
    // Wraps a null profile when no proof was asked for; proofFlag tells the builder which case it
    // is.
    const ColorSyncProfile proofProfile{search.proof};
    const ColorSyncProfile output{search.output};
    const std::int32_t engine = job.record.conversionEngine;
    const std::int32_t proofFlag = proof ? kChainWithProof : kChainWithoutProof;
    // The preferred engine's builder is given two slots and the default one three. Starting from
    // null keeps the unused third slot valid for its holder.
    color::Transform* made[3] = {};
    const std::int32_t result =
        engine == kEnginePreferred
            ? Plg_NCWConcatColorWorld_ADOBECMM(&made[0], &made[1], &source, &proofProfile, &output,
                                               nullptr, chosenIntent(job.record),
                                               paperProofIntent(job.record), proofFlag)
            : Plg_NCWConcatColorWorld_DEFAULTCMM(
                  &made[0], &made[1], &made[2], &source, &proofProfile, &output, nullptr,
                  chosenIntent(job.record), paperProofIntent(job.record), proofFlag);
    // All three are held before the error check so that each is released on return, including the
    // third, which no step below runs.
    const TransformHolder first(made[0]), second(made[1]), third(made[2]);
    if (result != 0) {
        return result;
    }
    const color::Layout image = imageLayoutOf(job.imageMode());
    // One transform covers the whole way here. Only the default engine with a proof needs two
    // passes, for example grey to a CMYK proof space and from there to RGB.
    if (!proof || engine == kEnginePreferred) {
        const ChainStep step = {first.get(), color::Layout::Rgb};
        return matchChain({&step, 1}, data.source, image, data.destination, pixelsOf(data));
    }
    // Through the proof profile's space.
    const ChainStep steps[] = {{first.get(), color::naturalLayout(search.proofSpace)},
                               {second.get(), color::Layout::Rgb}};
    // The first step's layout must match the proof profile's space, because the second step reads
    // its pixels in that layout.
    return matchChain(steps, data.source, image, data.destination, pixelsOf(data));
}

}  // namespace

std::int32_t PreviewProof_pre(const PreviewJob& job, const ColorDataRec& data) {
    if (isRgbImageMode(job.imageMode())) {
        // Three bytes per pixel, so 100 x 50 pixels copy 15000 bytes. Both buffers must hold that
        // many and must not overlap, since nothing is checked here.
        std::memcpy(data.destination, data.source, pixelsOf(data) * kRgbBytes);
        return 0;
    }
    const ProfileRef embedded = embeddedProfile(job);
    // Also a success that leaves the destination unwritten: without an embedded profile there is
    // nothing to convert from, and pattern prints are not pre-converted.
    if (embedded == nullptr || job.pattern()) {
        return 0;
    }
    // Shares the record and host but carries the conversion's own mode, so that the engine and
    // profile choices made further down follow it.
    const PreviewJob conversion{job.record, job.host, conversionMode(job.record)};
    // Modes 1 to 3 go straight to an RGB profile. A record in mode 0 gets past this test only with
    // the proof on; with it off, conversionMode has already turned it into 2.
    if (conversion.colorMode >= kColorModeColor &&
        conversion.colorMode <= kColorModeMonochromePhoto) {
        return convertIntoRgb(conversion, embedded, data);
    }
    return convertThroughPrint(conversion, embedded, data);
}
