#include "preview/preview_color_process.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "cf/bundle.h"
#include "cf/folders.h"
#include "color/color_frameworks.h"
#include "color/gradation_gamma.h"
#include "preview/preview_tone_curves.h"
#include "record/color_info.h"
#include "tonara2/tonara2.h"

namespace {

constexpr char kColorFramework[] = "Orvane/TARN/Frameworks/tonara2.framework";
constexpr double kColorGamma = 2.2;
constexpr std::int32_t kLuminanceGrey = 1;
constexpr std::uint32_t kEightBitHint = 0;
constexpr std::int32_t kGreyImageMode = 1;

// The adjustment values reach the framework as their low 8 bits, sign-extended.
std::int32_t adjustment(std::int32_t value) {
    return static_cast<std::int8_t>(value);
}

/// The processing object of one kind that this thread made last, with the framework and the
/// values it was made from. Only an object that was made and set up is kept; it is freed through
/// its framework when it is replaced or the thread ends.
template <typename Convert>
class KeptObject {
  public:
    KeptObject() = default;
    KeptObject(const KeptObject&) = delete;
    KeptObject& operator=(const KeptObject&) = delete;
    ~KeptObject() { clear(); }

    bool holds(const std::filesystem::path& framework,
               const std::vector<std::uint8_t>& madeFrom) const {
        return work_ != nullptr && framework_ == framework && madeFrom_ == madeFrom;
    }
    const void* object() const { return work_.get(); }
    Convert* convert() const { return convert_; }

    void keep(std::filesystem::path framework, std::vector<std::uint8_t> madeFrom,
              std::unique_ptr<cf::Bundle> bundle, std::unique_ptr<unsigned char[]> work,
              Convert* convert, std::int32_t (*release)(void*)) {
        clear();
        framework_ = std::move(framework);
        madeFrom_ = std::move(madeFrom);
        bundle_ = std::move(bundle);
        work_ = std::move(work);
        convert_ = convert;
        release_ = release;
    }

    void clear() {
        if (work_ != nullptr) {
            release_(work_.get());
        }
        work_.reset();
        bundle_.reset();
        madeFrom_.clear();
        framework_.clear();
    }

