// The layout's execution: the canvas layout record made from the dialog's settings for each edge
// type, the size check at its limit, and the build, hand-over and close on the executing stand-in
// host, where the print plug-in may change the current document before the canvas is closed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "actions/unit_conversion.h"
#include "application.h"
#include "builder/canvas_geometry.h"
#include "builder/layout_tools.h"
#include "document_executor.h"
#include "execution/canvas_layout_fill.h"
#include "execution/canvas_run.h"
#include "execution/output_size_check.h"
#include "recording_host_fixture.h"
#include "scripted_session.h"
#include "suites/four_char_code.h"

namespace layout {
namespace {

using layouthost::Rgba;

// Checks three stages in the order a print takes them. The settings and document helpers feed
// fillCanvasLayout, and the record it makes is the input of both the size check and the build. The
// run tests keep one such record in their fixture, build a canvas document from it and pass that
// document's identifier on to the print and close step. Lengths are in pixels throughout, so the
// resolution matters only where a value is derived from it, such as the blur radius or the marks'
// margin.
constexpr double kResolution = 300.0;

// A full set of dialog settings in which only the edge type varies. Most values differ from each
// other, so a field copied to the wrong place shows. Tests change single fields of the returned
// copy before filling.
UICanvasSettingsStr settingsOf(int32_t edgeType) {
    UICanvasSettingsStr settings{};
    settings.SELECT_LAYOUT_LIST = edgeType;
    settings.RESOLUTION_EDIT = kResolution;
    settings.CANVAS_SIZE_LIST = 2;
    settings.CANVAS_SIZEH_EDIT = 6000;
    settings.CANVAS_SIZEV_EDIT = 9000;
    settings.CANVAS_THICKNESS_EDIT = 450;
    settings.CANVAS_BLEED_CHECK = true;
    settings.CANVAS_BLEED_EDIT = 59;
    settings.IMAGEOFFSETH_EDIT = -12;
    settings.IMAGEOFFSETV_EDIT = 0;
    settings.REGISTRATION_MARK_CHECK = true;
    settings.BACKGColorR = 0.5;
    settings.BACKGColorG = 0.25;
    settings.BACKGColorB = 1.0;
    return settings;
}

// The structure starts zeroed, so fields not set here, such as width and height, stay 0. snprintf
// cuts a title too long for the field and still ends it with a null.
PEGettingDocumentInfoStr documentTitled(const std::string& title) {
    PEGettingDocumentInfoStr document{};
    std::snprintf(document.Title, sizeof document.Title, "%s", title.c_str());
    document.DocumentID = 7;
    document.Resolution = kResolution;
    return document;
}

TEST(CanvasLayoutFillTest, MapsEachEdgeTypeToTheBuildersValues) {
    // One row per edge type of the menu. White and black replace the chosen colour with their own,
    // and white alone among the plain edges leaves FillColor false. The wrapped types still carry
    // the chosen colour.
    struct Case {
        int32_t edgeType;
        int32_t layoutSelect;
        bool fillColor;
        bool blurred;
        Rgba edge;
    };
    const Rgba chosen{127, 63, 255, 255};  // 0.5, 0.25 and 1.0 times 255, truncated
    const Case cases[] = {
        {kEdgeGalleryWrap, kLayoutImageWrap, false, false, chosen},
        {kEdgeGalleryWrapBlur, kLayoutImageWrap, false, true, chosen},
        {kEdgeMirrorWrap, kLayoutMirrorWrap, false, false, chosen},
        {kEdgeMirrorWrapBlur, kLayoutMirrorWrap, false, true, chosen},
        {kEdgeWhite, kLayoutColorEdge, false, false, {255, 255, 255, 255}},
        {kEdgeBlack, kLayoutColorEdge, true, false, {0, 0, 0, 255}},
        {kEdgeSolidColor, kLayoutColorEdge, true, false, chosen},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.edgeType);
        CRE_CanvasLayoutStr info{};
        fillCanvasLayout(settingsOf(entry.edgeType), documentTitled("Beach"), info);
        EXPECT_EQ(info.LayoutSelect, entry.layoutSelect);
        EXPECT_EQ(info.FillColor, entry.fillColor);
        // Exact comparison is meant: the fill has to store the very result of MathGaussianBlur for
        // this resolution, or a plain 0.0 for a type without blur.
        EXPECT_EQ(info.GaussianPix, entry.blurred ? MathGaussianBlur(kResolution) : 0.0);
        // Guards the line above: if the radius were 0 at this resolution, blurred and unblurred
        // types could not be told apart.
        EXPECT_GT(MathGaussianBlur(kResolution), 0.0);
        EXPECT_EQ(info.newDocInfo.BG_R, entry.edge.r);
        EXPECT_EQ(info.newDocInfo.BG_G, entry.edge.g);
        EXPECT_EQ(info.newDocInfo.BG_B, entry.edge.b);
        EXPECT_EQ(info.newDocInfo.BGenum, PIUCharToID("BckC"));
    }
}

TEST(CanvasLayoutFillTest, AnEdgeTypeOutsideTheMenuKeepsTheEarlierEdgeValues) {
    // One record serves every fill in this test. The first fill leaves mirror wrap with a blur in
    // it, and these are the values the later fills must not disturb.
    CRE_CanvasLayoutStr info{};
    fillCanvasLayout(settingsOf(kEdgeMirrorWrapBlur), documentTitled("Beach"), info);
    // The two nearest values outside the range: one past the last edge type and one below the
    // first, taking the types as numbered from 0.
    for (const int32_t outside : {kEdgeTypeCount, -1}) {
        fillCanvasLayout(settingsOf(outside), documentTitled("Beach"), info);
        EXPECT_EQ(info.LayoutSelect, kLayoutMirrorWrap);
        EXPECT_FALSE(info.FillColor);
        EXPECT_EQ(info.GaussianPix, MathGaussianBlur(kResolution));
    }
}

TEST(CanvasLayoutFillTest, FillsTheCanvasDocumentAndItsLengthsInPixels) {
    // Not const, because the second half of the test changes two settings and fills the same
    // record again.
    UICanvasSettingsStr settings = settingsOf(kEdgeMirrorWrap);
    const PEGettingDocumentInfoStr document = documentTitled("Beach.tif");
    CRE_CanvasLayoutStr info{};
    fillCanvasLayout(settings, document, info);
    EXPECT_STREQ(info.newDocInfo.newDocName, "Beach.tif_GalleryWrap");
    EXPECT_EQ(info.newDocInfo.ColorSpace, PIUCharToID("null"));
    EXPECT_EQ(info.newDocInfo.SizeUnit, kUnitPixels);
    EXPECT_EQ(info.newDocInfo.WidthSize, 6000);
    EXPECT_EQ(info.newDocInfo.HeightSize, 9000);
    EXPECT_EQ(info.newDocInfo.dpi, kResolution);
    EXPECT_EQ(info.newDocInfo.Depth, 0);
    EXPECT_EQ(info.srcDocInfo.DocumentID, document.DocumentID);
    EXPECT_TRUE(info.FitCanvasSize);
    EXPECT_TRUE(info.RegisterMark);
    EXPECT_EQ(info.cvBleed, 59);
    EXPECT_EQ(info.cvThickness, 450);
    // A negative offset must keep its sign: -12 goes in and -12 comes out.
    EXPECT_EQ(info.ImgLyaoutCosH, -12);
    EXPECT_EQ(info.ImgLyaoutCosV, 0);
    EXPECT_EQ(info.sizeUnit, kUnitPixels);

    // Without its check box the bleed is not passed on; the image's own size is no fit.
    settings.CANVAS_BLEED_CHECK = false;
    settings.CANVAS_SIZE_LIST = 0;
    fillCanvasLayout(settings, document, info);
    // The record still holds a bleed of 59 and a true fit from the first fill, so both fields have
    // to be written anew, not merely left alone when the setting is off.
    EXPECT_EQ(info.cvBleed, 0);
    EXPECT_FALSE(info.FitCanvasSize);
}

TEST(CanvasLayoutFillTest, ALongTitleIsShortenedAtACharacterSoThatTheNameFits) {
    const std::size_t suffix = std::strlen(kCanvasNameSuffix);
    // One byte is kept for the closing null and 12 for the suffix, so 242 + 12 + 1 bytes fill the
    // field exactly.
    const std::size_t room = kActionTextFieldSize - 1 - suffix;  // 242 bytes of title
    struct Case {
        std::string title;
        std::string kept;
    };
    const std::string a242(room, 'a');
    // The first title just fits and the second loses its last 8 bytes. In the third, 241 letters
    // put the two-byte character on bytes 242 and 243, across the cut, so 241 bytes stay. In the
    // fourth it sits on bytes 241 and 242 and is kept, while the letters after it go.
    const Case cases[] = {
        {a242, a242},
        {std::string(250, 'b'), std::string(room, 'b')},
        // A two-byte character across the cut goes whole.
        {std::string(room - 1, 'c') + "\xC3\xA9" + "dd", std::string(room - 1, 'c')},
        {std::string(room - 2, 'c') + "\xC3\xA9" + "dd", std::string(room - 2, 'c') + "\xC3\xA9"},
    };
    for (const Case& entry : cases) {
        CRE_CanvasLayoutStr info{};
        fillCanvasLayout(settingsOf(kEdgeWhite), documentTitled(entry.title), info);
        EXPECT_EQ(std::string(info.newDocInfo.newDocName), entry.kept + kCanvasNameSuffix);
    }
}

// ---- the size check ----

CRE_CanvasLayoutStr canvasOf(double width, double height, double thickness, double bleed,
                             bool marks, double resolution = kResolution) {
    // Goes through fillCanvasLayout instead of setting the record by hand, so the size check is
    // tested on the record that the dialog's settings really give.
    UICanvasSettingsStr settings = settingsOf(kEdgeMirrorWrap);
    settings.RESOLUTION_EDIT = resolution;
    settings.CANVAS_SIZEH_EDIT = width;
    settings.CANVAS_SIZEV_EDIT = height;
    settings.CANVAS_THICKNESS_EDIT = thickness;
    // A bleed of 0 also switches its box off; a positive one switches it on, since the fill passes
    // no bleed on without the box.
    settings.CANVAS_BLEED_CHECK = bleed > 0;
    settings.CANVAS_BLEED_EDIT = bleed;
    settings.REGISTRATION_MARK_CHECK = marks;
    CRE_CanvasLayoutStr info{};
    fillCanvasLayout(settings, documentTitled("Beach"), info);
    return info;
}

TEST(OutputSizeCheckTest, AcceptsTotalsUpTo60000PixelsPerAxis) {
    // The marks' 10 mm and their gap of 5 mm are 118 and 59 pixels at 300 ppi.
    constexpr double kMarks = 177;
    struct Size {
        double width;
        double height;
    };
    struct Case {
        const char* what;
        CRE_CanvasLayoutStr info;
        Size size;
        bool fits;
    };
    // Each total is the face plus twice the sum of thickness, bleed and marks' margin. So 59000 +
    // 2 * (400 + 100) = 60000 still fits, and one pixel more on either axis does not. At 72 ppi
    // the margin is 28 + 14 = 42, giving 100 + 84 = 184.
    const Case cases[] = {
        {"14000 square", canvasOf(10000, 10000, 2000, 0, false), {14000, 14000}, true},
        {"exactly 60000", canvasOf(59000, 100, 400, 100, false), {60000, 1100}, true},
        {"60001 across", canvasOf(59001, 100, 400, 100, false), {60001, 1100}, false},
        {"60001 down", canvasOf(100, 59001, 400, 100, false), {1100, 60001}, false},
        {"marks to exactly 60000",
         canvasOf(100, 60000 - 2 * kMarks, 0, 0, true),
         {100 + 2 * kMarks, 60000},
         true},
        {"marks one past",
         canvasOf(100, 60001 - 2 * kMarks, 0, 0, true),
         {100 + 2 * kMarks, 60001},
         false},
        // At 72 ppi the marks are 28.35 pixels, taken as 28, and their gap 14.17, taken as 14:
        // the margin the build gives them, not 15 mm taken whole (42.52 as 43).
        {"marks at 72 ppi", canvasOf(100, 100, 0, 0, true, 72), {184, 184}, true},
    };
    for (const Case& entry : cases) {
        // The geometry is compared before the verdict, so a failure tells a wrong total from a
        // wrong limit.
        const CanvasGeometry canvas = canvasGeometry(entry.info);
        EXPECT_EQ(canvas.width(), entry.size.width) << entry.what;
        EXPECT_EQ(canvas.height(), entry.size.height) << entry.what;
        EXPECT_EQ(outputSizeFits(entry.info), entry.fits) << entry.what;
    }
}

TEST(OutputSizeCheckTest, ABleedWithItsBoxOffIsNotCounted) {
    UICanvasSettingsStr settings = settingsOf(kEdgeMirrorWrap);
    settings.CANVAS_SIZEH_EDIT = settings.CANVAS_SIZEV_EDIT = 59000;
    settings.CANVAS_THICKNESS_EDIT = 0;
    settings.REGISTRATION_MARK_CHECK = false;
    // The bleed stays typed in for both fills and only the box changes. Off, the total is 59000
    // and fits; on, it is 59000 + 2 * 5000 = 69000 and is refused.
    settings.CANVAS_BLEED_EDIT = 5000;
    settings.CANVAS_BLEED_CHECK = false;
    CRE_CanvasLayoutStr info{};
    fillCanvasLayout(settings, documentTitled("Beach"), info);
    EXPECT_TRUE(outputSizeFits(info));
    settings.CANVAS_BLEED_CHECK = true;
    fillCanvasLayout(settings, documentTitled("Beach"), info);
    EXPECT_FALSE(outputSizeFits(info));
}

// ---- the build, the hand-over and the close on the executing host ----

constexpr int kWidth = 60;
constexpr int kHeight = 40;
constexpr const char* kMenuTitle = "Zel SL-7000 Print Plug-In...";

// Sets up one open user document, a record to build its canvas from and an export plug-in that
// notes what it is given. A test can set duringPrint to act on the application in the middle of
// the print.
class CanvasRunTest : public RecordingHostTest {
  protected:
    CanvasRunTest() : executor(application, host.registry()) {
        host.setExecutor(&executor);
        std::vector<Rgba> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The largest values are 59 * 4 = 236 and 39 * 6 = 234, so nothing wraps in 8 bits
                // and every pixel has a colour of its own.
                pixels.push_back({static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 6), 90,
                                  layouthost::kOpaque});
            }
        }
        layouthost::Document& document = application.open("Beach.png", kWidth, kHeight, pixels);
        document.resolution = 72.0;
        // The identifier is kept, not the reference, because the tests open and close other
        // documents and look this one up again by number.
        user = document.id;
        userPixels = document.composite(layouthost::kWhite);

        UICanvasSettingsStr settings = settingsOf(kEdgeMirrorWrap);
        settings.RESOLUTION_EDIT = 72.0;
        settings.CANVAS_SIZE_LIST = 0;
        settings.CANVAS_SIZEH_EDIT = kWidth;
        settings.CANVAS_SIZEV_EDIT = kHeight;
        // With the bleed of 2 below, each side adds 8 pixels, so the canvas is 76 x 56 for a 60 x
        // 40 image.
        settings.CANVAS_THICKNESS_EDIT = 6;
        settings.CANVAS_BLEED_EDIT = 2;
        settings.IMAGEOFFSETH_EDIT = 0;
        settings.REGISTRATION_MARK_CHECK = false;
        PEGettingDocumentInfoStr source = documentTitled("Beach.png");
        source.DocumentID = user;
        source.sizeUnit = kUnitPixels;
        source.Width = kWidth;
        source.Height = kHeight;
        source.Resolution = 72.0;
        fillCanvasLayout(settings, source, info);

        application.registerExportPlugIn(
            {"File", "Export"}, kMenuTitle, [this](const layouthost::Document& document) {
                // Title and size are noted before duringPrint runs, since that may close the very
                // document this reference names.
                printed.push_back(document.title);
                printedSizes.push_back({document.width, document.height});
                if (duringPrint) {
                    duringPrint();
                }
                return HostError(0);
            });
    }

    // The user's document is open and as it was.
    void expectUserDocumentUntouched() {
        // Looked up by identifier, so it does not matter which document is current. The ASSERT
        // below leaves only this helper, not the test that calls it.
        const layouthost::Document* document = application.find(user);
        ASSERT_NE(document, nullptr) << "the user's document was closed";
        EXPECT_EQ(document->composite(layouthost::kWhite), userPixels);
        EXPECT_EQ(document->layers.size(), 1u);
    }

    // Must stay declared before the executor, which is constructed from it: members are
    // initialised in the order of their declaration.
    layouthost::Application application;
    layouthost::DocumentExecutor executor;
    int user = 0;
    std::vector<Rgba> userPixels;
    CRE_CanvasLayoutStr info{};
    std::vector<std::string> printed;
    std::vector<std::pair<int, int>> printedSizes;
    std::function<void()> duringPrint;
};

