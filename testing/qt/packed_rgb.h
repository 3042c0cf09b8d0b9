// A Qt image's pixels as the plug-in takes pictures: 8-bit RGB rows without padding, top row first.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qttest {

inline constexpr std::size_t kPackedRgbBytes = 3;

/// `image`'s pixels, each of its rows `width × 3` bytes long.
inline std::vector<std::uint8_t> packedRgb(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * kPackedRgbBytes;
    std::vector<std::uint8_t> bytes(rowBytes * static_cast<std::size_t>(rgb.height()));
    for (int row = 0; row < rgb.height(); ++row) {
        std::memcpy(bytes.data() + static_cast<std::size_t>(row) * rowBytes, rgb.constScanLine(row),
                    rowBytes);
    }
    return bytes;
}

}  // namespace qttest
