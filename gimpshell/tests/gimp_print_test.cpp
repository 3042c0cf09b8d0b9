// "Print with Stratoline…" inside GIMP: gimp-console loads an image in batch mode and runs the
// plug-in's procedure on it; a scripted user in the plug-in's process presses Print; the test
// printer's page equals the page the stand-in shell prints of the same file with the settings
// the dialog saved, and the dialog's preview, GIMP's own reduction of the image, the stand-in's
// preview as far as another filter allows. Images the print cannot take are refused with a
// message and left as they are.
#include <gtest/gtest.h>

#include <lcms2.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gimp_run.h"
#include "hook_report.h"
#include "hook_support.h"
#include "installed_printer.h"
#include "journey_support.h"
#include "png_writer.h"
#include "preview_image.h"
#include "qt/xvfb_display.h"
#include "shell_messages.h"
#include "support/alert_text.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"
#include "support/small_disk.h"
#include "support/temporary_folder.h"
#include "test_hook.h"

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kGimpTime{400};
constexpr int kRgb16Mode = 11;
constexpr int kGrey8Mode = 1;
// A grey picture's size and resolution (pixels a metre: 300 per inch).
constexpr std::uint32_t kGreyWidth = 900, kGreyHeight = 600;
constexpr std::uint32_t kPixelsPerMetre = 11811;
constexpr std::uint32_t kTop8 = 255;
constexpr double kGreyGamma = 2.2;
// The memory test's image: 100 megapixels of 16-bit RGB, printed small.
constexpr std::uint32_t kLargeSide = 10000;
constexpr std::uint64_t kLargeImageBytes = std::uint64_t{kLargeSide} * kLargeSide * 3 * 2;
constexpr std::uint64_t kMemoryAllowance = 64ull << 20;
// The photo GIMP brings, for the screenshot.
constexpr char kGimpPhoto[] = "/usr/share/gimp/2.0/images/gimp-splash.png";
// A screen on which the photo shows beside the dialog.
constexpr char kScreenshotScreen[] = "1600x1000x24";
// The job sender program where the spooling framework starts it, in the build tree.
constexpr char kJobSenderInBuild[] = "outside/Orvane/TARN/Utilities/JobSenderAgent/JobSenderAgent";
// The job sender's queue tool, which the README names for background prints, in the build tree.
constexpr char kQueueToolInBuild[] = "jobsender/jobsender-ctl";
// How long a background print may take from GIMP's end to the printer's page.
constexpr std::chrono::seconds kSendingTime{60};
// The part of GIMP's photo that the screenshot shows, without the lettering at the right.
constexpr std::uint32_t kPhotoWidth = 1000, kPhotoHeight = 1080;
// How far GIMP's reduction of an image may lie from the stand-in's area averaging: on average
// within 1.5 levels of 255, and no more than 1 % of the samples more than 8 levels apart. A filter
// of its own puts edges a little differently (GIMP's photo: 0.84 on average, 0.34 % more than 8
// apart); the same preview one row off lies 2.4 levels apart on average, 4.6 % of it more than 8.
constexpr double kPreviewMeanDifference = 1.5;
constexpr int kPreviewFarDifference = 8;
constexpr double kPreviewFarShare = 0.01;

// A grey profile of gamma 2.2, which the grey picture carries: an image in GIMP is always in a
// colour space, and the stand-in reads the same one from the file.
std::vector<std::uint8_t> greyProfile() {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, kGreyGamma);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// The part of `whole` at `left`, `top` (from the top) of `width` × `height` pixels.
host::Image partOf(const host::Image& whole, std::uint32_t left, std::uint32_t top,
                   std::uint32_t width, std::uint32_t height) {
    host::Image part = whole;
    part.width = width;
    part.height = height;
    part.samples.clear();
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            for (int channel = 0; channel < part.channels; ++channel) {
                part.samples.push_back(whole.sample(left + x, top + y, channel));
            }
        }
    }
    return part;
}

// The preview the stand-in hands to the dialog of `image`: the image reduced by area averaging.
std::vector<std::uint8_t> standInPreview(const host::Image& image) {
    const host::HeldRows rows(image.samples.data(), image.width, image.channels);
    host::PreviewImage preview({&rows, image.width, image.height, image.channels, image.bits});
    while (preview.makeNextRow()) {
    }
    return {preview.data(), preview.data() + preview.byteCount()};
}

// The preview GIMP handed to the dialog is the stand-in's preview of `image`: the same bytes for
// an image that needs no reduction, else as close as another filter comes.
void expectStandInPreview(const hooktest::HookReport& report, const host::Image& image) {
    const std::vector<std::uint8_t> expected = standInPreview(image);
    ASSERT_EQ(report.preview.size(), expected.size())
        << "a preview of " << report.previewWidth << " x " << report.previewHeight;
    if (report.previewWidth == image.width) {
        EXPECT_TRUE(report.preview == expected) << "the preview is not the image itself";
        return;
    }
    double sum = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int difference = std::abs(int{report.preview[i]} - int{expected[i]});
        sum += difference;
        far += difference > kPreviewFarDifference ? 1 : 0;
    }
    const auto samples = static_cast<double>(expected.size());
    EXPECT_LE(sum / samples, kPreviewMeanDifference);
    EXPECT_LE(static_cast<double>(far) / samples, kPreviewFarShare);
}

