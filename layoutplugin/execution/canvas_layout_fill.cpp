// The canvas layout record from the dialog's settings.
#include "execution/canvas_layout_fill.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "actions/unit_conversion.h"
#include "builder/layout_tools.h"
#include "bytes/utf8_text.h"
#include "suites/four_char_code.h"

namespace layout {

namespace {

constexpr uint32_t kNoColorSpace = PIUCharToID("null");
constexpr uint32_t kBackgroundColorFill = PIUCharToID("BckC");
// Stretches a colour setting of 0 to 1 over 0 to 255, the range kWhite and kBlack are given in.
constexpr double kColorScale = 255.0;
constexpr int32_t kWhite = 255;
constexpr int32_t kBlack = 0;

// The builder's values of one edge type.
struct EdgeValues {
    int32_t layoutSelect;
    bool fillColor;
    bool blurred;
};

// Indexed by the edge type itself, so the rows must keep the order of the edge type values; a row
// out of place would give another edge's wrap without any error.
constexpr EdgeValues kEdgeValues[kEdgeTypeCount] = {
    {kLayoutImageWrap, false, false},   // kEdgeGalleryWrap
    {kLayoutImageWrap, false, true},    // kEdgeGalleryWrapBlur
    {kLayoutMirrorWrap, false, false},  // kEdgeMirrorWrap
    {kLayoutMirrorWrap, false, true},   // kEdgeMirrorWrapBlur
    {kLayoutColorEdge, false, false},   // kEdgeWhite
    {kLayoutColorEdge, true, false},    // kEdgeBlack
    {kLayoutColorEdge, true, false},    // kEdgeSolidColor
};

// The cast drops the fraction: 0.5 gives 127.5 and so 127. Nothing is clamped here, so the result
// stays within 0 to 255 only for a value within 0 to 1.
int32_t colorComponent(double value) {
    return static_cast<int32_t>(value * kColorScale);
}

void fillEdgeColor(const UICanvasSettingsStr& settings, PENewDocMakeInfoStr& document) {
    document.BGenum = kBackgroundColorFill;
    document.BG_R = colorComponent(settings.BACKGColorR);
    document.BG_G = colorComponent(settings.BACKGColorG);
    document.BG_B = colorComponent(settings.BACKGColorB);
    // White and black replace the dialog's colour copied just above, so this must come after the
    // copy; every other edge type keeps that colour, even one that leaves FillColor false.
    if (settings.SELECT_LAYOUT_LIST == kEdgeWhite) {
        document.BG_R = document.BG_G = document.BG_B = kWhite;
    } else if (settings.SELECT_LAYOUT_LIST == kEdgeBlack) {
        document.BG_R = document.BG_G = document.BG_B = kBlack;
    }
}

void fillEdgeType(const UICanvasSettingsStr& settings, CRE_CanvasLayoutStr& info) {
    const int32_t edge = settings.SELECT_LAYOUT_LIST;
    // The selection becomes an array index below, so both bounds are tested before the table is
    // read.
    if (edge < 0 || edge >= kEdgeTypeCount) {
        return;
    }
    const EdgeValues& values = kEdgeValues[edge];
    info.LayoutSelect = values.layoutSelect;
    info.FillColor = values.fillColor;
    // An edge without blur writes 0.0 instead of skipping the field, so a record filled again does
    // not keep the radius of an earlier blurred choice.
    info.GaussianPix = values.blurred ? MathGaussianBlur(settings.RESOLUTION_EDIT) : 0.0;
}

// "<title>_GalleryWrap", the title shortened so that the suffix and the terminator always fit;
// the cut keeps whole UTF-8 characters.
void fillCanvasName(const char* title, char (&name)[kActionTextFieldSize]) {
    const std::size_t suffixLength = std::strlen(kCanvasNameSuffix);
    // The suffix takes 12 bytes and the terminator one, leaving the field size less 13 for the
    // title. The subtraction is unsigned, so the field must be at least 13 bytes long.
    const std::size_t room = kActionTextFieldSize - 1 - suffixLength;
    const std::size_t length = bytes::utf8CutLength(
        std::string_view(title, strnlen(title, kActionTextFieldSize - 1)), room);
    // The title is an argument and not part of the format, so a percent sign in it is copied as
    // text. The precision stops the copy after `length` bytes, which keeps the whole suffix in the
    // field.
    std::snprintf(name, sizeof name, "%.*s%s", static_cast<int>(length), title, kCanvasNameSuffix);
}

}  // namespace

void fillCanvasLayout(const UICanvasSettingsStr& settings, const PEGettingDocumentInfoStr& document,
                      CRE_CanvasLayoutStr& info) {
    info.sizeUnit = kUnitPixels;
    // Clearing the check box gives no bleed, while the length typed beside it stays in the
    // settings.
    info.cvBleed = settings.CANVAS_BLEED_CHECK ? settings.CANVAS_BLEED_EDIT : 0.0;
    info.cvThickness = settings.CANVAS_THICKNESS_EDIT;
    // Entry 0 of the size list turns fitting off; any other entry turns it on.
    info.FitCanvasSize = settings.CANVAS_SIZE_LIST != 0;
    fillEdgeColor(settings, info.newDocInfo);
    fillEdgeType(settings, info);
    info.RegisterMark = settings.REGISTRATION_MARK_CHECK;
    info.srcDocInfo = document;
    info.ImgLyaoutCosH = settings.IMAGEOFFSETH_EDIT;
    info.ImgLyaoutCosV = settings.IMAGEOFFSETV_EDIT;
    info.newDocInfo.HeightSize = settings.CANVAS_SIZEV_EDIT;
    info.newDocInfo.WidthSize = settings.CANVAS_SIZEH_EDIT;
    info.newDocInfo.SizeUnit = kUnitPixels;
    info.newDocInfo.ColorSpace = kNoColorSpace;
    info.newDocInfo.Depth = 0;
    info.newDocInfo.dpi = settings.RESOLUTION_EDIT;
    fillCanvasName(document.Title, info.newDocInfo.newDocName);
}

}  // namespace layout
