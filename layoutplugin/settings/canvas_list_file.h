// The canvas-size list file "OrvaneLayout_Canvas.xml": root "OrvaneLayoutPlugIn", one "PaperSize",
// and per size a "Paper" with "ID", "Name", "Horizontal" and "Vertical" (millimetres).
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "settings/canvas_list_records.h"

namespace layout {

inline constexpr const char* kCanvasListFileName = "OrvaneLayout_Canvas.xml";

/// Reads the list at `path` into `list` (room for `capacity` zeroed records, or for one per
/// "Paper" when `capacity` is 0) and `count`; with `widthOnly` "Vertical" is not read. No more
/// than the capacity is read. kCanvasListOk, kCanvasListBadForm (the form is wrong or no size is
/// usable) or kCanvasListNotXml; on a failure `list` and `count` are left as they were.
int32_t loadPaperSizeFromXML(const std::filesystem::path& path, std::vector<PaperSizeDataStr>& list,
                             int32_t& count, uint32_t capacity, bool widthOnly);

/// What a read of the user's list left out of its file.
enum class UserListLoss {
    nothing,    ///< every size of the file is in the list (none, for a list with no size)
    someSizes,  ///< the file holds sizes the list does not: outside the limits, or past its room
    wholeFile,  ///< nothing was read: the file is missing, not XML or not of the list's form
};

/// Reads the user's list at `path` as loadPaperSizeFromXML does with room for kUserCanvasCapacity
/// sizes, keeping only the sizes within the canvas limits (withinCanvasLimits); `loss` tells what
/// the list leaves out of the file.
int32_t loadUserCanvasList(const std::filesystem::path& path, std::vector<PaperSizeDataStr>& list,
                           int32_t& count, UserListLoss& loss);

/// Writes the first `count` records of `list` to `path`, replacing any earlier file atomically
/// (the folder is created when its parent exists); a refused file that could not be set aside
/// (settings/unreadable_layout_files.h) is left as it is. kCanvasListOk or kCanvasListWriteFailed,
/// errno telling why (EEXIST for the refused file left as it is).
int32_t createPaperSizeFromXML(const std::filesystem::path& path,
                               std::span<const PaperSizeDataStr> list, int32_t count);

/// Fills `list` (its size is the capacity) from the "Paper" elements in document order: the name
/// cut to whole characters of at most 127 bytes, the sizes and the id; sizes with a zero width (or
/// height, unless `widthOnly`) are dropped. `count` is the number kept; kCanvasListOk, or
/// kCanvasListNotXml when none was kept.
int32_t getXMLListToPaperSizeData(std::span<const xmlNode* const> papers, bool widthOnly,
                                  std::span<PaperSizeDataStr> list, int32_t& count);

}  // namespace layout
