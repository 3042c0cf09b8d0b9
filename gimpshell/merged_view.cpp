// GIMP's reduction of an image as it shows, laid onto the background colour.
#include "merged_view.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace gimpshell {

namespace {

constexpr int kCodes = 256;  // the values of an 8-bit sample
constexpr float kTop8 = 255;
constexpr int kLargestChannels = 3;

// How the image's encoding turns each channel's 8-bit codes into linear light and back: each
// code's light, and the light halfway, in the encoding, between one code and the next, where
// rounding turns from the one to the other. Worked out through babl once a preview, so that the
// preview's pixels need no conversion of babl's (which for so many 8-bit pixels would first build
// a table of every colour).
struct ChannelCoding {
    std::array<float, kCodes> light{};
    std::array<float, kCodes - 1> turns{};

    std::uint8_t code(float value) const {
        return static_cast<std::uint8_t>(std::upper_bound(turns.begin(), turns.end(), value) -
                                         turns.begin());
    }
};

using Codings = std::array<ChannelCoding, kLargestChannels>;

// The codings of the `channels` channels of `space`: a grey ramp of encoded values through babl's
// conversion from the encoded format to linear light.
Codings codings(int channels, const Babl* space) {
    const bool grey = channels == 1;
    const Babl* encoded = babl_format_with_space(grey ? "Y' float" : "R'G'B' float", space);
    const Babl* linear = babl_format_with_space(grey ? "Y float" : "RGB float", space);
    const auto stride = static_cast<std::size_t>(channels);
    std::vector<float> in(kCodes * stride);
    std::vector<float> out(in.size());
    const auto toLight = [&](float offset, auto&& keep) {
        for (int code = 0; code < kCodes; ++code) {
            std::fill_n(in.begin() + static_cast<std::ptrdiff_t>(code * stride), stride,
                        (static_cast<float>(code) + offset) / kTop8);
        }
        babl_process(babl_fish(encoded, linear), in.data(), out.data(), kCodes);
        for (int code = 0; code < kCodes; ++code) {
            for (int channel = 0; channel < channels; ++channel) {
                keep(code, channel, out[code * stride + static_cast<std::size_t>(channel)]);
            }
        }
    };
    Codings result;
    toLight(0, [&](int code, int channel, float light) { result[channel].light[code] = light; });
    constexpr float kHalfway = 0.5f;
    toLight(kHalfway, [&](int code, int channel, float light) {
        if (code < kCodes - 1) {
            result[channel].turns[code] = light;
        }
    });
    return result;
}

// The background colour, GIMP's sRGB colour, in linear light of the image's space.
std::array<float, kLargestChannels> linearBackground(const GimpRGB& background, int channels,
                                                     const Babl* space) {
    const std::array<double, 3> srgb = {background.r, background.g, background.b};
    std::array<float, kLargestChannels> linear{};
    babl_process(babl_fish(babl_format("R'G'B' double"),
                           babl_format_with_space(channels == 1 ? "Y float" : "RGB float", space)),
                 srgb.data(), linear.data(), 1);
    return linear;
}

// The image's colour space, as its layers' formats carry it; none for an image without layers.
const Babl* imageSpace(gint32 image) {
    gint count = 0;
    gint* layers = gimp_image_get_layers(image, &count);
    const Babl* space =
        count > 0 ? babl_format_get_space(gimp_drawable_get_format(layers[0])) : nullptr;
    g_free(layers);
    return space;
}

// Whether GIMP reduces the image into 8-bit samples of its own encoding, not of linear light.
bool reducedInOwnEncoding(gint32 image) {
    switch (gimp_image_get_precision(image)) {
        case GIMP_PRECISION_U8_LINEAR:
        case GIMP_PRECISION_U16_LINEAR:
        case GIMP_PRECISION_U32_LINEAR:
        case GIMP_PRECISION_HALF_LINEAR:
        case GIMP_PRECISION_FLOAT_LINEAR:
        case GIMP_PRECISION_DOUBLE_LINEAR:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> mergedView(gint32 image, int channels, std::uint32_t width,
                                                    std::uint32_t height,
                                                    const GimpRGB& background) {
    const Babl* space = imageSpace(image);
    if (space == nullptr || !reducedInOwnEncoding(image)) {
        return std::nullopt;
    }
    // GIMP keeps the image's proportions, working the shorter side out from the longer one with
    // its fraction cut off, where the preview rounds it: it may come one pixel short, which the
    // last row or column is repeated into.
    gint reducedWidth = static_cast<gint>(width);
    gint reducedHeight = static_cast<gint>(height);
    gint bytesPerPixel = 0;
    guchar* reduced =
        gimp_image_get_thumbnail_data(image, &reducedWidth, &reducedHeight, &bytesPerPixel);
    const auto fits = [](gint got, std::uint32_t wanted) {
        return got == static_cast<gint>(wanted) ||
               (got > 0 && got + 1 == static_cast<gint>(wanted));
    };
    // The reduction's pixels come with their coverage: the projection of an image is transparent
    // where none of its layers covers it.
    if (reduced == nullptr || bytesPerPixel != channels + 1 || !fits(reducedWidth, width) ||
        !fits(reducedHeight, height)) {
        g_free(reduced);
        return std::nullopt;
    }
    const Codings coding = codings(channels, space);
    const std::array<float, kLargestChannels> under = linearBackground(background, channels, space);

    // Each pixel laid onto the background in linear light, as GIMP's normal layer mode lays one
    // layer onto another.
    const auto channelCount = static_cast<std::size_t>(channels);
    const std::size_t rowBytes = std::size_t{width} * channelCount;
    std::vector<std::uint8_t> view(rowBytes * height);
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::size_t reducedRow =
            std::min<std::size_t>(row, static_cast<std::size_t>(reducedHeight) - 1);
        const guchar* in = reduced + reducedRow * static_cast<std::size_t>(reducedWidth) *
                                         static_cast<std::size_t>(bytesPerPixel);
        std::uint8_t* out = view.data() + row * rowBytes;
        for (gint x = 0; x < reducedWidth; ++x, in += bytesPerPixel) {
            const float coverage = static_cast<float>(in[channels]) / kTop8;
            for (int channel = 0; channel < channels; ++channel) {
                const ChannelCoding& c = coding[channel];
                *out++ = c.code(c.light[in[channel]] * coverage + under[channel] * (1 - coverage));
            }
        }
        if (static_cast<std::uint32_t>(reducedWidth) < width) {
            std::memcpy(out, out - channelCount, channelCount);
        }
    }
    g_free(reduced);
    return view;
}

}  // namespace gimpshell
