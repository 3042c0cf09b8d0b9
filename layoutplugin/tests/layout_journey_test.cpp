// The whole road of a canvas print, in this process: the executing stand-in host with a 3000 x
// 2000 photograph loads the layout plug-in's module and calls its entry; a scripted user chooses a
// 8 x 10 in canvas with 1.5 in mirror-wrapped sides, a bleed of 3 mm and registration marks,
// reads the print size the dialog states in millimetres and presses OK. The plug-in builds the
// canvas document and plays the export of our print plug-in's menu title; the host runs that export
// as the image-editing host runs its print plug-in: the canvas composite goes into the host's
// shell, whose print dialog the same user drives to the test printer. The printer's page is the
// page that the print core makes of the host's own composite of the canvas, whose sides are the
// front face's edges mirrored, in the print size the dialog stated, which Page Setup states in the
// same digits, and the user's photograph is open and unchanged afterwards, the canvas document
// closed.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "application.h"
#include "cf/bundle.h"
#include "dialogs/layout_strings.h"
#include "document_executor.h"
#include "document_file.h"
#include "image_file.h"
#include "journey_support.h"
#include "layouthost/host.h"
#include "layouthost/host_codes.h"
#include "print_export.h"
#include "support/python_oracle.h"

namespace {

namespace fs = std::filesystem;
using journey::ScriptedUser;

constexpr const char* kLayoutWindow = "Resource";
// Page Setup's print size in the print dialog.
constexpr const char* kPageSetupPrintSize = "outputImageSize";
constexpr double kPhotoResolution = 72.0;
constexpr int kPhotoWidth = 3000;
constexpr int kPhotoHeight = 2000;
// The canvas the user chooses: 8 x 10 in, sides of 1.5 in (the thickness menu's second item). The
// smallest canvas of the list shows the wrap and the print as a large one does, in far less time.
constexpr double kCanvasWidthInches = 8.0;
constexpr double kCanvasHeightInches = 10.0;
constexpr double kSideInches = 1.5;
constexpr int kSecondThickness = 1;
// The bleed the user types, in millimetres: 9 pixels at the photograph's resolution, which makes
// a canvas of 894 x 1038 pixels, 315.38 x 366.18 mm.
constexpr const char* kTypedBleed = "3";
constexpr int kRgbChannels = 3;
constexpr int kMillimetresItem = 0;
constexpr double kMmPerInch = 25.4;
// The print size shows tenths of a millimetre, cut: the size lies less than a tenth above it.
constexpr double kShownStepMm = 0.1;
// The most dots a decoded row holds past the printed image: its samples fill whole bytes.
constexpr double kRowFillDots = 7;
// The print settings' codes of the print resolution.
constexpr std::int32_t kInputResolution600 = 2;
constexpr double kPrintResolution300 = 300;
constexpr double kPrintResolution600 = 600;

// The numbers of a size text, "W x H mm" or "W 203.2mm x H 135.4mm" (with "." as the decimal
// mark), as they are written.
std::vector<std::string> shownNumbers(const std::string& text) {
    std::vector<std::string> numbers;
    const std::regex number(R"([0-9]+(\.[0-9]+)?)");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), number);
         match != std::sregex_iterator(); ++match) {
        numbers.push_back(match->str());
    }
    return numbers;
}

// The text of the label `name` of the shown window `window`; empty while none shows.
std::string shownLabel(const char* window, const char* name) {
    const QWidget* shown = journey::shownWindow(window);
    const auto* label = shown != nullptr ? shown->findChild<QLabel*>(name) : nullptr;
    return label != nullptr ? label->text().toStdString() : std::string();
}

class LayoutJourneyTest : public journey::JourneyTest {
  protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const fs::path photoFile = fs::path(std::getenv("TMPDIR")) / "photo.png";
        const std::string make = std::string(testsupport::kPython)
                                     .append(" '")
                                     .append(MAKE_TEST_IMAGE)
                                     .append("' '")
                                     .append(photoFile.string())
                                     .append("'");
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        std::string error;
        photo = layouthost::openImageFile(application, photoFile, &error);
        ASSERT_NE(photo, nullptr) << error;
        ASSERT_EQ(photo->width, kPhotoWidth);
        ASSERT_EQ(photo->height, kPhotoHeight);
        photo->resolution = kPhotoResolution;
        photoPixels = photo->composite(layouthost::kWhite);
        photoHistory = photo->history.states().size();

