// "Canvas Wrap for Stratoline…" inside GIMP: gimp-console in batch mode loads a photo and runs the
// layout plug-in's procedure on it; a scripted user in the plug-in's process chooses the canvas
// and presses OK. The canvas GIMP builds, flattened, equals the canvas the executing stand-in host
// builds of the same photo with the same choices (layout-standin-canvas), and its print through
// "Print with Stratoline…" the stand-in's print of that canvas; the photo stays open and
// unchanged with nothing of the plug-in's in its undo, also after Cancel and a failed build; the
// dialog opens promptly, its preview drawn as the stand-in's.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cf/bundle.h"
#include "color/standard_profiles.h"
#include "dialogs/layout_strings.h"
#include "execution/canvas_layout_fill.h"
#include "gimp_run.h"
#include "hook_report.h"
#include "hook_support.h"
#include "image_file.h"
#include "installed_printer.h"
#include "journey_support.h"
#include "layout/layout_messages.h"
#include "layout_steps.h"
#include "png_writer.h"
#include "qt/window_search.h"
#include "qt/xvfb_display.h"
#include "settings/layout_folders.h"
#include "settings/layout_settings_file.h"
#include "shell_messages.h"
#include "support/alert_text.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"
#include "support/small_disk.h"
#include "support/temporary_folder.h"
#include "test_hook.h"

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kGimpTime{300};
// GIMP's start, until the photo's window shows.
constexpr std::chrono::seconds kPhotoWindowTime{120};
// The photos: the canvas's front face exactly, so that the wraps that keep the photo's size take
// its pixels as they are, at 36 pixels an inch (1417 a metre), which keeps the pixel work of both
// hosts short. The printed canvas is the smallest of the list, whose page the test printer
// receives in far less time than a large one's. The dense photo is of 700 pixels an inch: its
// 20 × 30 in canvas would pass the host's 2^28 pixels. The grey one has no profile of its own:
// GIMP keeps it in its built-in grey space.
struct Photo {
    const char* canvasSize;  ///< the canvas size's key in the layout plug-in's strings
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t pixelsPerMetre;
    bool grey = false;
};
constexpr std::uint32_t kPixelsPerMetre = 1417;
constexpr double kMetresPerInch = 0.0254;
constexpr Photo kLargePhoto{"STR_CANVAS_SIZE_20X30", 720, 1080, kPixelsPerMetre};
constexpr Photo kPrintedPhoto{"STR_CANVAS_SIZE_8X10", 288, 360, kPixelsPerMetre};
constexpr Photo kDensePhoto{"STR_CANVAS_SIZE_20X30", 720, 1080, 27559};
constexpr Photo kGreyPhoto{"STR_CANVAS_SIZE_8X10", 288, 360, kPixelsPerMetre, true};
// A photo of a size the web gives, whose dialog a person expects at once: several times the
// preview's side, so that a copy of it at full size stands far above the preview's pictures.
constexpr Photo kWebPhoto{"STR_CANVAS_SIZE_8X10", 1800, 1200, kPixelsPerMetre};
// GIMP's JPEG export: a plug-in of its own, whose process GIMP starts anew for every file.
constexpr char kGimpJpegPlugIn[] = "file-jpeg";
constexpr std::uint16_t kTop8 = 255;
constexpr double kMidGrey = 128;
constexpr double kWaveDepth = 100;
constexpr double kWaveX = 23;  // pixels a radian
constexpr double kWaveY = 31;
// The thickness menu's second item: 1.5 in.
constexpr int kSecondThickness = 1;
// The print plug-in's menu title in the stand-in host (any title of the family's form).
constexpr char kStandInPrintTitle[] = "Zel Stratoline Print Plug-In...";
constexpr char kCanvasFile[] = "canvas.png";
constexpr int kFastestPngCompression = 1;  // zlib's levels run from 0 (none) to 9
// A screen on which the photo shows beside the dialog.
constexpr char kScreenshotScreen[] = "1600x1000x24";
// The largest difference of a sample of blurred sides between GIMP's canvas and the stand-in's.
constexpr int kBlurredLevels = 3;
// The largest difference of a sample between GIMP's preview with blurred sides and the
// stand-in's: GIMP's recursive blur lies a few levels apart, which the JPEG's blocks spread (16).
constexpr int kBlurredPreviewLevels = 20;
constexpr char kPhotoAfterFile[] = "photo-after.png";
// The longest side of the preview's pictures.
constexpr int kPreviewSide = 400;
/// The line in which the capture says the file the canvas is named after.
constexpr char kCanvasFileLine[] = "canvas file: ";

