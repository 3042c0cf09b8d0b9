// The user's canvas sizes as the custom canvas-size dialog edits them: the rows it shows (the
// image's size, the shipped sizes, the user's sizes), the checks of a new size's name, and the
// user list's additions and deletions within its capacity.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/canvas_list_records.h"

namespace layout {

/// A new size's name holds at most this many UTF-8 bytes.
inline constexpr std::size_t kMostCanvasNameBytes = 100;

/// The shipped and the user sizes in use: counts held within their arrays.
int32_t shippedSizeCount(const XMLFileDataInfoStr& lists);
int32_t userSizeCount(const XMLFileDataInfoStr& lists);

/// Where a table row lies: row 0 is the image's size, then the shipped sizes, then the user's.
enum class CanvasRowKind { image, shipped, user, none };
CanvasRowKind canvasRowKind(const XMLFileDataInfoStr& lists, int row);
/// The record of a shipped or user row, else null.
const PaperSizeDataStr* canvasRowRecord(const XMLFileDataInfoStr& lists, int row);

/// The string-table key of what is wrong with `name` as a new size's name among the names the
/// table shows (compared exactly), or null when it may be added: empty, longer than
/// kMostCanvasNameBytes, already shown, or nothing but spaces.
const char* newCanvasNameError(std::string_view name, const std::vector<std::string>& shownNames);

/// Appends a user size (identifier 0) when the list has room; false when it is full.
bool appendUserSize(XMLFileDataInfoStr& lists, std::string_view name, double width, double height);
/// Removes the user size at `index`, moving the later ones down; false when there is none.
bool removeUserSize(XMLFileDataInfoStr& lists, int32_t index);

}  // namespace layout
