// The records the host actions take and fill. The caller owns every record and string it passes;
// no action keeps a pointer after it returns.
#pragma once

#include <cstdint>

namespace layout {

// The length of the fixed text fields of the records, terminator included.
inline constexpr int kActionTextFieldSize = 255;

// A new-document request; also the document description of the canvas layout record.
struct PENewDocMakeInfoStr {
    char newDocName[kActionTextFieldSize];  // none when empty
    uint32_t ColorSpace;                    // class code of the colour mode
    uint32_t SizeUnit;                      // unit code of the two sizes
    double WidthSize;
    double HeightSize;
    double dpi;
    int32_t Depth;  // bits per channel
    char setICC[kActionTextFieldSize];
    uint32_t BGenum;  // enumeration value of the fill ('Fl  ')
    int32_t BG_R;     // the edge colour, 0-255 each; the builder reads them, `PENewDocMake` not
    int32_t BG_G;
    int32_t BG_B;
};

// The properties of the current document.
struct PEGettingDocumentInfoStr {
    uint32_t ColorSpace;  // the mode's enumeration value, 'null' when not of type 'ClrS'
    uint32_t sizeUnit;    // the unit of Width and Height as the host gave them
    double Width;
    double Height;
    double Resolution;  // pixels per inch
    char Title[kActionTextFieldSize];
    int32_t NumberOfChannels;
    int32_t NumberOfLayers;
    int32_t Depth;
    int32_t DocumentID;
    char ProfileDesc[kActionTextFieldSize];
};

// A rectangle (layer bounds or a selection) in the unit the host gave or the caller asks for.
struct PEGetImgLangeStr {
    double top;
    double left;
    double bottom;
    double right;
    uint32_t unit;
};

// An image-size request. A size or resolution of 0 leaves that value as it is; an interpolation of
// 0 leaves interpolation, proportions and style scaling as the host has them.
struct PEChangeDocSizeInfoStr {
    double height;
    double width;
    uint32_t sizeUnit;
    double resolution;
    uint32_t resolutionUnit;
    uint8_t constrainProportions;  // bit 0
    uint32_t interpolation;        // enumeration value of type 'Intp'
    uint8_t scaleStyles;           // bit 0
};

// The frame layer effect.
struct PELayerEffectsFrameStr {
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t size;    // pixels
    uint32_t style;  // enumeration value of type 'FStl'
};

// One straight line drawn as a shape layer; the points in '#Rlt'.
struct PELineToolStr {
    double startX;
    double startY;
    double endX;
    double endY;
    int32_t width;  // pixels
    int32_t red;
    int32_t green;
    int32_t blue;
};

// The properties of the current layer.
struct PEGetLayerInfoInfoStr {
    char name[kActionTextFieldSize];
    uint8_t visible;
    int32_t opacity;
    uint32_t blendMode;  // 'null' when not of type 'BlnM'
    int32_t layerID;
    uint8_t preserveTransparency;
    uint8_t layerEffectsVisible;
    int32_t globalAngle;
    uint8_t background;
    uint32_t boundsUnit;
    int32_t fillOpacity;
    PEGetImgLangeStr bounds;
};

// The choice of a layer: by identifier when byName is clear, by name when it is set and the name
// is given, else the target layer.
struct PEChengeLayerIndexInfoStr {
    uint8_t byName;  // bit 0
    const char* name;
    uint32_t layerID;
    uint32_t targetIndex;
};

// The start point of a paint-bucket fill.
enum PEFillToolMode : uint32_t {
    kFillAtOrigin = 0,     // (1, 1) in pixels
    kFillInRectangle = 1,  // the rectangle selected, one pixel inside its top-left corner
    kFillAtPoint = 2,      // the given point
};

// A paint-bucket fill.
struct PEFillToolInfoStr {
    uint32_t mode;  // PEFillToolMode
    PEGetImgLangeStr rectangle;
    PEGetImgLangeStr point;  // top is the horizontal position, left the vertical one
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t tolerance;
    uint8_t sampleMerged;
    uint8_t antiAliasing;
    double opacity;  // percent
    uint8_t contiguous;
};

// A free transform.
struct PELayerTransformInfoStr {
    double horizontalOffset;
    double verticalOffset;
    uint32_t offsetUnit;  // 0: no offset
    double width;
    double height;
    uint32_t sizeUnit;  // 0: no size
    double angle;       // degrees
    double horizontalSkew;
    double verticalSkew;
};

// A point-text layer with one run of text.
struct PEMakeTextLayerInfoStr {
    const char* text;  // UTF-8
    double x;
    double y;
    uint32_t alignment;  // enumeration value of type 'Alg '
    double size;         // points
    double red;
    double green;
    double blue;
    const char* font;  // the font's PostScript name
};

// A JPEG export of the current document through the host's web export.
struct PESaveForWebInfoStr {
    const char* path;
    int32_t quality;
};

}  // namespace layout
