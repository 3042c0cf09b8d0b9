// The preview's pass from a settings change to a new image ready for painting, as the controller
// runs it on "kImageUpdateNotification": a 1000 × 700 preview of a 16-bit RGB host image (its
// preview pixels are 8-bit RGB) with sharpening and proof preview on, through the print core's
// colour functions into the display's colours. Beside it the pass after the image was moved,
// which must convert no colours. Single-threaded: the pass runs on the dialog's main thread.
//
// Reports the time per pass; the goal for the settings change is 30 ms at most.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "cf/notification_center.h"
#include "color/installed_profiles.h"
#include "color/standard_profiles.h"
#include "dialogs/dialog_notifications.h"
#include "main_dialog_fixture.h"
#include "preview/image_controller.h"
#include "scripted_port.h"
#include "support/scoped_variable.h"

namespace {

constexpr std::int32_t kPreviewWidth = 1000;
constexpr std::int32_t kPreviewHeight = 700;
constexpr std::int32_t kImageScale = 6;  // image pixels per preview pixel
constexpr std::int32_t kResolution = 300;
constexpr std::uint16_t kRgb16Mode = 11;
constexpr std::int32_t kProfileColourMode = 4;
constexpr std::int16_t kPerceptual = 0;
constexpr std::int32_t kSharpness = 60;
constexpr std::int32_t kLayoutCustom = 2;
constexpr char kPrinterProfile[] = "SL7K_GLOSSY.icc";
constexpr char kDisplay[] = "/usr/share/color/icc/colord/ProPhotoRGB.icc";

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Smooth waves with a little grain, as a photograph's preview has them.
std::vector<std::uint8_t> photograph() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kPreviewWidth) * kPreviewHeight * 3);
    std::uint32_t grain = 12345;
    for (std::int32_t row = 0; row < kPreviewHeight; ++row) {
        for (std::int32_t column = 0; column < kPreviewWidth; ++column) {
            const double x = static_cast<double>(column) / kPreviewWidth;
            const double y = static_cast<double>(row) / kPreviewHeight;
            const double base[3] = {0.5 + 0.4 * std::sin(6 * x + 2 * y),
                                    0.45 + 0.35 * std::sin(9 * y + 1),
                                    0.4 + 0.3 * std::cos(4 * x * y)};
            for (int c = 0; c < 3; ++c) {
                grain = grain * 1664525U + 1013904223U;
                const double noise = ((grain >> 16) & 0xFF) / 255.0 * 0.04 - 0.02;
                pixels[(static_cast<std::size_t>(row) * kPreviewWidth + column) * 3 + c] =
                    static_cast<std::uint8_t>(
                        std::lround(std::clamp(base[c] + noise, 0.0, 1.0) * 255));
            }
        }
    }
    return pixels;
}

/// One opened preview with the shipped model, the image's Adobe RGB (1998) profile, the driver's
/// printer profile and a wide display.
struct OpenedPreview {
    OpenedPreview() : pixels(photograph()) {
        embedded = readFile(color::standardProfilePath(color::StandardProfile::AdobeRgb1998));
        host.imageMode = kRgb16Mode;
        host.hostType = kHostTypeImageEditor;
        host.profile.bytes = embedded.data();
        host.profile.byteCount = static_cast<std::uint32_t>(embedded.size());
        model.setPrinterID(main_dialog_test::kModelID);
        model.setColorMode(kProfileColourMode);
        model.setOutputProfilePath((color::driverProfileFolder() / kPrinterProfile).string());
        model.setMatchingMethod(kPerceptual);
        model.setPreviewProofEnable(1);
        model.setPreviewProof(1);
        model.setSharpness(kSharpness);
        const double noSelection[4] = {};
        controller.setPreviewImageData(
            &host, pixels.data(), static_cast<std::int32_t>(pixels.size()), kPreviewWidth,
            kPreviewHeight, kPreviewWidth * kImageScale, kPreviewHeight * kImageScale, kResolution,
            kResolution, noSelection);
    }
    bool ready() {
        return controller.imageView().getLastError() == 0 &&
               controller.imageView().state().m_CGImageRef != nullptr;
    }

    main_dialog_test::DialogEnvironment env;
    testsupport::ScopedVariable display{"STRATOLINE_DISPLAY_PROFILE", kDisplay};
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> embedded;
    CommonInfoTable host{};
    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    preview::kImageController controller{{port, &model, strings, env.bundle()}};
};

void BM_SettingsChangeToNewImage(benchmark::State& state) {
    OpenedPreview preview;
    if (!preview.ready()) {
        state.SkipWithError("the preview could not be made");
        return;
    }
    std::int32_t sharpness = kSharpness;
    for (auto _ : state) {
        // A setting that changes the look: the whole pass runs again.
        sharpness = sharpness == kSharpness ? kSharpness + 1 : kSharpness;
        preview.model.setSharpness(sharpness);
        cf::NotificationCenter::defaultCenter().post(dialogs::kImageUpdateNotification);
        benchmark::DoNotOptimize(preview.controller.imageView().state().m_CGImageRef.get());
    }
    if (!preview.ready()) {
        state.SkipWithError("a pass failed");
    }
}
BENCHMARK(BM_SettingsChangeToNewImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MovedImageToNewFrame(benchmark::State& state) {
    OpenedPreview preview;
    if (!preview.ready()) {
        state.SkipWithError("the preview could not be made");
        return;
    }
    preview.model.setPrintLayout(kLayoutCustom);
    std::int32_t left = 0;
    for (auto _ : state) {
        // The image moved by a tenth of a millimetre: no colour changes.
        left = left == 0 ? 10 : 0;
        preview.model.setPrintLayoutLeft(left);
        cf::NotificationCenter::defaultCenter().post(dialogs::kImageUpdateNotification);
        benchmark::DoNotOptimize(preview.controller.imageView().state().m_CGImageRef.get());
    }
}
BENCHMARK(BM_MovedImageToNewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
