// The layout dialog's settings record: every value of the dialog, lengths in whole pixels at the
// current document's resolution. The thickness and the bleed are also kept as they were typed or
// read, unrounded: a document of another resolution, or a field shown to fewer decimals than it
// was typed with, rounds what it shows and builds, never what is kept and saved.
#pragma once

#include <array>
#include <cstdint>

namespace layout {

/// Display units, the index of the unit menu.
inline constexpr uint32_t kDisplayMillimetres = 0;
inline constexpr uint32_t kDisplayInches = 1;
inline constexpr uint32_t kDisplayPixels = 2;

/// Edge types, the index of the edge-type menu.
inline constexpr int32_t kEdgeGalleryWrap = 0;
inline constexpr int32_t kEdgeGalleryWrapBlur = 1;
inline constexpr int32_t kEdgeMirrorWrap = 2;
inline constexpr int32_t kEdgeMirrorWrapBlur = 3;
inline constexpr int32_t kEdgeWhite = 4;
inline constexpr int32_t kEdgeBlack = 5;
inline constexpr int32_t kEdgeSolidColor = 6;
inline constexpr int32_t kEdgeTypeCount = 7;

/// The edge-type menu's items, in menu order.
inline constexpr std::array<const char*, kEdgeTypeCount> kEdgeTypeKeys = {
    "STR_LAYOUT_SELECT_GALLERYWRAP", "STR_LAYOUT_SELECT_GALLERYWRAP_BLUR",
    "STR_LAYOUT_SELECT_MIRROR_WRAP", "STR_LAYOUT_SELECT_MIRROR_WRAP_BLUR",
    "STR_LAYOUT_SELECT_WHITECOLOR",  "STR_LAYOUT_SELECT_BLACKCOLOR",
    "STR_LAYOUT_SELECT_SOLIDCOLOR"};

/// The stretcher thicknesses of the thickness menu's first items, millimetres (0.75 in, 1.5 in).
inline constexpr std::array<double, 2> CVTHICKNESS_SIZE = {19.05, 38.1};
/// The thickness menu's last item: a thickness the user types.
inline constexpr int32_t kThicknessUserValue = 2;

struct UICanvasSettingsStr {
    int32_t dev;                    // index of the chosen print plug-in in the device list
    uint32_t unit;                  // kDisplayMillimetres, kDisplayInches or kDisplayPixels
    int32_t SELECT_LAYOUT_LIST;     // edge type
    int32_t CANVAS_SIZE_LIST;       // 0 image size, 1..S shipped list, S+1..S+U user list
    double CANVAS_SIZEV_EDIT;       // front-face height
    double CANVAS_SIZEH_EDIT;       // front-face width
    int32_t CANVAS_THICKNESS_LIST;  // CVTHICKNESS_SIZE index, or kThicknessUserValue
    double CANVAS_THICKNESS_EDIT;   // depth of each side
    double thicknessAsGiven;        // the thickness as typed or read, unrounded pixels
    bool CANVAS_BLEED_CHECK;
    double CANVAS_BLEED_EDIT;    // beyond each side
    double bleedAsGiven;         // the bleed as typed or read, unrounded pixels
    bool IMAGEOFFSET_CHECK;      // zero after every load
    double IMAGEOFFSETV_EDIT;    // vertical offset of the image on the canvas
    double IMAGEOFFSETH_EDIT;    // horizontal offset
    double IMAGEOFFSET_PERSENT;  // scale of the image, percent
    int32_t IMAGEOFFSET_WH;      // the ratio that decided the fit: 1 vertical, 2 horizontal
    double RESOLUTION_EDIT;      // the current document's pixels per inch
    bool REGISTRATION_MARK_CHECK;
    double BACKGColorR;  // edge colour, 0.0 to 1.0
    double BACKGColorG;
    double BACKGColorB;
    bool ASPECT_RATIO;  // keep the aspect ratio in the custom canvas-size dialog
};

/// The dialog's last window size, points.
struct LayoutWindowSize {
    double width;
    double height;
};

/// The host unit code of a display unit: '#Mlm', '#Rsl' (inches at the resolution), '#Pxl', else 0.
uint32_t unitnameUItoPS(uint32_t unit);

/// A thickness or bleed given as `value` in the host unit `hostUnit`, at the record's resolution:
/// `asGiven` keeps it unrounded, `whole` takes the whole pixels that are shown and built.
void keepGivenLength(const UICanvasSettingsStr& record, uint32_t hostUnit, double value,
                     double& whole, double& asGiven);

/// A length kept as given (unrounded pixels) in the record's display unit, unrounded: what the
/// settings file stores.
double givenLengthInDisplayUnit(const UICanvasSettingsStr& record, double asGiven);

}  // namespace layout
