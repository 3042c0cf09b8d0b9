// Source lines from the host, for both host kinds.
#include "band/host_fetch.h"

#include <algorithm>
#include <cstring>

#include "band/band_services.h"
#include "command/cmd_info.h"
#include "imaging/buffer/unsharp.h"
#include "rastercore/common_info_table.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"

namespace {

using namespace rastercore;

/// The advance-state value that asks the host for the requested rectangle.
constexpr std::int32_t kAdvanceToRequest = 2;
/// The host's answer that asks to be asked once more.
constexpr std::int32_t kAskAgain = -128;
// Bits of a working pixel of three 8-bit samples; `sharpen` treats any other depth as 16-bit
// samples.
constexpr std::int32_t kBits8Pixel = 24;
/// UnsharpL's pixel types: three 8-bit or three 16-bit samples.
constexpr std::uint16_t kUnsharpType8 = 8;
constexpr std::uint16_t kUnsharpType16 = 10;

// Truncates the difference, not the two edges: 10.5 to 13.0 gives 2. A reversed, empty or NaN
// range fails the comparison and gives 0, so a negative size is never cast to unsigned.
std::uint32_t extent(double from, double to) {
    const double size = to - from;
    return size > 0 ? static_cast<std::uint32_t>(size) : 0;
}

CommonInfoTable* hostTable(const PLGContext& context) {
    return context.jobRecord != nullptr ? context.jobRecord->commonInfo : nullptr;
}

}  // namespace

// Samples per pixel of a host image mode. 0 marks a mode that is not handled, and `prepare` turns
// it into a failure before a line size is computed from it.
std::size_t hostModeSamples(std::int16_t imageMode) {
    switch (imageMode) {
        case 1:
        case 10:
            return 1;
        case 3:
        case 11:
            return 3;
        case 4:
        case 13:
            return 4;
        default:
            return 0;
    }
}

// The rectangle is ordered top, left, bottom, right. A turned image is read by columns, so its
// line is as long as the source is high: for {0, 0, 100, 300} a line has 300 pixels unturned and
// 100 turned.
std::uint32_t sourceLinePixels(const PLGContext& context) {
    return context.rotate != 0 ? extent(context.sourceRect[0], context.sourceRect[2])
                               : extent(context.sourceRect[1], context.sourceRect[3]);
}

// Passes the request rectangle of the host image record to the host and takes back the address and
// row stride of the pixels. The host's code is returned unchanged, so that `askImageEditor` can
// recognise the answer that wants a second call.
std::int32_t advanceStateForMac(PLGContext* context) {
    CommonInfoTable* table = context != nullptr ? hostTable(*context) : nullptr;
    if (table == nullptr || context->hostImage == nullptr || table->advanceStateProc == nullptr) {
        return kResultFailure;
    }
    HostImageRecord& image = *context->hostImage;
    table->print.rect[0] = image.requestLeft;
    table->print.rect[1] = image.requestTop;
    // The record holds exclusive right and bottom edges while the host table takes a width and
    // height: left 10 and right 13 become width 3. Widening to double before subtracting keeps the
    // difference from overflowing 32 bits.
    table->print.rect[2] = static_cast<double>(image.requestRight) - image.requestLeft;
    table->print.rect[3] = static_cast<double>(image.requestBottom) - image.requestTop;
    const std::int32_t result =
        table->advanceStateProc(table, kAdvanceToRequest, table->hostReference);
    // After a failed call the record keeps the data pointer of an earlier request, so the pixels
    // may be read only when the result is `kResultOk`.
    if (result == kResultOk) {
        image.data = table->print.data;
        image.rowBytes = static_cast<std::int32_t>(table->print.rowBytes);
    }
    return result;
}

