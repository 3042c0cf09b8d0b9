// The canvas layout record: what the layout dialog fills when the user presses OK and the canvas
// builder and the preview read. The dialog owns it; the builder never changes it.
#pragma once

#include <cstdint>

#include "actions/action_records.h"

namespace layout {

/// Wrap kinds of `CRE_CanvasLayoutStr::LayoutSelect`.
inline constexpr int32_t kLayoutMirrorWrap = 0;
inline constexpr int32_t kLayoutImageWrap = 1;
inline constexpr int32_t kLayoutColorEdge = 2;

struct CRE_CanvasLayoutStr {
    // The canvas document: its name, the front face's size in SizeUnit, the resolution every length
    // is converted at, and the edge colour BG_R, BG_G, BG_B.
    PENewDocMakeInfoStr newDocInfo;
    // The source document as it was read; its Width and Height decide the scaling.
    PEGettingDocumentInfoStr srcDocInfo;
    bool FitCanvasSize;    // scale and crop the image to the front face
    bool RegisterMark;     // registration marks outside the bleed
    bool FillColor;        // colour edge: a layer of the edge colour under the image
    int32_t LayoutSelect;  // kLayoutMirrorWrap, kLayoutImageWrap or kLayoutColorEdge
    double cvBleed;        // beyond each side, in sizeUnit; 0 none
    double cvThickness;    // the depth of each side, in sizeUnit
    double ImgLyaoutCosH;  // horizontal offset of the image, in sizeUnit
    double ImgLyaoutCosV;  // vertical offset of the image, in sizeUnit
    double GaussianPix;    // blur radius outside the front face in pixels; 0 none
    uint32_t sizeUnit;     // host unit code of the four lengths above
};

}  // namespace layout