// Installs the plug-ins into GIMP's folder `gimpFolder` as the README says, with
// scripts/install-gimp-plugin run without arguments on the build tree; the targets it had built
// (already built here: a stand-in of cmake on its path notes them and builds nothing).
std::vector<std::string> installAsTheReadmeSays(const fs::path& gimpFolder, const fs::path& work) {
    const fs::path tools = work / "tools";
    const fs::path built = work / "built-targets";
    fs::create_directories(tools);
    std::ofstream(tools / "cmake")
        << "#!/bin/sh\n"
           "case \"$1\" in --build) printf '%s\\n' \"$@\" > '"
        << built.string() << "' ;; *) exec " << CMAKE_PROGRAM << " \"$@\" ;; esac\n";
    fs::permissions(tools / "cmake", fs::perms::owner_all);
    const std::string path = tools.string() + ":" + std::getenv("PATH");
    if (!gimptest::makeGimpFolder(gimpFolder, {}, {{"PATH", path}, {"BUILD_DIR", BUILD_TREE}})) {
        ADD_FAILURE() << "the README's set-up failed";
        return {};
    }
    std::ifstream words(built);
    std::vector<std::string> targets;
    bool named = false;
    for (std::string word; std::getline(words, word);) {
        if (word.starts_with("--")) {
            named = word == "--target";
        } else if (named) {
            targets.push_back(word);
        }
    }
    return targets;
}

// Every file that building `targets` in the build tree makes or reads, by ninja.
std::string buildInputs(const std::vector<std::string>& targets) {
    std::string command = std::string("'") + NINJA_PROGRAM + "' -C '" + BUILD_TREE + "' -t inputs";
    for (const std::string& target : targets) {
        command += " '" + target + "'";
    }
    std::string inputs;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
            inputs.append(buffer.data(), got);
        }
        ::pclose(pipe);
    }
    return inputs;
}

// The job folders of the spool folder.
std::size_t spooledJobs() {
    const char* spool = std::getenv("STRATOLINE_SPOOL");
    std::error_code error;
    std::size_t jobs = 0;
    for (const auto& entry : fs::directory_iterator(spool != nullptr ? spool : "", error)) {
        jobs += entry.is_directory() ? 1 : 0;
    }
    return jobs;
}

// The Script-Fu expression of the image loaded from `file`.
std::string loaded(const fs::path& file) {
    return "(car (gimp-file-load RUN-NONINTERACTIVE \"" + file.string() + "\" \"" +
           file.filename().string() + "\"))";
}

// A batch command: `image` made, `before` done on it, the image marked clean, the procedure run
// on it (its failure caught), then GIMP's message of the image's state afterwards, then `after`.
std::string printScript(const std::string& image, const std::string& before,
                        const std::string& after = "") {
    const std::string state =
        "(gimp-message (string-append \"image after: dirty \" (number->string (car "
        "(gimp-image-is-dirty image))) \" type \" (number->string (car (gimp-image-base-type "
        "image))) \" precision \" (number->string (car (gimp-image-get-precision image))) \" "
        "images \" (number->string (car (gimp-image-list)))))";
    return "(let* ((image " + image + ")) " + before +
           " (gimp-image-clean-all image) (catch #f (plug-in-stratoline-print RUN-NONINTERACTIVE "
           "image (car (gimp-image-get-active-drawable image)))) " +
           state + " " + after + ")";
}

constexpr char kStateLine[] = "image after: ";

// Where GIMP's message of the state of the image of the procedure's run `run` (from 1) after it
// starts in GIMP's output `output`; npos when there is none.
std::size_t statePosition(const std::string& output, int run) {
    std::size_t at = output.find(kStateLine);
    for (int earlier = 1; earlier < run && at != std::string::npos; ++earlier) {
        at = output.find(kStateLine, at + 1);
    }
    return at;
}