// Must succeed before the first `fetch`: it settles the geometry and makes every buffer, and the
// fetch methods use the host table and its procedures without checking them again.
std::int32_t SourceFetcher::prepare() {
    const CommonInfoTable* table = hostTable(context_);
    const Cmd_Info* info = context_.cmdInfo;
    photoApplication_ = context_.hostFetchMode == 1;
    if (table == nullptr || info == nullptr ||
        (photoApplication_ ? table->lineProc == nullptr
                           : table->advanceStateProc == nullptr || context_.hostImage == nullptr)) {
        return kResultFailure;
    }
    rotate_ = context_.rotate != 0;
    // Only a turned image is mirrored here, by walking its columns backwards; unturned rows are
    // fetched in order whatever the mirror setting.
    mirrorColumns_ = rotate_ && info->mirror == kMirrorOn;
    sharpenLevel_ = info->sharpenLevel;
    sharpening_ = sharpenLevel_ != 0;
    sourceTop_ = static_cast<std::int32_t>(context_.sourceRect[0]);
    sourceLeft_ = static_cast<std::int32_t>(context_.sourceRect[1]);
    sourceHeight_ = extent(context_.sourceRect[0], context_.sourceRect[2]);
    sourceWidth_ = extent(context_.sourceRect[1], context_.sourceRect[3]);
    lineCount_ = rotate_ ? sourceWidth_ : sourceHeight_;
    pixelCount_ = sourceLinePixels(context_);
    // Rounded up to whole bytes: 24 bits give 3 and 48 bits give 6.
    workPixelBytes_ = (static_cast<std::size_t>(context_.bitsPerPixel) + 7) / 8;
    workLineBytes_ = workPixelBytes_ * pixelCount_;

    std::int32_t result = line_.allocate(workLineBytes_);
    if (result == kResultOk && sharpening_) {
        result = window_.allocate(kWindowLines * workLineBytes_);
    }
    // The line callback delivers working pixels directly, so the host line sizes and column buffer
    // below are needed only for the other host kind.
    if (result != kResultOk || photoApplication_) {
        return result;
    }
    // Marks every slot empty. `kNoLine` must never equal a deliverable position, or an empty slot
    // would pass for a converted line.
    windowPositions_.fill(kNoLine);
    const std::size_t samples = hostModeSamples(context_.hostImage->imageMode);
    if (samples == 0 || context_.hostImage->depth <= 0) {
        return kResultFailure;
    }
    // Host pixels have their own size, apart from the working pixel: depth 16 with 4 samples is 64
    // bits, so 8 bytes.
    hostPixelBytes_ = (static_cast<std::size_t>(context_.hostImage->depth) * samples + 7) / 8;
    hostLineBytes_ = hostPixelBytes_ * pixelCount_;
    // A turned image gathers its delivered columns: three with sharpening, else one.
    if (rotate_) {
        return hostLines_.allocate((sharpening_ ? kWindowLines : 1) * hostLineBytes_);
    }
    return kResultOk;
}

// Gives output line `index` in `*line`. The pointer is borrowed, either from `line_` or from the
// converter's line in the context, so the caller must be done with it before the next fetch. An
// empty line is refused here, which also keeps `workPixelBytes_` from being zero in the remainder
// test of `callLineCallback`.
std::int32_t SourceFetcher::fetch(std::uint32_t index, std::uint8_t** line) {
    if (index >= lineCount_ || workLineBytes_ == 0) {
        return kResultFailure;
    }
    return photoApplication_ ? fetchFromPhotoApplication(index, line)
                             : fetchFromImageEditor(index, line);
}

SourceFetcher::Neighbours SourceFetcher::neighbours(std::uint32_t index) const {
    return {sharpening_ && index > 0, sharpening_ && index + 1 < lineCount_};
}

// With 5 mirrored columns, index 0 maps to 4 and index 4 to 0. The index must be below
// `lineCount_`, or the unsigned subtraction wraps; `fetch` ensures that.
std::uint32_t SourceFetcher::hostPosition(std::uint32_t index) const {
    return mirrorColumns_ ? lineCount_ - 1 - index : index;
}

