// The preview's controller and view as the main dialog drives them through the scripted port and
// the notifications of the default centre: the host's pixels taken once and converted at each
// pass, the first error of a pass kept and shown only when asked for, unusable host data refused,
// the crop rectangle the settings model is told, the positions written back, and a pass that
// moves the image converting no colours.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "main_dialog_fixture.h"
#include "preview/image_controller.h"
#include "scripted_port.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kGreyMode = 1;
constexpr std::uint16_t kRgbMode = 3;
constexpr std::uint16_t kInput300 = 1;
constexpr std::int32_t kPreviewWidth = 24;
constexpr std::int32_t kPreviewHeight = 16;
constexpr std::int32_t kImageScale = 4;  // image pixels per preview pixel
constexpr std::int32_t kResolution = 300;
constexpr std::int32_t kLayoutLeft = 0;
constexpr std::int32_t kLayoutCentre = 1;
constexpr std::int32_t kLayoutCustom = 2;
constexpr std::int32_t kFitToPaper = 0;
constexpr std::int32_t kFitByMagnification = 2;
constexpr std::int32_t kImagePreview = 1;
constexpr std::uint64_t kColourFailure = 0x430142;
constexpr double kTenthsPerInch = 254;

Bytes photo(std::size_t bytesPerPixel = 3) {
    Bytes pixels(kPreviewWidth * kPreviewHeight * bytesPerPixel);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(60 + (i * 7) % 130);
    }
    return pixels;
}

void post(const char* name) {
    cf::NotificationCenter::defaultCenter().post(name);
}

/// One opening of the preview through its controller on a settings model of its own.
class PreviewController : public testing::Test {
  protected:
    PreviewController() {
        model.setInputResolution(kInput300);
        model.setOutputPaper(0, "A4", 2100, 2970);
        host.imageMode = kRgbMode;
        host.hostType = kHostTypeImageEditor;
    }

    /// The dialog hands the host's pixels over, `size` bytes of them (all by default).
    void open(const Bytes& pixels, std::int32_t size = -1, const double* selection = nullptr) {
        const double none[4] = {};
        controller.setPreviewImageData(&host, pixels.data(),
                                       size < 0 ? static_cast<std::int32_t>(pixels.size()) : size,
                                       kPreviewWidth, kPreviewHeight, kPreviewWidth * kImageScale,
                                       kPreviewHeight * kImageScale, kResolution, kResolution,
                                       selection != nullptr ? selection : none);
    }
    const preview::PreviewState& state() { return controller.imageView().state(); }

    ScriptedPort port;
    TableStrings strings;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    CommonInfoTable host{};
    preview::kImageController controller{{port, &model, strings, nullptr}};
};

TEST_F(PreviewController, AnUnfilledJobRecordIsThePassErrorAndAnRgbPreviewShowsUnmanaged) {
    // Without the model information the job record cannot be filled: an RGB preview is shown
    // as it is, a grey one not at all, and the record's code is the pass's error either way.
    const Bytes rgb = photo();
    open(rgb);
    ASSERT_NE(state().m_CGImageRef, nullptr);
    EXPECT_EQ(state().m_CGImageRef->pixels, rgb);
    const std::uint64_t fillCode = controller.imageView().getLastError();
    EXPECT_NE(fillCode, 0u);
    EXPECT_NE(fillCode, kColourFailure);

    host.imageMode = kGreyMode;
    post(dialogs::kImageUpdateNotification);
    EXPECT_EQ(state().m_CGImageRef, nullptr);
    EXPECT_EQ(controller.imageView().getLastError(), fillCode);
}

TEST_F(PreviewController, ThePhotoApplicationAddsItsSharpnessAndASumBelowOneSharpensNothing) {
    struct Case {
        std::uint8_t host;
        std::int32_t sharpness;
        std::int32_t photoApplicationSharpness;
        bool sharpened;
    };
    constexpr std::uint8_t kImageEditor = 1;
    constexpr std::uint8_t kPhotoApplication = 2;
    const Case cases[] = {
        {kImageEditor, 0, 50, false},        {kImageEditor, 20, -100, true},
        {kPhotoApplication, 0, 50, true},    {kPhotoApplication, 30, -30, false},
        {kPhotoApplication, 30, -40, false}, {kPhotoApplication, -10, 40, true},
    };
    // Without the model information the preview is shown unmanaged: what differs from the
    // host's pixels was sharpened.
    const Bytes rgb = photo();
    for (const Case& c : cases) {
        model.setCallApplicationType(c.host);
        model.setSharpness(c.sharpness);
        model.setVPXSharpness(c.photoApplicationSharpness);
        open(rgb);
        ASSERT_NE(state().m_CGImageRef, nullptr);
        EXPECT_EQ(state().m_CGImageRef->pixels != rgb, c.sharpened)
            << int{c.host} << " " << c.sharpness << " " << c.photoApplicationSharpness;
    }
}

