// Answers the preview geometry for cases read from standard input, one a line, for a reference
// written independently of it (geometry_reference.py).
//
//   refresh frame=0,0,500,400 visible=0,0,500,400 select=0 res=300 paperW=2100 paperH=2970
//           roll=6100 imgW=3000 imgH=2000 hres=300 vres=300 pm=30,30,30,30 bm=-30,-30,-30,-30 ...
//   -> every field the refresh computes, as name=value or name=x,y,width,height
//   magnify <the same keys> width=W
//   -> the refresh's fields, then magnification=M size=W,H
//   mouse <the same keys> point=X,Y diff=DX,DY
//   -> the refresh's fields, then offset=X,Y
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "preview/preview_geometry.h"
#include "support/probe_fields.h"

namespace {

using namespace preview;
using Fields = testsupport::ProbeFields;

// Splits a comma-separated value into its numbers: "30,30,30,30" gives four and "300" gives one.
// An absent key and an empty value both give an empty list, which the readers below turn into
// zeros. An item strtod cannot read counts as 0, so a mistyped number is not reported.
std::vector<double> numbers(const Fields& fields, const std::string& key) {
    std::vector<double> values;
    const auto found = fields.find(key);
    if (found == fields.end()) {
        return values;
    }
    std::istringstream list(found->second);
    std::string item;
    while (std::getline(list, item, ',')) {
        values.push_back(std::strtod(item.c_str(), nullptr));
    }
    return values;
}

// Takes the first number of the list, or 0 for an absent key, so a case line needs to name just
// the keys that matter to it.
double real(const Fields& fields, const std::string& key) {
    const std::vector<double> values = numbers(fields, key);
    return values.empty() ? 0 : values.front();
}

template <typename Integer>
Integer integer(const Fields& fields, const std::string& key) {
    return static_cast<Integer>(real(fields, key));
}

// A list of any length but four gives the default rectangle, not a partly filled one.
ui::Rect rect(const Fields& fields, const std::string& key) {
    const std::vector<double> v = numbers(fields, key);
    return v.size() == 4 ? ui::Rect{v[0], v[1], v[2], v[3]} : ui::Rect{};
}

ui::Point point(const Fields& fields, const std::string& key) {
    const std::vector<double> v = numbers(fields, key);
    return v.size() == 2 ? ui::Point{v[0], v[1]} : ui::Point{};
}

// The four numbers fill the struct in its declaration order, each cut to a whole tenth.
MarginTenths margins(const Fields& fields, const std::string& key) {
    const std::vector<double> v = numbers(fields, key);
    if (v.size() != 4) {
        return {};
    }
    return {static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
            static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3])};
}

// Each field assigned here comes from the line, so an absent key means 0 even where PreviewState
// has another default. Fields not assigned here, such as m_clopRect, start at the struct's
// default.
PreviewState stateOf(const Fields& f) {
    PreviewState s;
    s.m_frameRect = rect(f, "frame");
    s.m_visibleRect = rect(f, "visible");
    s.m_previewSelect = integer<std::int32_t>(f, "select");
    s.m_showCaption = integer<std::uint8_t>(f, "caption");
    // One key sets both input resolutions, while the image's own two are read separately from hres
    // and vres.
    s.m_inputHRes = s.m_inputVRes = real(f, "res");
    s.m_noFrame = integer<std::uint8_t>(f, "noFrame");
    s.m_expansionReduction = integer<std::uint8_t>(f, "expansion");
    s.m_fitType = integer<std::int32_t>(f, "fit");
    s.m_magnification = real(f, "mag");
    s.m_printDirection = integer<std::int32_t>(f, "dir");
    s.m_printLayout = integer<std::int32_t>(f, "layout");
    s.m_rollLayout = integer<std::int32_t>(f, "rollLayout");
    // The code left by an earlier refresh is an input too: getMarginAndPosition keeps it when the
    // fit type or layout is outside the known values.
    s.m_layout_printPosition = integer<std::int32_t>(f, "previousCode");
    s.m_layout_Top = real(f, "top");
    s.m_layout_Left = real(f, "left");
    s.m_paperSource = integer<std::int32_t>(f, "source");
    s.m_paperWidth_mm = integer<std::int32_t>(f, "paperW");
    s.m_paperHeight_mm = integer<std::int32_t>(f, "paperH");
    s.m_rollWidth.rollPaperWidth = integer<std::int32_t>(f, "roll");
    s.m_image_width = integer<std::uint32_t>(f, "imgW");
    s.m_image_height = integer<std::uint32_t>(f, "imgH");
    s.m_image_width_imagePV = integer<std::uint32_t>(f, "pvW");
    s.m_image_height_imagePV = integer<std::uint32_t>(f, "pvH");
    s.m_base_image_width = integer<std::uint32_t>(f, "baseW");
    s.m_base_image_height = integer<std::uint32_t>(f, "baseH");
    s.m_imageHRes = real(f, "hres");
    s.m_imageVRes = real(f, "vres");
    s.m_clopFlag = integer<std::uint8_t>(f, "clop");
    s.m_selRangePrint = integer<std::uint8_t>(f, "range");
    s.m_baseClopRect = rect(f, "base");
    return s;
}

