// JPEG images through libjpeg, read from memory or from files: baseline and progressive, 8-bit
// grey, RGB and CMYK, with their ICC profile and JFIF resolution. Every block of the image must
// find a bit of the file before the samples' memory is taken, and a file cut short or with damaged
// data is refused rather than read with the grey libjpeg fills in.
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
// libjpeg needs size_t and FILE declared before its headers.
#include <jpeglib.h>
// Its messages' codes, behind the configuration that jpeglib.h brings in.
#include <jerror.h>

#include "cf/regular_file.h"
#include "image_file_internal.h"
#include "image_file_memory.h"

namespace host {

namespace {

constexpr UINT8 kDensityPerInch = 1;
constexpr UINT8 kDensityPerCentimetre = 2;
constexpr int kIccMarker = JPEG_APP0 + 2;
constexpr unsigned kLargestMarkerBytes = 0xFFFF;
constexpr int kEightBits = 8;
constexpr JSAMPLE kFullSample = MAXJSAMPLE;
constexpr const char* kKindNotPrinted = "JPEG of a kind not printed (8-bit grey, RGB or CMYK)";

// Each 8 × 8 block of each component takes at least one bit of the file's coded data: the
// Huffman code of its DC difference, in a sequential scan as in a progressive file's first scan.
constexpr std::uint64_t kBlocksPerByte = 8;

// The warnings after which libjpeg's rows are no longer the file's: coded data that are damaged.
constexpr int kDamagedData[] = {JWRN_HIT_MARKER, JWRN_HUFF_BAD_CODE, JWRN_ARITH_BAD_CODE,
                                JWRN_MUST_RESYNC};

// The reader's state lives outside the function that calls setjmp, so that a jump back leaves
// nothing half-built on its stack; libjpeg's memory goes with it.
struct JpegRead {
    JpegRead() {
        info.err = jpeg_std_error(&manager);
        info.client_data = this;  // kept by jpeg_create_decompress
    }
    JpegRead(const JpegRead&) = delete;
    JpegRead& operator=(const JpegRead&) = delete;
    ~JpegRead() { jpeg_destroy_decompress(&info); }

    jpeg_decompress_struct info{};
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    bool cutShort = false;        ///< the data ended before the image did
    bool profileRefused = false;  ///< the ICC markers do not fit together
    Image image;
    std::vector<JSAMPLE> row;  ///< one row as libjpeg gives it
};

// Where libjpeg reads the file from: the bytes in memory, or an open stream.
struct JpegSource {
    std::span<const std::uint8_t> bytes;
    std::FILE* stream = nullptr;
};

JpegRead& readOf(j_common_ptr info) {
    return *static_cast<JpegRead*>(info->client_data);
}

// Ends the read at the setjmp of `readHeaderAndRows` without a word on the console.
[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(readOf(info).jump, 1);
}

// libjpeg reads on past a cut (filling in grey) and past damaged data; either ends the read at
// once. A profile whose markers do not fit is noted, so that the image is refused, not printed
// without it.
void noteMessage(j_common_ptr info, int level) {
    if (level >= 0) {
        return;  // trace messages
    }
    JpegRead& read = readOf(info);
    const int code = info->err->msg_code;
    if (code == JWRN_BOGUS_ICC) {
        read.profileRefused = true;
        return;
    }
    read.cutShort = code == JWRN_JPEG_EOF;
    if (read.cutShort || std::ranges::find(kDamagedData, code) != std::end(kDamagedData)) {
        jumpBack(info);
    }
}

// Why libjpeg ended the read.
const char* failureOf(const JpegRead& read) {
    if (read.cutShort) {
        return "JPEG file cut short";
    }
    return read.manager.msg_code == JERR_BAD_PRECISION ? kKindNotPrinted : "damaged JPEG file";
}

// The channels of the image libjpeg gives for the file's colour space, with the space it gives
// them in; 0 when the stand-in does not print it.
int channelsOf(J_COLOR_SPACE fileSpace, J_COLOR_SPACE& outSpace) {
    switch (fileSpace) {
        case JCS_GRAYSCALE:
            outSpace = JCS_GRAYSCALE;
            return 1;
        case JCS_YCbCr:
        case JCS_RGB:
            outSpace = JCS_RGB;
            return 3;
        case JCS_CMYK:
        case JCS_YCCK:
            outSpace = JCS_CMYK;
            return 4;
        default:
            return 0;
    }
}

// The 8 × 8 blocks of every component the header calls for.
std::uint64_t blocksOf(const jpeg_decompress_struct& info) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        blocks +=
            std::uint64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
    }
    return blocks;
}