TEST_F(CanvasRunTest, BuildsHandsTheCanvasToThePrintPlugInAndClosesIt) {
    int32_t cancel = 0;
    const CanvasBuild build = buildCanvas(info, user, &cancel, nullptr);
    ASSERT_EQ(build.result, kLayoutNoError);
    // An identifier of 0 stands for no canvas, as the failed builds further down return it.
    ASSERT_NE(build.canvasDocument, 0);
    EXPECT_NE(build.canvasDocument, user);
    EXPECT_EQ(application.current()->id, build.canvasDocument);

    EXPECT_TRUE(printAndCloseCanvas(kMenuTitle, build.canvasDocument));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "Beach.png_GalleryWrap");
    // The front face and two mirrored sides of 6 and bleeds of 2 pixels each way.
    EXPECT_EQ(printedSizes[0], std::make_pair(kWidth + 16, kHeight + 16));
    EXPECT_EQ(application.find(build.canvasDocument), nullptr);
    EXPECT_EQ(application.documents().size(), 1u);
    expectUserDocumentUntouched();
}

TEST_F(CanvasRunTest, TheCanvasIsBuiltFromTheSourceDocumentWhateverIsCurrent) {
    application.open("Other.png", 10, 10, std::vector<Rgba>(100, Rgba{1, 2, 3, 255}));
    // Null for both the cancel flag and the session is accepted: the build then runs through
    // without them.
    const CanvasBuild build = buildCanvas(info, user, nullptr, nullptr);
    ASSERT_EQ(build.result, kLayoutNoError);
    EXPECT_EQ(application.current()->title, "Beach.png_GalleryWrap");
    EXPECT_EQ(application.current()->width, kWidth + 16);
}