// The desktop's sRGB profile, which the photo carries: GIMP keeps it with the image and hands it
// to the print with the canvas, and the stand-in's print of its canvas is given the same.
std::vector<std::uint8_t> srgbProfile() {
    std::ifstream file(color::standardProfilePath(color::StandardProfile::Srgb), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A photograph-like picture: smooth gradients under gentle waves, different at every edge, so
// that mirrored, continued and blurred sides each show.
fs::path writePhoto(const fs::path& file, const Photo& photo) {
    hosttest::PngPicture picture;
    if (photo.grey) {
        picture.colorType = PNG_COLOR_TYPE_GRAY;
    } else {
        picture.icc = srgbProfile();
    }
    picture.width = photo.width;
    picture.height = photo.height;
    picture.pixelsPerMetre = photo.pixelsPerMetre;
    for (std::uint32_t y = 0; y < photo.height; ++y) {
        for (std::uint32_t x = 0; x < photo.width; ++x) {
            picture.samples.push_back(static_cast<std::uint16_t>(x * kTop8 / photo.width));
            if (photo.grey) {
                continue;
            }
            picture.samples.push_back(static_cast<std::uint16_t>(y * kTop8 / photo.height));
            picture.samples.push_back(static_cast<std::uint16_t>(
                std::lround(kMidGrey + kWaveDepth * std::sin(x / kWaveX) * std::cos(y / kWaveY))));
        }
    }
    hosttest::writePng(picture, file);
    return file;
}

// The Script-Fu expression that saves `image` flattened over white as a PNG at `file`, with its
// resolution, at the fastest compression: the file is read back once, and the tightest took
// seconds a canvas.
std::string savedFlat(const std::string& image, const fs::path& file) {
    return "(let* ((copy (car (gimp-image-duplicate " + image +
           ")))) (gimp-context-push) (gimp-context-set-background '(255 255 255)) "
           "(file-png-save2 RUN-NONINTERACTIVE copy (car (gimp-image-flatten copy)) \"" +
           file.string() + "\" \"" + file.filename().string() + "\" 0 " +
           std::to_string(kFastestPngCompression) +
           " 0 0 0 1 0 0 0) (gimp-context-pop) (gimp-image-delete copy))";
}

// A stand-in of the print procedure for the canvas tests: it saves the canvas it is run on and
// says the file it is named after (a line "canvas file: <file>"), and with `shown` also shows a
// copy of it in a window of its own, which stays after the plug-in has closed the canvas.
std::string canvasCapture(const fs::path& file, bool shown) {
    const std::string show =
        shown ? " (gimp-display-new (car (gimp-image-duplicate image))) (gimp-displays-flush)" : "";
    return "(define (plug-in-stratoline-print image drawable) " + savedFlat("image", file) +
           " (gimp-message (string-append \"" + kCanvasFileLine +
           "\" (car (gimp-image-get-filename image))))" + show +
           ")\n(script-fu-register \"plug-in-stratoline-print\" \"Capture\" \"The canvas saved\" "
           "\"test\" \"test\" \"2026\" \"RGB*, GRAY*\" SF-IMAGE \"Image\" 0 SF-DRAWABLE "
           "\"Drawable\" 0)\n";
}

// A preview of the layout window saved by the user: with the edge of that key, into a file of
// that name.
struct Preview {
    const char* edge;
    const char* file;
    int tolerance;  ///< the largest difference of a sample from the stand-in's allowed
};

struct Difference {
    long differing = 0;  ///< samples that differ at all
    int largest = 0;     ///< the largest difference of a sample
};

Difference compare(const host::Image& a, const host::Image& b) {
    Difference difference;
    for (std::uint32_t y = 0; y < a.height; ++y) {
        for (std::uint32_t x = 0; x < a.width; ++x) {
            for (int c = 0; c < a.channels; ++c) {
                const int apart = std::abs(static_cast<int>(a.sample(x, y, c)) -
                                           static_cast<int>(b.sample(x, y, c)));
                difference.differing += apart != 0 ? 1 : 0;
                difference.largest = std::max(difference.largest, apart);
            }
        }
    }
    return difference;
}

class GimpLayout : public journey::JourneyTest {
  protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (!fs::exists(gimptest::kGimpConsole)) {
            SKIP_OR_FAIL_IN_CI() << gimptest::kGimpConsole << " is not installed";
        }
        usePhoto(kLargePhoto);
    }

    void usePhoto(const Photo& photo) {
        photo_ = writePhoto(folder_ / "photo.png", photo);
        canvasSize_ = photo.canvasSize;
    }

    // The user's choices: the photo's canvas size with 1.5 in sides of `edge` and registration
    // marks (then the steps `beforeOk`), then OK; back in the dialog after the print, Cancel
    // (`afterOk` before it).
    std::string wrapScript(const char* edge, const std::string& afterOk = "",
                           const std::string& beforeOk = "") const {
        const std::string size = layoutStrings_.text(canvasSize_);
        return std::string(layoutsteps::kChoose) + "|_Canvas_SizeList|" + size + ";" +
               layoutsteps::kItem + "|_Canvas_EdgeList|" + std::to_string(kSecondThickness) + ";" +
               layoutsteps::kChoose + "|_Canvas_TypeOfEdge|" + layoutStrings_.text(edge) + ";" +
               layoutsteps::kSwitchOn + "|_Canvas_RegistrationMark;" + beforeOk +
               layoutsteps::kPress + "|" + layoutsteps::kLayoutWindow + "|_ExecBtn;" + afterOk +
               layoutsteps::kPress + "|" + layoutsteps::kLayoutWindow + "|_CancelBtn";
    }

    std::vector<std::pair<std::string, std::string>> hookVariables(const std::string& script,
                                                                   const fs::path& report) const {
        return {{gimpshell::kTestHookVariable, STRATOLINE_GIMP_TEST_HOOK},
                {layoutsteps::kStepsVariable, script},
                {layoutsteps::kReportVariable, report.string()},
                {"QT_QPA_PLATFORM", "offscreen"},
                // As in the print tests: a small quarantine lets the plug-in's freed canvas
                // bands be used again instead of taking fresh pages for each.
                {"ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=8"}};
    }

    // GIMP's run of the layout procedure on the photo with the user's `script`. With `printer`
    // the canvas goes to Print with Stratoline…, whose Print the same user presses; without one a
    // stand-in of the print procedure saves the canvas into the run's folder.
    gimptest::GimpRun runInGimp(const std::string& script,
                                const host::InstalledPrinter* printer = nullptr) {
        return runInGimp(script, printer, gimptest::Interface::None, {}, "");
    }

    // The same with GIMP's `face`, the variables `more` (before the hook's, so that they win),
    // the Script-Fu `before` done on the photo, `image`, once it is open and the Script-Fu `after`
    // run once the plug-in has returned, with the photo's window shown when GIMP has its
    // interface.
    // `inChild` as gimptest::runGimp takes it.
    gimptest::GimpRun runInGimp(const std::string& script, const host::InstalledPrinter* printer,
                                gimptest::Interface face,
                                std::vector<std::pair<std::string, std::string>> more,
                                const std::string& after, const std::string& before = "",
                                const std::function<bool()>& inChild = {}) {
        gimpFolder_ = folder_ / ("gimp" + std::to_string(++runs_));
        std::vector<fs::path> programs{STRATOLINE_GIMP_LAYOUT_PLUGIN};
        std::vector<std::pair<std::string, std::string>> variables =
            hookVariables(script, report());
        variables.insert(variables.begin(), more.begin(), more.end());
        if (printer != nullptr) {
            programs.emplace_back(STRATOLINE_GIMP_PLUGIN);
            variables.insert(variables.end(), {{hooktest::kStepsVariable, hooktest::kPrintSteps},
                                               {hooktest::kReportVariable, printReport().string()},
                                               {"CUPS_SERVER", printer->schedulerSocket()}});
        }
        if (!gimptest::makeGimpFolder(gimpFolder_, programs)) {
            ADD_FAILURE() << "the plug-ins cannot be installed into " << gimpFolder_;
            return {};
        }
        for (const std::string& plugIn : gimpPlugInsLeftOut_) {
            fs::remove_all(gimpFolder_ / "plug-ins" / plugIn);
        }
        if (printer == nullptr) {
            fs::create_directories(gimpFolder_ / "scripts");
            std::ofstream(gimpFolder_ / "scripts" / "capture.scm")
                << canvasCapture(gimpFolder_ / kCanvasFile, face == gimptest::Interface::Shown);
        }
        // With its interface GIMP opens the photo from its command line, in a window of its own,
        // as a person's GIMP opens it; without, the batch loads it.
        const bool shown = face == gimptest::Interface::Shown;
        const std::string photo = shown ? "(aref (cadr (gimp-image-list)) 0)"
                                        : "(car (gimp-file-load RUN-NONINTERACTIVE \"" +
                                              photo_.string() + "\" \"photo.png\"))";
        const std::string batch =
            std::string(shown ? "(gimp-message-set-handler CONSOLE) " : "") + "(let* ((image " +
            photo + ")) " + before + " (gimp-image-clean-all image) (catch #f " +
            "(plug-in-stratoline-canvas-wrap RUN-INTERACTIVE image (car "
            "(gimp-image-get-active-drawable image)))) " +
            after +
            " (gimp-message (string-append "
            "\"photo after: valid \" (number->string (car (gimp-image-is-valid image))) \" dirty "
            "\" (number->string (car (gimp-image-is-dirty image))) \" images \" (number->string "
            "(car (gimp-image-list))))) " +
            savedFlat("image", gimpFolder_ / kPhotoAfterFile) + ")";
        hooktest::removeRunReports(report());
        hooktest::removeRunReports(printReport());
        return gimptest::runGimp(face, gimpFolder_, batch, variables, kGimpTime,
                                 shown ? std::vector<fs::path>{photo_} : std::vector<fs::path>{},
                                 inChild);
    }

    // The stand-in host's run of the layout plug-in on the photo with the same user's `script`,
    // which hands a canvas over when `handsOver`; its files are in the folder answered.
    fs::path runStandIn(const std::string& script, bool handsOver) {
        const fs::path out = folder_ / ("standin" + std::to_string(runs_));
        fs::create_directories(out);
        std::string command;
        for (const auto& [name, value] : hookVariables(script, out / "report.txt")) {
            command += name + "='" + value + "' ";
        }
        command += std::string("'") + LAYOUT_STANDIN_CANVAS + "' '" + LAYOUT_PLUGIN_MODULE + "' '" +
                   photo_.string() + "' '" + out.string() + "' '" + kStandInPrintTitle + "' >'" +
                   (out / "output.txt").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()) == 0, handsOver) << command;
        return out;
    }

    // The stand-in host's canvas of the photo with the same user's `script`.
    std::optional<host::Image> standInCanvas(const std::string& script) {
        const fs::path out = runStandIn(script, true);
        std::string error;
        std::optional<host::Image> canvas = host::readImage(out / "export-0.png", &error);
        EXPECT_TRUE(canvas.has_value()) << error;
        return canvas;
    }

    /// The report of the first layout dialog's run in GIMP.
    fs::path report() const { return folder_ / "layout-report.txt"; }
    fs::path printReport() const { return folder_ / "print-report.txt"; }

    // The dialog's run as the hook reported it: every step taken, no alert that none waited for.
    void expectLayoutRun(const gimptest::GimpRun& run) {
        const std::optional<layoutsteps::LayoutReport> reported = layoutsteps::readReport(report());
        ASSERT_TRUE(reported.has_value()) << "no dialog ran; GIMP said:\n" << run.output;
        EXPECT_TRUE(reported->done) << "the user waited in vain for " << reported->waitingFor;
        EXPECT_TRUE(reported->unexpectedAlerts.empty())
            << "first alert: " << reported->unexpectedAlerts.front();
    }

    // The photo is open, unchanged and without an undo step of the plug-in; no image of the
    // plug-in's is left behind.
    void expectPhotoAsItWas(const gimptest::GimpRun& run) {
        EXPECT_NE(run.output.find("photo after: valid 1 dirty 0 images 1"), std::string::npos)
            << run.output;
        std::string error;
        const std::optional<host::Image> before = host::readImage(photo_, &error);
        const std::optional<host::Image> after =
            host::readImage(gimpFolder_ / kPhotoAfterFile, &error);
        ASSERT_TRUE(before && after) << error;
        ASSERT_EQ(after->channels, before->channels);
        ASSERT_EQ(after->width, before->width);
        ASSERT_EQ(after->height, before->height);
        EXPECT_EQ(compare(*before, *after).differing, 0) << "the photo's pixels changed";
    }

    // The user's steps that save the layout window's preview with each of `previews`' edges into
    // the folder `folder`, then press Cancel.
    std::string previewSteps(const fs::path& folder, const std::vector<Preview>& previews) const {
        fs::create_directories(folder);
        std::string script;
        for (const Preview& preview : previews) {
            script += std::string(layoutsteps::kChoose) + "|_Canvas_TypeOfEdge|" +
                      layoutStrings_.text(preview.edge) + layoutsteps::kStepSeparator +
                      layoutsteps::kPreview + layoutsteps::kFieldSeparator +
                      (folder / preview.file).string() + layoutsteps::kStepSeparator;
        }
        return script + layoutsteps::kPress + "|" + layoutsteps::kLayoutWindow + "|_CancelBtn";
    }

    // Each dialog opens at the same size, not at the size the last one's Cancel kept, so that the
    // previews are drawn alike.
    static void forgetSettings() {
        fs::remove(layout::layoutFolder() / layout::kLayoutSettingsFileName);
    }

    // The previews saved into `inGimp` are those the stand-in host draws with the same steps of
    // the photo, which it saves into `inStandIn`, as far as each preview's tolerance allows.
    void expectStandInPreviews(const std::vector<Preview>& previews, const fs::path& inGimp,
                               const fs::path& inStandIn) {
        forgetSettings();
        runStandIn(previewSteps(inStandIn, previews), false);
        for (const Preview& preview : previews) {
            SCOPED_TRACE(preview.edge);
            std::string error;
            const std::optional<host::Image> gimpPreview =
                host::readImage(inGimp / preview.file, &error);
            const std::optional<host::Image> standInPreview =
                host::readImage(inStandIn / preview.file, &error);
            ASSERT_TRUE(gimpPreview && standInPreview) << error;
            ASSERT_EQ(gimpPreview->width, standInPreview->width);
            ASSERT_EQ(gimpPreview->height, standInPreview->height);
            const Difference difference = compare(*gimpPreview, *standInPreview);
            EXPECT_LE(difference.largest, preview.tolerance)
                << difference.differing << " samples differ";
        }
    }

    std::optional<host::Image> gimpCanvas() {
        std::string error;
        std::optional<host::Image> canvas = host::readImage(gimpFolder_ / kCanvasFile, &error);
        EXPECT_TRUE(canvas.has_value()) << "GIMP handed no canvas over: " << error;
        return canvas;
    }

    const layout::LayoutStrings layoutStrings_{cf::Bundle::open(LAYOUT_BUNDLE)};
    testsupport::TemporaryFolder folder_;
    fs::path photo_;
    const char* canvasSize_ = nullptr;
    fs::path gimpFolder_;
    int runs_ = 0;
    /// GIMP's own plug-ins that the next runs' GIMP folders lack.
    std::vector<std::string> gimpPlugInsLeftOut_;
};