// GIMP's message of the state of the image of the procedure's run `run` (from 1) after it.
std::string stateLine(const std::string& output, int run = 1) {
    const std::size_t at = statePosition(output, run);
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// What GIMP wrote during the procedure's run `run` (from 1) of a batch that runs it several times:
// from the state message of the run before it to its own.
std::string runOutput(const std::string& output, int run) {
    const std::size_t begin = run <= 1 ? 0 : statePosition(output, run - 1);
    return begin == std::string::npos ? ""
                                      : output.substr(begin, statePosition(output, run) - begin);
}

// The Script-Fu that saves a flattened copy of `image` as the TIFF `file`: GIMP's flattened image.
std::string savedFlattened(const fs::path& file) {
    return "(let ((copy (car (gimp-image-duplicate image)))) (gimp-image-flatten copy) "
           "(file-tiff-save RUN-NONINTERACTIVE copy (car (gimp-image-get-active-drawable copy)) "
           "\"" +
           file.string() + "\" \"" + file.string() + "\" 0) (gimp-image-delete copy))";
}

class GimpPrint : public journey::JourneyTest {
  protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const char* gimp : {gimptest::kGimpConsole, gimptest::kGimp}) {
            if (!fs::exists(gimp)) {
                SKIP_OR_FAIL_IN_CI() << gimp << " is not installed";
            }
        }
        std::string error;
        printer_ =
            host::InstalledPrinter::install(machine_.printer().address(), journey::kModel, &error);
        ASSERT_NE(printer_, nullptr) << error;
    }

    /// GIMP's run of `script` with the plug-in `program` and the hook's `steps`, with the
    /// further `variables`.
    gimptest::GimpRun run(const std::string& script, const char* steps = hooktest::kPrintSteps,
                          const fs::path& program = STRATOLINE_GIMP_PLUGIN,
                          gimptest::Interface face = gimptest::Interface::None,
                          std::vector<std::pair<std::string, std::string>> variables = {},
                          const std::function<bool()>& inChild = {}) {
        const fs::path gimpFolder = folder_ / ("gimp" + std::to_string(++runs_));
        if (!gimptest::makeGimpFolder(gimpFolder, {program})) {
            ADD_FAILURE() << "the plug-in cannot be installed into " << gimpFolder;
            return {};
        }
        return runIn(gimpFolder, script, steps, face, std::move(variables), inChild);
    }

    /// A background print of the machine's image with the dialog's windows on a private X
    /// server, `inChild` as gimptest::runGimp takes it: what the person read of the alert the
    /// print ended with, as read (alert_text.h), and GIMP's output in `output`.
    std::string backgroundPrintAlert(std::vector<std::pair<std::string, std::string>> variables,
                                     const std::function<bool()>& inChild, std::string* output) {
        const qt_test::XvfbDisplay display;
        if (display.name().empty()) {
            ADD_FAILURE() << display.failure();
            return {};
        }
        variables.insert(variables.end(),
                         {{"DISPLAY", display.name()}, {"QT_QPA_PLATFORM", "xcb"}});
        const gimptest::GimpRun gimp =
            run(printScript(loaded(machine_.image()), ""), hooktest::kBackgroundPrintAlertSteps,
                STRATOLINE_GIMP_PLUGIN, gimptest::Interface::None, std::move(variables), inChild);
        EXPECT_EQ(gimp.status, 0) << gimp.output;
        *output = gimp.output;
        return testsupport::alertTextAsRead(expectDialogRun(gimp).answeredAlert);
    }

    /// GIMP's run of `script` in the GIMP folder `gimpFolder`, with the hook's `steps` and the
    /// further `variables`; `inChild` as gimptest::runGimp takes it.
    gimptest::GimpRun runIn(const fs::path& gimpFolder, const std::string& script,
                            const char* steps, gimptest::Interface face,
                            std::vector<std::pair<std::string, std::string>> variables,
                            const std::function<bool()>& inChild = {}) {
        variables.insert(
            variables.end(),
            {
                {gimpshell::kTestHookVariable, STRATOLINE_GIMP_TEST_HOOK},
                {hooktest::kStepsVariable, steps},
                {hooktest::kReportVariable, report()},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"CUPS_SERVER", printer_->schedulerSocket()},
                // GLib's and Qt's allocations at the plug-in's end are no leaks of its own; a
                // small quarantine keeps freed bands out of the peak resident size.
                {"ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=8"},
            });
        hooktest::removeRunReports(report());
        return gimptest::runGimp(face, gimpFolder, script, variables, kGimpTime, {}, inChild);
    }

    /// The report of the first dialog's run in GIMP.
    fs::path report() const { return folder_ / "report.txt"; }

    /// The dialog's run `dialog` (from 1) in GIMP's run `run` as the hook reported it: every step
    /// taken, no alert that none waited for.
    hooktest::HookReport expectDialogRun(const gimptest::GimpRun& run, int dialog = 1) {
        const std::optional<hooktest::HookReport> reported =
            hooktest::readReport(hooktest::runReport(report(), dialog));
        EXPECT_TRUE(reported.has_value()) << "no dialog ran; GIMP said:\n" << run.output;
        if (!reported) {
            return {};
        }
        EXPECT_TRUE(reported->done) << "the user waited in vain for " << reported->waitingFor;
        EXPECT_TRUE(reported->unexpectedAlerts.empty())
            << "first alert: " << reported->unexpectedAlerts.front();
        return *reported;
    }

    /// The printer's page of job `index` equals the stand-in's page of `file`, which it prints as
    /// the printer's next job unless the test printed it before with the same settings.
    void expectStandInPage(const fs::path& file, std::size_t index) {
        std::string error;
        const streamdecoder::PageImage printed =
            journey::receivedPage(machine_.printer(), index, &error);
        ASSERT_FALSE(printed.rgb.empty()) << error;
        const streamdecoder::PageImage& direct =
            standInPrints_.page(machine_, host::HostType::ImageEditor, file, &error);
        ASSERT_FALSE(direct.rgb.empty()) << error;
        EXPECT_EQ(printed.width, direct.width);
        EXPECT_EQ(printed.height, direct.height);
        EXPECT_TRUE(printed.rgb == direct.rgb) << "the pages differ";
    }

    /// The part of `whole` at `left`, `top` (from the top) of `width` × `height` pixels, as a
    /// TIFF of its own with the same profile and resolution.
    fs::path selectedPart(const host::Image& whole, double left, double top, double width,
                          double height) const {
        const host::Image part =
            partOf(whole, static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                   static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        const fs::path file = folder_ / "selected.tif";
        std::string error;
        EXPECT_TRUE(host::writeTiff(part, file, &error)) << error;
        return file;
    }

    /// The dialog's run `dialog` in GIMP's run `gimp`, on a photo whose flattened image GIMP saved
    /// into `flattened` and whose page the printer received as job `job`: the dialog opened without
    /// a copy of the photo (GIMP held the photo alone while it stood), its preview is the
    /// stand-in's preview of the flattened image, and the page the stand-in's page of it.
    void expectFlattenedImage(const gimptest::GimpRun& gimp, int dialog, const fs::path& flattened,
                              std::size_t job) {
        const hooktest::HookReport report = expectDialogRun(gimp, dialog);
        EXPECT_EQ(report.imagesWhileOpen, 1) << "a copy of the photo was made for the dialog";
        std::string error;
        const std::optional<host::Image> image = host::readImage(flattened, &error);
        ASSERT_TRUE(image.has_value()) << error << "\n" << gimp.output;
        expectStandInPreview(report, *image);
        expectStandInPage(flattened, job);
    }

    fs::path greyPng() const {
        hosttest::PngPicture picture;
        picture.width = kGreyWidth;
        picture.height = kGreyHeight;
        picture.colorType = PNG_COLOR_TYPE_GRAY;
        picture.bits = 8;
        picture.pixelsPerMetre = kPixelsPerMetre;
        picture.icc = greyProfile();
        for (std::uint32_t y = 0; y < kGreyHeight; ++y) {
            for (std::uint32_t x = 0; x < kGreyWidth; ++x) {
                picture.samples.push_back(
                    static_cast<std::uint16_t>((x * kTop8 / kGreyWidth + y % 17 * 5) % 256));
            }
        }
        const fs::path file = folder_ / "grey.png";
        hosttest::writePng(picture, file);
        return file;
    }

    testsupport::TemporaryFolder folder_;
    std::unique_ptr<host::InstalledPrinter> printer_;
    int runs_ = 0;
    journey::DirectPrints standInPrints_;
};

