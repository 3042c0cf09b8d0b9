// The preview's pixels through the print core and a table of display transforms shared between
// calls, as the preview keeps them for its settings, come out byte for byte as a reference made
// stage by stage gives them: the core's colour processing alone, then each display transform over
// the whole image in turn, with 16-bit samples between two transforms and 8-bit ones at the ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "color/transform.h"
#include "preview/preview_pipeline.h"
#include "preview_fixture.h"

namespace preview {
namespace {

using namespace previewtest;
using color::Depth;
using color::Layout;
using color::RowForm;

constexpr std::uint32_t kWidth = 37;  // odd, and several steps of the widest lattice kernel
constexpr std::uint32_t kHeight = 5;
constexpr std::int32_t kSharpness = 60;
constexpr std::int32_t kSystemEngine = 1;
constexpr std::int32_t kPreferredEngine = 2;
constexpr std::int32_t kRelative = 3;  // the record's matching method

// The host's preview: smooth waves with a little grain, in its image mode's bytes a pixel.
std::vector<std::uint8_t> hostPixels(std::uint16_t imageMode) {
    const std::size_t bytes = hostBytesPerPixel(imageMode);
    std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * bytes);
    std::uint32_t grain = 99;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        grain = grain * 1664525U + 1013904223U;
        const double wave = 0.5 + 0.45 * std::sin(0.37 * static_cast<double>(i % 211));
        pixels[i] = static_cast<std::uint8_t>(std::lround(wave * 230) + (grain >> 28));
    }
    return pixels;
}

// One transform's conversion of the whole image.
bool convertWhole(color::Transform* transform, const void* in, RowForm from, void* out,
                  RowForm into, std::size_t pixels) {
    return transform != nullptr && transform->convert(in, from, out, into, pixels);
}

// The steps of the display matching that the record's settings choose, each with the layout it
// converts into, as the transforms were searched for them.
struct ReferenceStep {
    color::Transform* transform;
    Layout into;
};

std::vector<ReferenceStep> displaySteps(const CoreCommonInfoTbl& record,
                                        const PtnProfileInfoTbl& table) {
    if (record.previewProof != 1 || table.T0 != nullptr) {
        return {{table.T0, Layout::Rgb}};
    }
    if (table.T3 == nullptr) {
        return {{table.T1, Layout::Rgb}, {table.T2, Layout::Rgb}};
    }
    return {{table.T1, color::naturalLayout(table.colorSpace)},
            {table.T2, Layout::Rgb},
            {table.T3, Layout::Rgb}};
}

// Runs the steps one after the other over the whole image.
bool matchStageByStage(const std::vector<ReferenceStep>& steps, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t pixels) {
    std::vector<std::uint16_t> between;
    const void* from = in;
    RowForm fromForm{Layout::Rgb, Depth::Eight};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        const RowForm into{steps[i].into, last ? Depth::Eight : Depth::Sixteen};
        std::vector<std::uint16_t> made(last ? 0 : pixels * color::samplesPerPixel(into.layout));
        void* to = last ? static_cast<void*>(out) : static_cast<void*>(made.data());
        if (!convertWhole(steps[i].transform, from, fromForm, to, into, pixels)) {
            return false;
        }
        between = std::move(made);
        from = between.data();
        fromForm = into;
    }
    return true;
}

// The core's colour processing and display matching through a shared table of transforms, as
// the preview's kept display transforms call it.
std::int32_t manageThrough(const CoreCommonInfoTbl& record, const PtnProfileInfoTbl& table,
                           ColorDataRec& data) {
    auto sharing = std::make_unique<CoreCommonInfoTbl>(record);
    sharing->patternPrint = 1;
    return RasterCore_Prev_ColorManagement(sharing.get(), &data, &table);
}

// The reference's colour management: the core's processing with a table of no transforms (which
// leaves the processed pixels unmatched), then the display steps over the whole image.
std::int32_t referenceColourManagement(const CoreCommonInfoTbl& record,
                                       const PtnProfileInfoTbl& table, ColorDataRec& data) {
    const PtnProfileInfoTbl none{};
    if (const std::int32_t result = manageThrough(record, none, data); result != 0) {
        return result;
    }
    auto* out = static_cast<std::uint8_t*>(data.destination);
    return matchStageByStage(displaySteps(record, table), out, out,
                             std::size_t{data.width} * data.height)
               ? 0
               : -1;
}

