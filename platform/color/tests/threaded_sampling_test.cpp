// A transform whose table is sampled on several threads converts every pixel exactly as the
// engine's own transform of the same profiles and flags: RGB, grey and CMYK ends, matrix and
// table profiles, with and without a proof profile, 8- and 16-bit samples and a carried alpha.
// A table made again for the same profiles and intent is taken from the last ones kept. Sources
// of four samples are sampled at the grid the engine picks itself.
#include "color/threaded_sampling.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "color/profile.h"
#include "color/transform.h"
#include "support/temporary_folder.h"
#include "table_flags.h"
#include "test_profiles.h"

namespace {

namespace fs = std::filesystem;
using color_test::kTableFlags;

constexpr cmsUInt32Number kRgb16 = TYPE_RGB_16;
constexpr cmsUInt32Number kRgb8 = TYPE_RGB_8;
constexpr cmsUInt32Number kAlphaRgb8 = TYPE_ARGB_8;
constexpr cmsUInt32Number kGrey16 = TYPE_GRAY_16;
constexpr cmsUInt32Number kCmyk16 = TYPE_CMYK_16;
constexpr cmsUInt32Number kCmyk8 = TYPE_CMYK_8;
constexpr int kRandomPixels = 200000;
constexpr int k8BitStep = 3;
constexpr unsigned kLargest16 = 0xFFFF;

struct Handle {
    explicit Handle(void* made) : transform(made) {}
    ~Handle() {
        if (transform != nullptr) {
            cmsDeleteTransform(transform);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    void* transform;
};

struct EngineProfile {
    explicit EngineProfile(const fs::path& file)
        : handle(cmsOpenProfileFromFile(file.c_str(), "r")) {}
    ~EngineProfile() {
        if (handle != nullptr) {
            cmsCloseProfile(handle);
        }
    }
    EngineProfile(const EngineProfile&) = delete;
    EngineProfile& operator=(const EngineProfile&) = delete;
    cmsHPROFILE handle;
};

// Samples of every input pixel the case converts: for 16-bit inputs every node of a 65-point
// grid and random pixels between; for 8-bit inputs a cube of every third value.
std::vector<std::uint8_t> makeInputPixels(cmsUInt32Number format) {
    const std::size_t samples = T_CHANNELS(format) + T_EXTRA(format);
    // Written through a pointer into storage made beforehand: this code is not optimised, and
    // growing a vector sample by sample costs more than the conversions it feeds.
    if (T_BYTES(format) == 1) {
        constexpr std::size_t kPerAxis = (255 + k8BitStep) / k8BitStep;
        std::vector<std::uint8_t> bytes(kPerAxis * kPerAxis * kPerAxis * samples);
        std::uint8_t* out = bytes.data();
        for (int a = 0; a < 256; a += k8BitStep) {
            for (int b = 0; b < 256; b += k8BitStep) {
                for (int c = 0; c < 256; c += k8BitStep) {
                    const int values[4] = {a, b, c, (a + c) % 256};
                    for (std::size_t s = 0; s < samples; ++s) {
                        *out++ = static_cast<std::uint8_t>(values[s]);
                    }
                }
            }
        }
        return bytes;
    }
    const auto node = [](std::size_t i) {
        return static_cast<std::uint16_t>((i * kLargest16 + 32) / 64);
    };
    const std::size_t nodes = samples == 1 ? 65 : (samples == 3 ? 65 * 65 * 65 : 17 * 17 * 17 * 17);
    const std::size_t perAxis = samples == 4 ? 17 : 65;
    std::vector<std::uint16_t> words((nodes + kRandomPixels) * samples);
    std::uint16_t* out = words.data();
    for (std::size_t n = 0; n < nodes; ++n) {
        std::size_t rest = n;
        for (std::size_t s = 0; s < samples; ++s) {
            const std::size_t index = rest % perAxis;
            rest /= perAxis;
            *out++ = perAxis == 65 ? node(index) : node(index * 4);
        }
    }
    std::mt19937 random(53);
    std::uniform_int_distribution<unsigned> value(0, kLargest16);
    for (int p = 0; p < kRandomPixels; ++p) {
        for (std::size_t s = 0; s < samples; ++s) {
            *out++ = static_cast<std::uint16_t>(value(random));
        }
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(words.data());
    return {begin, begin + words.size() * 2};
}

// The input pixels of a format, made once for every case that converts from it.
const std::vector<std::uint8_t>& inputPixels(cmsUInt32Number format) {
    static std::map<cmsUInt32Number, std::vector<std::uint8_t>> made;
    const auto found = made.find(format);
    return found != made.end() ? found->second
                               : made.emplace(format, makeInputPixels(format)).first->second;
}

std::vector<std::uint8_t> convert(void* transform, cmsUInt32Number in, cmsUInt32Number out,
                                  const std::vector<std::uint8_t>& pixels) {
    const std::size_t inBytes = (T_CHANNELS(in) + T_EXTRA(in)) * T_BYTES(in);
    const std::size_t outBytes = (T_CHANNELS(out) + T_EXTRA(out)) * T_BYTES(out);
    const std::size_t count = pixels.size() / inBytes;
    std::vector<std::uint8_t> result(count * outBytes);
    cmsDoTransform(transform, pixels.data(), result.data(), static_cast<cmsUInt32Number>(count));
    return result;
}

class ThreadedSampling : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testsupport::TemporaryFolder;
        color_test::writeGreyProfile(*folder_ / "grey.icc", "Grey");
        color_test::writeRgbPrinterProfile(*folder_ / "rgb-printer.icc", "RGB printer");
        color_test::writeCmykPrinterProfile(*folder_ / "cmyk-printer.icc", "CMYK printer");
    }
    static void TearDownTestSuite() { delete folder_; }
    static fs::path file(const char* name) { return *folder_ / name; }

    static testsupport::TemporaryFolder* folder_;
};
testsupport::TemporaryFolder* ThreadedSampling::folder_ = nullptr;

struct Case {
    const char* label;
    fs::path source;
    fs::path destination;
    std::optional<fs::path> proof;
    cmsUInt32Number in;
    cmsUInt32Number out;
    cmsUInt32Number intent;
    cmsUInt32Number proofIntent;
    cmsUInt32Number extraFlags;
    bool threaded;  // whether the threaded sampling takes the pipeline
};

TEST_F(ThreadedSampling, ConvertsEveryPixelAsTheEnginesOwnTransform) {
    const fs::path srgb = color_test::kSrgb;
    const fs::path wide = color_test::kRgb1998;
    const Case cases[] = {
        {"matrix to matrix", wide, srgb, {}, kRgb16, kRgb16, INTENT_PERCEPTUAL, 0, 0, true},
        {"to an RGB printer",
         srgb,
         file("rgb-printer.icc"),
         {},
         kRgb16,
         kRgb16,
         INTENT_RELATIVE_COLORIMETRIC,
         0,
         0,
         true},
        {"RGB into table CMYK",
         wide,
         file("cmyk-printer.icc"),
         {},
         kRgb16,
         kCmyk16,
         INTENT_PERCEPTUAL,
         0,
         0,
         true},
        {"8-bit rows",
         wide,
         file("cmyk-printer.icc"),
         {},
         kRgb8,
         kCmyk16,
         INTENT_SATURATION,
         0,
         0,
         true},
        {"alpha carried",
         wide,
         srgb,
         {},
         kAlphaRgb8,
         kAlphaRgb8,
         INTENT_PERCEPTUAL,
         0,
         cmsFLAGS_COPY_ALPHA,
         true},
        {"grey source", file("grey.icc"), srgb, {}, kGrey16, kRgb16, INTENT_PERCEPTUAL, 0, 0, true},
        {"proof, relative paper", wide, srgb, file("cmyk-printer.icc"), kRgb16, kRgb16,
         INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING, true},
        {"proof, absolute paper", srgb, wide, file("cmyk-printer.icc"), kRgb16, kRgb16,
         INTENT_RELATIVE_COLORIMETRIC, INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING, true},
        // Four inputs carry no grid of their own: made the engine's way.
        {"CMYK source",
         file("cmyk-printer.icc"),
         srgb,
         {},
         kCmyk16,
         kRgb16,
         INTENT_PERCEPTUAL,
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const EngineProfile source(c.source);
        const EngineProfile destination(c.destination);
        const EngineProfile proof(c.proof.value_or(c.source));
        ASSERT_NE(source.handle, nullptr);
        ASSERT_NE(destination.handle, nullptr);
        const color::EngineMaker make = [&](void* context, std::uint32_t flags) -> void* {
            const auto engineContext = static_cast<cmsContext>(context);
            if (!c.proof) {
                return cmsCreateTransformTHR(engineContext, source.handle, c.in, destination.handle,
                                             c.out, c.intent, flags);
            }
            return cmsCreateProofingTransformTHR(engineContext, source.handle, c.in,
                                                 destination.handle, c.out, proof.handle, c.intent,
                                                 c.proofIntent, flags);
        };
        cmsUInt32Number flags = kTableFlags | c.extraFlags;
        if (T_CHANNELS(c.in) == 4) {
            flags &= ~cmsFLAGS_GRIDPOINTS(0xFF);
        }
        const Handle engines(make(nullptr, flags));
        const Handle threaded(color::makeWithThreadedSampling(make, flags));
        ASSERT_NE(engines.transform, nullptr);
        ASSERT_NE(threaded.transform, nullptr);
        EXPECT_EQ(cmsGetTransformContextID(threaded.transform) != nullptr, c.threaded);
        const std::vector<std::uint8_t>& pixels = inputPixels(c.in);
        EXPECT_TRUE(convert(threaded.transform, c.in, c.out, pixels) ==
                    convert(engines.transform, c.in, c.out, pixels));
    }
}

TEST_F(ThreadedSampling, ProfilesTheEngineCannotLinkGiveNoTransform) {
    color_test::writeTablelessPrinterProfile(file("tableless.icc"), "No tables");
    const EngineProfile source(color_test::kSrgb);
    const EngineProfile destination(file("tableless.icc"));
    ASSERT_NE(destination.handle, nullptr);
    const color::EngineMaker make = [&](void* context, std::uint32_t flags) -> void* {
        return cmsCreateTransformTHR(static_cast<cmsContext>(context), source.handle, kRgb16,
                                     destination.handle, kRgb16, INTENT_PERCEPTUAL, flags);
    };
    EXPECT_EQ(color::makeWithThreadedSampling(make, kTableFlags), nullptr);
}

// 16-bit RGB pixels through a transform's lattice, which is sampled from its table.
std::vector<std::uint16_t> throughTransform(color::Transform& transform) {
    std::vector<std::uint16_t> in(3 * 5000);
    std::mt19937 random(23);
    for (std::uint16_t& sample : in) {
        sample = static_cast<std::uint16_t>(random());
    }
    std::vector<std::uint16_t> out(in.size());
    EXPECT_TRUE(transform.convert(in.data(), color::Layout::Rgb, out.data(), color::Layout::Rgb,
                                  color::Depth::Sixteen, in.size() / 3));
    return out;
}

// A transform made again for profiles of the same contents and the same intent takes the table
// made before instead of sampling it anew, and converts the same; another intent's table is
// sampled, and the older of the last two kept is still taken. The printer profile is this test's
// own: no test that ran before in the process has had a table of it kept.
TEST_F(ThreadedSampling, TheSameProfilesAndIntentTakeTheTableMadeBefore) {
    using color::Intent;
    const fs::path printer = file("kept_tables_printer.icc");
    color_test::writeRgbPrinterProfile(printer, "Kept tables' printer");
    const auto transform = [&printer](Intent intent) {
        return color::Transform::create(color::Profile::openPath(color_test::kSrgb),
                                        color::Profile::openPath(printer), intent);
    };
    const std::size_t sampled = color::sampledTableCount();
    const std::unique_ptr<color::Transform> first = transform(Intent::Perceptual);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(color::sampledTableCount(), sampled + 1);
    const std::unique_ptr<color::Transform> again = transform(Intent::Perceptual);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(color::sampledTableCount(), sampled + 1) << "opened again, the same contents";
    const std::unique_ptr<color::Transform> other = transform(Intent::Saturation);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(color::sampledTableCount(), sampled + 2) << "another intent";
    static_assert(color::kKeptTables >= 2);
    const std::unique_ptr<color::Transform> firstAgain = transform(Intent::Perceptual);
    ASSERT_NE(firstAgain, nullptr);
    EXPECT_EQ(color::sampledTableCount(), sampled + 2) << "still kept";
    const std::vector<std::uint16_t> expected = throughTransform(*first);
    EXPECT_EQ(throughTransform(*again), expected);
    EXPECT_EQ(throughTransform(*firstAgain), expected);
}

// A chain of four tables, as long as a preview's longest, made again in the same order takes
// every table made before: a preview made again samples nothing. The printer profile is this
// test's own.
TEST_F(ThreadedSampling, AChainOfFourTablesMadeAgainIsTakenWhole) {
    using color::Intent;
    const fs::path printer = file("kept_chain_printer.icc");
    color_test::writeRgbPrinterProfile(printer, "Kept chain's printer");
    const Intent intents[] = {Intent::Perceptual, Intent::RelativeColorimetric, Intent::Saturation,
                              Intent::AbsoluteColorimetric};
    const auto makeChain = [&] {
        std::vector<std::unique_ptr<color::Transform>> chain;
        for (const Intent intent : intents) {
            chain.push_back(color::Transform::create(color::Profile::openPath(color_test::kSrgb),
                                                     color::Profile::openPath(printer), intent));
            EXPECT_NE(chain.back(), nullptr);
        }
        return chain;
    };
    const std::size_t sampled = color::sampledTableCount();
    makeChain();
    ASSERT_EQ(color::sampledTableCount(), sampled + std::size(intents));
    makeChain();
    EXPECT_EQ(color::sampledTableCount(), sampled + std::size(intents)) << "made again";
}

// Converts `pixels` through the transform and through the engine's own transform of the same
// profiles and intent, made with the colour layer's flags but without a grid, which the engine
// then picks itself; both give the same bytes.
void expectTheEnginesOwnGrid(color::Transform& transform, const fs::path& source,
                             const fs::path& destination, color::RowForm from, color::RowForm to,
                             cmsUInt32Number in, cmsUInt32Number out, cmsUInt32Number extraFlags) {
    const EngineProfile sourceProfile(source);
    const EngineProfile destinationProfile(destination);
    const Handle engines(cmsCreateTransform(
        sourceProfile.handle, in, destinationProfile.handle, out, INTENT_PERCEPTUAL,
        (kTableFlags & ~cmsFLAGS_GRIDPOINTS(0xFF)) | extraFlags));
    ASSERT_NE(engines.transform, nullptr);
    const std::vector<std::uint8_t>& pixels = inputPixels(in);
    const std::size_t count = pixels.size() / color::bytesPerPixel(from.layout, from.depth);
    std::vector<std::uint8_t> converted(count * color::bytesPerPixel(to.layout, to.depth));
    ASSERT_TRUE(transform.convert(pixels.data(), from, converted.data(), to, count));
    EXPECT_TRUE(converted == convert(engines.transform, in, out, pixels));
}

// A transform from a source of four samples, CMYK or RGB with alpha, has its table sampled on
// threads at the grid the engine picks itself for it and converts as the engine's own; rows of
// another depth take the table made before instead of sampling it again. The profiles are this
// test's own: no test that ran before in the process has had a table of them kept.
TEST_F(ThreadedSampling, FourSampleSourcesTakeTheEnginesOwnGridAndKeptTables) {
    using color::Depth;
    using color::Layout;
    const fs::path cmyk = file("four_samples_cmyk.icc");
    const fs::path rgb = file("four_samples_rgb.icc");
    color_test::writeRenamedCopy(file("cmyk-printer.icc"), cmyk, "Four samples' CMYK printer");
    color_test::writeRenamedCopy(file("rgb-printer.icc"), rgb, "Four samples' RGB printer");

    std::size_t sampled = color::sampledTableCount();
    const std::unique_ptr<color::Transform> fromCmyk = color::Transform::create(
        color::Profile::openPath(cmyk), color::Profile::openPath(color_test::kSrgb),
        color::Intent::Perceptual);
    ASSERT_NE(fromCmyk, nullptr);
    ASSERT_TRUE(fromCmyk->prepare(Layout::Cmyk, Layout::Rgb, Depth::Eight));
    EXPECT_EQ(color::sampledTableCount(), sampled + 1) << "16-bit rows' table taken for 8-bit rows";
    {
        SCOPED_TRACE("CMYK");
        expectTheEnginesOwnGrid(*fromCmyk, cmyk, color_test::kSrgb, {Layout::Cmyk, Depth::Sixteen},
                                {Layout::Rgb, Depth::Sixteen}, kCmyk16, kRgb16, 0);
        expectTheEnginesOwnGrid(*fromCmyk, cmyk, color_test::kSrgb, {Layout::Cmyk, Depth::Eight},
                                {Layout::Rgb, Depth::Eight}, kCmyk8, kRgb8, 0);
    }

    sampled = color::sampledTableCount();
    const std::unique_ptr<color::Transform> withAlpha =
        color::Transform::create(color::Profile::openPath(color_test::kSrgb),
                                 color::Profile::openPath(rgb), color::Intent::Perceptual);
    ASSERT_NE(withAlpha, nullptr);
    ASSERT_TRUE(withAlpha->prepare(Layout::AlphaRgb, Layout::AlphaRgb, Depth::Eight));
    EXPECT_EQ(color::sampledTableCount(), sampled + 2) << "the RGB lattice's table and alpha's own";
    SCOPED_TRACE("RGB with alpha");  // alone from here on
    expectTheEnginesOwnGrid(*withAlpha, color_test::kSrgb, rgb, {Layout::AlphaRgb, Depth::Eight},
                            {Layout::AlphaRgb, Depth::Eight}, kAlphaRgb8, kAlphaRgb8,
                            cmsFLAGS_COPY_ALPHA);
}

}  // namespace
