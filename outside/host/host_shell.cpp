// The host stand-in's record and callbacks.
#include "host_shell.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <span>
#include <string_view>
#include <system_error>

#include "cf/folders.h"
#include "color/profile.h"
#include "color/standard_profiles.h"
#include "color/transform.h"
#include "working_space.h"

namespace host {

namespace {

constexpr std::int32_t kAdvanceToRequest = 2;
constexpr std::int32_t kHostFailure = -1;
constexpr std::uint32_t kEditorTop16 = 32768;  // the image editor's 16-bit white
constexpr std::uint32_t kTop16 = 65535;
constexpr std::uint32_t kTop8 = 255;
constexpr double kFixedOne = 65536.0;
constexpr int kSixteenBits = 16;
constexpr std::int32_t kRequestVersion = 1;
constexpr std::int32_t kRequest16Bit = 2;

// The image editor's modes: 1 grey, 3 RGB, 4 CMYK, and 10, 11 and 13 their 16-bit forms.
std::uint16_t imageMode(int channels, int bits) {
    constexpr std::uint16_t kGrey = 1, kRgb = 3, kCmyk = 4;
    constexpr std::uint16_t kGrey16 = 10, kRgb16 = 11, kCmyk16 = 13;
    const bool wide = bits == 16;
    if (channels == 1) {
        return wide ? kGrey16 : kGrey;
    }
    if (channels == 3) {
        return wide ? kRgb16 : kRgb;
    }
    return wide ? kCmyk16 : kCmyk;
}

// Resolution as 16.16 fixed point: 300 ppi becomes 300 * 65536 = 19660800. Zero or a negative
// value, as for an image that states none, is replaced by the default resolution.
std::int32_t fixed(double ppi) {
    return static_cast<std::int32_t>((ppi > 0 ? ppi : kDefaultResolution) * kFixedOne);
}

// The span only points at the bytes. Callers take a null result to mean a profile that cannot be
// read.
std::shared_ptr<color::Profile> profileOf(const std::vector<std::uint8_t>& bytes) {
    return color::Profile::openBytes(
        std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

color::Layout layoutOf(int channels) {
    return channels == 1 ? color::Layout::Grey
                         : (channels == 3 ? color::Layout::Rgb : color::Layout::Cmyk);
}

// 257 spreads 8 bits evenly over 16: 255 becomes 65535 and 128 becomes 32896, so both ends of the
// range are met exactly.
std::uint16_t widen(std::uint16_t value, int bits) {
    return bits == 16 ? value : static_cast<std::uint16_t>(value * 257);
}

// A file URL of an absolute path, every byte but the unreserved ones and the separators escaped.
std::string fileUrlOf(const std::filesystem::path& path) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    constexpr std::string_view kKept = "-._~/";
    std::string url = "file://";
    // The unsigned type matters: a byte above 127 would otherwise be negative, both for isalnum()
    // and as an index into the digits. A space, 0x20, becomes "%20".
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) != 0 || kKept.find(static_cast<char>(c)) != std::string_view::npos) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHexDigits[c >> 4];
            url += kHexDigits[c & 0xF];
        }
    }
    return url;
}

}  // namespace

// Returns null with the reason in `*error` when preparing fails. The shell lives on the heap
// because its table holds pointers to the shell and its members, so it must not move.
std::unique_ptr<HostShell> HostShell::create(Image image, HostType type, std::string documentName,
                                             std::string* error) {
    std::unique_ptr<HostShell> shell(
        new HostShell(std::move(image), type, std::move(documentName), nullptr));
    return shell->prepare(error) ? std::move(shell) : nullptr;
}

// For an image whose rows come from a reader: the description needs no samples, since the editor
// path takes them all through `rows`. With null rows the constructor falls back to the
// description's samples.
std::unique_ptr<HostShell> HostShell::createEditor(Image description,
                                                   std::unique_ptr<ImageRows> rows,
                                                   std::string documentName, std::string* error) {
    std::unique_ptr<HostShell> shell(new HostShell(std::move(description), HostType::ImageEditor,
                                                   std::move(documentName), std::move(rows)));
    return shell->prepare(error) ? std::move(shell) : nullptr;
}

