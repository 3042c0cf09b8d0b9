// Every host action's played events and reads, pinned by one golden dump per case; and a host
// error at any step of an action stops it, frees everything and comes back widened with its sign.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "actions/host_actions.h"
#include "golden_dump.h"
#include "host_objects_fixture.h"

namespace layout {
namespace {

// Pins what the actions do to the host. A table of named calls drives two parameterised tests: one
// runs the call and compares the host's dump with the golden file of that name, the other repeats
// the call with a failure at step 1, 2 and so on up to the number of steps of an undisturbed run.
// The small functions ahead of the table build the input records or supply storage for what a
// reading action writes. The flag in a row decides how strictly the failure test judges it.
struct ActionCase {
    const char* name;
    std::function<int32_t()> call;
    // The rows leave this at 0; some write it out because they are filled by position and have to
    // reach the flag after it.
    int32_t expected = 0;
    // Whether an error at any of its steps is the action's answer (not for the actions that
    // ignore the results of some of their host calls).
    bool reportsEveryStep = true;
};

// Value initialisation zeroes the fields not set here. 254 by 203.2 millimetres is 10 by 8 inches,
// so 3000 by 2400 pixels at 300 per inch.
PENewDocMakeInfoStr newDocument(const char* name) {
    PENewDocMakeInfoStr info{};
    std::snprintf(info.newDocName, sizeof info.newDocName, "%s", name);
    info.ColorSpace = "RGBM"_id;
    info.SizeUnit = kUnitMillimetres;
    info.WidthSize = 254.0;
    info.HeightSize = 203.2;
    info.dpi = 300.0;
    info.Depth = 8;
    std::snprintf(info.setICC, sizeof info.setICC, "%s", "sRGB IEC61966-2.1");
    info.BGenum = "Wht "_id;
    return info;
}

// Takes width before height, while the record is filled with height first; swapping the two would
// still compile.
PEChangeDocSizeInfoStr imageSize(double width, double height, uint8_t constrain,
                                 uint32_t interpolation) {
    return {height, width, kUnitPixels, 300.0, kUnitResolution, constrain, interpolation, 1};
}

// The name pointer is passed on as it is, null included, so the caller's text must outlive the
// record.
PEChengeLayerIndexInfoStr layerChoice(uint8_t byName, const char* name) {
    return {byName, name, 7, 0};
}

// Fills both the rectangle and the point whatever the mode, so the four fill cases differ by the
// mode alone. The two hold different numbers and units, so a position taken from the wrong one
// would show in the dump.
PEFillToolInfoStr fill(uint32_t mode) {
    PEFillToolInfoStr info{};
    info.mode = mode;
    info.rectangle = {10, 20, 410, 620, kUnitPixels};
    info.point = {5, 6, 0, 0, kUnitRulerPoints};
    info.red = 30;
    info.green = 120;
    info.blue = 200;
    info.tolerance = 20;
    info.sampleMerged = 0;
    info.antiAliasing = 1;
    info.opacity = 100.0;
    info.contiguous = 0;
    return info;
}

// The horizontal skew is the one variable value, because zero and non-zero skews have golden files
// of their own.
PELayerTransformInfoStr transform(double horizontalSkew) {
    return {5, -5, kUnitPixels, 50, 60, kUnitPercent, 90, horizontalSkew, 15};
}

// Gives the output record storage for the length of the call and drops what was read: the golden
// case checks the host calls and the answer, not the values.
int32_t readDocument() {
    PEGettingDocumentInfoStr info{};
    return PEGettingDocument(&info);
}

int32_t readLayer() {
    PEGetLayerInfoInfoStr info{};
    return PEGetLayerInfo(&info);
}

// The null layer descriptor makes the action ask the host for the current layer, so that the read
// shows in the dump.
int32_t readBounds() {
    PEGetImgLangeStr bounds{};
    return PEGetImgLange(nullptr, &bounds, kUnitPixels);
}

int32_t readColour() {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    return PEPaletteColorGet(&red, &green, &blue, "FrgC"_id);
}

int32_t readVersion() {
    char text[kHostVersionTextSize];
    double number = 0;
    return PEGetHostVersion(text, &number);
}

// Taking the action as a template argument yields a function without parameters, which is the form
// that ActionCase::call stores.
template <int32_t (*Read)(char*, uint32_t)>
int32_t readPath() {
    char path[256];
    return Read(path, sizeof path);
}

int32_t readTabs() {
    uint8_t tabs = 0;
    return PEGetPrefDocsAsTabs(&tabs);
}

int32_t makeTextLayer() {
    const PEMakeTextLayerInfoStr info{"Gallery 10", 100.0, 200.0, "Cntr"_id,   24.0,
                                      255.0,        0.0,   0.0,   "DejaVuSans"};
    return PEMakeTextLayer(&info);
}

// The folder has to exist: without an alias of the path the export answers an error before it
// plays an event.
int32_t saveForWeb() {
    const PESaveForWebInfoStr info{"/tmp/layout-preview.jpg", 55};
    return PESaveForWeb(&info);
}

// A new row needs a golden file of the same name. The name also becomes part of the test's name,
// so it has to be unique and made of letters, digits and underscores. A row whose flag is false is
// held to the looser rule of the failure test below.
const ActionCase kActions[] = {
    {"PERunPrintPlugIn", [] { return PERunPrintPlugIn("Stratoline SL7000..."); }},
    {"PENotify", [] { return PENotify(); }},
    {"PENewDocMake",
     [] {
         const PENewDocMakeInfoStr info = newDocument("Beach_GalleryWrap");
         return PENewDocMake(&info);
     }},
    {"PENewDocMake_EmptyName",
     [] {
         const PENewDocMakeInfoStr info = newDocument("");
         return PENewDocMake(&info);
     }},
    {"PEMakeLayer", [] { return PEMakeLayer("Side"); }},
    {"PEDocClose", [] { return PEDocClose(); }},
    {"PEHistroyDelete", [] { return PEHistroyDelete(); }},
    {"PEHistroyAllDelete", [] { return PEHistroyAllDelete(); }, 0, false},
    {"PEHistroyBrushSet", [] { return PEHistroyBrushSet(); }},
    {"PEFlattenImage", [] { return PEFlattenImage(); }},
    {"PEDocSelectID", [] { return PEDocSelectID(1234); }},
    {"PEDuplicateLayerToOtherDoc", [] { return PEDuplicateLayerToOtherDoc(1234); }},
    {"PEDuplicateDocToOtherDoc", [] { return PEDuplicateDocToOtherDoc("Beach_GalleryWrap"); }},
    {"PEDuplicateDocToOtherDoc_NullName", [] { return PEDuplicateDocToOtherDoc(nullptr); }},
    {"PEChangeDocSize",
     [] {
         const auto info = imageSize(1200, 0, 1, "Bcbc"_id);
         return PEChangeDocSize(&info);
     }},
    {"PEChangeDocSize_ZeroSizes",
     [] {
         const auto info = imageSize(0, 0, 1, "Bcbc"_id);
         return PEChangeDocSize(&info);
     }},
    {"PEChangeDocSize_InterpolationZero",
     [] {
         const auto info = imageSize(1200, 900, 1, 0);
         return PEChangeDocSize(&info);
     }},
    {"PEChangeDocSize_ConstrainOff",
     [] {
         const auto info = imageSize(1200, 900, 0, "Bcbc"_id);
         return PEChangeDocSize(&info);
     }},
    {"PELayerSelect", [] { return PELayerSelect("Front", 3); }},
    {"PELayerSelect_ByIndex", [] { return PELayerSelect(nullptr, 3); }},
    {"PELayMove", [] { return PELayMove(-284.0, 0.0, kUnitPixels); }},
    {"PEGetImgLange", readBounds},
    {"PESetLayName", [] { return PESetLayName("Side"); }},
    {"PELayerEffectsFrame",
     [] {
         return PELayerEffectsFrame({255, 128, 0, 12, "OutF"_id});
     }},
    {"PEPaletteColorSet", [] { return PEPaletteColorSet(1, 2, 3, "FrgC"_id); }},
    {"PEPaletteColorGet", readColour},
    {"PELineTool",
     [] {
         return PELineTool({10.5, 20.25, 10.5, -8.0, 2, 0, 0, 0});
     },
     0, false},
    {"PEColorConvert", [] { return PEColorConvert("RGBM"_id); }},
    {"PEGettingDocument", readDocument},
    {"PELayBGtoNormal", [] { return PELayBGtoNormal("Front"); }},
    {"PELayBGtoNormal_NullName", [] { return PELayBGtoNormal(nullptr); }},
    {"PEChanbeCanvasSize",
     [] { return PEChanbeCanvasSize(1168, 968, kUnitPixels, "Cntr"_id, "Cntr"_id); }},
    {"PEChengeLayerIndex", [] { return PEChengeLayerIndex(layerChoice(0, nullptr)); }},
    {"PEChengeLayerIndex_ByName", [] { return PEChengeLayerIndex(layerChoice(1, "Side")); }},
    {"PEChengeLayerIndex_NullNameMovesTarget",
     [] { return PEChengeLayerIndex(layerChoice(1, nullptr)); }},
    {"PEGetLayerInfo", readLayer, 0, false},
    {"PERectangleSelection",
     [] {
         return PERectangleSelection({10, 20, 410, 620, kUnitPixels});
     }},
    {"PECopyToLayer", [] { return PECopyToLayer("CpTL"_id); }},
    {"PETransformFlip", [] { return PETransformFlip("Vrtc"_id); }},
    {"PEMergeVisibleLayer", [] { return PEMergeVisibleLayer(); }},
    {"PEMergeDownLayer", [] { return PEMergeDownLayer(); }},
    {"PEFillTool_Origin", [] { return PEFillTool(fill(kFillAtOrigin)); }, 0, false},
    {"PEFillTool_Rectangle", [] { return PEFillTool(fill(kFillInRectangle)); }, 0, false},
    {"PEFillTool_Point", [] { return PEFillTool(fill(kFillAtPoint)); }, 0, false},
    {"PEFillTool_OtherMode", [] { return PEFillTool(fill(7)); }, 0, false},
    {"PERectangleOff", [] { return PERectangleOff(); }},
    {"PELayerTransform",
     [] {
         const auto info = transform(10);
         return PELayerTransform(&info);
     }},
    {"PELayerTransform_NoHorizontalSkew",
     [] {
         const auto info = transform(0);
         return PELayerTransform(&info);
     }},
    {"PEAreaDelete", [] { return PEAreaDelete(); }},
    {"PESelectAreaInverse", [] { return PESelectAreaInverse(); }},
    {"PESelectAreaCrop_Selection", [] { return PESelectAreaCrop(nullptr); }},
    {"PESelectAreaCrop_Rectangle",
     [] {
         const PEGetImgLangeStr rectangle{0, 0, 968, 1168, kUnitPixels};
         return PESelectAreaCrop(&rectangle);
     },
     0, false},
    {"PEChengeLayerHideIndex",
     [] {
         const auto choice = layerChoice(1, "Side");
         return PEChengeLayerHideIndex(&choice, 1, 0);
     }},
    {"PEChengeLayerHideIndex_ShowBackground", [] { return PEChengeLayerHideIndex(nullptr, 0, 1); }},
    {"PEChengeLayerHideIndex_HideTarget", [] { return PEChengeLayerHideIndex(nullptr, 1, 0); }},
    {"PECreateHistroySnapShot", [] { return PECreateHistroySnapShot("Beach_GalleryWrap Data"); }},
    {"PECreateHistroySnapShot_NullName", [] { return PECreateHistroySnapShot(nullptr); }},
    {"PESelectHistroySnapShot", [] { return PESelectHistroySnapShot("Beach_GalleryWrap"); }},
    {"PEGaussianBlur", [] { return PEGaussianBlur(20.833333333333332); }},
    {"PEGetHostVersion", readVersion},
    {"PEGetAdditionalPluginPath", readPath<PEGetAdditionalPluginPath>, 0, false},
    {"PEGetPreferencesFolderPath", readPath<PEGetPreferencesFolderPath>, 0, false},
    {"PEGetPhotoshopPath", readPath<PEGetPhotoshopPath>, 0, false},
    {"PEGetPrefDocsAsTabs", readTabs},
    {"PESetPrefDocsAsTabs", [] { return PESetPrefDocsAsTabs(0); }},
    {"PEMakeTextLayer", makeTextLayer},
    {"PESaveForWeb", saveForWeb},
};

class ActionsGoldenTest : public HostObjectsTest, public ::testing::WithParamInterface<ActionCase> {
  protected:
    // The row PENotify, for example, is compared with action_PENotify.txt in the folder that the
    // build defines as LAYOUT_GOLDEN_DIR.
    static std::filesystem::path goldenFile(const char* name) {
        return std::filesystem::path(LAYOUT_GOLDEN_DIR) / (std::string("action_") + name + ".txt");
    }
};

TEST_P(ActionsGoldenTest, PlaysTheGoldenEvents) {
    const ActionCase& action = GetParam();
    EXPECT_EQ(action.call(), action.expected);
    golden::expectMatchesGolden(host.dump(), goldenFile(action.name));
}

// The dump without a last line that reports the injected error.
std::string withoutFailureLine(const std::string& dump) {
    const std::string failure = "=> " + std::to_string(kOutOfMemory) + "\n";
    // A failure that left no such line gives the dump back whole. A dump shorter than the failure
    // text also ends here, so the subtraction below cannot wrap around.
    if (!dump.ends_with(failure)) {
        return dump;
    }
    // The search starts at the arrow and goes back to the line break before it, so the event's
    // text ahead of the arrow is dropped too. Of two lines, the second failing, the first remains
    // with its line break; a single failing line leaves an empty string.
    const std::size_t lineStart = dump.rfind('\n', dump.size() - failure.size());
    return dump.substr(0, lineStart == std::string::npos ? 0 : lineStart + 1);
}

// An action that reports every step's error stops at the failing step and answers it; one that
// ignores the results of some host calls may go on past them and answer as it does without the
// failure. Either way nothing the host handed out is left alive.
TEST_P(ActionsGoldenTest, AHostErrorAtAnyStepStopsTheActionAndFreesEverything) {
    const ActionCase& action = GetParam();
    // The undisturbed run supplies the reference answer, the reference dump and the number of
    // steps to break.
    const int32_t cleanResult = action.call();
    const std::string clean = host.dump();
    const std::size_t steps = host.steps();
    // With no steps the loop would not run and the test would pass without checking anything.
    ASSERT_GT(steps, 0u);
    for (std::size_t step = 1; step <= steps; ++step) {
        // Clearing first leaves this run's lines alone in the dump that is compared below.
        host.clearDump();
        host.failAt(step, kOutOfMemory);
        const int32_t result = action.call();
        // Checked ahead of the branch, so it binds the lenient actions as well.
        EXPECT_EQ(host.liveObjects(), 0u) << "step " << step;
        if (!action.reportsEveryStep) {
            // The failing step may be one whose result is ignored, so the undisturbed answer is
            // accepted too. The dump is not compared, as further events may follow the failure.
            EXPECT_THAT(result, ::testing::AnyOf(kOutOfMemory, cleanResult)) << "step " << step;
            continue;
        }
        EXPECT_EQ(result, kOutOfMemory) << "step " << step;
        // What was played up to the failure must be the beginning of the undisturbed dump. An
        // event after the failure, even one that tidies up, would leave the failing line inside
        // the dump and break the match.
        EXPECT_TRUE(clean.starts_with(withoutFailureLine(host.dump())))
            << "step " << step << " played past the failure:\n"
            << host.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionsGoldenTest, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace layout
