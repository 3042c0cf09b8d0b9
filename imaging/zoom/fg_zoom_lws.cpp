// Lanczos-3 filter: windowed sinc over six samples.
#include "imaging/zoom/fg_zoom_lws.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

#include "imaging/zoom/fg_zoom_lws_kernels.h"
#include "imaging/zoom/zoom_format.h"
#include "imaging/zoom/zoom_sample.h"

namespace imaging {

namespace {

constexpr int kLanczos3TapsBefore = 2;  // i0 − 2, i0 − 1
constexpr int kLanczos3TapsAfter = 3;   // i0 + 1 … i0 + 3
constexpr double kLobes = 3.0;
constexpr double kNegligibleWeight = 1e-6;

/// Pixels of room after the padded source row, so that a pixel of three samples may be read as
/// a vector of four.
constexpr int kRoomPixels = 1;

void calcTaps(Lanczos3Taps& taps, int j, int sourceSize, int destinationSize) {
    S_Lanczos3Param param;
    FG_ZoomLWS_CalcParam(param, j, sourceSize, destinationSize);
    taps.first = param.first;
    std::copy(std::begin(param.weight), std::end(param.weight), std::begin(taps.weight));
}

}  // namespace

double Lanczos3(std::int64_t n, std::int64_t d) {
    if (n == 0) {
        return 1.0;
    }
    const double x = static_cast<double>(n) / static_cast<double>(d);
    if (x <= -kLobes || x >= kLobes) {
        return 0.0;
    }
    const double pi = 4.0 * std::atan(1.0);
    const double px = pi * x;
    const double value = std::sin(px) * std::sin(px / kLobes) / (px * (px / kLobes));
    return std::fabs(value) < kNegligibleWeight ? 0.0 : value;
}

void FG_ZoomLWS_CalcParam(S_Lanczos3Param& param, int j, int sourceSize, int destinationSize) {
    const ZoomSourcePosition position = zoomSourcePosition(j, sourceSize, destinationSize);
    const std::int64_t span = destinationSize - 1;
    param.first = position.index - kLanczos3TapsBefore;
    double sum = 0.0;
    for (int k = 0; k < kLanczos3Taps; ++k) {
        const std::int64_t index = param.first + k;
        const bool inside = index >= 0 && index < sourceSize;
        param.weight[k] =
            inside ? Lanczos3((k - kLanczos3TapsBefore) * span - position.remainder, span) : 0.0;
        sum += param.weight[k];
    }
    const double scale = sum / kLanczos3WeightSum;
    for (double& weight : param.weight) {
        weight /= scale;
    }
}

FG_ZoomLWS::~FG_ZoomLWS() {
    FG_ZoomLWS::Close();
}

std::uint32_t FG_ZoomLWS::Open(int destinationWidth, int destinationHeight, int sourceWidth,
                               int sourceHeight, int bitsPerPixel, int type) {
    return openRing(destinationWidth, destinationHeight, sourceWidth, sourceHeight, bitsPerPixel,
                    type, kLanczos3Taps, tables_,
                    kLanczos3TapsBefore + kLanczos3TapsAfter + kRoomPixels, calcTaps);
}

void FG_ZoomLWS::Close() {
    tables_.release();
    ZoomRingFilter::Close();
}

int FG_ZoomLWS::lastSourceRow(int j) const {
    return tables_.vertical[j].first + kLanczos3Taps - 1;
}

void FG_ZoomLWS::expandRow(const void* row, float* ringRow) {
    dispatchPixel(bitsPerSample(), samplesPerPixel(), [&](auto sample, auto channels) {
        using T = decltype(sample);
        expandRowAs<T, decltype(channels)::value>(static_cast<const T*>(row), ringRow);
    });
}

template <class T, int Channels>
void FG_ZoomLWS::expandRowAs(const T* row, float* ringRow) {
    // Taps outside the image have weight 0; the padding only keeps their reads in bounds.
    float* padded = tables_.paddedRow.get();
    padRow(row, sourceWidth_, Channels, kLanczos3TapsBefore, kLanczos3TapsAfter, padded);
    std::fill_n(
        padded + static_cast<std::size_t>(sourceWidth_ + kLanczos3TapsBefore + kLanczos3TapsAfter) *
                     Channels,
        kRoomPixels * Channels, 0.0F);
    // Source pixel 0 of the padded row.
    const float* origin = padded + static_cast<std::size_t>(kLanczos3TapsBefore) * Channels;
    const Lanczos3Taps* taps = tables_.horizontal.get();
    int x = 0;
    if constexpr (Channels == 3) {
        x = lws_kernels::fastestExpandRgb()(taps, destinationWidth_, origin, ringRow);
    }
    lws_kernels::expandPixels<Channels>(taps, x, destinationWidth_, origin, ringRow);
}

void FG_ZoomLWS::interpolateRow(int j, void* out) {
    dispatchSample(bitsPerSample(),
                   [&](auto sample) { interpolateRowAs(j, static_cast<decltype(sample)*>(out)); });
}

template <class T>
void FG_ZoomLWS::interpolateRowAs(int j, T* out) const {
    const Lanczos3Taps& taps = tables_.vertical[j];
    const float* rows[kLanczos3Taps];
    for (int k = 0; k < kLanczos3Taps; ++k) {
        rows[k] = ringRow(taps.first + k);
    }
    const int samples = rowSamples();
    int i = 0;
    if constexpr (std::is_same_v<T, std::uint16_t>) {
        i = lws_kernels::fastestInterpolate()(taps.weight, rows, samples, out);
    }
    lws_kernels::interpolateRest(taps.weight, rows, i, samples, out);
}

}  // namespace imaging