TEST_F(CanvasRunTest, OnlyTheCanvasIsClosedWhateverThePrintPlugInLeftCurrent) {
    struct Case {
        const char* what;
        std::function<void()> duringPrint;
        // The value printAndCloseCanvas has to return. It is false when the plug-in has closed the
        // canvas already, as nothing is left for the call to close; the user's document must not
        // be closed in its place.
        bool canvasClosed;
        std::size_t documentsLeft;
    };
    const Case cases[] = {
        {"the print plug-in makes the user's document current",
         [this] { application.select(user); }, true, 1},
        {"the print plug-in closes the canvas itself", [this] { application.closeCurrent(); },
         false, 1},
        {"the print plug-in opens a document of its own",
         [this] {
             application.open("Proof", 4, 4, std::vector<Rgba>(16, Rgba{0, 0, 0, 255}));
         },
         true, 2},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        duringPrint = entry.duringPrint;
        const CanvasBuild build = buildCanvas(info, user, nullptr, nullptr);
        ASSERT_EQ(build.result, kLayoutNoError);
        EXPECT_EQ(printAndCloseCanvas(kMenuTitle, build.canvasDocument), entry.canvasClosed);
        EXPECT_EQ(application.find(build.canvasDocument), nullptr);
        EXPECT_EQ(application.documents().size(), entry.documentsLeft);
        expectUserDocumentUntouched();
        // Closes whatever the case left besides the user's document, so that the next one starts
        // with a single document. With more than one open, the front is taken unless it is the
        // user's, and then the back, which is another document.
        while (application.documents().size() > 1) {
            application.select(application.documents().front()->id == user
                                   ? application.documents().back()->id
                                   : application.documents().front()->id);
            application.closeCurrent();
        }
    }
}

