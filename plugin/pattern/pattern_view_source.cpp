// The test-pattern preview's source image: the host's pixels in RGB, mirrored and sharpened as
// they will print, and reduced to the on-screen cell size.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "imaging/buffer/rgb_rows.h"
#include "imaging/buffer/unsharp.h"
#include "imaging/zoom/fg_zoom.h"
#include "pattern/pattern_view.h"
#include "rastercore/raster_core.h"

namespace pattern {

namespace {

constexpr std::uint32_t kRgbBytes = 3;
constexpr std::uint32_t kGreyBytes = 1;
constexpr std::uint32_t kFourChannelBytes = 4;
constexpr std::uint8_t kPhotoApplicationHost = 2;
/// The unsharp mask's pixel type for 8-bit RGB rows, and the rows it needs.
constexpr std::uint16_t kUnsharpRgb8 = 8;
constexpr std::uint32_t kUnsharpRows = 3;
/// The resampler's pixel size and filter (reductions take its bilinear filter).
constexpr int kZoomBitsPerPixel = 24;
constexpr int kZoomFilter = 1;

/// Bytes a pixel of `size` bytes of width × height pixels: 1, 3 or 4, else 0.
std::uint32_t channelCount(std::size_t size, std::int32_t width, std::int32_t height) {
    // Checked before the casts below: a negative side would turn into a huge unsigned value, and a
    // zero side would divide by zero.
    if (width <= 0 || height <= 0) {
        return 0;
    }
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // The division rounds down, so surplus bytes are ignored: 10 × 10 pixels in 350 bytes count as
    // 3 channels. The caller then reads only width × height × channels bytes.
    const std::uint64_t channels = size / pixels;
    const bool known =
        channels == kGreyBytes || channels == kRgbBytes || channels == kFourChannelBytes;
    // The RGB size has to fit 32 bits, as convertToRgb hands it to the core that way. 40000 ×
    // 40000 pixels would need 4.8 billion bytes and are refused, even when the input is grey.
    if (!known || pixels * kRgbBytes > std::numeric_limits<std::uint32_t>::max()) {
        return 0;
    }
    return static_cast<std::uint32_t>(channels);
}

/// Grey or four-channel pixels in RGB through the core, with a record the model fills; none when
/// a buffer or the record cannot be had. The core's result goes to `errCode`.
std::optional<std::vector<std::uint8_t>> convertToRgb(kCommonDataClass_ZORVEX_common_V600_PS& model,
                                                      const std::uint8_t* bytes,
                                                      std::size_t inputSize, std::uint32_t width,
                                                      std::uint32_t height,
                                                      std::uint64_t& errCode) {
    const CommonInfoTable* hostRecord = model.getCommonInfoTable();
    if (hostRecord == nullptr) {
        return std::nullopt;
    }
    // The core is pointed at a copy, so the caller's pixels stay as they are.
    std::vector<std::uint8_t> input(bytes, bytes + inputSize);
    std::vector<std::uint8_t> rgb(std::size_t{width} * height * kRgbBytes, 0);
    auto record = std::make_unique<CoreCommonInfoTbl>();
    std::memset(record.get(), 0, sizeof(CoreCommonInfoTbl));
    auto host = std::make_unique<CommonInfoTable>(*hostRecord);
    model.setCoreCommonTable(record.get(), host.get());
    ColorDataRec data{};
    data.source = input.data();
    data.destination = rgb.data();
    data.width = width;
    data.height = height;
    data.destinationSize = static_cast<std::uint32_t>(rgb.size());
    // Narrowing to 32 bits first keeps a negative result out of the upper half: -1 is stored as
    // 4294967295. The buffer is returned whatever the result, so errCode alone tells of a failed
    // conversion.
    errCode = static_cast<std::uint32_t>(RasterCore_Prev_PreColorManagement(record.get(), &data));
    // Pairs with setCoreCommonTable and has to run before the record is freed on return.
    model.terminateCoreCommonTable(record.get());
    return rgb;
}

/// The preview treatment: mirrored as the model says, then sharpened with the model's strength
/// (and the photo application's own); none when a row cannot be sharpened.
std::optional<std::vector<std::uint8_t>> makeBasePreviewImage(
    const kCommonDataClass_ZORVEX_common_V600_PS& model, std::vector<std::uint8_t> rgb,
    std::uint32_t width, std::uint32_t height) {
    if (model.mirror() == 1) {
        rgb = imaging::mirrorRgbRows(rgb, width, height);
    }
    // The sum decides, so the photo application's part can switch sharpening on while the model's
    // own strength is 0.
    std::int32_t strength = model.sharpness();
    if (model.getCallApplicationType() == kPhotoApplicationHost) {
        strength += model.getVPXSharpness();
    }
    // Too few rows or no strength is not a failure: the picture goes back unsharpened but still
    // mirrored.
    if (height < kUnsharpRows || strength < 1) {
        return rgb;
    }
    std::vector<std::uint8_t> sharpened;
    const bool sharp = imaging::sharpenRgbRows(
        rgb, width, height,
        [&](void* destination, const void* previous, const void* current, const void* next) {
            return imaging::UnsharpL(strength, destination, previous, current, next, width,
                                     kUnsharpRgb8);
        },
        sharpened);
    if (!sharp) {
        return std::nullopt;
    }
    return sharpened;
}

/// One source row stretched to the destination width, nearest pixel.
void stretchRow(std::uint8_t* destination, std::uint32_t destinationWidth,
                const std::uint8_t* source, std::uint32_t sourceWidth) {
    // Each output pixel adds the source width, and each full destination width moves one source
    // pixel on, which picks pixel x × sourceWidth / destinationWidth rounded down. Stretching 2
    // pixels to 5 takes 0, 0, 0, 1, 1. The pointer may end one past the row, where it is not read.
    std::uint64_t accumulator = 0;
    for (std::uint32_t x = 0; x < destinationWidth; ++x) {
        std::memcpy(destination + x * kRgbBytes, source, kRgbBytes);
        accumulator += sourceWidth;
        while (accumulator >= destinationWidth) {
            source += kRgbBytes;
            accumulator -= destinationWidth;
        }
    }
}

}  // namespace

int resizeImage(const RgbPixels& source, RgbPixels& destination) {
    if (source.bytes.empty() || destination.width == 0 || destination.height == 0 ||
        source.width == 0 || source.height == 0) {
        return -1;
    }
    destination.bytes.assign(std::size_t{destination.width} * destination.height * kRgbBytes, 0);
    const std::size_t sourceRowBytes = std::size_t{source.width} * kRgbBytes;
    const std::size_t rowBytes = std::size_t{destination.width} * kRgbBytes;
    imaging::FG_Zoom zoom;
    int status = static_cast<int>(
        zoom.Open(static_cast<int>(destination.width), static_cast<int>(destination.height),
                  static_cast<int>(source.width), static_cast<int>(source.height),
                  kZoomBitsPerPixel, kZoomFilter));
    // Kept across output rows, so a source row is sent at most once and in order from the top.
    std::uint32_t sourceRow = 0;
    for (std::uint32_t row = 0; status == 0 && row < destination.height; ++row) {
        std::uint8_t* out = destination.bytes.data() + row * rowBytes;
        if (zoom.IsEnable() != 0) {
            // One output row may need several source rows, so rows are sent until the zoom has
            // enough to read or the source runs out.
            while (status == 0 && zoom.CheckData() == 0 && sourceRow < source.height) {
                status =
                    static_cast<int>(zoom.Send(source.bytes.data() + sourceRow * sourceRowBytes));
                ++sourceRow;
            }
            if (status == 0) {
                status = static_cast<int>(zoom.Read(out));
            }
        } else {
            // Without the zoom only the width is stretched: output row n takes source row n, and
            // the last source row repeats once they run out.
            const std::uint32_t from = std::min(row, source.height - 1);
            stretchRow(out, destination.width, source.bytes.data() + from * sourceRowBytes,
                       source.width);
        }
    }
    // A failure ends the loop instead of returning, so the zoom is closed on that path too.
    zoom.Close();
    return status;
}

void PatternView::setBaseImage(const ui::Strings* bundle, const std::uint8_t* bytes,
                               std::size_t size, std::int32_t width, std::int32_t height) {
    m_nsBundle = bundle;
    // Cleared before the checks, so refused input leaves an empty image, which resizeImage answers
    // with -1, and not the previous picture.
    m_baseImage = RgbPixels{};
    const std::uint32_t channels = channelCount(size, width, height);
    if (bytes == nullptr || channels == 0 || cData == nullptr) {
        return;
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    m_baseImage.width = w;
    m_baseImage.height = h;
    // Zeros at the final size stand in until there is a picture: if the conversion yields none,
    // the view keeps a black image of the right dimensions.
    m_baseImage.bytes.assign(std::size_t{w} * h * kRgbBytes, 0);
    std::optional<std::vector<std::uint8_t>> rgb;
    if (channels == kRgbBytes) {
        rgb.emplace(bytes, bytes + m_baseImage.bytes.size());
    } else {
        rgb = convertToRgb(*cData, bytes, std::size_t{w} * h * channels, w, h, m_errCodeValue);
    }
    if (!rgb) {
        return;
    }
    // Copied before the treatment moves the pixels away, so a converted picture survives untreated
    // when it cannot be sharpened.
    if (channels != kRgbBytes) {
        m_baseImage.bytes = *rgb;
    }
    if (auto treated = makeBasePreviewImage(*cData, std::move(*rgb), w, h)) {
        m_baseImage.bytes = std::move(*treated);
    }
}

bool PatternView::resizeBaseImage(double scale) {
    const PatternPreviewCell first = layoutCell(*m_patternPrevInfo, 0);
    RgbPixels reduced;
    // The first cell's size serves for the whole sheet. The scale must be above zero, and
    // fractions are dropped: 101 points at scale 2 give 50 pixels.
    reduced.width = static_cast<std::uint32_t>(first.width / scale);
    reduced.height = static_cast<std::uint32_t>(first.height / scale);
    // With rotation the cell's width bounds the picture's height and the other way round.
    if (m_patternSetting.patternRotate != 0) {
        std::swap(reduced.width, reduced.height);
    }
    // The picture is not enlarged: if either side falls short, both keep the base size. A 120 × 80
    // picture for a 100 × 90 cell stays 120 × 80.
    if (m_baseImage.width < reduced.width || m_baseImage.height < reduced.height) {
        reduced.width = m_baseImage.width;
        reduced.height = m_baseImage.height;
    }
    const int status = resizeImage(m_baseImage, reduced);
    if (status != 0) {
        std::fprintf(stderr, "resizeImage err=%d\n", status);
        return false;
    }
    // Replaced only on success and by a new object, so a holder of the earlier image keeps it
    // unchanged.
    m_resizeImage = std::make_shared<const RgbPixels>(std::move(reduced));
    return true;
}

}  // namespace pattern