HostShell::HostShell(Image image, HostType type, std::string documentName,
                     std::unique_ptr<ImageRows> rows)
    : image_(std::move(image)),
      type_(type),
      documentName_(std::move(documentName)),
      rows_(std::move(rows)) {
    // The row source is built on the address of the samples in the member, not in the moved-from
    // argument. image_.samples must therefore not be resized while the shell lives.
    if (rows_ == nullptr) {
        rows_ = std::make_unique<HeldRows>(image_.samples.data(), image_.width, image_.channels);
    }
}

HostShell::~HostShell() {
    // Frees what the core allocated through allocate() and did not give back; freeBuffer() takes
    // its buffers off this list.
    for (void* buffer : buffers_) {
        std::free(buffer);
    }
    // Only a file that this shell wrote is removed, not the installed sRGB profile that
    // profileFile_ may name instead. The error_code form keeps a failed removal from throwing in
    // the destructor.
    if (ownProfileFile_) {
        std::error_code ignored;
        std::filesystem::remove(profileFile_, ignored);
    }
}

bool HostShell::prepare(std::string* error) {
    // An image without a profile is in the host's working space, as in an image editor.
    const bool ownProfile = !image_.iccProfile.empty();
    // From here on profile_ is what the samples are in. image_.iccProfile stays as it was, because
    // later steps still need to know whether the image brought its own.
    profile_ = ownProfile ? image_.iccProfile : workingSpaceProfile(image_.channels);
    if (profile_.empty() && image_.channels == 4) {
        *error = "a CMYK image needs its embedded profile";
        return false;
    }
    // Opened only to find out now whether it can be read; the opened profile is dropped again.
    if (profileOf(profile_) == nullptr) {
        *error = ownProfile ? "the image's embedded profile cannot be read"
                            : "the host's working space profile cannot be read";
        return false;
    }
    CommonInfoTable& t = table_;
    t.hostType = static_cast<std::uint8_t>(type_);
    t.imageWidth = image_.width;
    t.imageHeight = image_.height;
    t.bitsPerChannel = static_cast<std::uint16_t>(image_.bits);
    t.horizontalResolution = fixed(image_.resolutionX);
    // A missing vertical resolution takes the horizontal one, and if that is missing too, fixed()
    // supplies the default for both.
    t.verticalResolution = fixed(image_.resolutionY > 0 ? image_.resolutionY : image_.resolutionX);
    t.documentName = &documentName_;
    // The callbacks are static and find their shell again through self(reference); this is the
    // shell's address stored for that purpose.
    t.hostReference = this;
    // RGB images with their own profile, and CMYK ones, are matched into the Adobe RGB (1998)
    // working space; RGB images without one count as sRGB, and grey ones are matched into sRGB.
    const bool matched =
        (image_.channels == 3 && !image_.iccProfile.empty()) || image_.channels == 4;
    t.sourceKind = matched ? kSourceKindAdobeRgb : kSourceKindSrgb;
    if (type_ == HostType::ImageEditor) {
        t.imageMode = imageMode(image_.channels, image_.bits);
        // Points into profile_, which must keep its contents as long as the table is in use.
        t.profile.bytes = profile_.data();
        t.profile.byteCount = static_cast<std::uint32_t>(profile_.size());
        t.advanceStateProc = &HostShell::advanceState;
        // The cast hides the real parameter list from the compiler. A changed signature of such a
        // callback still compiles, so it must be kept in step with the caller by hand.
        t.callbacks238[1] = reinterpret_cast<HostProc>(&HostShell::samples16To8);
        t.callbacks238[2] = reinterpret_cast<HostProc>(&HostShell::samples8To16);
        return true;
    }
    return preparePhotoApplication(error);
}