// The mirror wrap, the image wrap with blurred sides and the colour edges in GIMP against the
// stand-in's, within what GIMP's own resampling and blur leave apart: the mirror wrap and the
// colour edges take the photo's pixels, flips, fills and marks exactly; the image wrap scales the
// photo over the sides with GIMP's cubic filter (its own rounding: one level apart), and the
// blurred sides go through GIMP's Gaussian blur, a recursive (IIR) filter where the stand-in
// convolves with the exact kernel (three levels apart). A grey photo's canvas is grey in GIMP,
// its layers grey too, where the stand-in keeps grey as equal red, green and blue.
TEST_F(GimpLayout, TheCanvasIsTheStandInHostsCanvasOfTheSamePhoto) {
    struct Case {
        const char* edge;
        const Photo& photo;
        int tolerance;  ///< the largest difference of a sample allowed
    };
    const Case cases[] = {
        {"STR_LAYOUT_SELECT_MIRROR_WRAP", kLargePhoto, 0},
        {"STR_LAYOUT_SELECT_GALLERYWRAP_BLUR", kLargePhoto, kBlurredLevels},
        {"STR_LAYOUT_SELECT_BLACKCOLOR", kLargePhoto, 0},
        {"STR_LAYOUT_SELECT_MIRROR_WRAP", kGreyPhoto, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edge) + (c.photo.grey ? " of a grey photo" : ""));
        usePhoto(c.photo);
        const std::string script = wrapScript(c.edge);
        const gimptest::GimpRun gimp = runInGimp(script);
        EXPECT_EQ(gimp.status, 0) << gimp.output;
        expectLayoutRun(gimp);
        expectPhotoAsItWas(gimp);
        const std::optional<host::Image> built = gimpCanvas();
        const std::optional<host::Image> reference = standInCanvas(script);
        ASSERT_TRUE(built && reference);
        ASSERT_EQ(built->width, reference->width);
        ASSERT_EQ(built->height, reference->height);
        // GIMP's grey samples against the stand-in's red ones, which are the same.
        const Difference difference = compare(*built, *reference);
        EXPECT_LE(difference.largest, c.tolerance) << difference.differing << " samples differ";
    }
}