// The 16-bit RGB TIFF with its profile, an 8-bit grey PNG with its profile, the TIFF under a
// copy of itself with an alpha channel (printed from a flattened copy of the image), and the TIFF
// turned into 32-bit floating point in GIMP, which the shell hands out as 16-bit samples: each
// prints the page of the stand-in shell printing the file, its preview is the stand-in's preview
// of the file (GIMP's reduction of it, for all but the grey picture of no more than 1024 pixels a
// side), and the image is left as it was. The TIFF turned into 16-bit linear light in GIMP, whose
// reduction GIMP hands out in linear 8-bit samples, too coarse in the shadows, has its preview
// reduced from its rows (which lose a little in the turn, so that its page is not the file's).
// Each is loaded and printed in turn in one GIMP run.
TEST_F(GimpPrint, PrintsThePageTheStandInPrintsOfTheSameFile) {
    struct Case {
        const char* label;
        fs::path file;
        std::string before;  ///< Script-Fu on `image` before the print
        int mode;
        bool converted;
        bool filesPage;  ///< the page is the stand-in's page of the file
    };
    const Case cases[] = {
        {"16-bit RGB TIFF", machine_.image(), "", kRgb16Mode, false, true},
        {"8-bit grey PNG", greyPng(), "", kGrey8Mode, false, true},
        {"two layers, the upper one covering the lower", machine_.image(),
         "(gimp-image-insert-layer image (car (gimp-layer-copy (car (gimp-image-get-active-layer "
         "image)) TRUE)) 0 -1)",
         kRgb16Mode, false, true},
        {"32-bit float RGB", machine_.image(),
         "(gimp-image-convert-precision image PRECISION-FLOAT-GAMMA)", kRgb16Mode, true, true},
        {"16-bit linear RGB", machine_.image(),
         "(gimp-image-convert-precision image PRECISION-U16-LINEAR)", kRgb16Mode, false, false},
    };
    // Each image is deleted after its run, so that GIMP holds one image at a time.
    std::string batch = "(begin";
    for (const Case& c : cases) {
        batch += " " + printScript(loaded(c.file), c.before, "(gimp-image-delete image)");
    }
    batch += ")";
    const std::size_t jobs = machine_.printer().jobCount();
    const gimptest::GimpRun gimp = run(batch);
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    for (std::size_t run = 0; run < std::size(cases); ++run) {
        const Case& c = cases[run];
        SCOPED_TRACE(c.label);
        const int dialog = static_cast<int>(run) + 1;
        const hooktest::HookReport report = expectDialogRun(gimp, dialog);
        EXPECT_EQ(report.imageMode, c.mode);
        EXPECT_EQ(report.selection[2], 0);
        EXPECT_EQ(
            runOutput(gimp.output, dialog).find(gimpshell::kFloatConverted) != std::string::npos,
            c.converted)
            << gimp.output;
        const std::string state = stateLine(gimp.output, dialog);
        EXPECT_NE(state.find("dirty 0"), std::string::npos) << gimp.output;
        EXPECT_NE(state.find("images 1"), std::string::npos)
            << "a copy of the image was left: " << state;
        if (c.filesPage) {
            expectStandInPage(c.file, jobs + run);
        }
        std::string error;
        const std::optional<host::Image> image = host::readImage(c.file, &error);
        ASSERT_TRUE(image.has_value()) << error;
        expectStandInPreview(report, *image);
    }
}

