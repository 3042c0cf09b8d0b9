// The preview view's set-up, its copy of the settings, its passes through the image pipeline and
// the sizes it gives the scroll area's document.
#include "preview/preview_image_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "paper/paper_size.h"
#include "preview/preview_drawing.h"
#include "preview/preview_geometry.h"
#include "preview/preview_geometry_internal.h"
#include "preview/preview_interaction.h"
#include "preview/preview_pipeline.h"
#include "preview/preview_rect.h"
#include "preview/preview_settings.h"
#include "settings/ui_save.h"

namespace preview {

using geometry_detail::kHundredthsPerMm;
using geometry_detail::kPreviewRoll;

namespace {

constexpr std::int32_t kDirectionAcross = 1;
// For this application type convert adds the model's VPX sharpness to the pass's own sharpness.
constexpr std::uint8_t kPhotoApplication = 2;
// Bytes for one pixel of the host's preview; a 400 x 300 preview therefore counts 400 * 300 * 3 =
// 360000 bytes.
constexpr std::uint32_t kRgbBytes = 3;
constexpr ui::Point kCursorHotSpot{8, 8};

}  // namespace

/// What the display transforms depend on: the profiles, intents and proof the settings choose,
/// the host's image and its profile. Placement, adjustments, tone curves and sharpening are left
/// out: they change no transform.
struct PreviewImageView::TransformKey {
    // A full copy in which transformKey has set the fields that change no transform to zero, so
    // the comparison below needs no list of exceptions.
    UISave settings;
    std::int32_t printerID = 0;
    // Compared as an address together with the size below; the key neither owns nor reads the
    // profile's bytes.
    const void* hostProfile = nullptr;
    std::uint32_t hostProfileSize = 0;
    std::uint16_t imageMode = 0;
    std::int32_t colorMode = 0;
    std::uint8_t previewProof = 0;
    std::uint8_t previewProofEnable = 0;
    // Memberwise, so a field added to the key takes part in the comparison by itself.
    bool operator==(const TransformKey&) const = default;
};

/// What a converted image depends on: the transforms, every setting of the pass that changes
/// colours (the placement left out) and the pixels it was made from.
struct PreviewImageView::ConversionKey {
    TransformKey transforms;
    UISave settings;
    // The sum of the sharpness values as convert passes it on, not the single settings.
    std::int32_t strength = 0;
    bool mirror = false;
    // Part of the key so that an image made without a job record is not reused once a record is
    // filled, nor the other way round.
    bool recordFilled = false;
    /// The host's pixels by their taking (the whole preview) or as they are (the crop part).
    std::uint64_t pixelsTaken = 0;
    // Stays empty for the whole preview, whose count above stands for its bytes; for the crop part
    // the count stays 0 and these bytes are compared instead.
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ConversionKey&) const = default;
};

// One finished conversion with the key it was made for. A failed one is kept as well: the same key
// then gives the same error again without another run through the pipeline.
struct PreviewImageView::CachedConversion {
    ConversionKey key;
    std::uint64_t errCode = 0;
    bool made = false;  ///< an image could be made
    /// The converted RGB while no upright picture holds it.
    std::vector<std::uint8_t> rgb;
    /// The result made displayable, turned or not; null until asked for.
    PreviewPicture picture;
    // Says which way round the picture lies. When the wanted direction differs, getPreviewCGImage
    // builds the picture again from the upright RGB, with no new colour conversion.
    bool turned = false;
};

// Connects nothing to the port. Until awakeFromNib sets m_awake, the methods here that size or
// draw the preview leave the panel's controls alone.
PreviewImageView::PreviewImageView(ui::Port& port, kCommonDataClass_ZORVEX_common_V600_PS* model,
                                   std::string panel)
    : m_port(port),
      cData(model),
      m_panel(std::move(panel)),
      m_coreCom(std::make_unique<CoreCommonInfoTbl>()) {}

PreviewImageView::~PreviewImageView() {
    // The handler set in awakeFromNib captures this view, so it has to be taken off before the
    // view is gone.
    m_port.onMouse(m_panel, kPreviewView, nullptr);
    // A window closed in the middle of a drag never sees the button go up.
    if (m_holdingCursor || isResize(m_state.m_dragging)) {
        m_port.restoreCursor();
    }
}

