// The pre-processing object: tone curves, data gamma, brightness, contrast, colour balance and
// grey tone as one table per channel, then saturation around each pixel's luminance.
#include <algorithm>
#include <new>

#include "channel_table.h"
#include "object_header.h"
#include "pixel_rows.h"
#include "tone_shaping.h"

namespace {

using namespace tonara2;

// Adjusts RGB rows in two stages. Everything that treats a channel on its own is worked out at
// creation and stored as one table per channel, so a row needs only three lookups for it.
// Saturation depends on all three channels at once and cannot be tabled that way; it is kept as an
// integer factor and applied to the looked-up values. The create call fills the tables, the factor
// and the header, and the row calls only read them, while the query and set calls just report or
// confirm the pixel form.
constexpr double kBalanceReach = 0.10;   // middle-tone change of one channel at full balance
constexpr double kGreyToneReach = 0.05;  // warm (red up, blue down) or cool at full grey tone
constexpr int kSaturationBits = 12;
constexpr std::int32_t kSaturationOne = 1 << kSaturationBits;
constexpr int kMasterCurve = 0;

// The factor runs from 0 to 8192. The three tables bring the object to 394,008 bytes, so its
// buffer belongs on the heap rather than on a small stack.
struct PreprocObject {
    ObjectHeader header;
    std::int32_t saturation;  // factor in 1/4096; 4096 leaves colours as they are
    std::int32_t unused;
    ChannelTable channels[kChannels];
};

template <typename Sample>
void convertRow(const PreprocObject& object, const Sample* in, Sample* out, std::uint32_t pixels) {
    const auto look = [&](std::size_t channel, std::uint32_t value) -> std::int32_t {
        if constexpr (sizeof(Sample) == 1) {
            return lookup8(object.channels[channel], value);
        } else {
            return lookup16(object.channels[channel], value);
        }
    };
    const std::int32_t factor = object.saturation;
    for (std::uint32_t i = 0; i < pixels; ++i, in += kChannels, out += kChannels) {
        // All three samples are read before any is written, so source and destination may be the
        // same row. They are held signed because saturation takes differences that can be
        // negative.
        std::int32_t red = look(0, in[0]);
        std::int32_t green = look(1, in[1]);
        std::int32_t blue = look(2, in[2]);
        // A factor of 4096 would give back the same values, so skipping the step only saves time.
        if (factor != kSaturationOne) {
            const auto grey = static_cast<std::int32_t>(
                luminance(static_cast<std::uint32_t>(red), static_cast<std::uint32_t>(green),
                          static_cast<std::uint32_t>(blue)));
            const auto saturate = [&](std::int32_t value) {
                // Scales the distance from grey. With grey 100, value 140 and factor 6144 this is
                // 100 + (40 * 6144 >> 12) = 160. Value 250 at factor 8192 would reach 400 and is
                // held at 255 in 8-bit rows. The largest product, 65535 * 8192, still fits 32
                // bits.
                return std::clamp(grey + (((value - grey) * factor) >> kSaturationBits), 0,
                                  kLargest<Sample>);
            };
            red = saturate(red);
            green = saturate(green);
            blue = saturate(blue);
        }
        out[0] = static_cast<Sample>(red);
        out[1] = static_cast<Sample>(green);
        out[2] = static_cast<Sample>(blue);
    }
}

}  // namespace