// The photo application hands out RGB lines in a profile of its own: the image's, or sRGB for
// grey and CMYK images, which it converts first, and for RGB images without one.
bool HostShell::preparePhotoApplication(std::string* error) {
    CommonInfoTable& t = table_;
    // The mode is RGB whatever the image was, because line() hands out only the converted RGB
    // samples.
    t.imageMode = imageMode(kRgbChannels, image_.bits);
    t.files.sizes[0] = image_.width;
    t.files.sizes[1] = image_.height;
    // Replaces the kind that prepare() set. The outcome differs only for grey images, which change
    // from sRGB to Adobe RGB here.
    t.sourceKind =
        image_.channels == 3 && image_.iccProfile.empty() ? kSourceKindSrgb : kSourceKindAdobeRgb;
    t.imageCountProc = reinterpret_cast<HostProc>(&HostShell::imageCount);
    t.imageDescriptionProc = reinterpret_cast<HostProc>(&HostShell::describe);
    t.openImageProc = reinterpret_cast<HostProc>(&HostShell::open);
    t.allocateBufferProc = reinterpret_cast<HostProc>(&HostShell::allocate);
    t.defineSourceRectProc = reinterpret_cast<HostProc>(&HostShell::defineRect);
    t.turnImageProc = reinterpret_cast<HostProc>(&HostShell::turn);
    t.freeBufferProc = reinterpret_cast<HostProc>(&HostShell::freeBuffer);
    t.closeImageProc = reinterpret_cast<HostProc>(&HostShell::close);
    t.lineProc = &HostShell::line;

    // Widened before multiplying, as 70000 by 70000 pixels would already overflow 32 bits.
    const std::size_t pixels = std::size_t{image_.width} * image_.height;
    rgb_.resize(pixels * kRgbChannels);
    if (image_.channels == 3) {
        // rgb_ holds 16-bit samples for both depths, so line() has a single format to read from.
        for (std::size_t i = 0; i < rgb_.size(); ++i) {
            rgb_[i] = widen(image_.samples[i], image_.bits);
        }
    } else {
        const auto source = profileOf(profile_);
        // If either profile does not open, the transform stays null and the conversion fails below
        // with its message.
        const auto srgb =
            color::Profile::openPath(color::standardProfilePath(color::StandardProfile::Srgb));
        const auto transform =
            source && srgb ? color::Transform::create(source, srgb, color::Intent::Perceptual)
                           : nullptr;
        // The samples are widened first because the transform is told that both sides are 16 bits
        // deep.
        std::vector<std::uint16_t> wide(image_.samples.size());
        std::transform(image_.samples.begin(), image_.samples.end(), wide.begin(),
                       [this](std::uint16_t v) { return widen(v, image_.bits); });
        if (transform == nullptr ||
            !transform->convert(wide.data(), {layoutOf(image_.channels), color::Depth::Sixteen},
                                rgb_.data(), {color::Layout::Rgb, color::Depth::Sixteen}, pixels)) {
            *error = "the image cannot be converted into sRGB";
            return false;
        }
    }
    if (image_.channels == 3 && !image_.iccProfile.empty()) {
        profileFile_ =
            cf::Folders::temporary() / ("stratoline-host-" + std::to_string(::getpid()) + ".icc");
        std::ofstream file(profileFile_, std::ios::binary);
        file.write(reinterpret_cast<const char*>(image_.iccProfile.data()),
                   static_cast<std::streamsize>(image_.iccProfile.size()));
        // Set before the write is checked, so the destructor also removes a file that was only
        // partly written.
        ownProfileFile_ = true;
        if (!file) {
            *error = "the image's profile cannot be written for the print core";
            return false;
        }
    } else {
        profileFile_ = color::standardProfilePath(color::StandardProfile::Srgb);
    }
    // Made only now because it keeps to the buffer of rgb_, which has its final size and contents
    // at this point.
    rgbRows_ = std::make_unique<HeldRows>(rgb_.data(), image_.width, kRgbChannels);
    // The profile is named in two forms: the plain path, which open() hands out, and the URL for
    // the table. Both are members because the core receives pointers to them.
    profileReference_ = cf::Value(profileFile_.string());
    profileUrl_ = cf::Value(fileUrlOf(profileFile_));
    t.profile.fileUrl = &profileUrl_;
    return true;
}