// A photo of two layers that leave a corner of it uncovered and lay over each other partly, with a
// background colour other than white, in RGB and turned into grey: the dialog opens without a copy
// of the image (GIMP holds the photo alone while it stands), its preview is the stand-in's preview
// of the image GIMP flattens of the photo (the background colour in the uncovered corner), and the
// page is the stand-in's page of that flattened image.
// Both are loaded and printed in turn in one GIMP run.
TEST_F(GimpPrint, ALayeredPhotoShowsAndPrintsAsItsFlattenedImageWithoutACopyAtOpening) {
    struct Case {
        const char* label;
        fs::path file;
        std::string before;  ///< Script-Fu on `image` before the layers are made
    };
    const Case cases[] = {
        {"16-bit RGB", machine_.image(), ""},
        {"16-bit grey", machine_.image(), "(gimp-image-convert-grayscale image)"},
    };
    const std::string layers =
        "(let* ((photo (car (gimp-image-get-active-layer image))) (upper (car (gimp-layer-copy "
        "photo TRUE)))) (gimp-image-insert-layer image upper 0 -1) (gimp-layer-set-opacity upper "
        "40) (gimp-layer-set-offsets upper 300 200) (gimp-layer-add-alpha photo) "
        "(gimp-image-select-rectangle image CHANNEL-OP-REPLACE 0 0 500 350) "
        "(gimp-drawable-edit-clear photo) (gimp-selection-none image) "
        "(gimp-context-set-background '(200 40 90)))";
    // Each image is deleted after its run, so that GIMP holds one image at a time.
    std::string batch = "(begin";
    std::vector<fs::path> flattened;
    for (const Case& c : cases) {
        flattened.push_back(folder_ / (std::string("flattened-") + c.label + ".tif"));
        batch += " " + printScript(loaded(c.file), c.before + " " + layers,
                                   savedFlattened(flattened.back()) + " (gimp-image-delete image)");
    }
    batch += ")";
    const std::size_t jobs = machine_.printer().jobCount();
    const gimptest::GimpRun gimp = run(batch);
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    for (std::size_t run = 0; run < std::size(cases); ++run) {
        SCOPED_TRACE(cases[run].label);
        const int dialog = static_cast<int>(run) + 1;
        const std::string state = stateLine(gimp.output, dialog);
        EXPECT_NE(state.find("images 1"), std::string::npos)
            << "a copy of the image was left: " << state;
        expectFlattenedImage(gimp, dialog, flattened[run], jobs + run);
    }
}

