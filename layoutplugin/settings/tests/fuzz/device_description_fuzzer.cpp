// Device descriptions from outside: a description read has whole UTF-8 names that fit their
// fields and finite margins and limits, and a failed read leaves the caller's record alone.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>

#include "cf/list_text.h"
#include "settings/canvas_list_codes.h"
#include "settings/device_description_file.h"
#include "settings/text_field.h"
#include "support/fuzz_check.h"
#include "support/temporary_folder.h"

namespace {

using layout::DoubleRect;
using layout::XMLDATADeviceStr;

// What the caller's record holds before a read.
constexpr const char* kKeptName = "kept";
// No read check would settle for zero here: the record starts zeroed, so only a value other than
// zero can show that a failed read reset the field.
constexpr double kKeptLength = -1.0;

// The folder is made on the first call and shared by the later inputs of the process, so each run
// truncates and rewrites the same file in it.
const testsupport::TemporaryFolder& folder() {
    static const testsupport::TemporaryFolder made;
    return made;
}

// Taking the array by reference keeps its length in the type, so only fields of exactly
// kListTextFieldSize bytes compile. The view must be shorter than that, which leaves a byte for
// the terminator.
void checkName(const char (&field)[layout::kListTextFieldSize]) {
    const std::string_view name = layout::textFieldView(field);
    testsupport::fuzzRequire(name.size() < layout::kListTextFieldSize, "the name is ended");
    testsupport::fuzzRequire(cf::isListText(name), "the name is whole UTF-8");
}

void checkRect(const DoubleRect& rect) {
    for (const double length : {rect.left, rect.top, rect.right, rect.bottom}) {
        testsupport::fuzzRequire(std::isfinite(length), "a finite length");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = folder().path() / "device.xml";
    {
        // The inner block closes the stream before the read below; otherwise bytes still in its
        // buffer could be absent from the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    XMLDATADeviceStr device{};
    // One text field and one number are marked, so a failed read that touched either kind of field
    // is caught by the comparison after it.
    layout::copyTextField(kKeptName, device.PrinterName);
    device.RollMargin.left = kKeptLength;
    const int32_t result = layout::loadDeviceDataFromXML(file, device);
    if (result != layout::kCanvasListOk) {
        testsupport::fuzzRequire(
            result == layout::kCanvasListBadForm || result == layout::kCanvasListNotXml,
            "a known result");
        testsupport::fuzzRequire(layout::textFieldView(device.PrinterName) == kKeptName &&
                                     device.RollMargin.left == kKeptLength,
                                 "a failed read leaves the record alone");
        return 0;
    }
    checkName(device.PrinterName);
    checkName(device.PrintPlugin);
    checkName(device.PrintPlginFile);
    for (const DoubleRect& rect : {device.RollMargin, device.CutMargin, device.CasetteMargin,
                                   device.RollLimit, device.CutLimit, device.CasetteLimit}) {
        checkRect(rect);
    }
    return 0;
}