// Colour settings that choose one set of display transforms, and the host images (image mode,
// sharpening, mirroring) shown through them.
struct Shown {
    std::uint16_t imageMode;
    std::int32_t strength;
    bool mirror;
};
struct Case {
    const char* label;
    std::uint16_t imageMode;  // the host's colour type, which chooses the profiles
    std::int32_t colorMode;
    std::int32_t previewProof;
    std::int32_t engine;
    std::vector<Shown> shown;
};

class PreviewPipelineColour : public PreviewProfiles {
  protected:
    fs::path embeddedFor(std::uint16_t imageMode) const {
        const int samples = samplesOf(imageMode);
        return samples == 1 ? greyProfile() : (samples == 4 ? cmykProof() : kAdobeRgb);
    }
};

TEST_F(PreviewPipelineColour, SharedTransformsGiveTheBytesOfTheStageByStageReference) {
    const Case cases[] = {
        {"RGB, ICC with proof: two steps",
         kRgb,
         kIcc,
         1,
         kSystemEngine,
         {{kRgb16, kSharpness, false}, {kRgb, 0, true}, {kRgb, kSharpness, true}}},
        {"CMYK, colour with proof on the preferred engine: two steps",
         kCmyk,
         kColor,
         1,
         kPreferredEngine,
         {{kCmyk16, 0, false}, {kCmyk, kSharpness, true}}},
        {"grey, ICC without proof: one step",
         kGrey,
         kIcc,
         0,
         kSystemEngine,
         {{kGrey16, kSharpness, false}, {kGrey, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PreviewRecords records;
        records.host.imageMode = c.imageMode;
        records.embed(embeddedFor(c.imageMode));
        records.record.colorMode = c.colorMode;
        records.record.previewProof = c.previewProof;
        records.record.matchingMethod = kRelative;
        records.record.conversionEngine = c.engine;
        records.output(printer());
        PtnProfileInfoTbl table{};
        ASSERT_EQ(RasterCore_PatternProfileSearch_Open(&records.record, &table), 0);
        PipelineSteps shared = coreSteps(&records.record);
        shared.colorManage = [&](ColorDataRec& data) {
            return manageThrough(records.record, table, data);
        };
        // The reference takes the pixels in RGB as the first conversion made them, instead of
        // linking the image's profile again.
        std::vector<std::uint8_t> inRgb;
        shared.toRgb = [&, toRgb = shared.toRgb](ColorDataRec& data) {
            const std::int32_t result = toRgb(data);
            const auto* converted = static_cast<const std::uint8_t*>(data.destination);
            inRgb.assign(converted, converted + data.destinationSize);
            return result;
        };
        PipelineSteps stageByStage = shared;
        stageByStage.toRgb = [&](ColorDataRec& data) {
            std::copy(inRgb.begin(), inRgb.end(), static_cast<std::uint8_t*>(data.destination));
            return 0;
        };
        stageByStage.colorManage = [&](ColorDataRec& data) {
            return referenceColourManagement(records.record, table, data);
        };
        for (const Shown& image : c.shown) {
            SCOPED_TRACE(image.imageMode);
            records.host.imageMode = image.imageMode;
            const std::vector<std::uint8_t> pixels = hostPixels(image.imageMode);
            const ConversionSettings settings{image.imageMode, image.mirror, image.strength, true};
            const Conversion shown =
                convertPreviewPixels(pixels, kWidth, kHeight, settings, shared);
            const Conversion expected =
                convertPreviewPixels(pixels, kWidth, kHeight, settings, stageByStage);
            ASSERT_EQ(expected.errCode, 0U);
            ASSERT_EQ(shown.errCode, 0U);
            ASSERT_TRUE(expected.rgb.has_value());
            ASSERT_TRUE(shown.rgb.has_value());
            EXPECT_EQ(*shown.rgb, *expected.rgb);
        }
        RasterCore_PatternProfileSearch_Close(&table);
    }
}

}  // namespace
}  // namespace preview