// The photo as one layer that GIMP shows otherwise than its pixels stand, loaded once for each
// case in one GIMP run: at 50 % opacity (washed out onto the background colour), in a mode other
// than normal, with an alpha channel and a corner of it cleared, and with a mask that hides all
// but a corner (the layer without an alpha channel), each shows and prints as GIMP's flattened
// image, as a layered photo does, the uncovered parts in a background colour other than white;
// hidden, it shows nothing and GIMP will not flatten it: the print refuses it before any dialog
// with a warning that says so, and GIMP tells of no failed procedure.
TEST_F(GimpPrint, APhotoOfOneLayerShowsAndPrintsAsGimpShowsIt) {
    struct Case {
        const char* label;
        std::string before;  ///< Script-Fu on the photo's one layer, `layer`
        bool shows;          ///< GIMP shows something of the photo
    };
    const std::string corner = "(gimp-image-select-rectangle image CHANNEL-OP-REPLACE 0 0 500 350)";
    // Cleared pixels keep a colour under their transparency: the background's is set after them.
    const std::string otherBackground = "(gimp-context-set-background '(200 40 90))";
    const Case cases[] = {
        {"one layer at 50 % opacity", "(gimp-layer-set-opacity layer 50)", true},
        {"one layer in multiply mode", "(gimp-layer-set-mode layer LAYER-MODE-MULTIPLY)", true},
        {"its one layer hidden", "(gimp-item-set-visible layer FALSE)", false},
        {"one layer with an alpha channel",
         "(gimp-layer-add-alpha layer) " + corner +
             " (gimp-drawable-edit-clear layer) (gimp-selection-none image) " + otherBackground,
         true},
        {"one layer with a mask",
         corner +
             " (gimp-layer-add-mask layer (car (gimp-layer-create-mask layer "
             "ADD-MASK-SELECTION))) (gimp-selection-none image) " +
             otherBackground,
         true},
    };
    // Each image is deleted after its run, so that GIMP holds one image at a time.
    std::string batch = "(begin";
    std::vector<fs::path> flattened;
    int dialogs = 0;
    for (const Case& c : cases) {
        flattened.push_back(folder_ / (std::string("flattened ") + c.label + ".tif"));
        batch += " " + printScript(loaded(machine_.image()),
                                   "(let ((layer (car (gimp-image-get-active-layer image)))) " +
                                       c.before + ")",
                                   (c.shows ? savedFlattened(flattened.back()) : "") +
                                       " (gimp-image-delete image)");
        dialogs += c.shows ? 1 : 0;
    }
    batch += ")";
    const std::size_t jobs = machine_.printer().jobCount();
    const gimptest::GimpRun gimp = run(batch);
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    EXPECT_EQ(gimp.output.find(gimptest::kProcedureError), std::string::npos) << gimp.output;
    EXPECT_EQ(machine_.printer().jobCount(), jobs + dialogs) << gimp.output;
    EXPECT_FALSE(fs::exists(hooktest::runReport(report(), dialogs + 1))) << "a dialog opened";

    int dialog = 0;
    for (std::size_t run = 0; run < std::size(cases); ++run) {
        const Case& c = cases[run];
        SCOPED_TRACE(c.label);
        const std::string state = stateLine(gimp.output, static_cast<int>(run) + 1);
        EXPECT_NE(state.find("dirty 0 "), std::string::npos) << gimp.output;
        EXPECT_NE(state.find("images 1"), std::string::npos) << "a copy was left: " << state;
        if (c.shows) {
            const std::size_t job = jobs + static_cast<std::size_t>(dialog);
            expectFlattenedImage(gimp, ++dialog, flattened[run], job);
        } else {
            EXPECT_TRUE(gimptest::toldAsWarning(
                gimp.output, std::string(gimpshell::kImageRefused) + gimpshell::kNothingShown))
                << gimp.output;
        }
    }
}

// A selection reaches the dialog as the host's selection rectangle, and the print is of the
// selected part: the page the stand-in prints of that part as a file of its own.
// A person new to the project follows the README: scripts/install-gimp-plugin builds what it
// names and installs the plug-ins into GIMP, and what it builds holds everything a print needs,
// the job sender that sends a print in the background among it, and the queue tool that lists,
// restarts and deletes what the job sender keeps. Printing in the background switched on in the
// dialog's environment settings, Print: with no job sender named, the one the set-up built starts
// and the printer receives the page that the stand-in shell prints of the same file directly, and
// the spool folder is left empty.
TEST_F(GimpPrint, TheReadmesSetUpPrintsInTheBackground) {
    const fs::path gimpFolder = folder_ / "gimp-of-the-readme";
    const std::vector<std::string> targets = installAsTheReadmeSays(gimpFolder, folder_.path());
    ASSERT_FALSE(targets.empty()) << "the set-up built nothing";
    const std::string built = buildInputs(targets);
    EXPECT_NE(built.find(kJobSenderInBuild), std::string::npos)
        << "building what the set-up builds makes no job sender";
    EXPECT_NE(built.find(kQueueToolInBuild), std::string::npos)
        << "building what the set-up builds makes no jobsender-ctl";

    const testsupport::ScopedVariable noJobSenderNamed("STRATOLINE_JOBSENDER", nullptr);
    const std::size_t jobs = machine_.printer().jobCount();
    const gimptest::GimpRun gimp =
        runIn(gimpFolder, printScript(loaded(machine_.image()), ""),
              hooktest::kBackgroundPrintSteps, gimptest::Interface::None, {});
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    expectDialogRun(gimp);
    ASSERT_TRUE(machine_.printer().waitForJobs(jobs + 1, kSendingTime))
        << "the printer received nothing; GIMP said:\n"
        << gimp.output;
    expectStandInPage(machine_.image(), jobs);
    const auto deadline = std::chrono::steady_clock::now() + kSendingTime;
    while (spooledJobs() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(spooledJobs(), 0u) << "the job stayed in the spool folder";
}

// A background print into a spool folder on a read-only file system: the print's alert on the
// display names the folder and why, in the words standard error says it in, below the message that
// nothing was spooled. GIMP runs in a mount namespace of its own, in which the folder is read-only.
TEST_F(GimpPrint, ABackgroundPrintNotSpooledNamesTheFolderAndWhyInItsAlert) {
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace of the test's own can be made here";
    }
    const fs::path spool = std::getenv("STRATOLINE_SPOOL");
    fs::create_directories(spool);
    std::string output;
    const std::string alert = backgroundPrintAlert(
        {},
        [spool] {
            return testsupport::EnterOwnMountNamespace() && testsupport::MountReadOnly(spool);
        },
        &output);
    const std::string why = "the spool folder " + spool.string() +
                            " cannot be written: it is on a read-only file system.";
    EXPECT_NE(alert.find(text("MESS_SPOOL_FOLDER_REFUSED")), std::string::npos) << alert;
    EXPECT_NE(alert.find(why), std::string::npos) << alert;
    EXPECT_NE(output.find(why), std::string::npos) << output;
    EXPECT_EQ(spooledJobs(), 0u);
}

