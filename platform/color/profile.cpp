// Profiles on lcms2; bytes held by the caller are read through an I/O handler of our own, so they
// are never copied.
#include "color/profile.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "cf/regular_file.h"

namespace color {
namespace {

constexpr char kFileScheme[] = "file://";
constexpr char kLocalHost[] = "localhost";

// Read-only view of the caller's bytes; lives as long as the lcms2 profile that reads it.
struct BorrowedBytes {
    const std::byte* data;
    std::uint32_t size;
    // Stays at or below size: seeking refuses anything beyond it and reading checks what is left,
    // so size - position cannot wrap.
    std::uint32_t position;
};

BorrowedBytes& bytesOf(cmsIOHANDLER* io) {
    return *static_cast<BorrowedBytes*>(io->stream);
}

// Reads all or nothing: with 4 bytes left, a request for 2 items of 4 bytes returns 0 and leaves
// the position where it was.
cmsUInt32Number readBorrowed(cmsIOHANDLER* io, void* buffer, cmsUInt32Number size,
                             cmsUInt32Number count) {
    BorrowedBytes& bytes = bytesOf(io);
    // Multiplied in 64 bits, since 65536 items of 65536 bytes would wrap to 0 in 32 bits and pass
    // the check below.
    const std::uint64_t length = std::uint64_t{size} * count;
    if (length > bytes.size - bytes.position) {
        return 0;
    }
    std::memcpy(buffer, bytes.data + bytes.position, static_cast<std::size_t>(length));
    bytes.position += static_cast<std::uint32_t>(length);
    return count;
}

cmsBool seekBorrowed(cmsIOHANDLER* io, cmsUInt32Number offset) {
    BorrowedBytes& bytes = bytesOf(io);
    // The end itself is a valid position; a read of one byte or more from there returns 0.
    if (offset > bytes.size) {
        return FALSE;
    }
    bytes.position = offset;
    return TRUE;
}

cmsUInt32Number tellBorrowed(cmsIOHANDLER* io) {
    return bytesOf(io).position;
}

cmsBool writeRefused(cmsIOHANDLER*, cmsUInt32Number, const void*) {
    return FALSE;
}

// Frees the view and the handler that openBytes allocated. The bytes themselves belong to the
// caller and are left alone.
cmsBool closeBorrowed(cmsIOHANDLER* io) {
    delete static_cast<BorrowedBytes*>(io->stream);
    delete io;
    return TRUE;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes %XX escapes; "" when an escape is malformed or decodes to a NUL.
std::string percentDecoded(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must lie inside the text, so "%4" at its end is refused. The second is
        // looked at only when the first is valid, which keeps its index in range.
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) {
            return {};
        }
        // "%41" gives 4 * 16 + 1 = 65, the letter A.
        decoded += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return decoded;
}

}  // namespace

std::filesystem::path pathFromFileUrl(const std::string& url) {
    const std::size_t schemeLength = sizeof(kFileScheme) - 1;
    if (url.compare(0, schemeLength, kFileScheme) != 0) {
        return {};
    }
    const std::size_t pathStart = url.find('/', schemeLength);
    if (pathStart == std::string::npos) {
        return {};
    }
    const std::string host = url.substr(schemeLength, pathStart - schemeLength);
    if (!host.empty() && host != kLocalHost) {
        return {};
    }
    // The leading slash is kept, so the path is absolute. Decoding comes after the split, so an
    // escaped slash cannot end the host.
    return percentDecoded(url.substr(pathStart));
}

// Takes ownership of an lcms2 handle. Null passes through, so the open functions can hand over
// lcms2's result unchecked, and a Profile made here has a handle to close.
std::shared_ptr<Profile> Profile::adopt(void* handle) {
    if (handle == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<Profile>(new Profile(handle));
}

std::shared_ptr<Profile> Profile::openPath(const std::filesystem::path& path) {
    // Only a regular file is opened, and without waiting: a pipe at a profile's name, which a
    // settings file may name, holds nobody.
    std::FILE* stream = cf::openRegularFileStream(path);
    if (stream == nullptr) {
        return nullptr;
    }
    // lcms2 closes the stream with the profile, or at once when it holds no profile.
    return adopt(cmsOpenProfileFromStream(stream, "r"));
}

std::shared_ptr<Profile> Profile::openUrl(const std::string& url) {
    const std::filesystem::path path = pathFromFileUrl(url);
    return path.empty() ? nullptr : openPath(path);
}

std::shared_ptr<Profile> Profile::openBytes(std::span<const std::byte> bytes) {
    // The view and lcms2 both count in 32 bits, so a larger span would be cut short by the casts
    // below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return nullptr;
    }
    // The braces zero the fields that are not set here.
    auto* io = new cmsIOHANDLER{};
    io->stream = new BorrowedBytes{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
    // lcms2 limits the size claimed in the profile's header to this one.
    io->ReportedSize = static_cast<cmsUInt32Number>(bytes.size());
    io->Read = readBorrowed;
    io->Seek = seekBorrowed;
    io->Tell = tellBorrowed;
    io->Write = writeRefused;
    io->Close = closeBorrowed;
    // lcms2 owns the handler from here on and closes it with the profile, or at once on failure.
    return adopt(cmsOpenProfileFromIOhandlerTHR(nullptr, io));
}

Profile::~Profile() {
    // For a profile from openBytes this also runs closeBorrowed, so the caller's bytes must
    // outlive this call.
    cmsCloseProfile(handle_);
}

Signature Profile::colorSpace() const {
    return cmsGetColorSpace(handle_);
}

Signature Profile::deviceClass() const {
    return cmsGetDeviceClass(handle_);
}

std::uint32_t Profile::version() const {
    return cmsGetEncodedICCversion(handle_);
}

Signature Profile::manufacturer() const {
    return cmsGetHeaderManufacturer(handle_);
}

Signature Profile::model() const {
    return cmsGetHeaderModel(handle_);
}

std::optional<std::vector<std::byte>> Profile::rawTag(Signature tag) const {
    const auto signature = static_cast<cmsTagSignature>(tag);
    if (!cmsIsTag(handle_, signature)) {
        return std::nullopt;
    }
    // Without a buffer, lcms2 only reports the tag's size; the second call fetches the bytes.
    const cmsUInt32Number size = cmsReadRawTag(handle_, signature, nullptr, 0);
    std::vector<std::byte> bytes(size);
    // An empty tag or a read of another length counts as no tag, so a returned vector is complete
    // and not empty.
    if (size == 0 || cmsReadRawTag(handle_, signature, bytes.data(), size) != size) {
        return std::nullopt;
    }
    return bytes;
}

std::span<const std::byte> Profile::contents() const {
    // Owners on several threads may ask at once: one writes while the others wait. The vector does
    // not change afterwards, so the returned span holds as long as the profile. A refusal by lcms2
    // is kept as well and not tried again.
    std::call_once(contentsWritten_, [this] {
        cmsUInt32Number size = 0;
        if (cmsSaveProfileToMem(handle_, nullptr, &size) == 0) {
            return;
        }
        contents_.resize(size);
        if (cmsSaveProfileToMem(handle_, contents_.data(), &size) == 0) {
            // Drops the buffer, which may be partly written, so that failure shows as empty.
            contents_.clear();
        }
    });
    return contents_;
}

std::string Profile::description() const {
    // The size reported here includes the closing NUL.
    const cmsUInt32Number size = cmsGetProfileInfoASCII(handle_, cmsInfoDescription, cmsNoLanguage,
                                                        cmsNoCountry, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string text(size, '\0');
    cmsGetProfileInfoASCII(handle_, cmsInfoDescription, cmsNoLanguage, cmsNoCountry, text.data(),
                           size);
    // Cuts the text at its first NUL: "sRGB" arrives with size 5 and ends up 4 characters long.
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace color