void PreviewImageView::awakeFromNib() {
    m_state.m_arrowCursorA = {ui::StandardCursor::arrow, "arrowCursorA.tiff", kCursorHotSpot};
    m_state.m_arrowCursorB = {ui::StandardCursor::arrow, "arrowCursorB.tiff", kCursorHotSpot};
    m_state.m_zoomOutCursor = {ui::StandardCursor::arrow, "zoomOutCursor.tiff", kCursorHotSpot};
    m_port.onMouse(m_panel, kPreviewView, [this](ui::MousePhase phase, ui::Point point) {
        switch (phase) {
            case ui::MousePhase::down:
                mouseDown(point);
                break;
            case ui::MousePhase::dragged:
                mouseDragged(point);
                break;
            case ui::MousePhase::up:
                mouseUp(point);
                break;
        }
    });
    // Has to be set before getBaseRect, which otherwise gives an empty rectangle and with it an
    // empty frame.
    m_awake = true;
    getBaseRect();
    m_state.bounds = m_state.m_frameRect;
}

void PreviewImageView::getBaseRect() {
    // Without controls there is no scroll area to ask, so the area is empty until the view is
    // awake.
    if (!m_awake) {
        m_state.m_visibleRect = {};
    } else if (m_state.m_previewSelect == kPreviewRoll) {
        m_state.m_visibleRect = m_port.visibleDocumentRect(m_panel, kPreviewScroll);
    } else {
        // The layout and image previews take the whole area: a scroll bar that a longer roll
        // brought goes once their document fits, and leaves no strip beside them.
        const ui::Size whole = m_port.unscrolledDocumentSize(m_panel, kPreviewScroll);
        m_state.m_visibleRect = {0, 0, whole.width, whole.height};
    }
    // Takes over the size alone: the frame starts at 0, 0 however far the roll is scrolled.
    m_state.m_frameRect =
        PreviewMakeRect(0, 0, m_state.m_visibleRect.width, m_state.m_visibleRect.height);
}

// Releases in dependency order: the record's strings go through the model while the record still
// exists, then the record itself. The null test lets a second call pass over both steps.
void PreviewImageView::terminate() {
    if (m_coreCom) {
        terminateCoreCommonTable();
        m_coreCom.reset();
    }
    m_state.m_partData.clear();
    m_state.m_data.clear();
    m_state.m_CGImageRef.reset();
    m_state.m_partCGImageRef.reset();
    for (auto& cached : m_conversions) {
        cached.reset();
    }
    m_transforms.close();
    // Goes together with close: a key left behind would make convert take the closed transforms
    // for matching ones and not open them again.
    m_transformKey.reset();
    m_buffers = PipelineBuffers{};
}

void PreviewImageView::setCommonInfo(CommonInfoTable* commonInfo) {
    m_commonInfo = commonInfo;
}