TEST_F(PreviewController, PassesBeforeTheHostsPixelsShowNothingAndReportNoError) {
    // The panels post their notifications while the dialog is still being filled.
    for (const char* name :
         {dialogs::kImageUpdateNotification, dialogs::kChangePreviewFrameSizeNotification,
          dialogs::kGetPreviewErrorNotification}) {
        post(name);
    }
    EXPECT_EQ(state().m_CGImageRef, nullptr);
    EXPECT_EQ(controller.imageView().getLastError(), 0u);
    EXPECT_TRUE(port.alerts.empty());
}

TEST_F(PreviewController, HostDataThatCannotBeReadGivesNoImageAndNoCrash) {
    struct Case {
        const char* what;
        std::uint16_t mode;
        std::size_t bytesPerPixel;
        std::int32_t cut;  // bytes fewer than the size asks for
    };
    const Case cases[] = {
        {"RGB one byte short", kRgbMode, 3, 1},
        {"CMYK read as RGB's size", 4, 4, kPreviewWidth * kPreviewHeight},
        {"grey one row short", kGreyMode, 1, kPreviewWidth},
    };
    for (const Case& c : cases) {
        host.imageMode = c.mode;
        const Bytes pixels = photo(c.bytesPerPixel);
        open(pixels, static_cast<std::int32_t>(pixels.size()) - c.cut);
        EXPECT_EQ(state().m_CGImageRef, nullptr) << c.what;
    }
    // A selection far outside the image cuts no part.
    host.imageMode = kRgbMode;
    model.setSelRangePrint(1);
    const double outside[4] = {1e6, 1e6, 50, 50};
    open(photo(), -1, outside);
    EXPECT_NE(state().m_CGImageRef, nullptr);
    EXPECT_EQ(state().m_partCGImageRef, nullptr);
    EXPECT_TRUE(state().m_partData.empty());
}

TEST_F(PreviewController, WithoutACropTheModelIsToldTheZeroRectangleAtEveryPass) {
    // The host's selection was cleared by a click in the image preview; the next refresh must
    // not bring it back.
    const double selection[4] = {8, 8, 40, 20};
    model.setPreviewSelect(kImagePreview);
    model.setClopFlag(1);
    open(photo(), -1, selection);
    EXPECT_NE(model.clopRect(), PlgRect{});
    EXPECT_NE(state().m_partCGImageRef, nullptr);

    model.setClopFlag(0);
    model.setClopRect({1, 2, 3, 4});
    post(dialogs::kImageUpdateNotification);
    EXPECT_EQ(model.clopRect(), PlgRect{});
    EXPECT_EQ(state().m_partCGImageRef, nullptr);
    model.setClopRect({1, 2, 3, 4});
    post(dialogs::kChangePreviewFrameSizeNotification);
    EXPECT_EQ(model.clopRect(), PlgRect{});
}

TEST_F(PreviewController, ThePositionIsWrittenBackInWholeTenthsOnlyWhereThePreviewDecidesIt) {
    struct Case {
        const char* what;
        std::int32_t layout;
        std::uint8_t noFrame;
        std::uint8_t enlarged;
        std::int32_t fitType;
        double left, top;  // tenths of a millimetre
        std::int32_t storedLeft, storedTop;
    };
    constexpr std::int32_t kUnchanged = -7;
    const Case cases[] = {
        {"upper left", kLayoutLeft, 0, 0, kFitToPaper, 123.7, -0.5, 1230, 0},
        {"centred, magnified", kLayoutCentre, 0, 1, kFitByMagnification, 250.04, 99.96, 2500, 990},
        {"centred, fitted", kLayoutCentre, 0, 1, kFitToPaper, 123.7, 50, kUnchanged, kUnchanged},
        {"centred, borderless", kLayoutCentre, 1, 0, kFitToPaper, 123.7, 50, kUnchanged,
         kUnchanged},
        {"custom", kLayoutCustom, 0, 0, kFitToPaper, 123.7, 50, kUnchanged, kUnchanged},
    };
    open(photo());
    for (const Case& c : cases) {
        model.setPrintLayout(c.layout);
        model.setNoFrame(c.noFrame);
        model.setExpansionReduction(c.enlarged);
        model.setFitType(c.fitType);
        model.setPrintLayoutLeft(kUnchanged);
        model.setPrintLayoutTop(kUnchanged);
        preview::PreviewState& s = controller.imageView().state();
        s.m_imgOffset_x = c.left / kTenthsPerInch * s.m_inputHRes;
        s.m_imgOffset_y = c.top / kTenthsPerInch * s.m_inputVRes;
        post(dialogs::kGetLeftOrCenterPositionNotification);
        EXPECT_EQ(model.printLayoutLeft(), c.storedLeft) << c.what;
        EXPECT_EQ(model.printLayoutTop(), c.storedTop) << c.what;
    }
}