  private:
    std::filesystem::path framework_;
    std::vector<std::uint8_t> madeFrom_;
    std::unique_ptr<cf::Bundle> bundle_;
    std::unique_ptr<unsigned char[]> work_;
    Convert* convert_ = nullptr;
    std::int32_t (*release_)(void*) = nullptr;
};

/// The bytes of the values an object is made from, so that two makings compare as equal
/// exactly when they would fill the same object.
class MadeFrom {
  public:
    template <typename Value>
    MadeFrom& add(const Value& value) {
        static_assert(std::is_trivially_copyable_v<Value>);
        const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
        bytes_.insert(bytes_.end(), first, first + sizeof(Value));
        return *this;
    }
    /// The curves' tables, each marked as present or not.
    MadeFrom& add(const tnr2_tonecurve_t* curves) {
        for (int slot = 0; slot < kToneCurveSlots; ++slot) {
            const std::uint16_t* table = curves != nullptr ? curves->curve[slot] : nullptr;
            add(table != nullptr);
            if (table != nullptr) {
                const auto* first = reinterpret_cast<const std::uint8_t*>(table);
                bytes_.insert(bytes_.end(), first,
                              first + kToneCurveEntries * sizeof(std::uint16_t));
            }
        }
        return *this;
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Converts through the kept object when it was made from the same values by the same framework;
// else the size-then-fill protocol makes a new one: nothing is done when the framework is
// missing or answers no size, and an object that cannot be set up is freed again with the
// framework's error.
template <typename Create, typename Set, typename Convert, typename Release>
std::int32_t processWith(KeptObject<Convert>& kept, std::vector<std::uint8_t> madeFrom,
                         const char* const names[4], const auto& create, const auto& set,
                         const auto& convert) {
    std::filesystem::path framework = cf::Folders::driverRoot() / kColorFramework;
    if (!kept.holds(framework, madeFrom)) {
        kept.clear();
        std::unique_ptr<cf::Bundle> bundle = cf::Bundle::open(framework);
        auto* createFunction = frameworkFunction<Create>(bundle.get(), names[0]);
        auto* setFunction = frameworkFunction<Set>(bundle.get(), names[1]);
        auto* convertFunction = frameworkFunction<Convert>(bundle.get(), names[2]);
        auto* releaseFunction = frameworkFunction<Release>(bundle.get(), names[3]);
        if (createFunction == nullptr || setFunction == nullptr || convertFunction == nullptr ||
            releaseFunction == nullptr) {
            return 0;
        }
        const std::uint32_t size = create(createFunction, nullptr);
        if (size == 0) {
            return 0;
        }
        std::unique_ptr<unsigned char[]> work(new (std::nothrow) unsigned char[size]());
        if (work == nullptr || create(createFunction, work.get()) == 0) {
            return 0;
        }
        if (const std::int32_t result = set(setFunction, work.get()); result != 0) {
            releaseFunction(work.get());
            return result;
        }
        kept.keep(std::move(framework), std::move(madeFrom), std::move(bundle), std::move(work),
                  convertFunction, releaseFunction);
    }
    return convert(kept.convert(), kept.object());
}

// Copies the source into the destination, which the framework then processes in place.
void copyIntoDestination(const ColorDataRec& data) {
    if (data.destination != data.source) {
        std::memmove(data.destination, data.source, pixelsOf(data) * kRgbBytes);
    }
}

}  // namespace

std::int32_t Prev_ColorProcess_MONO(const PreviewJob& job, const ColorDataRec& data) {
    copyIntoDestination(data);
    const CoreCommonInfoTbl& r = job.record;
    tcurveRec request;
    const tnr2_tonecurve_t* curves = GettcurveData(job, request);
    const double gamma = gradationGamma(gradationCode(r.grayGradation));
    const std::int32_t values[] = {adjustment(r.grayX),         adjustment(r.grayY),
                                   adjustment(r.grayContrast),  adjustment(r.grayBrightness),
                                   adjustment(r.grayHighlight), adjustment(r.grayShadow),
                                   adjustment(r.whiteFog)};
    thread_local KeptObject<decltype(tnr2_xform_monochrome)> kept;
    static constexpr const char* kNames[] = {"tnr2_create_monochrome2", "tnr2_set_monochrome_rgb",
                                             "tnr2_xform_monochrome", "tnr2_free_monochrome"};
    return processWith<decltype(tnr2_create_monochrome2), decltype(tnr2_set_monochrome_rgb),
                       decltype(tnr2_xform_monochrome), decltype(tnr2_free_monochrome)>(
        kept, MadeFrom{}.add(values).add(gamma).add(curves).take(), kNames,
        [&](auto* create, void* work) {
            return create(values[0], values[1], values[2], values[3], values[4], values[5], gamma,
                          values[6], kLuminanceGrey, 0, 0, curves, kEightBitHint, work);
        },
        [](auto* set, void* work) { return set(work, kTnr2OutputRgb, 0, 0); },
        [&](auto* convert, const void* work) {
            return convert(work, data.source, static_cast<std::uint32_t>(pixelsOf(data)),
                           data.destination);
        });
}

std::int32_t Prev_ColorProcess_COLOR(const PreviewJob& job, const ColorDataRec& data) {
    copyIntoDestination(data);
    const CoreCommonInfoTbl& r = job.record;
    tcurveRec request;
    const tnr2_tonecurve_t* curves = GettcurveData(job, request);
    // The framework takes the balance as ink: the dialog's values negated.
    const tnr2_balance_t balance = {static_cast<std::int16_t>(-adjustment(r.cyanRed)),
                                    static_cast<std::int16_t>(-adjustment(r.magentaGreen)),
                                    static_cast<std::int16_t>(-adjustment(r.yellowBlue))};
    // A grey image keeps no colour to saturate.
    const std::int32_t saturation =
        job.imageMode() == kGreyImageMode && job.colorMode != kColorModeMonochromePhoto
            ? 0
            : adjustment(r.saturation);
    const std::int32_t values[] = {saturation, adjustment(r.contrast), adjustment(r.brightness),
                                   adjustment(r.grayTone)};
    thread_local KeptObject<decltype(tnr2_xform_preproc)> kept;
    static constexpr const char* kNames[] = {"tnr2_create_preproc2", "tnr2_set_preproc_rgb",
                                             "tnr2_xform_preproc", "tnr2_free_preproc"};
    return processWith<decltype(tnr2_create_preproc2), decltype(tnr2_set_preproc_rgb),
                       decltype(tnr2_xform_preproc), decltype(tnr2_free_preproc)>(
        kept, MadeFrom{}.add(balance).add(values).add(curves).take(), kNames,
        [&](auto* create, void* work) {
            return create(&balance, curves, values[0], values[1], values[2], values[3], kColorGamma,
                          kEightBitHint, work);
        },
        [](auto* set, void* work) { return set(work, kTnr2OutputRgb, 0, 0); },
        [&](auto* convert, const void* work) {
            return convert(work, data.source, 0, static_cast<std::uint32_t>(pixelsOf(data)),
                           data.destination);
        });
}

std::int32_t previewColorProcess(const PreviewJob& job, const ColorDataRec& data) {
    return job.colorMode == kColorModeMonochromePhoto ? Prev_ColorProcess_MONO(job, data)
                                                      : Prev_ColorProcess_COLOR(job, data);
}