// Starts a pass. It clears the error, copies the model into m_state for the geometry and drawing
// to work from, and last fills the job record, whose result decides whether the conversions of
// this pass have the print core's record to work with.
void PreviewImageView::setValues() {
    PreviewState& s = m_state;
    s.m_errCode = 0;
    s.m_selRangePrint = cData->selRangePrint();
    s.m_clopFlag = cData->clopFlag();
    s.m_printerID = cData->getPrinterID();
    s.m_inputHRes = s.m_inputVRes = inputResolutionDpi(cData->inputResolution());
    s.m_colorMode = cData->colorMode();
    s.m_mirror = cData->mirror();
    s.m_noFrame = cData->noFrame();
    s.m_expansionReduction = cData->expansionReduction();
    s.m_fitType = cData->fitType();
    s.m_magnification = cData->getMagnification();
    s.m_printDirection = cData->printDirection();
    s.m_printLayout = cData->printLayout();
    // The model holds the position in hundredths of a millimetre, the state in millimetres.
    s.m_layout_Top = cData->printLayoutTop() / kHundredthsPerMm;
    s.m_layout_Left = cData->printLayoutLeft() / kHundredthsPerMm;
    s.m_rollLayout = cData->rollLayout();
    s.m_previewSelect = cData->previewSelect();
    s.m_paperSource = cData->paperSource();
    s.m_sharpness = cData->sharpness();
    cData->getPaperSize(&s.m_paperWidth_mm, &s.m_paperHeight_mm);
    cData->getRollPaperWidth(&s.m_rollWidth);

    std::string caption = cData->makeCaptionStrings();
    // With no text the caption is off whatever the model's own switch says; the old text then
    // stays in the state but is not shown.
    if (!caption.empty()) {
        s.m_showCaption = cData->caption();
        s.capTextView.m_captionText = std::move(caption);
    } else {
        s.m_showCaption = 0;
    }

    // Before the host's pixels are handed over there is nothing to convert and no record to
    // fill: a pass then reports no error.
    m_recordFilled = false;
    if (m_commonInfo == nullptr) {
        return;
    }
    // terminate gives the record up, so a pass that follows it needs a new one.
    if (!m_coreCom) {
        m_coreCom = std::make_unique<CoreCommonInfoTbl>();
    }
    // Zero means filled. Any other value becomes the pass's error and leaves m_recordFilled false;
    // the images are still attempted, but their errors do not replace this one.
    const std::uint32_t filled = cData->setCoreCommonTable(m_coreCom.get(), m_commonInfo);
    s.m_errCode = filled;
    m_recordFilled = filled == 0;
}

void PreviewImageView::terminateCoreCommonTable() {
    if (m_coreCom) {
        cData->terminateCoreCommonTable(m_coreCom.get());
    }
    // From here on a conversion has another key than those made inside the pass, so it would not
    // reuse their images and would run without the record. Images have to be built before this
    // call.
    m_recordFilled = false;
}

// Works from the outside in: the scroll area's frame, the geometry, the document size and caption,
// and then the images. The settings must already be in m_state from setValues, since cropping,
// preview kind and sharpness are read from there.
void PreviewImageView::setImageDataToView(const void* previewData, std::uint32_t size,
                                          std::uint32_t previewWidth, std::uint32_t previewHeight,
                                          std::uint32_t imageWidth, std::uint32_t imageHeight,
                                          double horizontalResolution, double verticalResolution,
                                          const ui::Rect& selection) {
    PreviewState& s = m_state;
    s.m_imageHRes = horizontalResolution;
    s.m_imageVRes = verticalResolution;
    s.m_baseClopRect = selection;
    s.m_base_image_width = imageWidth;
    s.m_base_image_height = imageHeight;
    s.m_previewImage_width = previewWidth;
    s.m_previewImage_height = previewHeight;
    s.m_previewImageDataSize = previewWidth * previewHeight * kRgbBytes;

    // Comes first because getPreviewFrame derives the document's size from the frame set here.
    getBaseRect();
    recomputeGeometry();
    getPreviewFrame();
    placeCaption();
    cData->setImagePreviewRect(plgRect(s.m_originImageRect_imagePV));

    const auto* bytes = static_cast<const std::uint8_t*>(previewData);
    // A null pointer gives an empty buffer whatever size says, and no offset is added to null.
    s.m_data.assign(bytes, bytes == nullptr ? bytes : bytes + size);
    // Has to rise before rebuildImages: convert recognises the whole preview by this count, not by
    // its bytes, and would otherwise return the picture of the earlier pixels.
    ++m_pixelsTaken;
    rebuildImages();
    setNeedsDisplay();
}

