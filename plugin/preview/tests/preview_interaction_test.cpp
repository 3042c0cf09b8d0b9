// The preview's mouse editing and refreshes through the scripted port on a real settings model:
// the mouse handler the view connects is driven as the window would, and the notifications the
// panels observe are recorded in order. Moves, corner drags and crop selections are checked by
// what the settings model holds and where the preview then shows the image.
#include "preview/preview_interaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "preview/preview_geometry.h"
#include "preview/preview_image_view.h"
#include "scripted_port.h"

namespace {

using dialogs_test::ScriptedPort;
using preview::kPreviewPanel;
using preview::kPreviewScroll;
using preview::kPreviewView;
using preview::PreviewState;
using Names = std::vector<std::string>;

// The values below are the settings model's codes for the kind of preview, the layout, the fit
// type and the input resolution.
constexpr std::int32_t kLayoutPreview = 0;
constexpr std::int32_t kImagePreview = 1;
constexpr std::int32_t kRollPreview = 2;
constexpr std::int32_t kLayoutLeft = 0;
constexpr std::int32_t kLayoutCentre = 1;
constexpr std::int32_t kLayoutCustom = 2;
constexpr std::int32_t kFitToPaper = 0;
constexpr std::int32_t kFitByMagnification = 2;
constexpr std::uint16_t kInput300 = 1;

// An A4 sheet, a 4 × 3 inch photo at 300 ppi and a small host preview of it.
constexpr std::int32_t kA4Width = 2100;  // tenths of a millimetre
constexpr std::int32_t kA4Height = 2970;
constexpr std::uint32_t kImageWidth = 1200;
constexpr std::uint32_t kImageHeight = 900;
constexpr double kImagePpi = 300;
// At 40 by 30 the host's preview has one pixel for 30 by 30 image pixels, so sizes in the two
// scales convert by a factor of 30.
constexpr std::uint32_t kPreviewWidth = 40;
constexpr std::uint32_t kPreviewHeight = 30;
constexpr ui::Rect kFrame{0, 0, 500, 400};

constexpr double kTenthsPerInch = 254;
// This is ten times the 99990 to which limitedPosition holds a value, because that step works in
// tenths and the model stores hundredths.
constexpr std::int32_t kPositionLimit = 999900;  // hundredths of a millimetre: ±9999 mm

const std::string kPosition = dialogs::kSetPositionValueNotification;
const std::string kMagnification = dialogs::kSetMagnificationValueNotification;
const std::string kRangePrint = dialogs::kChangeRangePrintNotification;
const std::string kImageSize = dialogs::kChangeImageSizeNotification;

/// The notifications the preview posts for the panels, in the order posted.
class PostedNotifications {
  public:
    // The callbacks hold this object's address, so it has to stay where it was built for as long
    // as the observers exist.
    PostedNotifications() {
        for (const std::string& name : {kPosition, kMagnification, kRangePrint, kImageSize}) {
            observers_.push_back(cf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr,
                [this](const cf::Notification& posted) { names_.push_back(posted.name); }));
        }
    }
    /// What was posted since the last call.
    Names take() { return std::exchange(names_, {}); }

  private:
    // Declared before the observers and so destroyed after them: the list a callback writes to
    // outlives the callbacks.
    Names names_;
    std::vector<cf::NotificationCenter::Observer> observers_;
};