bool readProfile(JpegRead& read, std::string* error) {
    JOCTET* profile = nullptr;
    unsigned int profileSize = 0;
    if (jpeg_read_icc_profile(&read.info, &profile, &profileSize) != 0) {
        const std::unique_ptr<JOCTET, decltype(&std::free)> owned(profile, &std::free);
        read.image.iccProfile.assign(profile, profile + profileSize);
    } else if (read.profileRefused) {
        return failed(error, kProfileUnreadable);
    }
    return true;
}

void readResolution(JpegRead& read) {
    const jpeg_decompress_struct& info = read.info;
    if (!info.saw_JFIF_marker ||
        (info.density_unit != kDensityPerInch && info.density_unit != kDensityPerCentimetre)) {
        return;
    }
    const double scale = info.density_unit == kDensityPerCentimetre ? kCentimetresPerInch : 1;
    read.image.resolutionX = info.X_density * scale;
    read.image.resolutionY = info.Y_density * scale;
}

// Reads the next row into the samples; Adobe's CMYK files hold their inks turned round (0 for
// full ink), which the host's CMYK, white at 0, turns back.
void readRow(JpegRead& read, bool invertedInks) {
    Image& image = read.image;
    const std::size_t y = read.info.output_scanline;
    JSAMPROW row = read.row.data();
    jpeg_read_scanlines(&read.info, &row, 1);
    std::uint16_t* samples = image.samples.data() + y * read.row.size();
    std::transform(read.row.begin(), read.row.end(), samples, [invertedInks](JSAMPLE sample) {
        return static_cast<std::uint16_t>(invertedInks ? kFullSample - sample : sample);
    });
}

bool readHeaderAndRows(JpegRead& read, const JpegSource& source, std::uint64_t fileSize,
                       std::string* error) {
    if (setjmp(read.jump) != 0) {
        return failed(error, failureOf(read));
    }
    jpeg_decompress_struct& info = read.info;
    jpeg_create_decompress(&info);
    if (source.stream != nullptr) {
        jpeg_stdio_src(&info, source.stream);
    } else {
        jpeg_mem_src(&info, source.bytes.data(), source.bytes.size());
    }
    jpeg_save_markers(&info, kIccMarker, kLargestMarkerBytes);
    jpeg_read_header(&info, TRUE);
    Image& image = read.image;
    image.channels = channelsOf(info.jpeg_color_space, info.out_color_space);
    image.bits = kEightBits;  // libjpeg refuses other precisions as it reads the header
    if (image.channels == 0) {
        return failed(error, kKindNotPrinted);
    }
    // Checked before the decompression starts, which takes the coefficients of the whole image
    // for a progressive file.
    if (!sizeAllowed(info.image_width, info.image_height, error) ||
        !dataCanHold(blocksOf(info), fileSize, kBlocksPerByte, error)) {
        return false;
    }
    if (!readProfile(read, error)) {
        return false;
    }
    readResolution(read);
    image.width = info.image_width;
    image.height = info.image_height;
    allocateSamples(image);
    read.row.resize(std::size_t{image.width} * static_cast<std::size_t>(image.channels));
    jpeg_start_decompress(&info);
    const bool invertedInks = image.channels == 4 && info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        readRow(read, invertedInks);
    }
    jpeg_finish_decompress(&info);
    return true;
}

std::optional<Image> readFrom(const JpegSource& source, std::uint64_t fileSize,
                              std::string* error) {
    JpegRead read;
    read.manager.error_exit = jumpBack;
    read.manager.emit_message = noteMessage;
    if (!readHeaderAndRows(read, source, fileSize, error)) {
        return std::nullopt;
    }
    return std::move(read.image);
}

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

}  // namespace

std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, std::string* error) {
    return readFrom({bytes}, bytes.size(), error);
}

std::optional<Image> readJpeg(int descriptor, std::uintmax_t fileSize, std::string* error) {
    const std::unique_ptr<std::FILE, StreamCloser> stream(::fdopen(descriptor, "rb"));
    if (stream == nullptr) {
        ::close(descriptor);
        return fail(error, cf::fileReadStatusText(cf::FileReadStatus::Unreadable));
    }
    return readFrom({{}, stream.get()}, fileSize, error);
}

}  // namespace host