// "Canvas Wrap for Stratoline…" on a photo of the size the web gives, over GIMP's window, in a
// GIMP without its JPEG export: the layout dialog opens with its preview, which shows the photo as
// the stand-in host's shows it, the sharp picture (mirror wrap) and the blurred one (its blurred
// sides) alike: the same duplicate, flattened, reduced with the nearest pixels, blurred and written
// as JPEG files of the same quality. The executor writes the preview's pictures itself, so no
// process of GIMP's export plug-in, whose every start took over a second, keeps the person
// waiting for the dialog; and GIMP makes the duplicate of the photo, of one layer, straight at the
// preview's size, so no copy of the photo at its full size is flattened meanwhile
// (gimp_canvas_wrap_bench times the wait).
TEST_F(GimpLayout, TheDialogOpensWithThePhotosPreviewWithoutAFullCopyOrGimpsExportPlugIn) {
    const std::vector<Preview> previews = {
        {"STR_LAYOUT_SELECT_MIRROR_WRAP", "sharp.png", 0},
        {"STR_LAYOUT_SELECT_MIRROR_WRAP_BLUR", "blurred.png", kBlurredPreviewLevels}};
    const qt_test::XvfbDisplay display(kScreenshotScreen);
    ASSERT_FALSE(display.name().empty()) << display.failure();
    usePhoto(kWebPhoto);
    const fs::path inGimp = folder_ / "gimp-previews";
    forgetSettings();
    gimpPlugInsLeftOut_ = {kGimpJpegPlugIn};
    const gimptest::GimpRun gimp =
        runInGimp(previewSteps(inGimp, previews), nullptr, gimptest::Interface::Shown,
                  {{"DISPLAY", display.name()}}, "");
    gimpPlugInsLeftOut_.clear();
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    expectLayoutRun(gimp);
    const std::optional<layoutsteps::LayoutReport> reported = layoutsteps::readReport(report());
    ASSERT_TRUE(reported.has_value());
    ASSERT_GE(reported->shownSeconds, 0.0) << "the layout dialog never showed";
    RecordProperty("dialog_shown_s", std::to_string(reported->shownSeconds));
    EXPECT_GT(reported->largestCopyWidth, 0) << "GIMP held no picture for the preview";
    EXPECT_LE(std::max(reported->largestCopyWidth, reported->largestCopyHeight), kPreviewSide)
        << "GIMP held a copy of " << reported->largestCopyWidth << " x "
        << reported->largestCopyHeight << " pixels for the preview";
    expectStandInPreviews(previews, inGimp, folder_ / "standin-previews");
}