// Nothing is kept between fetches on this path: with sharpening, each fetch calls the host for the
// current line and again for each neighbour that exists.
std::int32_t SourceFetcher::fetchFromPhotoApplication(std::uint32_t index, std::uint8_t** line) {
    const std::int64_t position = hostPosition(index);
    // Mirroring reverses which side the previous line is on: of 5 columns, index 1 is position 3,
    // its previous line is 4 and its next is 2.
    const std::int64_t step = mirrorColumns_ ? -1 : 1;
    *line = line_.data();
    if (!sharpening_) {
        return callLineCallback(position, line_.data());
    }
    std::uint8_t* slots[kWindowLines] = {window_.data(), window_.data() + workLineBytes_,
                                         window_.data() + 2 * workLineBytes_};
    const Neighbours around = neighbours(index);
    std::int32_t result = kResultOk;
    if (around.hasPrevious && (result = callLineCallback(position - step, slots[0])) != 0) {
        return result;
    }
    if ((result = callLineCallback(position, slots[1])) != kResultOk) {
        return result;
    }
    if (around.hasNext && (result = callLineCallback(position + step, slots[2])) != 0) {
        return result;
    }
    // A missing neighbour must go in as null, since its slot still holds a line from an earlier
    // fetch.
    return sharpen(line_.data(), around.hasPrevious ? slots[0] : nullptr, slots[1],
                   around.hasNext ? slots[2] : nullptr);
}

// The byte count comes from the host: it is set to the line's capacity before the call and
// must come back as a whole number of working pixels that fits the line. The rest of a short
// line is cleared, so no earlier line shows through.
std::int32_t SourceFetcher::callLineCallback(std::int64_t hostIndex, std::uint8_t* into) {
    CommonInfoTable* table = hostTable(context_);
    auto byteCount = static_cast<std::int32_t>(workLineBytes_);
    // With 100 pixels of 3 bytes the capacity is 300: a count of 150 is accepted and the other
    // half cleared, while 0, 151 and 303 are refused. The sign is tested before the casts to an
    // unsigned size.
    if (table->lineProc(table, context_.hostImageHandle, static_cast<std::int32_t>(hostIndex), into,
                        &byteCount, table->hostReference) != 0 ||
        byteCount <= 0 || static_cast<std::size_t>(byteCount) > workLineBytes_ ||
        static_cast<std::size_t>(byteCount) % workPixelBytes_ != 0) {
        return kResultHostImage;
    }
    std::memset(into + byteCount, 0, workLineBytes_ - static_cast<std::size_t>(byteCount));
    return kResultOk;
}

std::int32_t SourceFetcher::sharpen(std::uint8_t* destination, const std::uint8_t* previous,
                                    const std::uint8_t* current, const std::uint8_t* next) {
    // A source of one line has no neighbour to sharpen against: it passes unchanged.
    if (previous == nullptr && next == nullptr) {
        std::memmove(destination, current, workLineBytes_);
        return kResultOk;
    }
    const std::uint16_t type =
        context_.bitsPerPixel == kBits8Pixel ? kUnsharpType8 : kUnsharpType16;
    // One null neighbour is normal at the first and last line. `UnsharpL` reports success as 1,
    // unlike the zero used elsewhere here, and any other value becomes a memory failure.
    return imaging::UnsharpL(sharpenLevel_, destination, previous, current, next, pixelCount_,
                             type) == 1
               ? kResultOk
               : kResultNoMemory;
}