extern "C" {

TONARA2_EXPORT std::uint32_t tnr2_create_preproc2(const tnr2_balance_t* balance,
                                                  const tnr2_tonecurve_t* curves,
                                                  std::int32_t saturation, std::int32_t contrast,
                                                  std::int32_t brightness, std::int32_t greyTone,
                                                  double gamma, std::uint32_t hint, void* object) {
    // Tested before the object, so even the call that asks for the size needs a balance.
    if (balance == nullptr) {
        return 0;
    }
    if (object == nullptr) {
        return sizeof(PreprocObject);
    }
    auto* made = new (object) PreprocObject{};
    const std::int16_t ink[kChannels] = {balance->cyan, balance->magenta, balance->yellow};
    const double warmth[kChannels] = {1.0, 0.0, -1.0};
    for (std::size_t c = 0; c < kChannels; ++c) {
        const std::uint16_t* master = curves != nullptr ? curves->curve[kMasterCurve] : nullptr;
        // Slot 0 is the master curve, so channel c has its own curve in slot c + 1.
        const std::uint16_t* own = curves != nullptr ? curves->curve[c + 1] : nullptr;
        fillTable(made->channels[c], [&](double x) {
            // The master curve runs first and the channel's own curve works on its result. Both
            // come before gradation, so the gamma affects the adjustments that follow but not the
            // curves' input.
            double y = curveAt(own, curveAt(master, x));
            y = gradation(y, gamma);
            y = tonara2::contrast(tonara2::brightness(y, brightness), contrast);
            // More of a channel's ink means less of the channel's light.
            y = midToneShift(y, -static_cast<double>(ink[c]) / kAdjustRange, kBalanceReach);
            // warmth is a double, so the division keeps its fraction; dividing greyTone by
            // kAdjustRange first would give 0 for settings inside the range. Green has warmth 0
            // and gets no direction.
            y = midToneShift(y, warmth[c] * greyTone / kAdjustRange, kGreyToneReach);
            return fromGradation(y, gamma);
        });
    }
    const std::int32_t held = std::clamp(saturation, -kAdjustRange, kAdjustRange);
    // Multiplying before dividing keeps the integer result exact enough: half the range gives 4096
    // + 2048 = 6144. The lowest setting gives 0, which leaves only grey, and the highest gives
    // 8192, twice the distance from grey.
    made->saturation = kSaturationOne + held * kSaturationOne / kAdjustRange;
    made->header = {Kind::Preproc, sampleBytesOf(hint), kRgbSamples, kRgbSamples};
    return sizeof(PreprocObject);
}

TONARA2_EXPORT std::uint32_t tnr2_create_preproc(const tnr2_balance_t* balance,
                                                 std::int32_t saturation, std::int32_t contrast,
                                                 std::int32_t brightness, std::int32_t greyTone,
                                                 double gamma, std::uint32_t hint, void* object) {
    return tnr2_create_preproc2(balance, nullptr, saturation, contrast, brightness, greyTone, gamma,
                                hint, object);
}

TONARA2_EXPORT std::int32_t tnr2_query_preproc_hint(const void* object, std::uint32_t* sourceForm,
                                                    std::uint32_t* destinationForm) {
    const auto* made = objectOf<PreprocObject>(object, Kind::Preproc);
    if (made == nullptr || sourceForm == nullptr || destinationForm == nullptr) {
        return kTnr2BadArgument;
    }
    *sourceForm = sourceFormOf(made->header);
    *destinationForm = destinationFormOf(made->header);
    return kTnr2Ok;
}

TONARA2_EXPORT std::int32_t tnr2_set_preproc_rgb(void* object, std::int32_t output,
                                                 std::uint32_t sourceForm,
                                                 std::uint32_t destinationForm) {
    // Nothing is stored. Unlike the monochrome object, this one refuses grey output.
    const auto* made = objectOf<PreprocObject>(object, Kind::Preproc);
    // Forms of 0 take the object as it was made.
    if (made == nullptr || output != kTnr2OutputRgb ||
        (sourceForm != 0 && sourceForm != sourceFormOf(made->header)) ||
        (destinationForm != 0 && destinationForm != destinationFormOf(made->header))) {
        return kTnr2BadArgument;
    }
    return kTnr2Ok;
}

TONARA2_EXPORT std::int32_t tnr2_xform_preproc(const void* object, const void* source,
                                               std::int32_t /*reserved*/, std::uint32_t pixels,
                                               void* destination) {
    return transformRow<PreprocObject>(object, Kind::Preproc, source, pixels, destination);
}

TONARA2_EXPORT std::int32_t tnr2_free_preproc(void* object) {
    // The buffer itself stays with the caller. A second free finds the Empty kind and answers
    // kTnr2BadArgument.
    return freeObject<PreprocObject>(object, Kind::Preproc);
}

}  // extern "C"