// A background print handed to the job sender's stopped queue: the alert gives the reason the job
// sender gives, which job stopped the queue and what to do, and how the print is sent, instead of
// sending the person to the queue tool's list. The job waits in the queue until it is deleted.
TEST_F(GimpPrint, ABackgroundPrintInAStoppedQueueGivesTheJobSendersReasonInItsAlert) {
    constexpr char kReason[] =
        "job 7 \"harbour.tif\" could not be sent to 192.0.2.7: the printer refused it; delete it, "
        "or restart the queue to send it again";
    const fs::path spool = std::getenv("STRATOLINE_SPOOL");
    fs::create_directories(spool);
    std::ofstream(spool / "ApplicationState", std::ios::binary).write("\0\0\0\1", 4);
    std::ofstream(spool / "StopReason") << kReason;
    const std::string queueTool = std::string(BUILD_TREE) + "/" + kQueueToolInBuild;
    std::string output;
    const std::string alert = backgroundPrintAlert(
        {{"STRATOLINE_JOBSENDER", std::string(BUILD_TREE) + "/" + kJobSenderInBuild}}, {}, &output);
    EXPECT_NE(alert.find(text("MESS_SPOOLED_QUEUE_STOPPED")), std::string::npos) << alert;
    EXPECT_NE(alert.find(std::string("The job sender says why: ") + kReason + "."),
              std::string::npos)
        << alert;
    EXPECT_NE(alert.find("The print is sent once the queue is restarted: jobsender-ctl restart."),
              std::string::npos)
        << alert;
    EXPECT_EQ(alert.find("jobsender-ctl list"), std::string::npos) << alert;
    EXPECT_EQ(spooledJobs(), 1u);
    // Deleted, so that the job sender quits once idle.
    EXPECT_EQ(std::system(("'" + queueTool + "' delete 1 >/dev/null").c_str()), 0);
}

TEST_F(GimpPrint, TheSelectionIsTheHostsSelectionRectangle) {
    constexpr double kLeft = 240, kTop = 120, kWidth = 600, kHeight = 300;
    const std::size_t jobs = machine_.printer().jobCount();
    const gimptest::GimpRun gimp =
        run(printScript(loaded(machine_.image()),
                        "(gimp-image-select-rectangle image CHANNEL-OP-REPLACE 240 120 "
                        "600 300)"));
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    const hooktest::HookReport report = expectDialogRun(gimp);
    std::string error;
    const std::optional<host::Image> whole = host::readImage(machine_.image(), &error);
    ASSERT_TRUE(whole.has_value()) << error;
    // The host's selection counts from the bottom of the image up.
    EXPECT_EQ(report.selection[0], kLeft);
    EXPECT_EQ(report.selection[1], whole->height - kTop - kHeight);
    EXPECT_EQ(report.selection[2], kWidth);
    EXPECT_EQ(report.selection[3], kHeight);
    EXPECT_NE(stateLine(gimp.output).find("dirty 0"), std::string::npos) << gimp.output;
    expectStandInPage(selectedPart(*whole, kLeft, kTop, kWidth, kHeight), jobs);
}