// The photo application's preview shows the converted 16-bit RGB samples, the image editor's the
// image in its own channels and depth. The result holds plain pointers to the shell's row sources,
// so the shell must outlive it.
PreviewSource HostShell::previewSource() const {
    if (type_ == HostType::PhotoApplication) {
        return {rgbRows_.get(), image_.width, image_.height, kRgbChannels, kSixteenBits};
    }
    return {rows_.get(), image_.width, image_.height, image_.channels, image_.bits};
}

// Image editor.

void HostShell::editorSamples(const std::uint16_t* samples, std::size_t count,
                              std::uint8_t* out) const {
    // The image editor's CMYK samples count from full ink down.
    const bool inverted = image_.channels == 4;
    // 8-bit samples keep their scale. For CMYK they are turned round, so full ink, 255, becomes 0.
    if (image_.bits != 16) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = static_cast<std::uint8_t>(inverted ? kTop8 - samples[i] : samples[i]);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Scales 0 to 65535 down to 0 to 32768 with rounding: 65535 gives 32768, and 32768 gives
        // 16384. The largest sum is 2147483647, so it fits 32 bits.
        std::uint32_t value = (samples[i] * kEditorTop16 + kTop16 / 2) / kTop16;
        if (inverted) {
            value = kEditorTop16 - value;
        }
        const auto editor = static_cast<std::uint16_t>(value);
        // Copied bytewise because `out` is a byte buffer with no promise of 16-bit alignment.
        std::memcpy(out + 2 * i, &editor, 2);
    }
}

std::int32_t HostShell::advanceState(CommonInfoTable* table, std::int32_t state, void* reference) {
    HostShell& host = self(reference);
    double rect[4];  // the packed record's rectangle, read where its doubles are aligned
    std::memcpy(rect, table->print.rect, sizeof rect);
    // The rectangle is left, top, width and height, and it may touch the image's edges: in an
    // image 100 wide, left 90 with width 10 passes and width 11 fails. Any state but the one for a
    // request is refused too.
    if (state != kAdvanceToRequest || rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 ||
        rect[0] + rect[2] > host.image_.width || rect[1] + rect[3] > host.image_.height) {
        return kHostFailure;
    }
    const auto left = static_cast<std::uint32_t>(rect[0]);
    const auto top = static_cast<std::uint32_t>(rect[1]);
    const auto width = static_cast<std::uint32_t>(rect[2]);
    const auto height = static_cast<std::uint32_t>(rect[3]);
    const std::size_t bytes = host.image_.bits / 8;
    const std::size_t samples =
        std::size_t{width} * static_cast<std::size_t>(host.image_.channels) * height;
    // band_ takes the rows as they are read, and delivered_ the same samples in the editor's form.
    // Both are members so that their memory is reused from band to band.
    host.band_.resize(samples);
    if (!host.rows_->read(left, top, width, height, host.band_.data())) {
        return kHostFailure;
    }
    host.delivered_.resize(samples * bytes);
    host.editorSamples(host.band_.data(), samples, host.delivered_.data());
    // Bytes of one row without padding: 100 RGB pixels of 16 bits give 300 samples and 600 bytes.
    const std::size_t rowBytes = samples / height * bytes;
    // The core gets a pointer into the shell's own buffer. It holds until the next request, which
    // resizes and overwrites that buffer.
    table->print.data = host.delivered_.data();
    table->print.rowBytes = static_cast<std::uint32_t>(rowBytes);
    // Counts rows here, just as line() adds one for each line, so both host types count in the
    // same unit.
    host.deliveries_ += height;
    return 0;
}

