// A user's journey through the real print dialog on the offscreen platform: the host's shell
// opens the plug-in's dialog on a 16-bit RGB TIFF with the test printer installed, a scripted user
// presses Print and closes the dialog, and the page the printer received is exactly the page of
// the host's direct print with the same settings, for both host types; the photo application's
// print cancelled half-way is cancelled on the printer; the version dialog opens and closes with
// OK.
#include <gtest/gtest.h>

#include "journey_support.h"

namespace {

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