// Keeps two sizes, the printed one and the one for the image preview. With an image of 3000 x 2000
// and a selection of 1200.7 x 800, the image preview gets 1200 x 800, the fraction cut off; the
// printed size is 1200 x 800 if m_selRangePrint is 1 and 3000 x 2000 otherwise. Without cropping
// both are the whole image.
void PreviewImageView::getImageSize() {
    PreviewState& s = m_state;
    if (croppingApplies(m_state)) {
        // A negative extent becomes 0 before the cast, since converting a negative double to an
        // unsigned type is undefined.
        const auto width = static_cast<std::uint32_t>(std::max(0.0, s.m_baseClopRect.width));
        const auto height = static_cast<std::uint32_t>(std::max(0.0, s.m_baseClopRect.height));
        s.m_image_width_imagePV = width;
        s.m_image_height_imagePV = height;
        const bool range = s.m_selRangePrint == 1;
        s.m_image_width = range ? width : s.m_base_image_width;
        s.m_image_height = range ? height : s.m_base_image_height;
        return;
    }
    s.m_image_width = s.m_image_width_imagePV = s.m_base_image_width;
    s.m_image_height = s.m_image_height_imagePV = s.m_base_image_height;
}

void PreviewImageView::getPreviewFrame() {
    PreviewState& s = m_state;
    ui::Rect wanted = s.m_frameRect;
    if (s.m_previewSelect == kPreviewRoll) {
        // A roll longer than the frame makes the document taller: a frame 500 high with a
        // difference of 120 gives 620. If that is already the size in bounds, the method returns
        // and the scroll area is left as it is.
        wanted.height += s.m_scrollDiff_rollPV;
        // The document is as wide as the frame whatever its length: a frame that became wider
        // or narrower (the preview moved to another tab, the window was resized) sizes it again.
        if (s.bounds.height == wanted.height && s.bounds.width == wanted.width) {
            return;
        }
        // A roll that fits needs no scrolling, so the document is never made smaller than the
        // frame.
        if (s.m_scrollDiff_rollPV <= 0) {
            wanted = s.m_frameRect;
        }
    }
    // Recorded even before the view is awake; only the call to the scroll area has to wait for the
    // controls.
    s.bounds = PreviewMakeRect(0, 0, wanted.width, wanted.height);
    if (!m_awake) {
        return;
    }
    m_port.setDocumentSize(m_panel, kPreviewScroll, {wanted.width, wanted.height});
}

bool PreviewImageView::checkImageInArea() const {
    const PreviewState& s = m_state;
    // These two positions count as inside without a look at the rectangles; for every other
    // position the image and the printable page must overlap.
    if (s.m_layout_printPosition == kPositionCentred ||
        s.m_layout_printPosition == kPositionAcrossRoll) {
        return true;
    }
    return !previewIntersectRect(s.m_imageRect_layoutPV, s.m_pageRect_layoutPV).empty();
}

std::uint64_t PreviewImageView::getLastError() const {
    return m_state.m_errCode;
}

void PreviewImageView::writeLeftOrCenterPosition() {
    // Asks the model and not the copies in m_state, so a layout changed since the last setValues
    // already counts. For layouts where the user's position stands, the model is left untouched.
    if (!previewDecidesPosition(cData->printLayout(), cData->noFrame(), cData->expansionReduction(),
                                cData->fitType())) {
        return;
    }
    double left = 0;
    double top = 0;
    getPositionMMValue(&left, &top);
    // From tenths to the hundredths the model stores: 125 tenths are 1250 hundredths, both 12.5
    // mm.
    cData->setPrintLayoutTop(wholeTenthsInHundredths(top));
    cData->setPrintLayoutLeft(wholeTenthsInHundredths(left));
}

// Mixes two sources: the info position is read from the model now, while printer and paper source
// are those of the last setValues.
GeometryInputs PreviewImageView::geometryInputs() const {
    GeometryInputs inputs;
    inputs.infoPosition = cData->infoPosition();
    std::uint32_t top = 0;
    std::uint32_t left = 0;
    std::uint32_t bottom = 0;
    std::uint32_t right = 0;
    GetPrinterMarginSize(m_state.m_printerID, m_state.m_paperSource, &top, &left, &bottom, &right);
    inputs.printerMargins = {static_cast<std::int32_t>(top), static_cast<std::int32_t>(left),
                             static_cast<std::int32_t>(bottom), static_cast<std::int32_t>(right)};
    MarginTenths& borderless = inputs.borderlessMargins;
    GetBorderlessMarginSize(m_state.m_printerID, &borderless.top, &borderless.left,
                            &borderless.bottom, &borderless.right);
    // The call reports width limits too, but only the length limits and whether the size is
    // supported go into the inputs.
    std::uint32_t maxWidth = 0;
    std::uint32_t minWidth = 0;
    inputs.customPaperSizeKnown =
        GetSupportCustomPaperSize(m_state.m_printerID, &inputs.maxCustomLength,
                                  &inputs.minCustomLength, &maxWidth, &minWidth) != 0;
    return inputs;
}