std::int32_t HostShell::samples16To8(CommonInfoTable*, const void* source, void* destination,
                                     std::int32_t count, void*) {
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(destination);
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint16_t value = 0;
        std::memcpy(&value, in + 2 * i, 2);
        // Values above the editor's white are held to 32768 first, or they would wrap in 8 bits.
        // With rounding, 32768 gives 255 and 16384 gives 128.
        out[i] = static_cast<std::uint8_t>(
            (std::min<std::uint32_t>(value, kEditorTop16) * kTop8 + kEditorTop16 / 2) /
            kEditorTop16);
    }
    return 0;
}

std::int32_t HostShell::samples8To16(CommonInfoTable*, const void* source, void* destination,
                                     std::int32_t count, void*) {
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(destination);
    for (std::int32_t i = 0; i < count; ++i) {
        // The way back up, rounded: 255 gives 32768 and 128 gives 16448, which samples16To8()
        // turns into 128 again.
        const auto value = static_cast<std::uint16_t>((in[i] * kEditorTop16 + kTop8 / 2) / kTop8);
        std::memcpy(out + 2 * i, &value, 2);
    }
    return 0;
}

// Photo application.

std::int32_t HostShell::imageCount(CommonInfoTable*, std::int32_t* count, void*) {
    *count = 1;
    return 0;
}

std::int32_t HostShell::describe(CommonInfoTable* table, std::int32_t index,
                                 HostImageDescription* description, void* reference) {
    const HostShell& host = self(reference);
    // imageCount() reports one image, so 0 is the only valid index.
    if (index != 0) {
        return kHostFailure;
    }
    *description = {static_cast<double>(host.image_.width), static_cast<double>(host.image_.height),
                    table->horizontalResolution, static_cast<std::int16_t>(host.image_.bits),
                    static_cast<std::int16_t>(host.image_.channels)};
    return 0;
}

std::int32_t HostShell::open(CommonInfoTable*, HostOpenImageRequest* request, void** image,
                             void* reference) {
    HostShell& host = self(reference);
    // One image may be open at a time; a second open fails until close() has been called.
    if (request->requestVersion != kRequestVersion || host.openImages_ != 0) {
        return kHostFailure;
    }
    // Only the 16-bit request gives two bytes per sample; any other value gets 8-bit samples.
    // line() works by this choice until the next open.
    host.bytesPerSample_ = request->sampleRequest == kRequest16Bit ? 2 : 1;
    request->width = static_cast<std::int32_t>(host.image_.width);
    request->height = static_cast<std::int32_t>(host.image_.height);
    request->bytesPerSample = host.bytesPerSample_;
    request->sharpness = static_cast<std::int32_t>(host.table_.files.moreSizes[5]);
    // Lends the address of a member; the shell remains its owner.
    request->profileFile = &host.profileReference_;
    // Starts from the whole image, unturned, so that a rectangle or turn from an earlier opening
    // does not carry over.
    host.rectLeft_ = host.rectTop_ = 0;
    host.rectWidth_ = static_cast<std::int32_t>(host.image_.width);
    host.rectHeight_ = static_cast<std::int32_t>(host.image_.height);
    host.turned_ = false;
    ++host.openImages_;
    *image = &host;
    return 0;
}

std::int32_t HostShell::allocate(CommonInfoTable*, std::uint32_t size, void** buffer,
                                 void* reference) {
    HostShell& host = self(reference);
    *buffer = std::calloc(1, size);
    if (*buffer == nullptr) {
        return kHostFailure;
    }
    // Recorded so that freeBuffer() can recognise the pointer and the destructor can release it if
    // it is not given back.
    host.buffers_.push_back(*buffer);
    return 0;
}