TEST_F(PreviewController, MovingTheImageConvertsNoColoursWhileAColourSettingDoes) {
    open(photo());
    const preview::PreviewPicture first = state().m_CGImageRef;
    ASSERT_NE(first, nullptr);

    model.setPrintLayout(kLayoutCustom);
    model.setPrintLayoutLeft(4000);
    model.setPrintLayoutTop(2500);
    post(dialogs::kImageUpdateNotification);
    EXPECT_EQ(state().m_CGImageRef, first) << "the same conversion, not a new one";

    MediaDetailValues details;
    model.getMadiaDetailAllValues(&details);
    details.mirror = 1;
    model.setMadiaDetailAllValues(details);
    post(dialogs::kImageUpdateNotification);
    ASSERT_NE(state().m_CGImageRef, nullptr);
    EXPECT_NE(state().m_CGImageRef, first);
    EXPECT_NE(state().m_CGImageRef->pixels, first->pixels);
}

TEST_F(PreviewController, ResizingTheWindowLaysThePreviewOutInItsNewFrame) {
    port.layouts.insert({"PLMainUI", preview::kPreviewPanel});
    ASSERT_TRUE(port.loadWindow("PLMainUI"));
    controller.placeIn("PLMainUI", "baseView1");
    open(photo());
    ScriptedPort::Control& scroll = port.control(preview::kPreviewPanel, preview::kPreviewScroll);
    ASSERT_TRUE(scroll.resize) << "the controller hears of its frame's resizes";

    scroll.visibleRect = {0, 0, 300, 200};
    scroll.resize();
    EXPECT_EQ(state().m_frameRect.width, 300);
    const double smallSheet = state().m_paperRect_layoutPV.height;

    scroll.visibleRect = {0, 0, 600, 400};
    scroll.resize();
    EXPECT_EQ(state().m_frameRect.width, 600);
    EXPECT_GT(state().m_paperRect_layoutPV.height, smallSheet);

    controller.terminate();
    EXPECT_FALSE(scroll.resize) << "an ended preview hears of no resize";
}

TEST_F(PreviewController, TheControllerStopsListeningWhenItEnds) {
    open(photo());
    controller.terminate();
    model.setSelRangePrint(1);
    post(dialogs::kImageUpdateNotification);
    post(dialogs::kGetPreviewErrorNotification);
    EXPECT_EQ(state().m_CGImageRef, nullptr);
    EXPECT_TRUE(port.alerts.empty());
}

TEST_F(PreviewController, TheCursorsArePicturesOfTheResourcesWithTheirHotSpotAtTheirCentre) {
    controller.imageView().awakeFromNib();
    const std::filesystem::path resources =
        std::filesystem::path(MAIN_DIALOG_RESOURCES_BUNDLE) / "Resources";
    for (const ui::Cursor* cursor :
         {&state().m_arrowCursorA, &state().m_arrowCursorB, &state().m_zoomOutCursor}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(resources / cursor->picture))
            << cursor->picture;
        EXPECT_EQ(cursor->hotSpot, (ui::Point{8, 8})) << cursor->picture;
    }
    EXPECT_NE(state().m_arrowCursorA.picture, state().m_arrowCursorB.picture);
}

/// The same with the shipped model information, so that the job record is filled and the print
/// core's colour functions run.
class PreviewControllerWithModel : public PreviewController {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.ready());
        model.setPrinterID(main_dialog_test::kModelID);
    }
    main_dialog_test::DialogEnvironment env;
};

TEST_F(PreviewControllerWithModel, AColourFailureShowsTheImageUnmanagedAndItsAlertOnlyWhenAsked) {
    // An RGB image without an embedded profile cannot be matched for the display.
    const Bytes rgb = photo();
    open(rgb);
    EXPECT_EQ(controller.imageView().getLastError(), kColourFailure);
    ASSERT_NE(state().m_CGImageRef, nullptr);
    EXPECT_EQ(state().m_CGImageRef->pixels, rgb);
    EXPECT_TRUE(port.alerts.empty());

    post(dialogs::kImageUpdateNotification);
    EXPECT_TRUE(port.alerts.empty());
    post(dialogs::kGetPreviewErrorNotification);
    ASSERT_EQ(port.alerts.size(), 1u);
    EXPECT_EQ(port.alerts[0].message, "MESS_NOTFOUND_PROFILE_ALERT");

    // Once the image carries its profile, the next pass succeeds and nothing more is shown.
    const Bytes srgb = [] {
        std::ifstream file("/usr/share/color/icc/colord/sRGB.icc", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    ASSERT_FALSE(srgb.empty());
    host.profile.bytes = srgb.data();
    host.profile.byteCount = static_cast<std::uint32_t>(srgb.size());
    post(dialogs::kImageUpdateNotification);
    EXPECT_EQ(controller.imageView().getLastError(), 0u);
    post(dialogs::kGetPreviewErrorNotification);
    EXPECT_EQ(port.alerts.size(), 1u);
}

}  // namespace
