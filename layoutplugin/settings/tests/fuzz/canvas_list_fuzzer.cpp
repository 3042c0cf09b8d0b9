// Canvas-size list files from outside: a list read holds at least one usable size and never more
// than its capacity, every name is whole UTF-8 that fits its field, a failed read leaves the
// caller's list alone, and whatever was read is written back as XML that reads again.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "cf/list_text.h"
#include "settings/canvas_list_codes.h"
#include "settings/canvas_list_file.h"
#include "settings/text_field.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"
#include "support/temporary_folder.h"

namespace {

using layout::PaperSizeDataStr;

// The capacity is taken from the input up to a little past the user list's.
constexpr uint8_t kLargestCapacity = 63;

const testsupport::TemporaryFolder& folder() {
    static const testsupport::TemporaryFolder made;
    return made;
}

void checkList(const std::vector<PaperSizeDataStr>& list, int32_t count, uint32_t capacity,
               bool widthOnly) {
    testsupport::fuzzRequire(count >= 1, "a list read holds a size");
    testsupport::fuzzRequire(capacity == 0 || list.size() == capacity, "room for the capacity");
    testsupport::fuzzRequire(static_cast<std::size_t>(count) <= list.size(), "within the room");
    for (int32_t i = 0; i < count; ++i) {
        const PaperSizeDataStr& size = list[static_cast<std::size_t>(i)];
        testsupport::fuzzRequire(size.Horizontal != 0.0 && std::isfinite(size.Horizontal),
                                 "a width");
        testsupport::fuzzRequire(
            widthOnly || (size.Vertical != 0.0 && std::isfinite(size.Vertical)),
            "a height unless only the width is read");
        const std::string_view name = layout::textFieldView(size.Name);
        testsupport::fuzzRequire(name.size() < layout::kListTextFieldSize, "the name is ended");
        testsupport::fuzzRequire(cf::isListText(name), "the name is whole UTF-8");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::FuzzInput input(data, size);
    const uint32_t capacity = input.take<uint8_t>() % (kLargestCapacity + 1);
    const bool widthOnly = (input.take<uint8_t>() & 1) != 0;
    const std::filesystem::path file = folder().path() / "OrvaneLayout_Canvas.xml";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.rest().data()),
                  static_cast<std::streamsize>(input.rest().size()));
    }
    std::vector<PaperSizeDataStr> list(1, PaperSizeDataStr{});
    list[0].Horizontal = -1.0;
    int32_t count = -1;
    const int32_t result = layout::loadPaperSizeFromXML(file, list, count, capacity, widthOnly);
    if (result != layout::kCanvasListOk) {
        testsupport::fuzzRequire(
            result == layout::kCanvasListBadForm || result == layout::kCanvasListNotXml,
            "a known result");
        testsupport::fuzzRequire(count == -1 && list.size() == 1 && list[0].Horizontal == -1.0,
                                 "a failed read leaves the list alone");
        return 0;
    }
    checkList(list, count, capacity, widthOnly);

    testsupport::fuzzRequire(
        layout::createPaperSizeFromXML(file, list, count) == layout::kCanvasListOk,
        "the list is written");
    std::vector<PaperSizeDataStr> again;
    int32_t againCount = 0;
    testsupport::fuzzRequire(layout::loadPaperSizeFromXML(file, again, againCount, 0, widthOnly) !=
                                 layout::kCanvasListNotXml,
                             "what is written is XML");
    return 0;
}