        host::DialogChoices choices;
        choices.model = journey::kModel;
        choices.printerAddress = machine_.printer().address();
        layouthost::registerPrintExport(application, choices,
                                        [this](const layouthost::PrintExportRun& run) {
                                            canvasTitle = run.title;
                                            canvasImage = run.image;
                                            shellError = run.error;
                                        });
        host.setExecutor(&executor);
    }

    // Loads the layout plug-in and calls its entry for its menu command.
    int32_t runLayoutPlugIn() {
        void* module = dlopen(LAYOUT_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(module, nullptr) << dlerror();
        if (module == nullptr) {
            return -1;
        }
        auto entry = reinterpret_cast<AutoPluginMainProc>(dlsym(module, HOST_ENTRY_NAME));
        const int32_t result =
            entry != nullptr ? entry(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT, host.message())
                             : -1;
        // The plug-in's Qt objects live on with the process's application object: the module
        // stays loaded, as a host keeps its plug-ins.
        return result;
    }

    layouthost::Host host;
    layouthost::Application application;
    layouthost::DocumentExecutor executor{application, host.registry()};
    layouthost::Document* photo = nullptr;
    std::vector<layouthost::Rgba> photoPixels;
    std::size_t photoHistory = 0;
    std::string canvasTitle;
    host::Image canvasImage;
    std::string shellError;
};