GeometryInputs inputsOf(const Fields& f) {
    GeometryInputs in;
    in.infoPosition = integer<std::int32_t>(f, "info");
    in.printerMargins = margins(f, "pm");
    in.borderlessMargins = margins(f, "bm");
    in.customPaperSizeKnown = integer<int>(f, "limits") != 0;
    in.maxCustomLength = integer<std::uint32_t>(f, "maxLen");
    in.minCustomLength = integer<std::uint32_t>(f, "minLen");
    return in;
}

// Seventeen significant digits let a double be read back exactly, so the comparison loses nothing
// in the text. Integer fields arrive converted to double and print without a fraction.
void print(const char* name, double value) {
    std::printf(" %s=%.17g", name, value);
}

void print(const char* name, const ui::Rect& r) {
    std::printf(" %s=%.17g,%.17g,%.17g,%.17g", name, r.x, r.y, r.width, r.height);
}

void printRefresh(const PreviewState& s, const ui::Rect& modelClop) {
    print("code", s.m_layout_printPosition);
    print("topPosition", s.m_TopPosition);
    print("leftPosition", s.m_LeftPosition);
    // The rectangle is just a carrier for four numbers here and in the next call: left, top,
    // right, bottom, not a position and a size.
    print("margins", ui::Rect{s.m_LMargin, s.m_TMargin, s.m_RMargin, s.m_BMargin});
    print("borderless", ui::Rect{s.m_LBorderlessMargin, s.m_TBorderlessMargin,
                                 s.m_RBorderlessMargin, s.m_BBorderlessMargin});
    print("paperPixelsW", s.m_paperWidth);
    print("paperPixelsH", s.m_paperHeight);
    print("offsetX", s.m_imgOffset_x);
    print("offsetY", s.m_imgOffset_y);
    print("imagePV", s.m_imageRect_imagePV);
    print("originPV", s.m_originImageRect_imagePV);
    print("paperLayout", s.m_paperRect_layoutPV);
    print("pageLayout", s.m_pageRect_layoutPV);
    print("captionLayout", s.m_captionRect_layoutPV);
    print("ioLayout", s.m_ioImageRect_layoutPV);
    print("imageLayout", s.m_imageRect_layoutPV);
    print("captionSizeLayout", s.m_captionTextSize_layoutPV);
    print("saveW", s.m_save_image_width);
    print("saveH", s.m_save_image_height);
    print("cornerTL", s.m_corner_TL);
    print("cornerTR", s.m_corner_TR);
    print("cornerBL", s.m_corner_BL);
    print("cornerBR", s.m_corner_BR);
    print("hitTL", s.m_mouse_corner_TL);
    print("hitBR", s.m_mouse_corner_BR);
    print("rollPaper", s.m_rollPaperRect);
    print("rollPage", s.m_rollPageRect);
    print("paperRoll", s.m_paperRect_rollPV);
    print("pageRoll", s.m_pageRect_rollPV);
    print("captionRoll", s.m_captionRect_rollPV);
    print("ioRoll", s.m_ioImageRect_rollPV);
    print("imageRoll", s.m_imageRect_rollPV);
    print("scrollDiff", s.m_scrollDiff_rollPV);
    print("captionSizeRoll", s.m_captionTextSize_rollPV);
    print("clopRect", s.m_clopRect);
    // Printed beside clopRect because the two can differ: without an applicable selection
    // getClopRect returns the zero rectangle and leaves m_clopRect as it was.
    print("modelClop", modelClop);
    print("captionHidden", s.capTextView.hidden ? 1 : 0);
    print("captionSize", s.capTextView.m_captionTextSize);
    print("captionFrame", s.capTextView.frame);
    print("captionEnable", s.capTextView.m_enableRect);
    print("captionPage", s.capTextView.m_pageRect);
}

// Runs one whole refresh on a state built afresh, so no case depends on the one before. The
// refresh's fields are printed before the extra step of magnify or mouse changes the state. A
// command other than these two gets the refresh's fields alone.
void answer(const std::string& command, const Fields& f) {
    PreviewState s = stateOf(f);
    const GeometryInputs in = inputsOf(f);
    getMarginAndPosition(s, in);
    getPixelPaperSize(s);
    getOffsetFromPositionValue(s);
    getPreviewPaperRect(s, in);
    getPreviewImageRect(s);
    const ui::Rect modelClop = getClopRect(s);
    setupCaptionRect(s, in);
    printRefresh(s, modelClop);
    if (command == "magnify") {
        // Both variables are printed after the call, so the size shows what calcMagnification left
        // in them.
        double width = real(f, "width");
        double height = 0;
        calcMagnification(s, width, height);
        print("magnification", s.m_magnification);
        print("size", ui::Rect{0, 0, width, height});
    } else if (command == "mouse") {
        const ui::Point diff = point(f, "diff");
        // The grab difference is not among the fields stateOf fills, so it has to be set before
        // the offset is asked for.
        s.m_diff_x = diff.x;
        s.m_diff_y = diff.y;
        getOffsetFromMousePt(s, point(f, "point"));
        // The last two numbers are padding: offset=X,Y is followed by two zeros.
        print("offset", ui::Rect{s.m_imgOffset_x, s.m_imgOffset_y, 0, 0});
    }
    std::printf("\n");
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        answer(command, testsupport::readProbeFields(words));
        // Output to a pipe is normally held back until a buffer fills. Flushing after each answer
        // lets a caller that waits for it before sending the next case go on.
        std::fflush(stdout);
    }
    return 0;
}