// The steps hand their results on through m_state, so their order matters: the image size has to
// fit the current crop first, and the crop rectangle is told to the model once the paper and image
// rectangles are placed.
void PreviewImageView::recomputeGeometry() {
    getImageSize();
    const GeometryInputs inputs = geometryInputs();
    getMarginAndPosition(m_state, inputs);
    getPixelPaperSize(m_state);
    getOffsetFromPositionValue(m_state);
    getPreviewPaperRect(m_state, inputs);
    getPreviewImageRect(m_state);
    cData->setClopRect(plgRect(getClopRect(m_state)));
}

void PreviewImageView::rebuildImages() {
    PreviewState& s = m_state;
    // The whole preview is converted before the part, so when both fail its error is the one
    // getLastError reports.
    s.m_CGImageRef =
        getPreviewCGImage(false, s.m_data, s.m_previewImage_width, s.m_previewImage_height);
    // Dropped before the tests below, so that no part of an earlier selection remains when
    // cropping no longer applies or no part can be cut.
    s.m_partCGImageRef.reset();
    s.m_partData.clear();
    if (!croppingApplies(m_state)) {
        return;
    }
    std::optional<PartImage> part =
        cutPart(s.m_data, s.m_previewImage_width, s.m_previewImage_height, hostImageMode(),
                s.m_base_image_width, s.m_base_image_height, s.m_baseClopRect);
    if (!part) {
        return;
    }
    s.m_partImage_width = part->width;
    s.m_partImage_height = part->height;
    // The byte count must be read before the next statement moves the bytes away.
    s.m_partImageDataSize = static_cast<std::uint32_t>(part->bytes.size());
    s.m_partData = std::move(part->bytes);
    ModelImageData data;
    data.bytes = s.m_partData;
    // Width, height and byte count, in the same order as for the whole preview in
    // getPreviewCGImage. Here the model gets the cut pixels before their conversion, there the
    // converted RGB.
    data.values[0] = static_cast<std::int32_t>(s.m_partImage_width);
    data.values[1] = static_cast<std::int32_t>(s.m_partImage_height);
    data.values[2] = static_cast<std::int32_t>(s.m_partImageDataSize);
    cData->setPartImageData(std::move(data));
    s.m_partCGImageRef =
        getPreviewCGImage(true, s.m_partData, s.m_partImage_width, s.m_partImage_height);
}

void PreviewImageView::placeCaption() {
    setupCaptionRect(m_state, geometryInputs());
}

void PreviewImageView::setNeedsDisplay() {
    // The port can take a drawing only once the panel's view exists.
    if (!m_awake) {
        return;
    }
    PreviewDrawingInputs inputs;
    inputs.paperSizeName = cData->getPaperSizeName();
    inputs.rollWidthName = cData->getRollPaperWidthName();
    inputs.firstSelect = cData->firstSelect() == 1;
    // The caption's settings are read from the model at the time of drawing, while the rectangles
    // and pictures come from m_state.
    inputs.caption.previewSelect = cData->previewSelect();
    inputs.caption.mirror = cData->mirror();
    inputs.caption.printDirection = cData->printDirection();
    inputs.caption.infoPosition = cData->infoPosition();
    m_port.setDrawing(m_panel, kPreviewView, previewDrawing(m_state, inputs));
}

void PreviewImageView::setHandCursor(bool held) {
    // No cursor means that no hand applies at present, and nothing is changed.
    const std::optional<ui::Cursor> cursor = handCursor(m_state, held);
    if (!cursor) {
        return;
    }
    // The flag pairs each hold with one restore: a release without a hold before it leaves the
    // cursor alone, and the destructor uses the flag to end a hold that is still open.
    if (held) {
        m_port.setCursor(*cursor);
        m_holdingCursor = true;
    } else if (m_holdingCursor) {
        // Released: the view's cursor regions give the open hand over the image again.
        m_port.restoreCursor();
        m_holdingCursor = false;
    }
}