TEST_F(LayoutJourneyTest, AMirrorWrappedCanvasIsPrintedThroughOurPrintPlugIn) {
    const layout::LayoutStrings layoutStrings(cf::Bundle::open(LAYOUT_BUNDLE));
    std::vector<ScriptedUser::Step> steps;
    journey::append(steps, journey::chooseFromPopUp(
                               kLayoutWindow, "_Canvas_SizeList",
                               {journey::titled(layoutStrings.text("STR_CANVAS_SIZE_8X10"))}));
    journey::append(steps, journey::chooseFromPopUp(kLayoutWindow, "_Canvas_EdgeList",
                                                    {journey::itemAt(kSecondThickness)}));
    journey::append(steps,
                    journey::chooseFromPopUp(
                        kLayoutWindow, "_Canvas_TypeOfEdge",
                        {journey::titled(layoutStrings.text("STR_LAYOUT_SELECT_MIRROR_WRAP"))}));
    steps.push_back(journey::switchOn(kLayoutWindow, "_Canvas_RegistrationMark"));
    journey::append(steps, journey::chooseFromPopUp(kLayoutWindow, "_UnitList",
                                                    {journey::itemAt(kMillimetresItem)}));
    steps.push_back(journey::switchOn(kLayoutWindow, "_Canvas_BleedtBtn"));
    // Typed, then Tab to the next field.
    steps.push_back(
        journey::typeInto(kLayoutWindow, "_Canvas_BleedStr", std::string(kTypedBleed) + "\t"));
    std::string printSize;
    steps.push_back(journey::reading(journey::press(kLayoutWindow, "_ExecBtn"), [&] {
        printSize = shownLabel(kLayoutWindow, "_OutImageSizeStr");
    }));
    // Our print plug-in's dialog on the canvas document: what Page Setup states, then Print.
    steps.push_back(
        journey::showTab(journey::kMainWindow, text(journey::kPageTab), kPageSetupPrintSize));
    std::string pageSetupSize;
    steps.push_back(journey::reading(journey::pressPrint(), [&] {
        pageSetupSize = shownLabel(journey::kMainWindow, kPageSetupPrintSize);
    }));
    steps.push_back(journey::closeAfter(machine_.printer(), 1));
    steps.push_back(journey::confirmClose());
    // Back in the layout dialog, which stays open after the print.
    steps.push_back(journey::press(kLayoutWindow, "_CancelBtn"));

    int32_t result = -1;
    {
        const ScriptedUser user(std::move(steps), journey::kPatience);
        result = runLayoutPlugIn();
        EXPECT_TRUE(user.done()) << "waiting for " << user.waitingFor();
        EXPECT_TRUE(user.unexpectedAlerts().empty())
            << "unexpected alert: " << user.unexpectedAlerts().front();
    }
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(shellError.empty()) << shellError;
    ASSERT_EQ(canvasTitle, "photo.png_GalleryWrap");

    // The canvas: the front face, each side and the bleed beyond it, and the marks' margin.
    const auto pixels = [](double inches) { return std::lround(inches * kPhotoResolution); };
    const long face = pixels(kCanvasWidthInches);
    const long side = pixels(kSideInches);
    const long outer = (static_cast<long>(canvasImage.width) - face) / 2;
    EXPECT_EQ(static_cast<long>(canvasImage.height) - pixels(kCanvasHeightInches), 2 * outer);
    ASSERT_GT(outer, side);
    // The left side is the face's left edge mirrored, on every row of the face.
    const long faceTop = outer;
    long differing = 0;
    for (long y = faceTop; y < faceTop + pixels(kCanvasHeightInches); ++y) {
        for (long k = 0; k < side; ++k) {
            for (int c = 0; c < kRgbChannels; ++c) {
                const auto row = static_cast<std::uint32_t>(y);
                differing +=
                    canvasImage.sample(static_cast<std::uint32_t>(outer - 1 - k), row, c) !=
                            canvasImage.sample(static_cast<std::uint32_t>(outer + k), row, c)
                        ? 1
                        : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "the left side is not the face's edge mirrored";

    // The printer's page is what the print core makes of the host's own composite.
    std::string error;
    const streamdecoder::PageImage printed = journey::receivedPage(machine_.printer(), 0, &error);
    ASSERT_FALSE(printed.rgb.empty()) << error;
    const fs::path composite = fs::path(std::getenv("TMPDIR")) / "canvas.tif";
    ASSERT_TRUE(host::writeTiff(canvasImage, composite, &error)) << error;
    const streamdecoder::PageImage direct =
        journey::directPrint(machine_, host::HostType::ImageEditor, composite, 1, &error);
    ASSERT_FALSE(direct.rgb.empty()) << error;
    EXPECT_EQ(printed.width, direct.width);
    EXPECT_EQ(printed.height, direct.height);
    EXPECT_TRUE(printed.rgb == direct.rgb) << "the printed page is not the canvas";

    // The page is as large as the dialog said: each side the length shown, within the tenth of a
    // millimetre cut from it and a dot of the print resolution. The decoded rows may hold a few
    // dots more than the canvas (10-bit samples come packed four to five bytes), never fewer.
    const std::optional<host::JobChoices> job =
        journey::savedJobChoices(machine_, host::HostType::ImageEditor, &error);
    ASSERT_TRUE(job.has_value()) << error;
    const double resolution =
        job->inputResolution == kInputResolution600 ? kPrintResolution600 : kPrintResolution300;
    // Both dialogs state the print size in the same digits.
    const std::vector<std::string> statedNumbers = shownNumbers(printSize);
    ASSERT_EQ(statedNumbers.size(), 2u) << printSize;
    EXPECT_EQ(statedNumbers, shownNumbers(pageSetupSize))
        << "the layout dialog: " << printSize << ", Page Setup: " << pageSetupSize;
    const std::vector<double> stated{std::stod(statedNumbers[0]), std::stod(statedNumbers[1])};
    const double dotMm = kMmPerInch / resolution;
    EXPECT_GE(printed.width * dotMm, stated[0] - dotMm) << printSize;
    EXPECT_LE(printed.width * dotMm, stated[0] + kShownStepMm + kRowFillDots * dotMm) << printSize;
    EXPECT_GE(printed.height * dotMm, stated[1] - dotMm) << printSize;
    EXPECT_LE(printed.height * dotMm, stated[1] + kShownStepMm + dotMm) << printSize;

    // The user's photograph is open, current and as it was; the canvas document is gone.
    ASSERT_EQ(application.documents().size(), 1u);
    EXPECT_EQ(application.current(), photo);
    EXPECT_EQ(photo->composite(layouthost::kWhite), photoPixels);
    EXPECT_EQ(photo->history.states().size(), photoHistory);
    EXPECT_EQ(photo->layers.size(), 1u);
}

}  // namespace
