// A user's journey through the real print dialog on the offscreen platform: the host's shell
// opens the plug-in's dialog on a 16-bit RGB TIFF with the test printer installed, a scripted user
// presses Print and closes the dialog, and the page the printer received is exactly the page of
// the host's direct print with the same settings, for both host types, once more with a medium
// that offers the monochrome photo and that treatment chosen in the basic tab, whose page is
// neutral, and the same of an 8-bit PNG without a profile; the photo application's print
// cancelled half-way is cancelled on the printer; Escape asks before the dialog closes, as Close
// does; the version dialog, titled and headed with the product's name, opens and closes with OK.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

using Journey = journey::JourneyTest;

// The monochrome photo, which the cut-sheet medium made for matte black ink offers, as the string
// table names it.
constexpr char kMonochromePhoto[] = "MENU_AUTO_MONOPHOTO";
// The largest difference between the channels of a pixel of a monochrome page.
constexpr int kMaxNeutralSpread = 2;

// The largest difference between two channels of one pixel of `page`.
int channelSpread(const streamdecoder::PageImage& page) {
    int spread = 0;
    for (std::size_t i = 0; i + 2 < page.rgb.size(); i += 3) {
        const auto [low, high] = std::minmax({page.rgb[i], page.rgb[i + 1], page.rgb[i + 2]});
        spread = std::max(spread, high - low);
    }
    return spread;
}

TEST_F(Journey, PrintFromTheDialogComesOutAsTheDirectPrint) {
    struct PrintCase {
        host::HostType type;
        bool monochrome;  // the medium and the monochrome photo chosen in the basic tab
    };
    std::string inkNotice;
    for (const PrintCase& c : {PrintCase{host::HostType::ImageEditor, false},
                               PrintCase{host::HostType::PhotoApplication, false},
                               PrintCase{host::HostType::ImageEditor, true}}) {
        SCOPED_TRACE(c.monochrome ? "monochrome photo" : "the saved settings");
        std::vector<journey::ScriptedUser::Step> choices;
        if (c.monochrome) {
            choices = journey::chooseFromPopUp(journey::kMainWindow, "mediumPopup",
                                               {journey::holding(journey::kCutSheetMedium),
                                                journey::titled(journey::kCutSheetMedium)});
            journey::append(choices, {journey::answerAlert(&inkNotice)});
            journey::append(choices,
                            journey::chooseFromPopUp(journey::kMainWindow, "outputProfilePop",
                                                     {journey::titled(text(kMonochromePhoto))}));
        }
        journey::checkPrintJourney(machine_, c.type, std::move(choices));
        if (c.monochrome && !HasFailure()) {
            EXPECT_EQ(inkNotice, text(journey::kInkNotice));
            // The direct print's page, which the dialog's equals.
            std::string error;
            const streamdecoder::PageImage page = journey::receivedPage(
                machine_.printer(), machine_.printer().jobs().size() - 1, &error);
            ASSERT_FALSE(page.rgb.empty()) << error;
            EXPECT_LE(channelSpread(page), kMaxNeutralSpread);
        }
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

// Escape in the main window asks the question that Close asks: Cancel keeps the dialog, OK
// closes it.
TEST_F(Journey, EscapeAsksBeforeTheDialogClosesAsCloseDoes) {
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;
    const journey::DialogRun run = journey::runDialog(
        machine_, *shell, host::DialogKind::Print,
        {journey::pressEscape(journey::kMainWindow, "closeButton"),
         journey::press(journey::kCloseCheck, "cancelButton"),
         journey::pressEscape(journey::kMainWindow, "closeButton"), journey::confirmClose()});
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty());
    EXPECT_TRUE(machine_.printer().jobs().empty());
}

// The product's name as the person reads it wherever it is shown.
constexpr char kProductName[] = "Stratoline Print Plug-In";

TEST_F(Journey, TheVersionDialogOpensAndClosesWithOK) {
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;
    std::string title;
    std::string heading;
    const journey::DialogRun run = journey::runDialog(
        machine_, *shell, host::DialogKind::Version,
        {journey::reading(journey::press("PLVersionDialog", "okButton"), [&] {
            const QWidget* dialog = journey::shownWindow("PLVersionDialog");
            const auto* line =
                dialog != nullptr ? dialog->findChild<QLabel*>("kVersionStaticControl") : nullptr;
            title = dialog != nullptr ? dialog->windowTitle().toStdString() : std::string();
            heading = line != nullptr ? line->text().toStdString() : std::string();
        })});
    EXPECT_EQ(title, std::string("About ") + kProductName);
    EXPECT_EQ(heading, kProductName);
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty());
    // The version dialog neither reads the preview nor calls the host around a print dialog.
    EXPECT_TRUE(run.calls.empty());
    EXPECT_TRUE(machine_.printer().jobs().empty());
}

}  // namespace
