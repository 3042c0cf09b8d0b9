// The host's preview: the host's own reduction of the image, or the image reduced row by row by
// the imaging library's area-averaging reducer.
#include "preview_image.h"

#include <algorithm>

#include "imaging/reducer/zoom_mini.h"

namespace host {

namespace {

constexpr int kSourceBitsPerSample = 16;  // the source rows go to the reducer as they are held
constexpr std::uint32_t kTop16 = 65535;
constexpr std::uint32_t kTop8 = 255;

// The preview's length of a side, so that the longer side is at most kPreviewLongestSide.
std::uint32_t reducedSide(std::uint32_t side, std::uint32_t longest) {
    if (longest <= kPreviewLongestSide) {
        return side;
    }
    const std::uint64_t reduced =
        (std::uint64_t{side} * kPreviewLongestSide + longest / 2) / longest;
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(reduced, 1));
}

}  // namespace

PreviewImage::PreviewImage(PreviewSource source) : source_(source) {
    const std::uint32_t longest = std::max(source.width, source.height);
    width_ = reducedSide(source.width, longest);
    height_ = reducedSide(source.height, longest);
    pixels_.resize(rowBytes() * height_);
    // An image the preview shows at its own size is read as it is.
    hostReduces_ = width_ < source.width;
}

PreviewImage::~PreviewImage() {
    if (reducer_ != nullptr) {
        comZoomMini_Close(reducer_);
    }
}

bool PreviewImage::makeNextRow() {
    if (rowsMade_ == height_) {
        return false;
    }
    if (hostReduces_) {
        if (rowsMade_ < hostRowsRead_ || readHostBand()) {
            ++rowsMade_;
            return true;
        }
        // A host that does not reduce the image says so at its first band; one that stops later
        // has failed, as a row it cannot read has.
        if (rowsMade_ != 0) {
            return false;
        }
        hostReduces_ = false;
    }
    return reduceNextRow();
}

bool PreviewImage::readHostBand() {
    const std::uint32_t rows = std::min(kReducedBandRows, height_ - rowsMade_);
    if (!source_.rows->readReduced(width_, height_, rowsMade_, rows,
                                   pixels_.data() + rowsMade_ * rowBytes())) {
        return false;
    }
    hostRowsRead_ += rows;
    return true;
}

bool PreviewImage::reduceNextRow() {
    if (reducer_ == nullptr) {
        if (comZoomMini_Open(&reducer_, width_, height_, source_.width, source_.height,
                             std::int64_t{kSourceBitsPerSample} * source_.channels) != 0) {
            return false;
        }
        band_.resize(std::size_t{source_.width} * source_.channels *
                     std::min(source_.height, kPreviewBandRows));
        reducedRow_.resize(rowBytes());
    }
    std::int32_t ready = 0;
    while (ready == 0 && sourceRowsAdded_ < source_.height) {
        if (!readBandOf(sourceRowsAdded_)) {
            return false;
        }
        comZoomMini_Exec(reducer_, reducedRow_.data(), band_.data() + bandOffset(sourceRowsAdded_),
                         &ready);
        ++sourceRowsAdded_;
    }
    if (ready == 0) {
        return false;
    }
    std::uint8_t* out = pixels_.data() + rowsMade_ * rowBytes();
    if (source_.bits == kSourceBitsPerSample) {
        std::transform(reducedRow_.begin(), reducedRow_.end(), out, [](std::uint32_t value) {
            return static_cast<std::uint8_t>((value * kTop8 + kTop16 / 2) / kTop16);
        });
    } else {
        std::transform(reducedRow_.begin(), reducedRow_.end(), out, [](std::uint32_t value) {
            return static_cast<std::uint8_t>(std::min(value, kTop8));
        });
    }
    ++rowsMade_;
    return true;
}

bool PreviewImage::readBandOf(std::uint32_t row) {
    if (row >= bandTop_ && row < bandTop_ + bandRows_) {
        return true;
    }
    bandTop_ = row;
    bandRows_ = 0;
    const std::uint32_t rows = std::min(kPreviewBandRows, source_.height - row);
    if (source_.rows->read(0, row, source_.width, rows, band_.data())) {
        bandRows_ = rows;
        return true;
    }
    while (bandRows_ < rows && source_.rows->read(0, row + bandRows_, source_.width, 1,
                                                  band_.data() + bandOffset(row + bandRows_))) {
        ++bandRows_;
    }
    return bandRows_ > 0;
}

std::size_t PreviewImage::bandOffset(std::uint32_t row) const {
    return std::size_t{row - bandTop_} * source_.width * static_cast<std::size_t>(source_.channels);
}

}  // namespace host
