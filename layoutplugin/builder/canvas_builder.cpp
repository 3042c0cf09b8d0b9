#include "builder/canvas_builder.h"

#include <array>
#include <cstring>
#include <string>

#include "actions/host_actions.h"
#include "builder/canvas_geometry.h"
#include "builder/layout_tools.h"
#include "builder/registration_marks.h"
#include "suites/four_char_code.h"
#include "suites/layout_codes.h"

namespace layout {
namespace {

constexpr uint32_t kInterpolationBicubic = PIUCharToID("Bcbc");
constexpr uint32_t kAnchorCentre = PIUCharToID("Cntr");
constexpr uint32_t kCopyToLayer = PIUCharToID("CpTL");
constexpr uint32_t kFlipVertical = PIUCharToID("Vrtc");
constexpr uint32_t kFlipHorizontal = PIUCharToID("Hrzn");

// The colour edge's fill: the whole side layer in one colour.
constexpr int32_t kEdgeFillTolerance = 20;
constexpr double kEdgeFillOpacity = 100.0;  // percent

// One strip of the mirror wrap: the part of the image copied, the axis it is flipped about and
// where it is moved to, just outside the part.
struct MirrorStrip {
    PEGetImgLangeStr rectangle;
    uint32_t flipAxis;
    double moveHorizontal;
    double moveVertical;
};

PEGetImgLangeStr pixelRectangle(double top, double left, double bottom, double right) {
    return PEGetImgLangeStr{top, left, bottom, right, kUnitPixels};
}

// Top and bottom strips span the whole canvas width, so the left and right strips, which span the
// whole height, mirror the mirrored corners as well.
std::array<MirrorStrip, 4> mirrorStrips(const PEGetImgLangeStr& image, const CanvasGeometry& g) {
    const double d = g.sideDepth();
    const double width = g.wrappedWidth();
    const double height = g.wrappedHeight();
    return {{
        {pixelRectangle(image.top, 0, image.top + d, width), kFlipVertical, 0, -d},
        {pixelRectangle(image.bottom - d, 0, image.bottom, width), kFlipVertical, 0, d},
        {pixelRectangle(0, image.right - d, height, image.right), kFlipHorizontal, d, 0},
        {pixelRectangle(0, image.left, height, image.left + d), kFlipHorizontal, -d, 0},
    }};
}

class CanvasBuild {
  public:
    CanvasBuild(const CRE_CanvasLayoutStr& layout, int32_t* cancelFlag, ModalSession* session)
        : layout_(layout),
          // The name field is read only up to its end, terminated or not.
          name_(layout.newDocInfo.newDocName,
                strnlen(layout.newDocInfo.newDocName, sizeof layout.newDocInfo.newDocName)),
          cancelFlag_(cancelFlag),
          session_(session) {}

    int32_t run() {
        *cancelFlag_ = 0;
        if (makeCopy() && step(PEFlattenImage())) {
            measure();
            if (placeImage() && readImageRectangle() && makeEdges() && addRegistrationMarks()) {
                trimHistory();
            }
        }
        if (result_ == 0 && *cancelFlag_ != 0) {
            result_ = kLayoutUserCancelled;
        }
        if (result_ != 0 && copyMade_) {
            PEDocClose();
        }
        return result_;
    }

  private:
    // One turn of the wait window after a host step; the build goes on only while every step
    // succeeded and nobody cancelled.
    bool step(int32_t result) {
        runModalSession(session_);
        result_ = result;
        return result == 0 && *cancelFlag_ == 0;
    }

    double pixels(uint32_t unit, double value) const {
        return UnitConversion(unit, value, layout_.newDocInfo.dpi, kUnitPixels);
    }

    bool scales() const {
        return layout_.LayoutSelect == kLayoutImageWrap || layout_.FitCanvasSize;
    }

    // The copy opens as a window of its own; the user's tabs preference is put back at once.
    bool makeCopy() {
        uint8_t tabs = 0;
        const bool tabsRead = PEGetPrefDocsAsTabs(&tabs) == 0;
        if (tabsRead) {
            PESetPrefDocsAsTabs(0);
        }
        const int32_t duplicated = PEDuplicateDocToOtherDoc(name_.c_str());
        copyMade_ = duplicated == 0;
        if (tabsRead) {
            PESetPrefDocsAsTabs(tabs);
        }
        return step(duplicated);
    }

    void measure() {
        g_ = canvasGeometry(layout_);
        targetWidth_ = g_.frontWidth;
        targetHeight_ = g_.frontHeight;
        if (layout_.LayoutSelect == kLayoutImageWrap) {
            targetWidth_ = g_.wrappedWidth();
            targetHeight_ = g_.wrappedHeight();
        }
    }

    // Scales the image to cover the target, makes it the layer "Front", moves it by the record's
    // offset, crops it to the target and grows the canvas by the sides.
    bool placeImage() {
        if (scales() && !step(scaleToCover())) {
            return false;
        }
        if (!step(PELayBGtoNormal(kCanvasFrontLayer)) ||
            !step(PELayMove(pixels(layout_.sizeUnit, layout_.ImgLyaoutCosH),
                            pixels(layout_.sizeUnit, layout_.ImgLyaoutCosV), kUnitPixels))) {
            return false;
        }
        if (scales()) {
            PEGetImgLangeStr target = pixelRectangle(0, 0, targetHeight_, targetWidth_);
            if (!step(PESelectAreaCrop(&target))) {
                return false;
            }
        }
        return step(PEChanbeCanvasSize(g_.wrappedWidth(), g_.wrappedHeight(), kUnitPixels,
                                       kAnchorCentre, kAnchorCentre));
    }