std::uint16_t PreviewImageView::hostImageMode() const {
    constexpr std::uint16_t kRgbMode = 3;
    return m_commonInfo != nullptr ? m_commonInfo->imageMode : kRgbMode;
}

// Takes the conversion from convert, new or kept, and wraps it in a picture lying the way the
// current preview needs. Switching between layout and roll preview therefore costs at most a turn
// of the pixels.
PreviewPicture PreviewImageView::getPreviewCGImage(bool part,
                                                   const std::vector<std::uint8_t>& pixels,
                                                   std::uint32_t width, std::uint32_t height) {
    bool fresh = false;
    CachedConversion& cached = convert(part, pixels, width, height, fresh);
    // Copied for a kept conversion too, because setValues cleared the error at the start of the
    // pass. An error already there stays, so the first one wins.
    if (m_state.m_errCode == 0) {
        m_state.m_errCode = cached.errCode;
    }
    if (!cached.made) {
        return nullptr;
    }
    const bool turned =
        m_state.m_previewSelect == kPreviewRoll && m_state.m_printDirection == kDirectionAcross;
    // Finds the upright RGB in one of two places. After a new conversion, or while the picture is
    // turned, it is in cached.rgb and is moved out; while the picture is upright, the picture
    // holds it and its pixels are copied.
    if (cached.picture == nullptr || cached.turned != turned) {
        // The upright RGB: kept, or held by the upright picture.
        std::vector<std::uint8_t> rgb = cached.picture != nullptr && !cached.turned
                                            ? cached.picture->pixels
                                            : std::move(cached.rgb);
        if (turned) {
            // A turned picture does not hold the upright pixels, so they are kept here for turning
            // back and for the model below.
            cached.rgb = rgb;
        }
        cached.picture = std::make_shared<const ui::RgbImage>(
            displayImage(std::move(rgb), width, height, turned));
        cached.turned = turned;
    }
    // A reused conversion was already handed over when it was made, and the crop part goes to the
    // model from rebuildImages.
    if (!part && fresh) {
        // The model keeps the upright preview for the test-pattern dialog.
        ModelImageData data;
        // Reads the upright RGB from where the step above left it: beside a turned picture, or
        // inside an upright one.
        data.bytes = turned ? cached.rgb : cached.picture->pixels;
        data.values[0] = static_cast<std::int32_t>(width);
        data.values[1] = static_cast<std::int32_t>(height);
        data.values[2] = static_cast<std::int32_t>(data.bytes.size());
        cData->setPreviewImageData(std::move(data));
    }
    return cached.picture;
}

// Expects settings whose placement fields convert has already cleared. A field cleared here
// without need of it would leave stale transforms in use, while one forgotten only opens them more
// often than necessary; a new setting should therefore stay in the key unless it surely changes no
// transform.
PreviewImageView::TransformKey PreviewImageView::transformKey(const UISave& settings) const {
    TransformKey key;
    key.settings = settings;
    UISave& s = key.settings;
    s.Sharpen = s.Cyan = s.Magenta = s.Yellow = s.GrayTone = s.Brightness = s.Contrast = 0;
    s.Saturation = s.Gamma = s.Gradation = s.ColorBalance = s.Point_X = s.Point_Y = 0;
    s.Mono_Brightness = s.Mono_Contrast = s.Mono_Highlight = s.Mono_Shadow = s.Mono_WhiteFog = 0;
    s.Curves_SelChannel = 0;
    // The curves are arrays and are filled with zeros; their point counts and selected points are
    // single values and need the separate loop below.
    for (auto curve :
         {&UISave::Curves_RGB_X, &UISave::Curves_RGB_Y, &UISave::Curves_R_X, &UISave::Curves_R_Y,
          &UISave::Curves_G_X, &UISave::Curves_G_Y, &UISave::Curves_B_X, &UISave::Curves_B_Y,
          &UISave::Curves_Gray_X, &UISave::Curves_Gray_Y}) {
        (s.*curve).fill(0);
    }
    for (auto count :
         {&UISave::Curves_RGB_PointNum, &UISave::Curves_RGB_SelPoint, &UISave::Curves_R_PointNum,
          &UISave::Curves_R_SelPoint, &UISave::Curves_G_PointNum, &UISave::Curves_G_SelPoint,
          &UISave::Curves_B_PointNum, &UISave::Curves_B_SelPoint, &UISave::Curves_Gray_PointNum,
          &UISave::Curves_Gray_SelPoint}) {
        s.*count = 0;
    }
    key.printerID = cData->getPrinterID();
    // Without a host record the profile stays null with size 0, which is a key of its own.
    if (m_commonInfo != nullptr) {
        key.hostProfile = m_commonInfo->profile.bytes;
        key.hostProfileSize = m_commonInfo->profile.byteCount;
    }
    key.imageMode = hostImageMode();
    key.colorMode = cData->colorMode();
    key.previewProof = cData->previewProof();
    key.previewProofEnable = cData->previewProofEnable();
    return key;
}