// A photo of the size the web gives, of one layer at 50 % opacity, which GIMP shows washed out
// onto white, and then, in the same GIMP, the photo with its one layer hidden. The first one's
// preview is the stand-in host's preview of GIMP's flattened image of it, as the print dialog's is
// (GimpPrint): since flattening it changes its pixels, GIMP flattens a copy of the whole photo
// before the preview's pictures are made of it, where a photo that shows as its pixels stand is
// copied straight at the preview's size. The second one shows nothing and GIMP will not flatten
// it: Canvas Wrap refuses it before its dialog with a warning that says so, and GIMP tells of no
// failed procedure.
TEST_F(GimpLayout, APhotoShowsAsGimpShowsItAndOneShowingNothingIsRefused) {
    const std::vector<Preview> previews = {{"STR_LAYOUT_SELECT_MIRROR_WRAP", "sharp.png", 0}};
    usePhoto(kWebPhoto);
    const std::string hiddenRun =
        "(let* ((hidden (car (gimp-file-load RUN-NONINTERACTIVE \"" + photo_.string() +
        "\" \"photo.png\")))) (gimp-item-set-visible (car (gimp-image-get-active-layer hidden)) "
        "FALSE) (catch #f (plug-in-stratoline-canvas-wrap RUN-INTERACTIVE hidden (car "
        "(gimp-image-get-active-drawable hidden)))) (gimp-image-delete hidden))";
    const fs::path inGimp = folder_ / "gimp-previews";
    forgetSettings();
    const gimptest::GimpRun gimp =
        runInGimp(previewSteps(inGimp, previews), nullptr, gimptest::Interface::None, {}, hiddenRun,
                  "(gimp-layer-set-opacity (car (gimp-image-get-active-layer image)) 50)");
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    expectLayoutRun(gimp);
    const std::optional<layoutsteps::LayoutReport> reported = layoutsteps::readReport(report());
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(reported->largestCopyWidth, static_cast<int>(kWebPhoto.width))
        << "the preview was made of the photo's layer as its pixels stand";
    EXPECT_EQ(reported->largestCopyHeight, static_cast<int>(kWebPhoto.height));
    EXPECT_NE(gimp.output.find("photo after: valid 1 dirty 0 images 1"), std::string::npos)
        << gimp.output;
    EXPECT_FALSE(fs::exists(hooktest::runReport(report(), 2))) << "a dialog opened on nothing";
    EXPECT_TRUE(gimptest::toldAsWarning(
        gimp.output, std::string(gimpshell::kLayoutImageRefused) + gimpshell::kNothingShown))
        << gimp.output;
    EXPECT_EQ(gimp.output.find(gimptest::kProcedureError), std::string::npos) << gimp.output;

    // The photo GIMP saved flattened over white once the plug-ins had run.
    photo_ = gimpFolder_ / kPhotoAfterFile;
    expectStandInPreviews(previews, inGimp, folder_ / "standin-previews");
}

