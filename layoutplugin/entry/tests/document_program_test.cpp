// The program layout-host in its executing mode: a photograph opened from its file as a document
// of the executing host, with our print plug-in in the host's menus and a test printer installed
// for the print. The preloaded scripted user presses OK in the layout dialog, so that the canvas
// document is built and handed to our print plug-in, whose dialog opens on it; the user closes it
// and then the layout dialog.
#include <gtest/gtest.h>

#include <string>

#include "cups_server/cups_server.h"
#include "image_file.h"
#include "layout_host_run.h"
#include "printer/test_printer.h"
#include "support/missing_environment.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kPhotoWidth = 300;
constexpr std::uint32_t kPhotoHeight = 200;
constexpr double kPhotoPpi = 72;
constexpr int kRgbChannels = 3;
constexpr int kSampleBits = 8;
constexpr std::uint8_t kPhotoSample = 150;
constexpr int kExitNoDocument = 2;

constexpr char kScript[] =
    "press Resource _ExecBtn;press PLMainUI closeButton;press PLCloseCheck okButton;"
    "press Resource _CancelBtn";
constexpr char kUserSteps[] =
    "pressed Resource _ExecBtn\npressed PLMainUI closeButton\npressed PLCloseCheck okButton\n"
    "pressed Resource _CancelBtn\n";

// The folders of the run, as the print journeys set them.
std::string runEnvironment(const testsupport::TemporaryFolder& folder) {
    for (const char* made : {"caches", "desktop", "spool"}) {
        fs::create_directories(folder / made);
    }
    const std::string root = folder.path().string();
    return "TMPDIR='" + root + "' HOME='" + root + "' STRATOLINE_CACHES='" + root +
           "/caches' STRATOLINE_DESKTOP='" + root + "/desktop' STRATOLINE_SPOOL='" + root +
           "/spool' STRATOLINE_JOBSENDER= STRATOLINE_DOVO_SHM_PREFIX=LayoutHost.document";
}

fs::path writePhoto(const testsupport::TemporaryFolder& folder) {
    host::Image photo;
    photo.width = kPhotoWidth;
    photo.height = kPhotoHeight;
    photo.channels = kRgbChannels;
    photo.bits = kSampleBits;
    photo.resolutionX = photo.resolutionY = kPhotoPpi;
    photo.samples.assign(std::size_t{kPhotoWidth} * kPhotoHeight * kRgbChannels, kPhotoSample);
    const fs::path file = folder / "photo.tif";
    std::string error;
    EXPECT_TRUE(host::writeTiff(photo, file, &error)) << error;
    return file;
}

TEST(LayoutHostDocument, TheCanvasOfTheDocumentIsHandedToOurPrintPlugIn) {
    if (!testsupport::CupsServer::installed()) {
        SKIP_OR_FAIL_IN_CI() << testsupport::CupsServer::kCupsd << " is not installed";
    }
    testsupport::TestPrinter printer;
    ASSERT_TRUE(printer.start()) << printer.error();
    const testsupport::TemporaryFolder folder;
    const fs::path photo = writePhoto(folder);

    const layouttest::ProgramRun run =
        layouttest::runLayoutHost("--document '" + photo.string() + "' '" + LAYOUT_PLUGIN +
                                      "' --printer " + printer.address(),
                                  runEnvironment(folder), kScript);

    EXPECT_EQ(run.user, kUserSteps);
    EXPECT_EQ(run.status, 0) << run.output;
    // The canvas: the photograph's document with its sides and the marks' margin around it, told
    // in one line, for a person, and nothing more.
    const std::string handedOver = "layout-host: the canvas \"photo.tif_GalleryWrap\", ";
    ASSERT_EQ(run.output.rfind(handedOver, 0), 0u) << run.output;
    unsigned width = 0;
    unsigned height = 0;
    int toldLength = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str() + handedOver.size(), "%u x %u%n", &width, &height,
                          &toldLength),
              2)
        << run.output;
    EXPECT_GT(width, kPhotoWidth);
    EXPECT_GT(height, kPhotoHeight);
    EXPECT_EQ(run.output.substr(handedOver.size() + static_cast<std::size_t>(toldLength)),
              " pixels, went to the print plug-in\n");
}

TEST(LayoutHostDocument, AnImageThatCannotBeReadOpensNoDialog) {
    const testsupport::TemporaryFolder folder;
    const layouttest::ProgramRun run = layouttest::runLayoutHost(
        "--document '" + (folder / "missing.tif").string() + "' '" + LAYOUT_PLUGIN + "'", "",
        kScript);
    EXPECT_EQ(run.status, kExitNoDocument);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.user, "");
}

}  // namespace