ui::Point middleOf(const ui::Rect& rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

ui::Point moved(ui::Point point, double dx, double dy) {
    return {point.x + dx, point.y + dy};
}

class PreviewMouse : public testing::Test {
  protected:
    // The frame and the settings are in place before the view wakes, so whatever it reads then is
    // already the A4 sheet, the 300 ppi input and the left layout. Tests change single settings
    // afterwards and call open() to have them shown.
    PreviewMouse() {
        port.control(kPreviewPanel, kPreviewScroll).visibleRect = kFrame;
        model.setOutputPaper(0, "A4", kA4Width, kA4Height);
        model.setInputResolution(kInput300);
        model.setPreviewSelect(kLayoutPreview);
        model.setPrintLayout(kLayoutLeft);
        view.awakeFromNib();
    }

    /// The dialog hands the host's preview over, as at the dialog's opening.
    void open(const std::vector<std::uint8_t>& pixels = grey(), const ui::Rect& selection = {}) {
        show(view, pixels, selection);
    }
    void show(preview::PreviewImageView& shown, const std::vector<std::uint8_t>& pixels = grey(),
              const ui::Rect& selection = {}) {
        // The image is handed over between setValues and terminateCoreCommonTable, the same
        // bracket update() uses.
        shown.setValues();
        shown.setImageDataToView(pixels.data(), static_cast<std::uint32_t>(pixels.size()),
                                 kPreviewWidth, kPreviewHeight, kImageWidth, kImageHeight,
                                 kImagePpi, kImagePpi, selection);
        shown.terminateCoreCommonTable();
        // Whatever the opening posted is dropped, so a test's first take() holds just what its own
        // steps caused.
        posted.take();
    }
    static std::vector<std::uint8_t> grey() {
        return std::vector<std::uint8_t>(kPreviewWidth * kPreviewHeight * 3, 0x80);
    }
    /// A panel changed the settings: a pass as the controller runs it.
    void update() {
        // Unlike show(), this keeps the notifications, so posts from the refresh also count in a
        // test's next take().
        view.setValues();
        view.updatePreview();
        view.terminateCoreCommonTable();
    }
    // The three settings belong together: a corner handle starts a resize when enlargement is on
    // and the fit type is magnification. With either missing, a press on a handle does nothing.
    void enlargeByMagnification(double percent) {
        model.setExpansionReduction(1);
        model.setFitType(kFitByMagnification);
        model.setMagnification(percent);
    }

    void press(ui::Point point) { mouse(ui::MousePhase::down, point); }
    void drag(ui::Point point) { mouse(ui::MousePhase::dragged, point); }
    void release(ui::Point point) { mouse(ui::MousePhase::up, point); }
    void mouse(ui::MousePhase phase, ui::Point point) {
        port.mouse(kPreviewPanel, kPreviewView, phase, point);
    }
    /// A whole drag with the left button from `from` to `to`.
    void dragFromTo(ui::Point from, ui::Point to) {
        press(from);
        drag(to);
        release(to);
    }

    const PreviewState& state() const { return view.state(); }
    const ui::Rect& image() const { return state().m_imageRect_layoutPV; }
    /// Layout points per input pixel: the sheet's scale.
    double pointsPerPixel() const { return 1 / preview::getPaperSizeAndRatio(state()).scale; }
    /// The layout position the model holds, in input pixels from the sheet's left and top edges.
    double storedLeftPixels() const {
        // The model's hundredths of a millimetre become tenths, then pixels at 300 ppi. For
        // example 3000 is 300 tenths, or 30 mm, which gives 300 * 300 / 254, about 354.3 pixels.
        return model.printLayoutLeft() / 10.0 * 300 / kTenthsPerInch;
    }
    int drawings() { return port.control(kPreviewPanel, kPreviewView).drawings; }

    // The order of these members matters. The view is built last, from the port and the model, and
    // destroyed first, so both are still there while it closes.
    PostedNotifications posted;
    ScriptedPort port;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    preview::PreviewImageView view{port, &model};
};

// The pure steps

TEST(PreviewMouseSteps, APressStartsAMoveInsideTheImageAndAResizeOnlyOnAHandleWhenMagnifying) {
    PreviewState base;
    // The image covers 100 to 150 across and 100 to 140 upwards; y grows upwards, so the upper
    // handles are the ones at 137. Each handle reaches 3 points beyond its corner and 4 points
    // into the image, which gives it the outer and inner parts the cases press.
    base.m_imageRect_layoutPV = {100, 100, 50, 40};
    base.m_mouse_corner_TL = {97, 137, 7, 7};
    base.m_mouse_corner_TR = {147, 137, 7, 7};
    base.m_mouse_corner_BL = {97, 97, 7, 7};
    base.m_mouse_corner_BR = {147, 97, 7, 7};
    struct Case {
        const char* what;
        std::uint8_t borderless;
        std::uint8_t enlarged;
        std::int32_t fitType;
        ui::Point point;
        std::int32_t drag;
    };
    // The image is tested before the handles: (100.5, 139) lies in both the image and the
    // upper-left handle and starts a move, while (98, 142) lies left of the image and starts a
    // resize. The last two cases press well inside the image and still start nothing, because
    // borderless printing and fitting to the paper fix the position.
    const Case cases[] = {
        {"inside, enlargement off", 0, 0, kFitToPaper, {120, 120}, preview::kDragMove},
        {"inner part of a handle", 0, 1, kFitByMagnification, {100.5, 139}, preview::kDragMove},
        {"outer part, upper left", 0, 1, kFitByMagnification, {98, 142}, preview::kDragTopLeft},
        {"outer part, upper right", 0, 1, kFitByMagnification, {152, 142}, preview::kDragTopRight},
        {"outer part, lower left", 0, 1, kFitByMagnification, {98, 98}, preview::kDragBottomLeft},
        {"outer part, lower right",
         0,
         1,
         kFitByMagnification,
         {152, 98},
         preview::kDragBottomRight},
        {"handle without magnification", 0, 0, kFitToPaper, {152, 98}, preview::kDragNone},
        {"outside everything", 0, 1, kFitByMagnification, {300, 300}, preview::kDragNone},
        {"borderless", 1, 0, kFitToPaper, {120, 120}, preview::kDragNone},
        {"fitted to the paper", 0, 1, kFitToPaper, {120, 120}, preview::kDragNone},
    };
    for (const Case& c : cases) {
        PreviewState state = base;
        state.m_noFrame = c.borderless;
        state.m_expansionReduction = c.enlarged;
        state.m_fitType = c.fitType;
        EXPECT_EQ(preview::layoutDragAt(state, c.point), c.drag) << c.what;
    }

    // A tiny image whose hit areas all overlap: upper right, lower left, lower right, then upper
    // left.
    PreviewState tiny = base;
    tiny.m_expansionReduction = 1;
    tiny.m_fitType = kFitByMagnification;
    tiny.m_imageRect_layoutPV = {100, 100, 1, 1};
    for (ui::Rect* area : {&tiny.m_mouse_corner_TL, &tiny.m_mouse_corner_TR,
                           &tiny.m_mouse_corner_BL, &tiny.m_mouse_corner_BR}) {
        *area = {97, 97, 7, 7};
    }
    // The point lies outside the one-point image but inside all four areas, so the order in which
    // the handles are tested decides. Emptying the winning area each time uncovers the next in
    // that order.
    const ui::Point shared{98, 98};
    EXPECT_EQ(preview::layoutDragAt(tiny, shared), preview::kDragTopRight);
    tiny.m_mouse_corner_TR = {};
    EXPECT_EQ(preview::layoutDragAt(tiny, shared), preview::kDragBottomLeft);
    tiny.m_mouse_corner_BL = {};
    EXPECT_EQ(preview::layoutDragAt(tiny, shared), preview::kDragBottomRight);
    tiny.m_mouse_corner_BR = {};
    EXPECT_EQ(preview::layoutDragAt(tiny, shared), preview::kDragTopLeft);
}

TEST(PreviewMouseSteps, ASelectionIsCarriedIntoBaseImagePixelsMirroredWhenPrintedMirrored) {
    PreviewState state;
    state.m_base_image_width = 2000;
    state.m_originImageRect_imagePV = {7, 20, 500, 250};  // 4 pixels a point
    const ui::Rect leftEdge{0, 50, 100, 25};
    struct Case {
        std::uint8_t mirror;
        ui::Rect base;
    };
    // At 2000 / 500 = 4 pixels a point the selection becomes 0, 200, 400, 100. Mirrored, x is
    // counted from the other edge: 2000 - 0 - 400 = 1600. The fitted image's own origin of 7, 20
    // does not enter, so the selection is relative to the image's corner and not to the view.
    for (const Case& c : {Case{0, {0, 200, 400, 100}}, Case{1, {1600, 200, 400, 100}}}) {
        state.m_mirror = c.mirror;
        EXPECT_EQ(preview::baseCropRect(state, leftEdge), c.base) << int(c.mirror);
    }
    // With an empty fitted image there is no scale to divide by, so the result is no rectangle
    // instead of an infinite one.
    state.m_originImageRect_imagePV = {};
    EXPECT_FALSE(preview::baseCropRect(state, leftEdge).has_value());
}

TEST(PreviewMouseSteps, PositionsAreHeldWithinNineThousandNineHundredNinetyNineMillimetres) {
    struct Case {
        double tenths;
        double held;
        bool limited;
    };
    // The limit itself still counts as unlimited, and a value inside the range keeps its fraction;
    // cutting to whole tenths is not this step's work.
    for (const Case& c : {Case{123.7, 123.7, false}, Case{99990, 99990, false},
                          Case{100000, 99990, true}, Case{-250000, -99990, true}}) {
        bool limited = false;
        EXPECT_EQ(preview::limitedPosition(c.tenths, &limited), c.held) << c.tenths;
        EXPECT_EQ(limited, c.limited) << c.tenths;
    }
}

// Moving the image

TEST_F(PreviewMouse, ADragToTheSamePointChangesNothing) {
    // The centred layout makes an unwanted write visible, because a real move would turn it into
    // the custom one.
    model.setPrintLayout(kLayoutCentre);
    open();
    const ui::Rect before = image();
    const ui::Point grab = middleOf(before);
    press(grab);
    drag(grab);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(model.printLayout(), kLayoutCentre);
    EXPECT_EQ(posted.take(), Names{});
    release(grab);
    EXPECT_EQ(state().m_dragging, preview::kDragNone);
}

TEST_F(PreviewMouse, MovingACentredImageMakesTheLayoutCustomInWholeTenthsOfAMillimetre) {
    model.setPrintLayout(kLayoutCentre);
    open();
    const ui::Rect before = image();
    const ui::Rect sheet = state().m_paperRect_layoutPV;
    const ui::Point grab = middleOf(before);
    // Fractional distances make the new position fall between whole tenths, so that the snapping
    // checked below has something to do.
    constexpr double kRight = 23.7;  // points
    constexpr double kDown = 11.3;
    const preview::PreviewPicture picture = state().m_CGImageRef;
    ASSERT_NE(picture, nullptr);
    press(grab);
    drag(moved(grab, kRight, -kDown));
    // Moving draws the image it has: no conversion while the pointer moves.
    EXPECT_EQ(state().m_CGImageRef, picture);

    EXPECT_EQ(model.printLayout(), kLayoutCustom);
    // The model counts in hundredths, so a whole tenth is a multiple of 10.
    EXPECT_EQ(model.printLayoutLeft() % 10, 0);
    EXPECT_EQ(model.printLayoutTop() % 10, 0);
    EXPECT_EQ(posted.take(), Names{kPosition});
    // The image snapped to the stored position, less than a tenth of a millimetre short of the
    // pointer.
    const double tenthInPoints = 300 / kTenthsPerInch * pointsPerPixel();
    EXPECT_NEAR(image().x - sheet.x, storedLeftPixels() * pointsPerPixel(), 1e-9);
    // The stored distances from the left and top edges are cut, not rounded. The image therefore
    // ends at the pointer or less than a tenth to its left, and, as y grows upwards, at the
    // pointer or less than a tenth above it.
    EXPECT_LE(image().x, before.x + kRight);
    EXPECT_GT(image().x, before.x + kRight - tenthInPoints);
    EXPECT_GE(image().y, before.y - kDown);
    EXPECT_LT(image().y, before.y - kDown + tenthInPoints);
    EXPECT_EQ(image().width, before.width);
    release(moved(grab, kRight, -kDown));
}

TEST_F(PreviewMouse, AHorizontalMoveKeepsTheStoredTopPositionExactly) {
    // An offset made from a stored position goes back to it through divisions that round: a
    // top position on a whole tenth must not lose a tenth to truncation.
    model.setPrintLayout(kLayoutCustom);
    // Whether the way to pixels and back comes out just below the start depends on the value, so
    // one position would prove little. These are forty, from 1 mm to 40 mm. A top of 100 that came
    // back as 9.9999 tenths would be cut to 9 and stored as 90.
    for (std::int32_t top = 100; top <= 4000; top += 100) {
        model.setPrintLayoutTop(top);
        model.setPrintLayoutLeft(3000);
        open();
        const ui::Point grab = middleOf(image());
        dragFromTo(grab, moved(grab, 31, 0));
        EXPECT_EQ(model.printLayoutTop(), top);
        EXPECT_GT(model.printLayoutLeft(), 3000);
    }
}

TEST_F(PreviewMouse, AFarDragStoresThePositionLimitAndShowsTheImageThere) {
    struct Case {
        double dx;
        double dy;
        std::int32_t left;
        std::int32_t top;
    };
    // y grows upwards, so a negative dy moves the image down and makes the distance from the top
    // larger: the first case reaches the positive limit in both directions, the second the
    // negative one.
    for (const Case& c : {Case{1e6, -1e6, kPositionLimit, kPositionLimit},
                          Case{-1e6, 1e6, -kPositionLimit, -kPositionLimit}}) {
        // The drag of the previous case left a custom layout far off the sheet; the left layout
        // brings the image back before it is grabbed.
        model.setPrintLayout(kLayoutLeft);
        open();
        const int drawn = drawings();
        const ui::Point grab = middleOf(image());
        press(grab);
        drag(moved(grab, c.dx, c.dy));
        EXPECT_EQ(model.printLayout(), kLayoutCustom);
        EXPECT_EQ(model.printLayoutLeft(), c.left);
        EXPECT_EQ(model.printLayoutTop(), c.top);
        EXPECT_EQ(posted.take(), Names{kPosition});
        EXPECT_GT(drawings(), drawn);
        // The image has to be shown where the limit puts it, not under the pointer. 999900 is
        // 99990 tenths, about 118098 input pixels, so the tolerance is wider than for positions
        // near the sheet.
        EXPECT_NEAR(image().x - state().m_paperRect_layoutPV.x,
                    storedLeftPixels() * pointsPerPixel(), 1e-6);
        release(moved(grab, c.dx, c.dy));
    }
}

TEST_F(PreviewMouse, NothingMovesWhereTheLayoutIsNotTheUsers) {
    struct Case {
        const char* what;
        std::int32_t previewSelect;
        std::uint8_t borderless;
        std::uint8_t enlarged;
    };
    for (const Case& c :
         {Case{"roll preview", kRollPreview, 0, 0}, Case{"borderless", kLayoutPreview, 1, 0},
          Case{"fitted to the paper", kLayoutPreview, 0, 1}}) {
        // Each case opens in the layout preview, so that there is a laid-out image whose middle
        // can be pressed. The roll preview is chosen afterwards and shown by update().
        model.setPreviewSelect(kLayoutPreview);
        model.setNoFrame(c.borderless);
        model.setExpansionReduction(c.enlarged);
        model.setFitType(kFitToPaper);
        open();
        const ui::Point grab = middleOf(image());
        model.setPreviewSelect(c.previewSelect);
        update();
        // This is a copy: state() returns a reference, which would follow a change and make the
        // comparison below meaningless.
        const PreviewState before = state();
        dragFromTo(grab, moved(grab, 40, 40));
        EXPECT_EQ(posted.take(), Names{}) << c.what;
        EXPECT_EQ(model.printLayout(), kLayoutLeft) << c.what;
        EXPECT_EQ(state().m_dragging, preview::kDragNone) << c.what;
        EXPECT_EQ(state().m_imgOffset_x, before.m_imgOffset_x) << c.what;
    }
}

// Resizing from the corners

TEST_F(PreviewMouse, ACornerDragResizesByTheWidthAndKeepsTheOppositeCorner) {
    struct Case {
        std::int32_t drag;
        double dx;  // points the pointer moves right
        std::int32_t layout;
        std::int32_t storedLayout;
    };
    // Each dx points away from the image, so the width grows by 20 in all four cases. Dragging the
    // lower-right corner leaves the upper-left one in place and the left layout still describes
    // the position. The other corners move the left or the top edge, which takes a custom
    // position; the lower-left case starts from a stored one.
    const Case cases[] = {
        {preview::kDragTopLeft, -20, kLayoutLeft, kLayoutCustom},
        {preview::kDragTopRight, 20, kLayoutLeft, kLayoutCustom},
        {preview::kDragBottomLeft, -20, kLayoutCustom, kLayoutCustom},
        {preview::kDragBottomRight, 20, kLayoutLeft, kLayoutLeft},
    };
    for (const Case& c : cases) {
        model.setPrintLayout(c.layout);
        model.setPrintLayoutTop(2000);
        model.setPrintLayoutLeft(3000);
        enlargeByMagnification(100);
        open();
        const ui::Rect before = image();
        const ui::Rect area = c.drag == preview::kDragTopLeft      ? state().m_mouse_corner_TL
                              : c.drag == preview::kDragTopRight   ? state().m_mouse_corner_TR
                              : c.drag == preview::kDragBottomLeft ? state().m_mouse_corner_BL
                                                                   : state().m_mouse_corner_BR;
        // The outer part of the handle, outside the image.
        const bool left = c.drag == preview::kDragTopLeft || c.drag == preview::kDragBottomLeft;
        const bool top = c.drag == preview::kDragTopLeft || c.drag == preview::kDragTopRight;
        // One point in from the handle's outermost corner. A press on the part overlapping the
        // image would start a move.
        const ui::Point grab{left ? area.x + 1 : area.x + area.width - 1,
                             top ? area.y + area.height - 1 : area.y + 1};
        press(grab);
        EXPECT_EQ(state().m_dragging, c.drag);
        drag(moved(grab, c.dx, 0));

        // The height follows from the width by the image's 900 to 1200 proportion; the pointer's
        // vertical way has no part in it.
        const double width = before.width + 20;
        const double height = width * kImageHeight / kImageWidth;
        EXPECT_NEAR(image().width, width, 1e-9) << c.drag;
        EXPECT_NEAR(image().height, height, 1e-9) << c.drag;
        // The corner opposite the dragged one is fixed: the right edge when a left handle is
        // dragged, the lower edge when an upper handle is dragged.
        const double keptX = left ? before.x + before.width : before.x;
        const double keptY = top ? before.y : before.y + before.height;
        EXPECT_NEAR(left ? image().x + image().width : image().x, keptX, 1e-6) << c.drag;
        EXPECT_NEAR(top ? image().y : image().y + image().height, keptY, 1e-6) << c.drag;
        EXPECT_EQ(model.printLayout(), c.storedLayout) << c.drag;
        EXPECT_NEAR(model.getMagnification(), width / before.width * 100, 0.01) << c.drag;
        // The position is announced before the magnification, and also for the lower-right corner,
        // whose layout setting stays the same.
        EXPECT_EQ(posted.take(), (Names{kPosition, kMagnification})) << c.drag;
        // Opposite corners move along the same diagonal and share an arrow: upper left and lower
        // right use one, the other two corners the other.
        const bool firstDiagonal =
            c.drag == preview::kDragTopLeft || c.drag == preview::kDragBottomRight;
        ASSERT_FALSE(port.shapes.empty());
        EXPECT_EQ(port.shapes.back(),
                  firstDiagonal ? state().m_arrowCursorA : state().m_arrowCursorB);
        // The arrow goes with the release: the view's pointer areas rule again.
        port.cursors.clear();
        release(moved(grab, c.dx, 0));
        EXPECT_EQ(port.cursors, std::vector<std::string>{""}) << c.drag;
    }
}

TEST_F(PreviewMouse, AViewClosedInTheMiddleOfADragGivesThePointerBackAndLetsTheMouseGo) {
    enlargeByMagnification(100);
    for (const bool corner : {false, true}) {
        SCOPED_TRACE(corner ? "a corner drag" : "a move");
        {
            // A second view on the fixture's port and model, in a scope of its own. The end of the
            // scope destroys it with the button still down, which is the situation under test.
            preview::PreviewImageView closing{port, &model};
            closing.awakeFromNib();
            show(closing);
            const ui::Rect handle = closing.state().m_mouse_corner_TL;
            const ui::Point grab = corner ? ui::Point{handle.x + 1, handle.y + handle.height - 1}
                                          : middleOf(closing.state().m_imageRect_layoutPV);
            press(grab);
            drag(moved(grab, -20, 0));
            ASSERT_EQ(closing.state().m_dragging,
                      corner ? preview::kDragTopLeft : preview::kDragMove);
            // Cleared last in the scope, so what is recorded afterwards comes from the view's
            // destruction.
            port.cursors.clear();
        }
        EXPECT_EQ(port.cursors, std::vector<std::string>{""}) << "restored once";
        release({0, 0});  // reaches no view that is gone
    }
}

TEST_F(PreviewMouse, AVerticalHandleDragChangesNothingWhereverTheHandleWasCaught) {
    // Distances from the image's right edge at which the handle is caught. If the edge jumped to
    // the pointer, the width would change by this amount at the first drag; measuring from the
    // point of the press keeps it.
    for (const double inHandle : {-2.0, 0.0, 2.5}) {
        model.setPrintLayout(kLayoutLeft);
        enlargeByMagnification(80);
        open();
        const ui::Rect before = image();
        // One point below the lower edge, so that the press lies outside the image even where x is
        // 2 points inside it.
        const ui::Point grab{before.x + before.width + inHandle, before.y - 1};
        press(grab);
        ASSERT_EQ(state().m_dragging, preview::kDragBottomRight) << inHandle;
        drag(moved(grab, 0, -30));
        drag(moved(grab, 0, 25));
        EXPECT_NEAR(image().width, before.width, 1e-9) << inHandle;
        EXPECT_NEAR(image().height, before.height, 1e-9) << inHandle;
        EXPECT_NEAR(image().x, before.x, 1e-9) << inHandle;
        EXPECT_NEAR(image().y + image().height, before.y + before.height, 1e-9) << inHandle;
        // Compared exactly: a drag that leaves the width alone must not store a magnification
        // recomputed with a rounding error.
        EXPECT_EQ(model.getMagnification(), 80) << inHandle;
        release(moved(grab, 0, 25));
    }
}

TEST_F(PreviewMouse, TheMagnificationIsHeldBetweenFiveAndSixHundredPercent) {
    struct Case {
        double dx;
        double percent;
    };
    // Both ways go far past the limits. The second would make the width negative if the result
    // were not held at 5 percent.
    for (const Case& c : {Case{5000, 600}, Case{-5000, 5}}) {
        model.setPrintLayout(kLayoutLeft);
        // The previous case left the magnification at its limit, so each starts again from 100.
        // That also makes the width before the drag the measure for the percentage.
        enlargeByMagnification(100);
        open();
        const ui::Rect before = image();
        const ui::Point grab{before.x + before.width + 1, before.y - 1};
        dragFromTo(grab, moved(grab, c.dx, 0));
        EXPECT_EQ(model.getMagnification(), c.percent);
        EXPECT_NEAR(image().width, before.width * c.percent / 100, 1e-6);
        // The upper-left corner stays.
        EXPECT_NEAR(image().x, before.x, 1e-9);
        EXPECT_NEAR(image().y + image().height, before.y + before.height, 1e-6);
    }
}

TEST_F(PreviewMouse, ACentredImageResizedFromACornerStaysCentred) {
    model.setPrintLayout(kLayoutCentre);
    enlargeByMagnification(100);
    open();
    const ui::Rect sheet = state().m_paperRect_layoutPV;
    const ui::Rect before = image();
    const ui::Point grab{before.x - 1, before.y + before.height + 1};
    dragFromTo(grab, moved(grab, -30, 0));
    EXPECT_EQ(model.printLayout(), kLayoutCentre);
    // Just the growth is checked, not its amount: with the centre fixed, both sides move and the
    // opposite corner does not stay as it does in the other layouts.
    EXPECT_GT(image().width, before.width);
    EXPECT_NEAR(image().x + image().width / 2, sheet.x + sheet.width / 2, 1e-6);
    EXPECT_NEAR(image().y + image().height / 2, sheet.y + sheet.height / 2, 1e-6);
}

// The crop selection of the image preview

class PreviewSelection : public PreviewMouse {
  protected:
    // Runs after the base constructor, which chose the layout preview and woke the view, so the
    // image preview comes into force when a test calls open().
    PreviewSelection() { model.setPreviewSelect(kImagePreview); }

    // The place of the whole image in the frame. It differs from m_imageRect_imagePV, which covers
    // what is shown at the moment and after a selection is the selected part.
    const ui::Rect& fitted() const { return state().m_originImageRect_imagePV; }
    PlgRect selectBox() const { return model.getExportImageData().selectBox; }
    /// Selects from `from` to `to` with drags on the way.
    void select(ui::Point from, ui::Point to) {
        press(from);
        // The middle is found with signed differences, so it also works for a selection drawn to
        // the left or downwards.
        drag(middleOf({from.x, from.y, to.x - from.x, to.y - from.y}));
        drag(to);
        release(to);
    }
};

TEST_F(PreviewSelection, ASelectionIsStoredInImagePixelsAndTheStripAndPageTabAreTold) {
    open();
    const ui::Rect image = fitted();
    // The fit leaves 14 of the frame's 500 points free, so the image is 486 points wide and a
    // point is about 2.47 pixels. The selection of 100 points is then about 246.9 pixels wide.
    const double pixelsPerPoint = kImageWidth / image.width;
    select({image.x + 10, image.y + 20}, {image.x + 110, image.y + 70});

    EXPECT_EQ(posted.take(), (Names{kRangePrint, kImageSize}));
    EXPECT_EQ(model.clopFlag(), 1);
    // Making a selection also turns range printing on; the user need not do so separately.
    EXPECT_EQ(model.selRangePrint(), 1);
    const PlgRect box = selectBox();
    EXPECT_NEAR(box.x, 10 * pixelsPerPoint, 1e-9);
    EXPECT_NEAR(box.y, 20 * pixelsPerPoint, 1e-9);
    EXPECT_NEAR(box.width, 100 * pixelsPerPoint, 1e-9);
    EXPECT_NEAR(box.height, 50 * pixelsPerPoint, 1e-9);
    // The image preview now shows the selection alone.
    EXPECT_EQ(state().m_image_width_imagePV, static_cast<std::uint32_t>(box.width));
    EXPECT_EQ(state().m_dragging, preview::kDragNone);
}

// With the left layout a selection posts two notifications. A centred image changes its distance
// from the edges when the printed range changes size, so its new position is stored and announced
// as a third, after the other two.
TEST_F(PreviewSelection, AChangedRangeStoresACentredImagesPositionAfterTellingThePanels) {
    model.setPrintLayout(kLayoutCentre);
    open();
    const ui::Rect image = fitted();
    select({image.x + 10, image.y + 20}, {image.x + 110, image.y + 70});
    EXPECT_EQ(posted.take(), (Names{kRangePrint, kImageSize, kPosition}));
}

TEST_F(PreviewSelection, TheSelectionIsHeldInsideTheImage) {
    open();
    const ui::Rect image = fitted();
    // The end lies right of and below the image. The selection is cut at the image's edges, so it
    // reaches pixel 1200 on the right and, from an anchor 10 points up, is 10 points high.
    select({image.x + 10, image.y + 10}, {kFrame.width + 500, -300});
    const PlgRect box = selectBox();
    const double pixelsPerPoint = kImageWidth / image.width;
    EXPECT_NEAR(box.x, 10 * pixelsPerPoint, 1e-9);
    EXPECT_NEAR(box.y, 0, 1e-9);
    EXPECT_NEAR(box.x + box.width, kImageWidth, 1e-9);
    EXPECT_NEAR(box.height, 10 * pixelsPerPoint, 1e-9);
}

TEST_F(PreviewSelection, ASecondClickClearsTheSelectionBeforeTheNewOneStarts) {
    open();
    select({fitted().x + 10, fitted().y + 20}, {fitted().x + 110, fitted().y + 70});
    posted.take();

    // Taken from the rectangle shown now, which is the selected part, so the press is sure to hit
    // the picture.
    const ui::Point anchor = middleOf(state().m_imageRect_imagePV);
    press(anchor);
    EXPECT_EQ(posted.take(), (Names{kRangePrint, kImageSize}));
    EXPECT_EQ(model.clopFlag(), 0);
    EXPECT_EQ(model.selRangePrint(), 0);
    EXPECT_EQ(model.firstSelect(), 0);
    EXPECT_EQ(model.clopRect(), PlgRect{});
    EXPECT_EQ(selectBox(), PlgRect{});
    // The whole image is shown again while the new selection is drawn.
    EXPECT_EQ(state().m_imageRect_imagePV, fitted());

    // The drag posts nothing: the panels hear of the new selection at the release, when it is
    // stored.
    const ui::Point end = moved(anchor, 40, -30);
    drag(end);
    EXPECT_EQ(posted.take(), Names{});
    release(end);
    EXPECT_EQ(posted.take(), (Names{kRangePrint, kImageSize}));
    EXPECT_EQ(model.clopFlag(), 1);
}

TEST_F(PreviewSelection, AClickWithoutMovementLeavesNoSelectionAndLaterRefreshesSendNone) {
    open();
    select({fitted().x + 10, fitted().y + 20}, {fitted().x + 110, fitted().y + 70});
    posted.take();

    const ui::Point click = middleOf(state().m_imageRect_imagePV);
    press(click);
    release(click);
    EXPECT_EQ(posted.take(), (Names{kRangePrint, kImageSize}));
    EXPECT_EQ(model.clopFlag(), 0);
    EXPECT_EQ(model.selRangePrint(), 0);
    EXPECT_EQ(model.clopRect(), PlgRect{});

    // A panel's change later must not bring the cleared rectangle back.
    update();
    // Both kinds of refresh are tried, because the base rectangle can outlive the cleared flags
    // and either refresh could send it to the model again.
    view.changePreviewFrame();
    EXPECT_EQ(model.clopRect(), PlgRect{});
}

TEST_F(PreviewSelection, WithMirroringASelectionAtTheLeftEdgeIsStoredAtTheRightEdge) {
    model.setMirror(1);
    open();
    const ui::Rect image = fitted();
    select({image.x, image.y + 10}, {image.x + 50, image.y + 60});
    // The selection is 50 points wide, about 123.5 pixels, and starts at the left edge on screen.
    // Mirrored it starts at about 1076.5, so that its right end is pixel 1200.
    const PlgRect box = selectBox();
    const double pixelsPerPoint = kImageWidth / image.width;
    EXPECT_NEAR(box.x + box.width, kImageWidth, 1e-9);
    EXPECT_NEAR(box.width, 50 * pixelsPerPoint, 1e-9);
}

TEST_F(PreviewSelection, APressOutsideTheFrameStartsNothing) {
    open();
    // The press is 10 points to the right of the frame. The drags and the release that follow must
    // not make a selection without an accepted press.
    select({kFrame.width + 10, 10}, {kFrame.width + 60, 60});
    EXPECT_EQ(posted.take(), Names{});
    EXPECT_EQ(model.clopFlag(), 0);
}

// Refreshes

TEST_F(PreviewMouse, AFrameChangeLaysThePreviewOutAgainInTheNewFrame) {
    open();
    const int drawn = drawings();
    constexpr ui::Rect kLarger{0, 0, 800, 600};
    // The view takes its frame from the scroll area's visible rectangle, so the window's new size
    // is set there before the refresh.
    port.control(kPreviewPanel, kPreviewScroll).visibleRect = kLarger;
    view.setValues();
    view.changePreviewFrame();
    view.terminateCoreCommonTable();

    EXPECT_EQ(state().m_frameRect, kLarger);
    EXPECT_EQ(port.control(kPreviewPanel, kPreviewScroll).documentSize,
              (ui::Size{kLarger.width, kLarger.height}));
    const ui::Rect sheet = state().m_paperRect_layoutPV;
    EXPECT_NEAR(sheet.y + sheet.height / 2, kLarger.height / 2, 1);
    // The model is told where the whole image lies in the image preview, and this has to follow
    // the frame as well.
    const PlgRect told = model.imagePreviewRect();
    EXPECT_EQ((ui::Rect{told.x, told.y, told.width, told.height}),
              state().m_originImageRect_imagePV);
    // In this frame the height limits the fit: 600 - 14 = 586 points high is about 781 wide,
    // within the 786 available. In the fixture's smaller frame the width is the limit.
    EXPECT_NEAR(state().m_originImageRect_imagePV.height, kLarger.height - 14, 1e-9);
    EXPECT_GT(drawings(), drawn);
}

TEST_F(PreviewMouse, ASettingsChangeShowsTheImageAtTheNewPosition) {
    model.setPrintLayout(kLayoutCustom);
    model.setPrintLayoutTop(2000);
    model.setPrintLayoutLeft(3000);
    open();
    const ui::Rect before = image();
    const ui::Rect sheet = state().m_paperRect_layoutPV;
    const int drawn = drawings();
    model.setPrintLayoutLeft(5000);
    update();
    // From 3000 to 5000 hundredths is 20 mm or 200 tenths, about 236.2 input pixels, brought to
    // points by the sheet's scale.
    EXPECT_NEAR(image().x - before.x, 200 * 300 / kTenthsPerInch * pointsPerPixel(), 1e-9);
    EXPECT_EQ(image().y, before.y);
    EXPECT_EQ(state().m_paperRect_layoutPV, sheet);
    EXPECT_EQ(model.clopRect(), PlgRect{});
    EXPECT_GT(drawings(), drawn);
}

TEST_F(PreviewMouse, BothRefreshesConvertThePixelsAgainWithTheSettingsOfTheMoment) {
    // The host's preview: a dark left half and a light right half (RGB, converted without a
    // job record: mirrored and sharpened, not colour-managed).
    std::vector<std::uint8_t> pixels = grey();
    for (std::size_t pixel = 0; pixel < pixels.size() / 3; ++pixel) {
        // Columns 0 to 19 of each row of 40 are dark, so mirroring is enough to turn the first
        // pixel from dark to light.
        const bool left = pixel % kPreviewWidth < kPreviewWidth / 2;
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(pixel * 3), 3, left ? 0x10 : 0xF0);
    }
    const auto firstRed = [this] {
        // Without a picture this gives -1, which no byte equals, so the comparison fails with a
        // message instead of following a null pointer.
        return state().m_CGImageRef ? int(state().m_CGImageRef->pixels.at(0)) : -1;
    };
    for (const bool frameChanged : {false, true}) {
        // The earlier round left mirroring on. It is turned off before opening, so that the change
        // to light can come just from the refresh under test.
        model.setMirror(0);
        open(pixels);
        EXPECT_EQ(firstRed(), 0x10) << frameChanged;
        model.setMirror(1);
        view.setValues();
        frameChanged ? view.changePreviewFrame() : view.updatePreview();
        view.terminateCoreCommonTable();
        EXPECT_EQ(firstRed(), 0xF0) << frameChanged;
    }
}

TEST_F(PreviewMouse, ARefreshCutsTheRangeWhileRangePrintIsOnAndDropsItWhenItIsOff) {
    model.setSelRangePrint(1);
    // The host hands over a selection of 600 by 300 image pixels. At 30 image pixels to one
    // preview pixel the part cut out is 20 by 10, the two values read from the model below.
    open(grey(), {0, 0, kImageWidth / 2.0, kImageHeight / 3.0});
    ASSERT_NE(state().m_partCGImageRef, nullptr);
    EXPECT_EQ(model.getPartImageData().values[0], static_cast<std::int32_t>(kPreviewWidth / 2));
    EXPECT_EQ(model.getPartImageData().values[1], static_cast<std::int32_t>(kPreviewHeight / 3));
    EXPECT_EQ(state().m_image_width, kImageWidth / 2);

    // Turning range printing off is enough to bring the whole image back: the cut part is dropped
    // at the next refresh and the width returns from 600 to 1200, while the full picture is kept.
    model.setSelRangePrint(0);
    update();
    EXPECT_EQ(state().m_partCGImageRef, nullptr);
    EXPECT_NE(state().m_CGImageRef, nullptr);
    EXPECT_EQ(state().m_image_width, kImageWidth);
}

}  // namespace
