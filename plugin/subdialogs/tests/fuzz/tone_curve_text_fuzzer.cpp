// Any bytes as a tone-curve file's text, in the colour and the monochrome modes: a text the loader
// takes gives whole curves (2 to 16 points, inputs in any order, every value 0 to 255) that
// the saver writes back as a text the loader takes again to the same curves; a refused text leaves
// the curves as they were.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "subdialogs/tone_curve_file.h"
#include "support/fuzz_check.h"

namespace {

constexpr int kLargestValue = 255;
constexpr int kFewestPoints = 2;

bool wholeCurves(const ToneCurveValues& values) {
    for (int channel = 0; channel < kModelCurveChannels; ++channel) {
        const std::int32_t count = values.pointCount[channel];
        if (count < kFewestPoints || count > kModelCurvePoints) {
            return false;
        }
        for (int point = 0; point < count; ++point) {
            const std::int32_t x = values.x[channel][point];
            const std::int32_t y = values.y[channel][point];
            if (x < 0 || x > kLargestValue || y < 0 || y > kLargestValue) {
                return false;
            }
        }
    }
    return true;
}

/// Every channel the identity, as a dialog starts.
ToneCurveValues identityCurves() {
    ToneCurveValues values;
    for (int channel = 0; channel < kModelCurveChannels; ++channel) {
        values.pointCount[channel] = kFewestPoints;
        values.x[channel][1] = kLargestValue;
        values.y[channel][1] = kLargestValue;
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool monochrome : {false, true}) {
        const ToneCurveValues before = identityCurves();
        ToneCurveValues values = before;
        if (!subdialogs::parseToneCurveText(text, monochrome, values)) {
            testsupport::fuzzRequire(values == before, "a refused text changes nothing");
            continue;
        }
        testsupport::fuzzRequire(wholeCurves(values), "a taken text gives whole curves");
        ToneCurveValues again = identityCurves();
        testsupport::fuzzRequire(
            subdialogs::parseToneCurveText(subdialogs::toneCurveFileText(values, monochrome),
                                           monochrome, again),
            "the saved text of taken curves is taken again");
        testsupport::fuzzRequire(again == values, "and gives the same curves");
    }
    return 0;
}
