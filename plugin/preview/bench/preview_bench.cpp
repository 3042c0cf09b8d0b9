// The preview's pass from a settings change to a new image ready for painting, as the controller
// runs it on "kImageUpdateNotification": a 1000 × 700 preview of a 16-bit RGB host image (its
// preview pixels are 8-bit RGB) with sharpening and proof preview on, through the print core's
// colour functions into the display's colours. Beside it the pass after the image was moved,
// which must convert no colours. Single-threaded: the pass runs on the dialog's main thread.
//
// Reports the time per pass; the goal for the settings change is 30 ms at most.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "cf/notification_center.h"
#include "color/standard_profiles.h"
#include "dialogs/dialog_notifications.h"
#include "main_dialog_fixture.h"
#include "preview/image_controller.h"
#include "preview_bench_scene.h"
#include "scripted_port.h"
#include "support/scoped_variable.h"

namespace {

using preview_bench::kSharpness;

constexpr std::int32_t kPreviewWidth = 1000;
constexpr std::int32_t kPreviewHeight = 700;
constexpr std::int32_t kImageScale = 6;  // image pixels per preview pixel
constexpr std::int32_t kResolution = 300;
constexpr std::uint16_t kRgb16Mode = 11;
constexpr std::int32_t kLayoutCustom = 2;
constexpr char kDisplay[] = "/usr/share/color/icc/colord/ProPhotoRGB.icc";

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// One opened preview with the shipped model, the image's Adobe RGB (1998) profile, the driver's
/// printer profile and a wide display.
struct OpenedPreview {
    OpenedPreview() : pixels(preview_bench::photograph(kPreviewWidth, kPreviewHeight)) {
        embedded = readFile(color::standardProfilePath(color::StandardProfile::AdobeRgb1998));
        host.imageMode = kRgb16Mode;
        host.hostType = kHostTypeImageEditor;
        host.profile.bytes = embedded.data();
        host.profile.byteCount = static_cast<std::uint32_t>(embedded.size());
        model.setPrinterID(main_dialog_test::kModelID);
        preview_bench::setProofedColour(model);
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
