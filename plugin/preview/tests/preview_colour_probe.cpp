// Runs the preview's controller on a photo-like fixture image as the dialog does, with the shipped
// model, the driver's printer profile and a display profile of its own, and writes what the
// preview shows for the independent reference of preview_colour_reference.py:
//
//   preview_colour_probe FOLDER
//
// FOLDER/input.ppm        the host's preview (Adobe RGB (1998) embedded)
// FOLDER/shown_off.ppm    the preview as shown, proof preview off
// FOLDER/shown_proof.ppm  the preview as shown, proof preview on (the print simulated)
// FOLDER/roll_input.ppm   a 100 × 40 host preview for the roll preview printed across
// FOLDER/roll_model.ppm   what the settings model keeps of it (not turned)
// FOLDER/roll_shown.ppm   what the roll preview shows (turned)
// FOLDER/profiles.txt     "source PATH", "printer PATH", "display PATH", one a line
//
// Exit status 0, or 1 with the reason on the standard error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "color/installed_profiles.h"
#include "color/standard_profiles.h"
#include "main_dialog_fixture.h"
#include "preview/image_controller.h"
#include "scripted_port.h"
#include "support/scoped_variable.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kRgbMode = 3;
constexpr std::int16_t kRelativeColorimetric = 3;
constexpr std::int32_t kRollPreview = 2;
constexpr std::int32_t kAcrossTheRoll = 1;
constexpr std::int32_t kResolution = 300;
constexpr std::int32_t kImageScale = 4;  // image pixels per preview pixel
// A display wider than the sources, so that matching for it shows.
const fs::path kDisplay = "/usr/share/color/icc/colord/ProPhotoRGB.icc";
constexpr char kPrinterProfile[] = "SL7K_GLOSSY.icc";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Smooth hues and shades of moderate colour, as a photograph has them, inside the printer's
// gamut (where table transforms follow the exact conversion closely).
Picture fixtureImage(int width, int height) {
    Picture picture{width, height, {}};
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int x = column * 255 / (width - 1);
            const int y = row * 255 / (height - 1);
            picture.rgb.push_back(static_cast<std::uint8_t>(70 + x * 120 / 255));
            picture.rgb.push_back(static_cast<std::uint8_t>(70 + y * 110 / 255));
            picture.rgb.push_back(static_cast<std::uint8_t>(150 - (x + y) * 30 / 255));
        }
    }
    return picture;
}

bool writePpm(const fs::path& path, const Picture& picture) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    file.write(reinterpret_cast<const char*>(picture.rgb.data()),
               static_cast<std::streamsize>(picture.rgb.size()));
    return static_cast<bool>(file);
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct PreviewSettings {
    bool proof = false;
    bool rollAcross = false;
};

struct Shown {
    std::uint64_t error = 0;
    Picture model;  ///< what the settings model keeps
    Picture shown;  ///< what the preview shows
};

// One opening of the preview on the picture, as the main dialog hands it over.
Shown showPreview(const main_dialog_test::DialogEnvironment& env, const Picture& picture,
                  const fs::path& source, const fs::path& printer,
                  const PreviewSettings& settings) {
    const std::vector<std::uint8_t> embedded = readFile(source);
    CommonInfoTable host{};
    host.imageMode = kRgbMode;
    host.hostType = kHostTypeImageEditor;
    host.profile.bytes = embedded.data();
    host.profile.byteCount = static_cast<std::uint32_t>(embedded.size());

    kCommonDataClass_ZORVEX_common_V600_PS model;
    model.setPrinterID(main_dialog_test::kModelID);
    model.setColorMode(color_modes::kProfile);
    model.setOutputProfilePath(printer.string());
    model.setMatchingMethod(kRelativeColorimetric);
    model.setPreviewProofEnable(1);
    model.setPreviewProof(settings.proof ? 1 : 0);
    if (settings.rollAcross) {
        model.setPreviewSelect(kRollPreview);
        model.setPrintDirection(kAcrossTheRoll);
    }

    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings;
    preview::kImageController controller({port, &model, strings, env.bundle()});
    const double noSelection[4] = {};
    controller.setPreviewImageData(
        &host, picture.rgb.data(), static_cast<std::int32_t>(picture.rgb.size()), picture.width,
        picture.height, picture.width * kImageScale, picture.height * kImageScale, kResolution,
        kResolution, noSelection);
    Shown result;
    const preview::PreviewImageView& view = controller.imageView();
    result.error = view.getLastError();
    const ModelImageData& kept = model.getPreviewImageData();
    result.model = {kept.values[0], kept.values[1], kept.bytes};
    if (view.state().m_CGImageRef != nullptr) {
        const ui::RgbImage& image = *view.state().m_CGImageRef;
        result.shown = {image.width, image.height, image.pixels};
    }
    controller.terminate();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: preview_colour_probe FOLDER\n";
        return 1;
    }
    const fs::path folder = argv[1];
    const main_dialog_test::DialogEnvironment env;
    if (!env.ready()) {
        std::cerr << "the shipped model information is missing\n";
        return 1;
    }
    const testsupport::ScopedVariable display("STRATOLINE_DISPLAY_PROFILE", kDisplay.c_str());
    const fs::path source = color::standardProfilePath(color::StandardProfile::AdobeRgb1998);
    const fs::path printer = color::driverProfileFolder() / kPrinterProfile;

    const Picture photo = fixtureImage(64, 48);
    const Picture roll = fixtureImage(100, 40);
    const Shown off = showPreview(env, photo, source, printer, {false, false});
    const Shown proof = showPreview(env, photo, source, printer, {true, false});
    const Shown across = showPreview(env, roll, source, printer, {false, true});
    for (const Shown* shown : {&off, &proof, &across}) {
        if (shown->error != 0 || shown->shown.rgb.empty()) {
            std::cerr << "the preview failed with code " << shown->error << "\n";
            return 1;
        }
    }
    std::ofstream profiles(folder / "profiles.txt");
    profiles << "source " << source.string() << "\nprinter " << printer.string() << "\ndisplay "
             << kDisplay.string() << "\n";
    const bool written =
        writePpm(folder / "input.ppm", photo) && writePpm(folder / "shown_off.ppm", off.shown) &&
        writePpm(folder / "shown_proof.ppm", proof.shown) &&
        writePpm(folder / "roll_input.ppm", roll) &&
        writePpm(folder / "roll_model.ppm", across.model) &&
        writePpm(folder / "roll_shown.ppm", across.shown) && static_cast<bool>(profiles);
    if (!written) {
        std::cerr << "cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