// Asks for the current line and its existing neighbours, clamped to the host image. Gives the
// host-order position of the first delivered line and the number delivered.
std::int32_t SourceFetcher::askImageEditor(std::uint32_t index, const Neighbours& around,
                                           std::uint32_t* lowPosition, std::uint32_t* delivered) {
    HostImageRecord& image = *context_.hostImage;
    const std::int64_t position = hostPosition(index);
    // The request runs in host order, so for mirrored columns the next output line is the one that
    // lies before the current position.
    const std::int64_t before = mirrorColumns_ ? around.hasNext : around.hasPrevious;
    const std::int64_t after = mirrorColumns_ ? around.hasPrevious : around.hasNext;
    const std::int64_t origin = rotate_ ? sourceLeft_ : sourceTop_;
    const std::int64_t hostLimit = rotate_ ? image.width : image.height;
    // Positions count from the source's origin, so -origin is the host image's first line. With
    // origin 90 in a host of 100 lines, position 9 is the last one: a neighbour at 10 is dropped
    // from the request and later treated as missing.
    const std::int64_t low = std::max(position - before, -origin);
    const std::int64_t high = std::min(position + after, hostLimit - origin - 1);
    if (low > position || high < position) {
        return kResultHostImage;  // the current line lies outside the host image
    }
    const auto first = static_cast<std::int32_t>(origin + low);
    // The end is exclusive: origin 20 with low 4 and high 6 requests 24 to 27, three lines.
    const auto end = static_cast<std::int32_t>(origin + high + 1);
    image.uses32BitCoordinates = 1;
    if (rotate_) {
        image.requestTop = sourceTop_;
        image.requestBottom = sourceTop_ + static_cast<std::int32_t>(sourceHeight_);
        image.requestLeft = first;
        image.requestRight = end;
    } else {
        image.requestTop = first;
        image.requestBottom = end;
        image.requestLeft = sourceLeft_;
        image.requestRight = sourceLeft_ + static_cast<std::int32_t>(sourceWidth_);
    }
    *lowPosition = static_cast<std::uint32_t>(low);
    *delivered = static_cast<std::uint32_t>(high - low + 1);
    std::int32_t result = advanceStateForMac(&context_);
    // Repeated once only; a second such answer is returned to the caller as a failure.
    if (result == kAskAgain) {
        result = advanceStateForMac(&context_);
    }
    return result;
}

std::int32_t SourceFetcher::fetchFromImageEditor(std::uint32_t index, std::uint8_t** line) {
    const Neighbours around = neighbours(index);
    std::uint32_t low = 0;
    std::uint32_t delivered = 0;
    std::int32_t result = askImageEditor(index, around, &low, &delivered);
    if (result != kResultOk) {
        return result;
    }
    const HostImageRecord& image = *context_.hostImage;
    // A stride of zero or less is refused here because later steps cast it to an unsigned size.
    if (image.data == nullptr || image.rowBytes <= 0) {
        return kResultHostImage;
    }
    // Without neighbours exactly one line is delivered, so it starts at the beginning of the data,
    // and the converter's own line is handed out without a copy.
    if (!sharpening_) {
        if (rotate_) {
            result = separateDeliveredLines(delivered);
            return result == kResultOk ? services_.bitConvert(&context_, 0, hostLines_.data(), line)
                                       : result;
        }
        if (static_cast<std::size_t>(image.rowBytes) < hostLineBytes_) {
            return kResultHostImage;
        }
        return services_.bitConvert(&context_, 0, image.data, line);
    }
    // The window must be filled before the lookups below, which find only lines already converted.
    if ((result = convertIntoWindow(low, delivered)) != kResultOk) {
        return result;
    }
    const std::uint32_t position = hostPosition(index);
    const auto slot = [&](std::int64_t hostPos) { return windowLine(hostPos, low, delivered); };
    const std::int64_t step = mirrorColumns_ ? -1 : 1;
    *line = line_.data();
    // `askImageEditor` has ensured that the current line was delivered, so its slot is never null;
    // a neighbour clamped away gives null and is sharpened as an edge.
    return sharpen(line_.data(), around.hasPrevious ? slot(position - step) : nullptr,
                   slot(position), around.hasNext ? slot(position + step) : nullptr);
}

