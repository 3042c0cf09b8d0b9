// The program layout-host in its executing mode: a photograph opened from its file as a document
// of the executing host, with our print plug-in in the host's menus and a test printer installed
// for the print. The preloaded scripted user presses OK in the layout dialog, so that the canvas
// document is built and handed to our print plug-in, whose dialog opens on it; the user closes it
// and then the layout dialog. On a desktop's display, whose window manager frames the dialog, the
// dialog closed with Cancel opens again at the size it had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cups_server/cups_server.h"
#include "image_file.h"
#include "layout_host_run.h"
#include "printer/test_printer.h"
#include "qt/window_manager.h"
#include "qt/xvfb_display.h"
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

// The window manager puts a title bar above each window once it is on the screen. The size the
// dialog keeps when Cancel closes it was its frame's, title bar included, and the next opening
// gave the window itself that size: on a desktop the dialog opened 25 pixels taller each time.
TEST(LayoutHostDocument, TheDialogOpensAgainAtTheSizeItClosedWith) {
    if (!qt_test::WindowManager::installed()) {
        SKIP_OR_FAIL_IN_CI() << qt_test::WindowManager::kProgram << " is not installed";
    }
    const qt_test::XvfbDisplay display;
    if (display.name().empty()) {
        SKIP_OR_FAIL_IN_CI() << display.failure();
    }
    const qt_test::WindowManager windowManager(display.name());
    if (!windowManager.running()) {
        SKIP_OR_FAIL_IN_CI() << "the window manager did not start on " << display.name();
    }
    const testsupport::TemporaryFolder folder;
    const fs::path photo = writePhoto(folder);
    // Every opening keeps the dialog's settings in the same preferences.
    const fs::path preferences = folder / "preferences";
    fs::create_directory(preferences);
    const std::string environment = runEnvironment(folder) + " XDG_CONFIG_HOME='" +
                                    preferences.string() + "' QT_QPA_PLATFORM=xcb DISPLAY='" +
                                    display.name() +
                                    "' DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/session-bus";
    constexpr int kOpenings = 3;
    std::vector<std::string> shown;
    for (int opening = 1; opening <= kOpenings; ++opening) {
        const layouttest::ProgramRun run =
            layouttest::runLayoutHost("--document '" + photo.string() + "' '" + LAYOUT_PLUGIN + "'",
                                      environment, "framed Resource;press Resource _CancelBtn");
        ASSERT_EQ(run.status, 0) << "opening " << opening << ": " << run.output;
        ASSERT_TRUE(run.user.ends_with("\npressed Resource _CancelBtn\n")) << run.user;
        shown.push_back(run.user.substr(0, run.user.find('\n')));
    }
    EXPECT_EQ(shown, std::vector<std::string>(kOpenings, shown.front()));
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