// The canvas handed over to "Print with Stratoline…", named after the photo's file: the same user
// presses Print in the print plug-in's dialog, and the test printer's page is the page the stand-in
// shell prints of the stand-in host's canvas of the same photo. So it is when, while the dialog is
// open, a print without a dialog runs to its end beside it in the same temporary folder: it shares
// the file that names the host's shell to the dialog's model look-ups, and leaves it to the dialog.
TEST_F(GimpLayout, TheCanvasIsPrintedThroughThePrintPlugIn) {
    struct Case {
        const char* label;
        bool printBeside;  ///< a print of the photo by the host stand-in, before Print
    };
    const Case cases[] = {{"alone", false}, {"beside a print without the dialog", true}};
    std::string error;
    const std::unique_ptr<host::InstalledPrinter> printer =
        host::InstalledPrinter::install(machine_.printer().address(), journey::kModel, &error);
    ASSERT_NE(printer, nullptr) << error;
    usePhoto(kPrintedPhoto);
    const std::string script = wrapScript("STR_LAYOUT_SELECT_MIRROR_WRAP");
    std::optional<host::Image> canvas = standInCanvas(script);
    ASSERT_TRUE(canvas.has_value());
    canvas->iccProfile = srgbProfile();
    canvas->resolutionX = canvas->resolutionY = kPixelsPerMetre * kMetresPerInch;
    const fs::path canvasFile = folder_ / "standin-canvas.tif";
    ASSERT_TRUE(host::writeTiff(*canvas, canvasFile, &error)) << error;
    journey::DirectPrints standInPrints;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t jobsBefore = machine_.printer().jobCount();
        const std::string beside = std::string("'") + STRATOLINE_HOST + "' --quiet --printer " +
                                   machine_.printer().address() + " '" + photo_.string() + "'";
        std::vector<std::pair<std::string, std::string>> more;
        if (c.printBeside) {
            more.emplace_back(hooktest::kBesideVariable, beside);
        }
        const gimptest::GimpRun gimp =
            runInGimp(script, printer.get(), gimptest::Interface::None, more, "");
        EXPECT_EQ(gimp.status, 0) << gimp.output;
        expectLayoutRun(gimp);
        expectPhotoAsItWas(gimp);
        const std::optional<hooktest::HookReport> printed = hooktest::readReport(printReport());
        ASSERT_TRUE(printed.has_value()) << "no print dialog ran; GIMP said:\n" << gimp.output;
        EXPECT_TRUE(printed->done) << "the user waited in vain for " << printed->waitingFor;
        EXPECT_EQ(printed->unexpectedAlerts, std::vector<std::string>{});
        // Named after the photo's file, as the stand-in host names it, not after GIMP's title.
        EXPECT_EQ(printed->documentName, std::string("photo.png") + layout::kCanvasNameSuffix);
        const std::size_t dialogJob = jobsBefore + (c.printBeside ? 1 : 0);
        ASSERT_EQ(machine_.printer().jobCount(), dialogJob + 1) << gimp.output;

        const streamdecoder::PageImage page =
            journey::receivedPage(machine_.printer(), dialogJob, &error);
        ASSERT_FALSE(page.rgb.empty()) << error;
        const streamdecoder::PageImage& direct =
            standInPrints.page(machine_, host::HostType::ImageEditor, canvasFile, &error);
        ASSERT_FALSE(direct.rgb.empty()) << error;
        EXPECT_EQ(page.width, direct.width);
        EXPECT_EQ(page.height, direct.height);
        EXPECT_TRUE(page.rgb == direct.rgb) << "the printed page is not the stand-in's canvas";
    }
}

// Cancel in the layout dialog (also on a grey photo without a profile, whose working space the
// dialog reads), and OK on a canvas past the host's 2^28 pixels: no image of the plug-in's is left
// in GIMP, no canvas is handed over, the photo is as it was with nothing of it undone, and the
// failed build gives the plug-in's alert of memory.
TEST_F(GimpLayout, CancelAndAFailedBuildLeaveNothingBehind) {
    struct Case {
        const char* label;
        const Photo& photo;
        bool ok;
        const char* alert;  ///< the key of the alert the user answers, null when none comes
    };
    const Case cases[] = {
        {"Cancel", kLargePhoto, false, nullptr},
        {"Cancel on a grey photo", kGreyPhoto, false, nullptr},
        {"a canvas too large", kDensePhoto, true, "STR_ERR_MEM_ALLOC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        usePhoto(c.photo);
        const std::string cancel =
            std::string(layoutsteps::kPress) + "|" + layoutsteps::kLayoutWindow + "|_CancelBtn";
        const std::string script =
            c.ok ? wrapScript("STR_LAYOUT_SELECT_MIRROR_WRAP",
                              std::string(layoutsteps::kAlert) + layoutsteps::kStepSeparator)
                 : cancel;
        const gimptest::GimpRun gimp = runInGimp(script);
        EXPECT_EQ(gimp.status, 0) << gimp.output;
        expectLayoutRun(gimp);
        expectPhotoAsItWas(gimp);
        EXPECT_FALSE(fs::exists(gimpFolder_ / kCanvasFile)) << "a canvas was handed over";
        const std::optional<layoutsteps::LayoutReport> reported = layoutsteps::readReport(report());
        ASSERT_TRUE(reported.has_value());
        const std::vector<std::string> alerts =
            c.alert != nullptr ? std::vector<std::string>{layoutStrings_.text(c.alert)}
                               : std::vector<std::string>{};
        EXPECT_EQ(reported->answeredAlerts, alerts);
    }
}

// The plug-ins' shared folder is read-only and the layout folder in it missing: Cancel cannot save
// the settings, and the alert on the display names, for each file, the folder that cannot be
// written and why, not a folder that does not exist. GIMP runs in a mount namespace of its own, in
// which the shared folder is read-only.
TEST_F(GimpLayout, SettingsWhoseFolderCannotBeMadeNameTheFolderThatCannotBeWritten) {
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace of the test's own can be made here";
    }
    const qt_test::XvfbDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.failure();
    const fs::path shared = layout::layoutSharedFolder();
    fs::create_directories(shared);
    fs::remove_all(layout::layoutFolder());
    const std::string script = std::string(layoutsteps::kPress) + "|" + layoutsteps::kLayoutWindow +
                               "|_CancelBtn;" + layoutsteps::kAlert;
    const gimptest::GimpRun gimp = runInGimp(
        script, nullptr, gimptest::Interface::None,
        {{"DISPLAY", display.name()}, {"QT_QPA_PLATFORM", "xcb"}}, "", "", [shared] {
            return testsupport::EnterOwnMountNamespace() && testsupport::MountReadOnly(shared);
        });
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    expectLayoutRun(gimp);
    const std::optional<layoutsteps::LayoutReport> reported = layoutsteps::readReport(report());
    ASSERT_TRUE(reported.has_value());
    ASSERT_EQ(reported->answeredInformatives.size(), 1u);
    const std::string folder = layout::layoutFolder().string();
    const std::string why = "its folder “Layout” could not be made in the folder “" +
                            shared.string() + "”: " + std::strerror(EROFS) + ".";
    EXPECT_EQ(testsupport::alertTextAsRead(reported->answeredInformatives[0]),
              "The canvas layout settings (“mainInfo.plist” in the folder “" + folder + "”): " +
                  why + " Your own canvas sizes (“OrvaneLayout_Canvas.xml” in the folder “" +
                  folder + "”): " + why);
    EXPECT_FALSE(fs::exists(layout::layoutFolder()));
}