TEST_F(CanvasRunTest, AFailedOrCancelledBuildPrintsNothingAndLeavesTheUsersDocument) {
    int32_t cancel = 0;
    // The session gets the same variable whose address the build receives as its cancel flag.
    ScriptedSession cancelling(cancel, 1);
    CanvasBuild build = buildCanvas(info, user, &cancel, &cancelling);
    EXPECT_EQ(build.result, kLayoutUserCancelled);
    EXPECT_EQ(build.canvasDocument, 0);
    EXPECT_STREQ(buildFailureMessage(build.result), "STR_INTERRUPTION_MSG");

    host.clearDump();
    host.failEvent(PIUCharToID("Dplc"), kLayoutOutOfMemory);
    // Null is passed for the flag because the cancelled build may have left the variable set,
    // which could end this build before it reaches the failing event.
    build = buildCanvas(info, user, nullptr, nullptr);
    EXPECT_EQ(build.result, kLayoutOutOfMemory);
    EXPECT_STREQ(buildFailureMessage(build.result), "STR_ERR_MEM_ALLOC");

    EXPECT_TRUE(printed.empty());
    // Only the user's document remains after both failures, so no half-built canvas is left open.
    EXPECT_EQ(application.documents().size(), 1u);
    expectUserDocumentUntouched();
}

TEST_F(CanvasRunTest, WithoutTheCanvasIdentifierNothingIsClosed) {
    EXPECT_FALSE(printAndCloseCanvas(kMenuTitle, 0));
    // The print itself still runs once without an identifier; only the close is left out, which
    // the false result reports.
    EXPECT_EQ(printed.size(), 1u);
    expectUserDocumentUntouched();
}

}  // namespace
}  // namespace layout