std::int32_t HostShell::defineRect(CommonInfoTable*, void* image, std::int32_t left,
                                   std::int32_t top, std::int32_t width, std::int32_t height,
                                   void* reference) {
    HostShell& host = self(reference);
    // The sums are made in 64 bits, since left plus width could overflow 32 bits and then pass as
    // small. A refused rectangle leaves the previous one in force.
    if (image != &host || left < 0 || top < 0 || width <= 0 || height <= 0 ||
        std::int64_t{left} + width > host.image_.width ||
        std::int64_t{top} + height > host.image_.height) {
        return kHostFailure;
    }
    host.rectLeft_ = left;
    host.rectTop_ = top;
    host.rectWidth_ = width;
    host.rectHeight_ = height;
    return 0;
}

std::int32_t HostShell::turn(CommonInfoTable*, void* image, std::int32_t value, void* reference) {
    HostShell& host = self(reference);
    if (image != &host) {
        return kHostFailure;
    }
    // Only 1 turns the image; any other value sets it back to upright.
    host.turned_ = value == 1;
    return 0;
}

std::int32_t HostShell::freeBuffer(CommonInfoTable*, void* buffer, void* reference) {
    HostShell& host = self(reference);
    // Only pointers handed out by allocate() and still listed are freed. Erasing the entry makes a
    // second call with the same pointer fail instead of freeing it twice.
    const auto found = std::find(host.buffers_.begin(), host.buffers_.end(), buffer);
    if (found == host.buffers_.end()) {
        return kHostFailure;
    }
    std::free(buffer);
    host.buffers_.erase(found);
    return 0;
}

std::int32_t HostShell::close(CommonInfoTable*, void* image, void* reference) {
    HostShell& host = self(reference);
    if (image != &host || host.openImages_ == 0) {
        return kHostFailure;
    }
    // Back at zero, the image can be opened again, while lines are refused until then.
    --host.openImages_;
    return 0;
}

std::int32_t HostShell::line(CommonInfoTable*, void* image, std::int32_t index, void* buffer,
                             std::int32_t* byteCount, void* reference) {
    HostShell& host = self(reference);
    // When turned, each column of the rectangle is handed out as a line: 300 by 200 pixels give
    // 300 lines of 200 pixels instead of 200 lines of 300.
    const std::int32_t lines = host.turned_ ? host.rectWidth_ : host.rectHeight_;
    const std::int32_t pixels = host.turned_ ? host.rectHeight_ : host.rectWidth_;
    const std::int64_t bytes = std::int64_t{pixels} * kRgbChannels * host.bytesPerSample_;
    // On entry `*byteCount` is the room in the buffer, and a line that does not fit is refused
    // before anything is written. On success it is set to the bytes used.
    if (image != &host || host.openImages_ == 0 || index < 0 || index >= lines ||
        bytes > *byteCount) {
        return kHostFailure;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::int32_t i = 0; i < pixels; ++i) {
        // The index chooses the column when turned and the row otherwise, while `i` runs along the
        // other direction. Both are offset by the rectangle's corner.
        const std::int64_t x = host.rectLeft_ + (host.turned_ ? index : i);
        const std::int64_t y = host.rectTop_ + (host.turned_ ? i : index);
        const std::uint16_t* pixel = &host.rgb_[(static_cast<std::size_t>(y) * host.image_.width +
                                                 static_cast<std::size_t>(x)) *
                                                kRgbChannels];
        for (int c = 0; c < kRgbChannels; ++c) {
            // 16-bit samples go out unchanged. For 8 bits they are scaled down with rounding,
            // which undoes widen(): 32896 gives 128 again.
            if (host.bytesPerSample_ == 2) {
                std::memcpy(out, &pixel[c], 2);
                out += 2;
            } else {
                *out++ = static_cast<std::uint8_t>((pixel[c] * kTop8 + kTop16 / 2) / kTop16);
            }
        }
    }
    *byteCount = static_cast<std::int32_t>(bytes);
    ++host.deliveries_;
    return 0;
}

}  // namespace host