// Builds the key of everything the result depends on, returns the kept conversion if its key is
// equal, and otherwise runs the pipeline and replaces it. The reference points into m_conversions
// and holds until the next new conversion of the same kind or terminate.
PreviewImageView::CachedConversion& PreviewImageView::convert(
    bool part, const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
    bool& fresh) {
    ConversionKey key;
    cData->convertToUISave(&key.settings);
    // Where the image lies and which tab or preview shows it changes no colour.
    key.settings.Layout = key.settings.FromTopMargin = key.settings.FromLeftMargin = 0;
    // All placement fields must be cleared before transformKey copies these settings; otherwise
    // moving the image would change both keys.
    key.settings.ScalingValue = key.settings.RoolPaperLayout = key.settings.Preview = 0;
    key.settings.SelectTab = key.settings.MaximizeDialogBox = 0;
    key.transforms = transformKey(key.settings);
    key.strength = m_state.m_sharpness;
    // With a sharpness of 3 and a VPX sharpness of 2 the strength is 5 for this application type
    // and 3 for the others.
    if (cData->getCallApplicationType() == kPhotoApplication) {
        key.strength += cData->getVPXSharpness();
    }
    key.mirror = m_state.m_mirror == 1;
    key.recordFilled = m_recordFilled;
    key.width = width;
    key.height = height;
    // A new selection changes the part without new pixels from the host, so the count would not
    // show it and the bytes themselves are compared.
    if (part) {
        key.pixels = pixels;
    } else {
        key.pixelsTaken = m_pixelsTaken;
    }

    // One slot each for the whole preview and the part, so that converting one does not push out
    // the other.
    std::unique_ptr<CachedConversion>& cached = m_conversions[part ? 1 : 0];
    fresh = !cached || !(cached->key == key);
    if (!fresh) {
        return *cached;
    }
    // Opening needs a filled record. Without one the transforms and their key stay as they are for
    // a later pass with the same settings.
    if (m_recordFilled && (!m_transformKey || !(*m_transformKey == key.transforms))) {
        m_transforms.open(*m_coreCom);
        m_transformKey = std::make_unique<TransformKey>(key.transforms);
    }
    const ConversionSettings settings{key.transforms.imageMode, key.mirror, key.strength,
                                      m_recordFilled};
    // m_buffers is passed in so that its memory serves again in the next conversion.
    Conversion result = convertPreviewPixels(pixels, width, height, settings,
                                             coreSteps(m_coreCom.get(), m_transforms), m_buffers);
    // The old entry is replaced only after the pipeline has returned, so an exception thrown there
    // leaves it whole.
    cached = std::make_unique<CachedConversion>();
    // The key can be moved now: the transform key was copied from it and the pipeline's settings
    // were read before.
    cached->key = std::move(key);
    cached->errCode = result.errCode;
    cached->made = result.rgb.has_value();
    if (result.rgb) {
        cached->rgb = std::move(*result.rgb);
    }
    return *cached;
}

}  // namespace preview