// Preferences as XDG_CONFIG_HOME names it does not exist yet: the layout's settings are saved all
// the same, into the folders that the dialog makes, and nothing needs telling.
TEST_F(GimpLayout, SettingsAreSavedWhenPreferencesDoesNotExistYet) {
    const fs::path preferences = folder_ / "config not made yet" / "preferences";
    const testsupport::ScopedVariable notYet("XDG_CONFIG_HOME", preferences.c_str());
    const gimptest::GimpRun gimp = runInGimp(std::string(layoutsteps::kPress) + "|" +
                                             layoutsteps::kLayoutWindow + "|_CancelBtn");
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    expectLayoutRun(gimp);
    EXPECT_TRUE(fs::is_regular_file(layout::layoutFolder() / layout::kLayoutSettingsFileName))
        << layout::layoutFolder();
    EXPECT_TRUE(fs::is_regular_file(layout::userCanvasListPath()));
}

// A photo opened in GIMP's window as a person opens it is titled "[photo] (imported)" there; the
// canvas is named after the photo's file all the same, as the stand-in host names it, and so is
// the print of it in the print dialog's history.
TEST_F(GimpLayout, TheCanvasIsNamedAfterThePhotosFile) {
    const qt_test::XvfbDisplay display(kScreenshotScreen);
    ASSERT_FALSE(display.name().empty()) << display.failure();
    usePhoto(kPrintedPhoto);
    const gimptest::GimpRun gimp =
        runInGimp(wrapScript("STR_LAYOUT_SELECT_MIRROR_WRAP"), nullptr, gimptest::Interface::Shown,
                  {{"DISPLAY", display.name()}}, "");
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    expectLayoutRun(gimp);
    const std::size_t line = gimp.output.find(kCanvasFileLine);
    ASSERT_NE(line, std::string::npos) << "no canvas was handed over; GIMP said:\n" << gimp.output;
    const std::size_t start = line + std::string(kCanvasFileLine).size();
    const fs::path file = gimp.output.substr(start, gimp.output.find('\n', start) - start);
    EXPECT_EQ(file.filename().string(), std::string("photo.png") + layout::kCanvasNameSuffix);
}

// The person at GIMP's display, played with xdotool's real key presses: they run the last command
// of the photo window's Image menu, "Canvas Wrap for Stratoline…", and quit GIMP once `done`
// exists. The
// screen, with the pointer away from GIMP, is saved into `before` first, and the window's place
// noted in `*window` (through a file in the folder `work`).
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

