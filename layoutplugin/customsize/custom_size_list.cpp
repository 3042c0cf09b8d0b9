/*
 * Translates rows of the dialog's table into records of the shipped and user arrays, and edits the
 * user array in place. Both arrays are read through counts clamped to what they hold, so a row is
 * classified first and only then turned into an index. Additions and removals keep the used
 * records packed at the front, which the row arithmetic relies on.
 */
#include "customsize/custom_size_list.h"

#include <algorithm>

#include "settings/text_field.h"

namespace layout {
namespace {

int32_t countWithin(int32_t count, std::size_t held) {
    return std::clamp<int32_t>(count, 0, static_cast<int32_t>(held));
}

}  // namespace

int32_t shippedSizeCount(const XMLFileDataInfoStr& lists) {
    return countWithin(lists.CanvasTempCount, lists.CanvasTempData.size());
}

int32_t userSizeCount(const XMLFileDataInfoStr& lists) {
    return countWithin(lists.CustomCanvasCount,
                       std::min<std::size_t>(lists.CustomCanvasData.size(), kUserCanvasCapacity));
}

CanvasRowKind canvasRowKind(const XMLFileDataInfoStr& lists, int row) {
    const int shipped = shippedSizeCount(lists);
    if (row == 0) {
        return CanvasRowKind::image;
    }
    if (row > 0 && row <= shipped) {
        return CanvasRowKind::shipped;
    }
    // With two shipped sizes and one user size, row 3 is the user's and row 4 is none.
    if (row > shipped && row <= shipped + userSizeCount(lists)) {
        return CanvasRowKind::user;
    }
    return CanvasRowKind::none;
}

const PaperSizeDataStr* canvasRowRecord(const XMLFileDataInfoStr& lists, int row) {
    const int shipped = shippedSizeCount(lists);
    switch (canvasRowKind(lists, row)) {
        case CanvasRowKind::shipped:
            return &lists.CanvasTempData[static_cast<std::size_t>(row - 1)];
        case CanvasRowKind::user:
            return &lists.CustomCanvasData[static_cast<std::size_t>(row - 1 - shipped)];
        default:
            return nullptr;
    }
}

const char* newCanvasNameError(std::string_view name, const std::vector<std::string>& shownNames) {
    if (name.empty()) {
        // Tested before the blank check, which an empty name would also meet, so that it gets its
        // own message.
        return "STR_ERR_CREATEPAPER5";
    }
    if (name.size() > kMostCanvasNameBytes) {
        return "STR_ERR_CREATEPAPER6";
    }
    if (std::find(shownNames.begin(), shownNames.end(), name) != shownNames.end()) {
        return "STR_ERR_CREATEPAPER7";
    }
    if (name.find_first_not_of(' ') == std::string_view::npos) {
        return "STR_ERR_CREATEPAPER8";
    }
    return nullptr;
}

bool appendUserSize(XMLFileDataInfoStr& lists, std::string_view name, double width, double height) {
    const int32_t count = userSizeCount(lists);
    if (count >= static_cast<int32_t>(kUserCanvasCapacity)) {
        return false;
    }
    // Grows only when no spare record follows the used ones; growing can invalidate pointers from
    // canvasRowRecord.
    if (lists.CustomCanvasData.size() <= static_cast<std::size_t>(count)) {
        lists.CustomCanvasData.resize(static_cast<std::size_t>(count) + 1);
    }
    PaperSizeDataStr& size = lists.CustomCanvasData[static_cast<std::size_t>(count)];
    // A reused record may hold old values; resetting it also gives the identifier 0.
    size = PaperSizeDataStr{};
    copyTextField(name, size.Name);
    size.Horizontal = width;
    size.Vertical = height;
    lists.CustomCanvasCount = count + 1;
    return true;
}

bool removeUserSize(XMLFileDataInfoStr& lists, int32_t index) {
    const int32_t count = userSizeCount(lists);
    if (index < 0 || index >= count) {
        return false;
    }
    const auto first = lists.CustomCanvasData.begin();
    // Moving forwards is sound for this overlap because the target starts first: removing index 0
    // of A, B, C leaves B, C and a cleared third record.
    std::move(first + index + 1, first + count, first + index);
    lists.CustomCanvasData[static_cast<std::size_t>(count - 1)] = PaperSizeDataStr{};
    lists.CustomCanvasCount = count - 1;
    return true;
}

}  // namespace layout