    // The dimension whose ratio is the larger is set to its target, the other follows.
    int32_t scaleToCover() {
        int32_t which = kFitTookHeight;
        SelectFitVH(layout_.srcDocInfo.Width, layout_.srcDocInfo.Height, targetWidth_,
                    targetHeight_, kFitCover, &which);
        PEChangeDocSizeInfoStr size{};
        if (which == kFitTookWidth) {
            size.width = targetWidth_;
        } else {
            size.height = targetHeight_;
        }
        size.sizeUnit = kUnitPixels;
        size.resolution = layout_.newDocInfo.dpi;
        size.resolutionUnit = kUnitResolution;
        size.constrainProportions = 1;
        size.interpolation = kInterpolationBicubic;
        size.scaleStyles = 1;
        return PEChangeDocSize(&size);
    }

    // The bounds of the image layer; for the image wrap the front face inside them.
    bool readImageRectangle() {
        image_ = PEGetImgLangeStr{};
        if (!step(PEGetImgLange(nullptr, &image_, kUnitPixels))) {
            return false;
        }
        if (layout_.LayoutSelect == kLayoutImageWrap) {
            const double d = g_.sideDepth();
            image_.top += d;
            image_.left += d;
            image_.bottom -= d;
            image_.right -= d;
        }
        return step(PELayerSelect(kCanvasFrontLayer, 0));
    }

    bool makeEdges() {
        switch (layout_.LayoutSelect) {
            case kLayoutMirrorWrap:
                return mirrorSides() && step(PESetLayName(kCanvasSideLayer)) && blurSides();
            case kLayoutImageWrap:
                return step(PESetLayName(kCanvasSideLayer)) && blurSides();
            case kLayoutColorEdge:
                return !layout_.FillColor || colourSides();
            default:
                return true;
        }
    }

    bool mirrorSides() {
        for (MirrorStrip& strip : mirrorStrips(image_, g_)) {
            if (!step(PERectangleSelection(strip.rectangle)) ||
                !step(PECopyToLayer(kCopyToLayer)) || !step(PETransformFlip(strip.flipAxis)) ||
                !step(PELayMove(strip.moveHorizontal, strip.moveVertical, kUnitPixels)) ||
                !step(PEMergeDownLayer())) {
                return false;
            }
        }
        return true;
    }

    // The selection of the front face is made in any case; only what lies outside it is blurred.
    bool blurSides() {
        if (!step(PERectangleSelection(image_))) {
            return false;
        }
        if (layout_.GaussianPix != 0.0 && layout_.cvBleed + layout_.cvThickness > 0.0) {
            if (!step(PESelectAreaInverse()) || !step(PEGaussianBlur(layout_.GaussianPix)) ||
                !step(PESelectAreaInverse())) {
                return false;
            }
        }
        PERectangleOff();
        return true;
    }

    // A layer "Side" filled with the edge colour over the front face and the sides, put under the
    // image.
    bool colourSides() {
        const double d = g_.sideDepth();
        PEFillToolInfoStr fill{};
        fill.mode = kFillInRectangle;
        fill.rectangle =
            pixelRectangle(image_.top - d, image_.left - d, image_.bottom + d, image_.right + d);
        fill.red = layout_.newDocInfo.BG_R;
        fill.green = layout_.newDocInfo.BG_G;
        fill.blue = layout_.newDocInfo.BG_B;
        fill.tolerance = kEdgeFillTolerance;
        fill.sampleMerged = 0;
        fill.antiAliasing = 1;
        fill.opacity = kEdgeFillOpacity;
        fill.contiguous = 0;
        PEChengeLayerIndexInfoStr bottom{1, kCanvasSideLayer, 0, 0};
        return step(PEMakeLayer(kCanvasSideLayer)) && step(PEFillTool(fill)) &&
               step(PEChengeLayerIndex(bottom));
    }

    bool addRegistrationMarks() {
        if (!layout_.RegisterMark) {
            return true;
        }
        const double margin = g_.markMargin();
        image_.top += margin;
        image_.left += margin;
        image_.bottom += margin;
        image_.right += margin;
        if (!step(PEChanbeCanvasSize(g_.width(), g_.height(), kUnitPixels, kAnchorCentre,
                                     kAnchorCentre))) {
            return false;
        }
        for (const PELineToolStr& line : registrationMarkLines(image_, g_.thickness, g_.bleed,
                                                               g_.marks, layout_.newDocInfo.dpi)) {
            if (!step(PELineTool(line))) {
                return false;
            }
        }
        return true;
    }

    // Trims the history in a fixed order of actions; which states remain is the host's affair, and
    // no result is looked at.
    void trimHistory() {
        PECreateHistroySnapShot((name_ + kCanvasSnapshotSuffix).c_str());
        PESelectHistroySnapShot(name_.c_str());
        PEHistroyDelete();
        PEHistroyAllDelete();
        PEHistroyBrushSet();
    }

    const CRE_CanvasLayoutStr& layout_;
    const std::string name_;
    int32_t* cancelFlag_;
    ModalSession* session_;
    int32_t result_ = 0;
    bool copyMade_ = false;
    CanvasGeometry g_{};
    double targetWidth_ = 0;
    double targetHeight_ = 0;
    PEGetImgLangeStr image_{};
};

}  // namespace

int32_t CreateCanvasImage(const CRE_CanvasLayoutStr& layout, int32_t* cancelFlag,
                          ModalSession* session) {
    int32_t ownFlag = 0;
    return CanvasBuild(layout, cancelFlag != nullptr ? cancelFlag : &ownFlag, session).run();
}

void DeleateCanvasLayout(CRE_CanvasLayoutStr* layout) {
    delete layout;
}

}  // namespace layout