// Converts the delivered lines the window lacks into lines it no longer needs. As the window
// slides one line a fetch, each line is converted once rather than once for every fetch that
// delivers it; the conversion of a host line is the same whenever it is made.
std::int32_t SourceFetcher::convertIntoWindow(std::uint32_t low, std::uint32_t delivered) {
    const HostImageRecord& image = *context_.hostImage;
    const auto rowBytes = static_cast<std::size_t>(image.rowBytes);
    const auto* data = static_cast<const std::uint8_t*>(image.data);
    if (rotate_) {
        const std::int32_t result = separateDeliveredLines(delivered);
        if (result != kResultOk) {
            return result;
        }
    } else if (rowBytes < hostLineBytes_) {
        return kResultHostImage;
    }
    for (std::uint32_t i = 0; i < delivered; ++i) {
        const std::int64_t position = std::int64_t{low} + i;
        if (windowLine(position, low, delivered) != nullptr) {
            continue;
        }
        // A slot whose line this fetch did not deliver; at most two others hold delivered
        // lines, so one of the three is free.
        std::size_t free = 0;
        while (windowLine(windowPositions_[free], low, delivered) != nullptr) {
            ++free;
        }
        std::uint8_t* converted = nullptr;
        const std::uint8_t* hostLine =
            rotate_ ? hostLines_.data() + i * hostLineBytes_ : data + i * rowBytes;
        const std::int32_t result = services_.bitConvert(&context_, 0, hostLine, &converted);
        if (result != kResultOk) {
            return result;
        }
        std::memcpy(window_.data() + free * workLineBytes_, converted, workLineBytes_);
        // Recorded only after the copy: if a conversion fails, the slot's old position still
        // matches its old pixels.
        windowPositions_[free] = position;
    }
    return kResultOk;
}

// The converted line of host position `position` when this fetch delivered it.
const std::uint8_t* SourceFetcher::windowLine(std::int64_t position, std::uint32_t low,
                                              std::uint32_t delivered) const {
    // A line still held but outside this delivery counts as absent, which is what lets
    // `convertIntoWindow` reuse its slot. The sum is made in 64 bits so that it cannot wrap.
    if (position < low || position >= std::int64_t{low} + delivered) {
        return nullptr;
    }
    for (std::size_t s = 0; s < kWindowLines; ++s) {
        if (windowPositions_[s] == position) {
            return window_.data() + s * workLineBytes_;
        }
    }
    return nullptr;
}

// Copies the delivered lines apart into packed host lines: rows as they are, columns (turned
// image) pixel by pixel from each delivered row.
std::int32_t SourceFetcher::separateDeliveredLines(std::uint32_t delivered) {
    const HostImageRecord& image = *context_.hostImage;
    const auto rowBytes = static_cast<std::size_t>(image.rowBytes);
    const auto* data = static_cast<const std::uint8_t*>(image.data);
    if (!rotate_) {
        if (rowBytes < hostLineBytes_) {
            return kResultHostImage;
        }
        for (std::uint32_t i = 0; i < delivered; ++i) {
            std::memcpy(hostLines_.data() + i * hostLineBytes_, data + i * rowBytes,
                        hostLineBytes_);
        }
        return kResultOk;
    }
    // A delivered row of a turned image is only as wide as the requested columns: 3 columns of 4
    // bytes need a stride of at least 12.
    if (rowBytes < delivered * hostPixelBytes_) {
        return kResultHostImage;
    }
    for (std::uint32_t column = 0; column < delivered; ++column) {
        std::uint8_t* to = hostLines_.data() + column * hostLineBytes_;
        for (std::uint32_t row = 0; row < pixelCount_; ++row) {
            // With 3-byte pixels, 100 rows and a stride of 16, column 1 of row 2 is read at 2 * 16
            // + 3 = 35 and written at 300 + 2 * 3 = 306.
            std::memcpy(to + row * hostPixelBytes_,
                        data + row * rowBytes + column * hostPixelBytes_, hostPixelBytes_);
        }
    }
    return kResultOk;
}
