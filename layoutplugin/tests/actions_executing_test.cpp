// The host actions on the executing stand-in host: their effects on real documents, the
// application's foreground colour and preferences, and the files the exports write.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actions/host_actions.h"
#include "application.h"
#include "document_executor.h"
#include "export_recorder.h"
#include "recording_host_fixture.h"
#include "support/temporary_folder.h"

namespace layout {
namespace {

using namespace layout::literals;
using layouthost::Rgba;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
const Rgba kUserForeground{12, 34, 56, layouthost::kOpaque};

class ExecutingHostTest : public RecordingHostTest {
  protected:
    // The base fixture's host is complete before this list runs, so its registry can be passed on.
    // The executor is attached here to be in place before a test's first action.
    ExecutingHostTest() : executor(application, host.registry()) {
        host.setExecutor(&executor);
        application.foreground = kUserForeground;
        layouthost::Document& document =
            application.open("Beach.png", kWidth, kHeight,
                             std::vector<Rgba>(kWidth * kHeight, Rgba{200, 100, 50, 255}));
        document.resolution = 300.0;
    }

    layouthost::Document& current() { return *application.current(); }

    // Declared before executor, which is constructed from it: members are built in declaration
    // order and destroyed in reverse.
    layouthost::Application application;
    layouthost::DocumentExecutor executor;
};

TEST_F(ExecutingHostTest, TheForegroundColourOutlivesALineOrFillThatWorkedOrFailed) {
    const PELineToolStr mark{0.0, 2.0, 7.2, 2.0, 2, 0, 0, 0};
    EXPECT_EQ(PELineTool(mark), 0);
    EXPECT_EQ(application.foreground, kUserForeground);
    EXPECT_EQ(current().layers.size(), 2u);

    host.clearDump();
    // The failure hits the event that makes the layer, so the count stays at the 2 that the first
    // line left.
    host.failEvent("Mk  "_id, kOutOfMemory);
    EXPECT_EQ(PELineTool(mark), kOutOfMemory);
    EXPECT_EQ(application.foreground, kUserForeground);
    EXPECT_EQ(current().layers.size(), 2u);

    PEFillToolInfoStr fill{};
    fill.mode = kFillInRectangle;
    fill.rectangle = {0, 0, 10, 10, kUnitPixels};
    fill.red = 255;
    fill.opacity = 100.0;
    host.failEvent("Fl  "_id, kOutOfMemory);
    EXPECT_EQ(PEFillTool(fill), kOutOfMemory);
    EXPECT_EQ(application.foreground, kUserForeground);
}

TEST_F(ExecutingHostTest, ReadsTheCurrentDocument) {
    PEGettingDocumentInfoStr info{};
    ASSERT_EQ(PEGettingDocument(&info), 0);
    EXPECT_EQ(info.ColorSpace, "RGBC"_id);
    // Converting back to pixels makes the check independent of the unit the size was answered in.
    EXPECT_EQ(UnitConversion(info.sizeUnit, info.Width, info.Resolution, kUnitPixels), kWidth);
    EXPECT_EQ(UnitConversion(info.sizeUnit, info.Height, info.Resolution, kUnitPixels), kHeight);
    EXPECT_EQ(info.Resolution, 300.0);
    EXPECT_STREQ(info.Title, "Beach.png");
    EXPECT_EQ(info.DocumentID, current().id);
    EXPECT_EQ(info.Depth, 8);
    // Until a profile is set on the document, the application's working space is reported; the
    // second read shows the document's own profile taking over.
    EXPECT_STREQ(info.ProfileDesc, application.workingRgb.c_str());

    current().profile = "Adobe RGB (1998)";
    ASSERT_EQ(PEGettingDocument(&info), 0);
    EXPECT_STREQ(info.ProfileDesc, "Adobe RGB (1998)");
}

TEST_F(ExecutingHostTest, TheHistoryKeepsOneStateAfterDeletingAll) {
    for (int step = 0; step < 4; ++step) {
        ASSERT_EQ(PEMakeLayer("Side"), 0);
    }
    // Without this check the test would also pass on a history that held one state from the start.
    ASSERT_GT(current().history.stateCount(), 1u);
    EXPECT_EQ(PEHistroyAllDelete(), 0);
    EXPECT_EQ(current().history.stateCount(), 1u);
}

TEST_F(ExecutingHostTest, TheVersionAndTheTabsPreference) {
    char text[kHostVersionTextSize];
    double number = 0;
    ASSERT_EQ(PEGetHostVersion(text, &number), 0);
    EXPECT_STREQ(text, "12.1");
    // The number is not the text parsed: version 12.1 answers 12.0.
    EXPECT_EQ(number, 12.0);

    uint8_t tabs = 0;
    ASSERT_EQ(PEGetPrefDocsAsTabs(&tabs), 0);
    EXPECT_EQ(tabs, 1);
    ASSERT_EQ(PESetPrefDocsAsTabs(0), 0);
    EXPECT_FALSE(application.openNewDocsAsTabs);
    ASSERT_EQ(PEGetPrefDocsAsTabs(&tabs), 0);
    EXPECT_EQ(tabs, 0);
}

TEST_F(ExecutingHostTest, TheWebExportWritesAJpegFile) {
    testsupport::TemporaryFolder folder;
    const std::string path = (folder / "preview.jpg").string();
    const PESaveForWebInfoStr info{path.c_str(), 55};
    ASSERT_EQ(PESaveForWeb(&info), 0);
    std::ifstream file(path, std::ios::binary);
    unsigned char start[2] = {};
    file.read(reinterpret_cast<char*>(start), sizeof start);
    // FF D8 is the start-of-image marker that opens a JPEG file.
    EXPECT_EQ(start[0], 0xFF);
    EXPECT_EQ(start[1], 0xD8);
}

TEST_F(ExecutingHostTest, TheHandOverRunsThePrintPlugInOfThatMenuTitle) {
    testsupport::TemporaryFolder folder;
    layouthost::ExportRecorder recorder(folder.path());
    application.registerExportPlugIn({"File", "Automate"}, "Stratoline SL7000...",
                                     recorder.plugIn());
    // The title has to equal the registered one, dots included; the last check passes an
    // unregistered title and expects some error.
    EXPECT_EQ(PERunPrintPlugIn("Stratoline SL7000..."), 0);
    ASSERT_EQ(recorder.titles().size(), 1u);
    EXPECT_EQ(recorder.titles()[0], "Beach.png");
    EXPECT_NE(PERunPrintPlugIn("No Such Printer..."), 0);
}

}  // namespace
}  // namespace layout
