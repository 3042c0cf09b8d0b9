// Image files by their signature, read from memory or from regular files only.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "cf/regular_file.h"
#include "image_file_internal.h"

namespace host {

namespace {

constexpr std::uint8_t kPngSignature[kPngSignatureBytes] = {0x89, 'P',  'N',  'G',
                                                            '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kTiffLittle[] = {'I', 'I', 42, 0};
constexpr std::uint8_t kTiffBig[] = {'M', 'M', 0, 42};
constexpr std::uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};  // start of image, then a marker
constexpr const char* kOtherFormat = "neither a TIFF, a PNG nor a JPEG file";

enum class Format { Png, Tiff, Jpeg, Other };

// `N` comes from the array, so the whole signature is compared. Input shorter than that is no
// match, and the size test comes first to keep the comparison inside the bytes.
template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::uint8_t (&signature)[N]) {
    return bytes.size() >= N && std::equal(signature, signature + N, bytes.begin());
}

Format formatOf(std::span<const std::uint8_t> start) {
    if (startsWith(start, kPngSignature)) {
        return Format::Png;
    }
    if (startsWith(start, kTiffLittle) || startsWith(start, kTiffBig)) {
        return Format::Tiff;
    }
    if (startsWith(start, kJpegStart)) {
        return Format::Jpeg;
    }
    return Format::Other;
}

// Runs `read`, reporting memory that cannot be had as the reason instead of throwing.
template <typename Read>
std::optional<Image> reportingMemory(const Read& read, std::string* error) {
    // Only a failed allocation becomes a reason in `*error`; other exceptions pass through to the
    // caller.
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return fail(error, "out of memory for the image");
    }
}

std::optional<Image> readOpenFile(cf::RegularFile& file, std::string* error) {
    std::uint8_t start[kPngSignatureBytes] = {};
    // A file shorter than the longest signature is read as far as it goes: one of 5 bytes gives 5,
    // enough to match a TIFF or JPEG start but not the PNG one.
    const std::size_t startBytes = std::min<std::uintmax_t>(file.size(), sizeof start);
    if (!file.readExactly(start, startBytes)) {
        return fail(error, cf::fileReadStatusText(cf::FileReadStatus::Unreadable));
    }
    // The span covers just the bytes read, so the zeros that fill the rest of `start` never take
    // part in a match.
    const Format format = formatOf({start, startBytes});
    switch (format) {
        case Format::Png:
            // The signature has already been consumed, so the reader's first call gets the bytes
            // right after it. The memory path starts at the same place.
            return readPng(
                file.size(),
                [&file](std::uint8_t* out, std::size_t count) {
                    return file.readExactly(out, count);
                },
                error);
        case Format::Tiff:
        case Format::Jpeg: {
            // libtiff and libjpeg read the file from its start, through its descriptor.
            const int descriptor = file.release();
            if (::lseek(descriptor, 0, SEEK_SET) != 0) {
                ::close(descriptor);
                return fail(error, cf::fileReadStatusText(cf::FileReadStatus::Unreadable));
            }
            return format == Format::Tiff ? readTiff(descriptor, file.size(), error)
                                          : readJpeg(descriptor, file.size(), error);
        }
        case Format::Other:
            break;
    }
    return fail(error, kOtherFormat);
}

std::optional<Image> decodeBytes(std::span<const std::uint8_t> bytes, std::string* error) {
    switch (formatOf(bytes)) {
        case Format::Png: {
            // Starts behind the signature, which `formatOf` has just matched; the input therefore
            // holds at least that many bytes.
            std::size_t position = kPngSignatureBytes;
            return readPng(
                bytes.size(),
                [bytes, &position](std::uint8_t* out, std::size_t count) {
                    // `position` never exceeds the size, so the subtraction cannot wrap, whereas
                    // `position + count` could for a huge count. With 20 bytes and position 8, 12
                    // remain: a request for 13 fails, copies nothing and leaves the position as it
                    // was.
                    if (bytes.size() - position < count) {
                        return false;
                    }
                    std::memcpy(out, bytes.data() + position, count);
                    position += count;
                    return true;
                },
                error);
        }
        case Format::Tiff:
            return decodeTiff(bytes, error);
        case Format::Jpeg:
            return decodeJpeg(bytes, error);
        case Format::Other:
            break;
    }
    return fail(error, kOtherFormat);
}

}  // namespace

std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
    return reportingMemory([&] { return decodeBytes(bytes, error); }, error);
}

std::optional<Image> readImage(const std::filesystem::path& path, std::string* error) {
    cf::RegularFile file(path);
    // The file's own status supplies the reason, before any format is looked at.
    if (!file.isOpen()) {
        return fail(error, cf::fileReadStatusText(file.status()));
    }
    return reportingMemory([&] { return readOpenFile(file, error); }, error);
}

}  // namespace host
