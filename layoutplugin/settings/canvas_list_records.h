// The lists of one layout dialog: the print plug-ins found, the shipped canvas sizes and the user's
// own canvas sizes, each a contiguous array of records beside its count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace layout {

/// Bytes of every text field of the list records, the terminating zero included.
inline constexpr std::size_t kListTextFieldSize = 128;
/// The user list holds at most this many canvas sizes.
inline constexpr uint32_t kUserCanvasCapacity = 50;

/// One canvas size.
struct PaperSizeDataStr {
    uint32_t ID;                    // not 0: Name is a string-table key of the shipped list
    char Name[kListTextFieldSize];  // UTF-8, zero-terminated
    double Horizontal;              // millimetres
    double Vertical;                // millimetres
};

/// Four lengths of a device description: a margin (left, top, right, bottom), or a limit (maximum
/// width, maximum height, minimum width, minimum height).
struct DoubleRect {
    double left;
    double top;
    double right;
    double bottom;
};

/// A device description; the layout dialog keeps its print plug-ins in these records, with the
/// plug-in's menu name in PrintPlugin.
struct XMLDATADeviceStr {
    char PrinterName[kListTextFieldSize];
    char PrintPlugin[kListTextFieldSize];
    char PrintPlginFile[kListTextFieldSize];
    DoubleRect RollMargin;
    DoubleRect CutMargin;
    DoubleRect CasetteMargin;
    DoubleRect RollLimit;
    DoubleRect CutLimit;
    DoubleRect CasetteLimit;
};

/// The lists of one layout dialog. Each array may be longer than its count (the user list keeps
/// room for kUserCanvasCapacity sizes); only the first `count` records are in use.
struct XMLFileDataInfoStr {
    int32_t DeviceCount = 0;
    std::vector<XMLDATADeviceStr> DeviceData;
    int32_t CanvasTempCount = 0;
    std::vector<PaperSizeDataStr> CanvasTempData;
    int32_t CustomCanvasCount = 0;
    std::vector<PaperSizeDataStr> CustomCanvasData;
};

/// Releases the three lists of `info` and sets their counts to 0.
void delXMLpreffile(XMLFileDataInfoStr& info);

}  // namespace layout
