// Lanczos-3 filter: windowed sinc over six samples.
#include "imaging/zoom/fg_zoom_lws.h"

#include <algorithm>
#include <climits>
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
    const std::uint32_t result = openRing(
        destinationWidth, destinationHeight, sourceWidth, sourceHeight, bitsPerPixel, type,
        kLanczos3Taps, tables_, kLanczos3TapsBefore + kLanczos3TapsAfter + kRoomPixels, calcTaps);
    if (result != kZoomDone || destinationHeight == sourceHeight) {
        return result;
    }
    // Rows are worked out ahead only where the six ring rows that a row reads outgrow the
    // cache, so that a block of columns helps.
    if (kLanczos3Taps * static_cast<std::size_t>(rowSamples()) * sizeof(float) <=
        kCachedRingBytes) {
        return kZoomDone;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(rowSamples()) *
                                 static_cast<std::size_t>(bitsPerSample() / CHAR_BIT);
    if (ahead_.allocate(rowBytes * kRowsAhead) != kZoomDone) {
        Close();
        return kZoomNotPossible;
    }
    return kZoomDone;
}

void FG_ZoomLWS::Close() {
    tables_.release();
    ahead_.release();
    aheadFirst_ = 0;
    aheadCount_ = 0;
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
void FG_ZoomLWS::interpolateRowAs(int j, T* out) {
    const int samples = rowSamples();
    T* ahead = reinterpret_cast<T*>(ahead_.get());
    if (j >= aheadFirst_ && j < aheadFirst_ + aheadCount_) {
        std::copy_n(ahead + static_cast<std::size_t>(j - aheadFirst_) * samples, samples, out);
        return;
    }
    // Row j and the pending rows after it read only ring rows that stay until they have all
    // been read. They are worked out together, a block of columns at a time, so that each block
    // of the ring rows comes from memory once for all of them; the rows after j wait in `ahead`.
    const int rows = ahead_.get() != nullptr ? std::min(pendingRows_, 1 + kRowsAhead) : 1;
    Lanczos3Taps taps[1 + kRowsAhead];
    const float* ring[1 + kRowsAhead][kLanczos3Taps];
    T* targets[1 + kRowsAhead];
    for (int r = 0; r < rows; ++r) {
        taps[r] = tables_.vertical[j + r];
        for (int k = 0; k < kLanczos3Taps; ++k) {
            ring[r][k] = ringRow(taps[r].first + k);
        }
        targets[r] = r == 0 ? out : ahead + static_cast<std::size_t>(r - 1) * samples;
    }
    for (int from = 0; from < samples; from += kBlockSamples) {
        const int count = std::min(kBlockSamples, samples - from);
        for (int r = 0; r < rows; ++r) {
            const float* block[kLanczos3Taps];
            for (int k = 0; k < kLanczos3Taps; ++k) {
                block[k] = ring[r][k] + from;
            }
            int done = 0;
            if constexpr (std::is_same_v<T, std::uint16_t>) {
                done = lws_kernels::fastestInterpolate()(taps[r].weight, block, count,
                                                         targets[r] + from);
            }
            lws_kernels::interpolateRest(taps[r].weight, block, done, count, targets[r] + from);
        }
    }
    aheadFirst_ = j + 1;
    aheadCount_ = rows - 1;
}

}  // namespace imaging
