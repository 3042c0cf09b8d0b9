// A user's journey through the real print dialog on the offscreen platform: the host's shell
// opens the plug-in's dialog on a 16-bit RGB TIFF with the test printer installed, a scripted user
// presses Print and closes the dialog, and the page the printer received is exactly the page of
// the host's direct print with the same settings, for both host types, and the same of an 8-bit
// PNG without a profile; the photo application's print cancelled half-way is cancelled on the
// printer; the version dialog opens and closes with OK.
#include <gtest/gtest.h>

#include <cmath>

#include "journey_support.h"
#include "png_writer.h"
#include "support/temporary_folder.h"

namespace {

// The untagged picture's size, small enough for a quick print.
constexpr std::uint32_t kUntaggedWidth = 300;
constexpr std::uint32_t kUntaggedHeight = 200;
constexpr double kUntaggedPpi = 300;
constexpr double kMetresPerInch = 0.0254;
constexpr int kEightBitShift = 8;

// An 8-bit RGB PNG without a profile, as most images from the web are.
std::filesystem::path untaggedPng(const testsupport::TemporaryFolder& folder) {
    const host::Image gradient =
        journey::gradientImage(kUntaggedWidth, kUntaggedHeight, kUntaggedPpi);
    hosttest::PngPicture picture;
    picture.width = kUntaggedWidth;
    picture.height = kUntaggedHeight;
    picture.pixelsPerMetre = static_cast<std::uint32_t>(std::lround(kUntaggedPpi / kMetresPerInch));
    for (const std::uint16_t sample : gradient.samples) {
        picture.samples.push_back(static_cast<std::uint16_t>(sample >> kEightBitShift));
    }
    const auto file = folder / "from-the-web.png";
    EXPECT_TRUE(hosttest::writePng(picture, file));
    return file;
}

class Journey : public testing::Test {
  protected:
    void SetUp() override {
        if (!machine_.missing().empty()) {
            GTEST_SKIP() << machine_.missing();
        }
    }

    journey::JourneyMachine machine_;
};

TEST_F(Journey, PrintFromTheDialogComesOutAsTheDirectPrint) {
    for (const host::HostType type :
         {host::HostType::ImageEditor, host::HostType::PhotoApplication}) {
        journey::checkPrintJourney(machine_, type);
    }
}

// The image editor hands an image without a profile out in its working space: the dialog opens
// on it without an alert, and its print comes out as the direct print.
TEST_F(Journey, AnImageWithoutAProfilePrintsWithoutAnAlert) {
    const testsupport::TemporaryFolder folder;
    journey::checkPrintJourney(machine_, host::HostType::ImageEditor, untaggedPng(folder));
}

TEST_F(Journey, APhotoApplicationPrintCancelledHalfWayIsCancelledOnThePrinter) {
    journey::checkCancelJourney(machine_, host::HostType::PhotoApplication);
}

TEST_F(Journey, TheVersionDialogOpensAndClosesWithOK) {
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;
    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Version,
                           {journey::press("PLVersionDialog", "okButton")});
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty());
    // The version dialog neither reads the preview nor calls the host around a print dialog.
    EXPECT_TRUE(run.calls.empty());
    EXPECT_TRUE(machine_.printer().jobs().empty());
}

}  // namespace