bool wrapFromTheMenuAsAPerson(const std::string& display, const fs::path& before,
                              const fs::path& done, const fs::path& work, WindowPlace* window) {
    const std::string on = "DISPLAY='" + display + "' timeout 120 ";
    const std::string photoWindow =
        qt_test::findVisibleWindow(display, "--name 'imported'", kPhotoWindowTime);
    if (photoWindow.empty()) {
        return false;
    }
    const fs::path place = work / "window-place.txt";
    if (std::system((on + "xdotool getwindowgeometry --shell " + photoWindow + " > '" +
                     place.string() + "'")
                        .c_str()) != 0) {
        return false;
    }
    std::map<std::string, int> values;  // the lines NAME=value xdotool writes
    std::ifstream shell(place);
    for (std::string line; std::getline(shell, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
    }
    *window = {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
    // GIMP settles before the screen is taken: its first drawing of the photo comes late.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    // The Image menu, opened with its key, ends with the plug-in's command. The keys go to the
    // focused window through the server, as a keyboard's do.
    const std::string focus = on + "xdotool windowfocus --sync " + photoWindow;
    if (std::system((on + "xdotool mousemove 0 0").c_str()) != 0 ||
        std::system((on + "import -window root '" + before.string() + "'").c_str()) != 0 ||
        std::system(focus.c_str()) != 0 || std::system((on + "xdotool key alt+i").c_str()) != 0) {
        return false;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (std::system((on + "xdotool key Up Return").c_str()) != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kGimpTime;
    while (!fs::exists(done) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::system(focus.c_str()) == 0 &&
           std::system((on + "xdotool key ctrl+q").c_str()) == 0 && fs::exists(done);
}

// The layout dialog run from GIMP's menu on the photo's window, as a person runs it, so that GIMP
// shows the plug-in's progress in that window's status bar. When the dialog stands open, the
// status bar looks as it did before the plug-in ran: each of the plug-in's steps ends the progress
// that GIMP's work on it started, instead of leaving it there with its Cancel button until the
// dialog ends or another plug-in runs (the preview's steps start none since the executor writes
// the preview's files itself, not through GIMP's export plug-in, which showed its progress).
TEST_F(GimpLayout, TheImageEditorsProgressEndsWithEachStep) {
    const qt_test::XvfbDisplay display(kScreenshotScreen);
    ASSERT_FALSE(display.name().empty()) << display.failure();
    usePhoto(kPrintedPhoto);
    const fs::path shots(SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path before = shots / "gimpshell_layout_progress_before.png";
    const fs::path during = shots / "gimpshell_layout_progress_during.png";
    fs::remove(before);
    fs::remove(during);
    gimpFolder_ = folder_ / "gimp-menu";
    ASSERT_TRUE(gimptest::makeGimpFolder(gimpFolder_, {STRATOLINE_GIMP_LAYOUT_PLUGIN}));
    fs::create_directories(gimpFolder_ / "scripts");
    std::ofstream(gimpFolder_ / "scripts" / "capture.scm")
        << canvasCapture(gimpFolder_ / kCanvasFile, false);
    const std::string takeDuring = std::string(layoutsteps::kScreenshot) + "|" +
                                   layoutsteps::kLayoutWindow + "|" + during.string() +
                                   layoutsteps::kStepSeparator;
    std::vector<std::pair<std::string, std::string>> variables =
        hookVariables(takeDuring + wrapScript("STR_LAYOUT_SELECT_MIRROR_WRAP"), report());
    variables.insert(variables.begin(), {{"DISPLAY", display.name()}, {"QT_QPA_PLATFORM", "xcb"}});
    fs::remove(report());

    WindowPlace window;
    bool personDone = false;
    std::thread person([&] {
        personDone =
            wrapFromTheMenuAsAPerson(display.name(), before, report(), folder_.path(), &window);
    });
    const gimptest::GimpRun gimp = gimptest::runGimp(gimptest::Interface::Shown, gimpFolder_, "",
                                                     variables, kGimpTime, {photo_});
    person.join();
    EXPECT_TRUE(personDone) << gimp.output;
    expectLayoutRun(gimp);
    std::string error;
    const std::optional<host::Image> still = host::readImage(before, &error);
    const std::optional<host::Image> standing = host::readImage(during, &error);
    ASSERT_TRUE(still && standing) << error;
    // The status bar: the lowest rows of GIMP's window, below the layout dialog.
    constexpr int kStatusRows = 28;
    long differing = 0;
    for (int y = window.y + window.height - kStatusRows; y < window.y + window.height; ++y) {
        for (int x = window.x; x < window.x + window.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](const host::Image& shot) {
                    return shot.sample(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                       c);
                };
                differing += at(*still) != at(*standing) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "GIMP's status bar changed while the dialog stands: compare "
                            << before << " with " << during;
}

// GIMP's window with the photo and the layout dialog open over it with its preview, and GIMP's
// window of the canvas the plug-in made, on a private X server, saved into the build's
// screenshots/.
TEST_F(GimpLayout, ScreenshotsOfTheDialogAndTheCanvas) {
    const qt_test::XvfbDisplay display(kScreenshotScreen);
    ASSERT_FALSE(display.name().empty()) << display.failure();
    usePhoto(kPrintedPhoto);
    const fs::path shots(SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path dialogShot = shots / "gimpshell_layout_dialog.png";
    const fs::path canvasShot = shots / "gimpshell_layout_canvas.png";
    fs::remove(dialogShot);
    fs::remove(canvasShot);
    const std::string takeDialog = std::string(layoutsteps::kScreenshot) + "|" +
                                   layoutsteps::kLayoutWindow + "|" + dialogShot.string() +
                                   layoutsteps::kStepSeparator;
    // The whole screen once the dialog has gone, through GIMP's own screenshot plug-in.
    const std::string takeCanvas =
        "(gimp-displays-flush) (let* ((shot (car (plug-in-screenshot RUN-NONINTERACTIVE 1 0 0 0 0 "
        "0)))) "
        "(file-png-save2 RUN-NONINTERACTIVE shot (car (gimp-image-get-active-drawable shot)) "
        "\"" +
        canvasShot.string() + "\" \"" + canvasShot.filename().string() + "\" 0 9 0 0 0 0 0 0 0))";
    const std::string script = wrapScript("STR_LAYOUT_SELECT_MIRROR_WRAP", "", takeDialog);
    const gimptest::GimpRun gimp =
        runInGimp(script, nullptr, gimptest::Interface::Shown,
                  {{"DISPLAY", display.name()}, {"QT_QPA_PLATFORM", "xcb"}}, takeCanvas);
    EXPECT_EQ(gimp.status, 0) << gimp.output;
    expectLayoutRun(gimp);
    EXPECT_TRUE(fs::exists(dialogShot)) << gimp.output;
    EXPECT_TRUE(fs::exists(canvasShot)) << gimp.output;
}

}  // namespace
