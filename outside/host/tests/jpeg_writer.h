// Writes JPEG files for the host's tests through libjpeg: 8-bit grey, RGB and CMYK (with or
// without Adobe's marker, whose inks are stored turned round), baseline or progressive, with
// an optional ICC profile, JFIF density and one marker of the test's own; and JPEG files whose
// header is changed after writing, for what libjpeg's writer refuses to write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
// libjpeg needs size_t and FILE declared before its header.
#include <jpeglib.h>

namespace hosttest {

struct JpegPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 3;  ///< 1 grey, 3 RGB (stored as YCbCr), 4 CMYK; any other count of no colour
    std::vector<std::uint8_t> samples;  ///< interleaved; CMYK with 0 for no ink
    bool progressive = false;
    bool optimized = false;   ///< Huffman tables made for the image (progressive files always are)
    bool adobeMarker = true;  ///< CMYK only: Adobe's marker, and the inks stored turned round
    std::vector<std::uint8_t> icc;
    std::uint8_t densityUnit = 0;  ///< 0 aspect ratio only, 1 per inch, 2 per centimetre
    std::uint16_t density = 1;
    std::vector<std::uint8_t> app2Marker;  ///< written as it is, when not empty
};

inline constexpr int kJpegFullQuality = 100;
inline constexpr std::uint8_t kJpegFullSample = 255;

/// The JPEG file of `picture`, its components at full resolution and the best quality.
inline std::vector<std::uint8_t> jpegBytes(const JpegPicture& picture) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);  // a writer's fault ends the test program
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long bufferBytes = 0;
    jpeg_mem_dest(&info, &buffer, &bufferBytes);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = picture.channels;
    info.in_color_space = picture.channels == 1   ? JCS_GRAYSCALE
                          : picture.channels == 3 ? JCS_RGB
                          : picture.channels == 4 ? JCS_CMYK
                                                  : JCS_UNKNOWN;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegFullQuality, TRUE);
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    const bool invertedInks = picture.channels == 4 && picture.adobeMarker;
    info.write_Adobe_marker = invertedInks ? TRUE : FALSE;
    info.write_JFIF_header = picture.channels == 4 ? FALSE : TRUE;
    info.density_unit = picture.densityUnit;
    info.X_density = info.Y_density = picture.density;
    info.optimize_coding = picture.optimized ? TRUE : FALSE;
    if (picture.progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    if (!picture.icc.empty()) {
        jpeg_write_icc_profile(&info, picture.icc.data(),
                               static_cast<unsigned int>(picture.icc.size()));
    }
    if (!picture.app2Marker.empty()) {
        jpeg_write_marker(&info, JPEG_APP0 + 2, picture.app2Marker.data(),
                          static_cast<unsigned int>(picture.app2Marker.size()));
    }
    const std::size_t rowSamples = std::size_t{picture.width} * picture.channels;
    std::vector<JSAMPLE> row(rowSamples);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* in = picture.samples.data() + info.next_scanline * rowSamples;
        for (std::size_t i = 0; i < rowSamples; ++i) {
            row[i] = invertedInks ? static_cast<JSAMPLE>(kJpegFullSample - in[i]) : in[i];
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + bufferBytes);
    std::free(buffer);
    return bytes;
}

/// Where the segment of the first marker `code` in `jpeg` starts, behind the marker and its
/// length; 0 when it has none.
inline std::size_t segmentAt(const std::vector<std::uint8_t>& jpeg, std::uint8_t code) {
    constexpr std::uint8_t kMarker = 0xFF;
    constexpr std::size_t kMarkerAndLength = 4;
    for (std::size_t i = 0; i + kMarkerAndLength < jpeg.size(); ++i) {
        if (jpeg[i] == kMarker && jpeg[i + 1] == code) {
            return i + kMarkerAndLength;
        }
    }
    return 0;
}

inline constexpr std::uint8_t kBaselineFrame = 0xC0;
inline constexpr std::uint8_t kProgressiveFrame = 0xC2;
inline constexpr std::uint8_t kStartOfScan = 0xDA;

/// Where the frame header's sample precision lies in `jpeg` (its height and width follow, two
/// bytes each, then the component count).
inline std::size_t frameHeaderAt(const std::vector<std::uint8_t>& jpeg) {
    const std::size_t baseline = segmentAt(jpeg, kBaselineFrame);
    return baseline != 0 ? baseline : segmentAt(jpeg, kProgressiveFrame);
}

/// Where the coded data of the first scan of `jpeg` start.
inline std::size_t codedDataAt(const std::vector<std::uint8_t>& jpeg) {
    constexpr std::size_t kLengthBytes = 2;
    const std::size_t header = segmentAt(jpeg, kStartOfScan);
    return header - kLengthBytes + (std::size_t{jpeg[header - 2]} << 8 | jpeg[header - 1]);
}

/// `jpeg` whose frame header claims `width` × `height` for the same coded data.
inline std::vector<std::uint8_t> jpegClaimingSides(std::vector<std::uint8_t> jpeg,
                                                   std::uint16_t width, std::uint16_t height) {
    const std::size_t at = frameHeaderAt(jpeg);
    jpeg[at + 1] = static_cast<std::uint8_t>(height >> 8);
    jpeg[at + 2] = static_cast<std::uint8_t>(height);
    jpeg[at + 3] = static_cast<std::uint8_t>(width >> 8);
    jpeg[at + 4] = static_cast<std::uint8_t>(width);
    return jpeg;
}

}  // namespace hosttest