// An indexed-colour image and a plug-in program whose print plug-in library is missing: GIMP
// tells the user why, no dialog opens, nothing is printed and the image stays as it was.
TEST_F(GimpPrint, WhatCannotBePrintedIsToldAndTheImageIsLeftAlone) {
    // The program beside the build's bundles, but with a print plug-in bundle without its library.
    const fs::path lonely = folder_ / "lonely";
    const fs::path built = fs::path(STRATOLINE_GIMP_PLUGIN).parent_path();
    const fs::path bundle = lonely / "ZORVEX_common_V600_PS.bundle";
    fs::create_directories(bundle);
    fs::copy_file(built / "ZORVEX_common_V600_PS.bundle" / "Info.plist", bundle / "Info.plist");
    for (const char* beside : {"StratolineHost.bundle", "ModelAtlas.bundle"}) {
        fs::create_symlink(fs::read_symlink(built / beside), lonely / beside);
    }
    fs::copy_file(STRATOLINE_GIMP_PLUGIN, lonely / "stratoline-print");

    struct Case {
        const char* label;
        std::string before;
        fs::path program;
        std::string message;
    };
    const Case cases[] = {
        {"an indexed-colour image",
         "(gimp-image-convert-precision image PRECISION-U8-GAMMA) (gimp-image-convert-indexed "
         "image CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE 16 FALSE FALSE \"\")",
         STRATOLINE_GIMP_PLUGIN, gimpshell::kIndexedRefused},
        {"no print plug-in library", "", lonely / "stratoline-print", gimpshell::kPlugInMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string script = printScript(loaded(machine_.image()), c.before);
        const gimptest::GimpRun gimp = run(script, hooktest::kPrintSteps, c.program);
        EXPECT_EQ(gimp.status, 0) << gimp.output;
        EXPECT_NE(gimp.output.find(c.message), std::string::npos) << gimp.output;
        EXPECT_FALSE(fs::exists(report())) << "a dialog opened";
        EXPECT_NE(stateLine(gimp.output).find("dirty 0"), std::string::npos) << gimp.output;
        EXPECT_EQ(machine_.printer().jobCount(), 0u);
    }
}

// The rows reach the core a band at a time: printing 100 megapixels of 16-bit RGB, the plug-in's
// process stays below the image's own size plus 64 MB at its peak.
TEST_F(GimpPrint, ALargeImageIsReadBandByBand) {
    const std::string side = std::to_string(kLargeSide);
    const std::string image = "(car (gimp-image-new " + side + " " + side + " RGB))";
    const std::string before =
        "(gimp-image-undo-disable image) (gimp-image-convert-precision image PRECISION-U16-GAMMA) "
        "(let ((layer (car (gimp-layer-new image " +
        side + " " + side +
        " RGB-IMAGE \"photo\" 100 LAYER-MODE-NORMAL)))) (gimp-image-insert-layer image layer 0 0) "
        "(gimp-drawable-fill layer FILL-WHITE)) (gimp-image-set-resolution image 3000 3000)";
    const gimptest::GimpRun gimp = run(printScript(image, before));
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    const hooktest::HookReport report = expectDialogRun(gimp);
    ASSERT_GT(report.peakResidentKb, 0);
    RecordProperty("peak_resident_kb", std::to_string(report.peakResidentKb));
    EXPECT_LT(std::uint64_t(report.peakResidentKb) * 1024, kLargeImageBytes + kMemoryAllowance);
    EXPECT_EQ(machine_.printer().jobCount(), 1u);
}

// GIMP's window with a photo and the print dialog open over it, on a private X server, saved into
// the build's screenshots/: the dialog stands on the screen with its preview, GIMP's own
// reduction of the photo, which is the stand-in's preview of it as far as another filter allows,
// and closes again.
TEST_F(GimpPrint, ScreenshotOfTheDialogOverThePhoto) {
    const qt_test::XvfbDisplay display(kScreenshotScreen);
    ASSERT_FALSE(display.name().empty()) << display.failure();
    const fs::path shot = fs::path(SCREENSHOT_DIR) / "gimpshell_print_dialog.png";
    fs::create_directories(shot.parent_path());
    fs::remove(shot);
    // GIMP's splash photo, without its lettering at the right.
    const fs::path photo = fs::exists(kGimpPhoto) ? fs::path(kGimpPhoto) : machine_.image();
    const std::string script = "(let* ((image " + loaded(photo) + ")) (gimp-image-crop image " +
                               std::to_string(kPhotoWidth) + " " + std::to_string(kPhotoHeight) +
                               " 0 0) (gimp-display-new image) (gimp-displays-flush) "
                               "(plug-in-stratoline-print RUN-INTERACTIVE image (car "
                               "(gimp-image-get-active-drawable image))))";
    const gimptest::GimpRun gimp =
        run(script, hooktest::kScreenshotSteps, STRATOLINE_GIMP_PLUGIN, gimptest::Interface::Shown,
            {{"DISPLAY", display.name()},
             {"QT_QPA_PLATFORM", "xcb"},
             {hooktest::kScreenshotVariable, shot.string()}});
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    const hooktest::HookReport report = expectDialogRun(gimp);
    EXPECT_TRUE(fs::exists(shot)) << gimp.output;
    std::string error;
    const std::optional<host::Image> whole = host::readImage(photo, &error);
    ASSERT_TRUE(whole.has_value()) << error;
    expectStandInPreview(report, partOf(*whole, 0, 0, std::min(kPhotoWidth, whole->width),
                                        std::min(kPhotoHeight, whole->height)));
}

}  // namespace
