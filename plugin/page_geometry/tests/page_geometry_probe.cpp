// Answers the page setup arithmetic for cases read from standard input, one a line, for a
// reference written independently of it (page_geometry_reference_test.py).
//
//   size unit=2 res=1 noFrame=0 expansion=1 fit=0 mag=0 dir=0 paperW=2100 paperH=2970 roll=6100
//        top=30 left=30 bottom=30 right=30 bTop=-30 bLeft=-30 bBottom=-30 bRight=-30 width=3000
//        height=2000 hres=300 vres=300 range=0 cropW=0 cropH=0 limit=1800000
//   -> out=W,H in=W,H check=CODE outText=W,H rollDots=A paperDots=AW,AH
//   position unit=4 text=4.02
//   -> value=V entry=ENTRY
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "page_geometry/field_values.h"
#include "page_geometry/image_size.h"
#include "page_geometry/length_texts.h"
#include "support/probe_fields.h"

namespace {

using namespace page_geometry;
using Fields = testsupport::ProbeFields;

// A key left out of the line counts as 0, so a case needs to name just the fields that matter to
// it. A value that is present must start with a number, because std::stol throws otherwise and
// nothing here catches it.
std::int32_t integer(const Fields& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found == fields.end() ? 0 : static_cast<std::int32_t>(std::stol(found->second));
}

// Missing keys give 0 as in integer(), but text that is not a number also gives 0 here, since
// strtod does not throw.
double real(const Fields& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found == fields.end() ? 0 : std::strtod(found->second.c_str(), nullptr);
}

// Fills one PageSettings from the line, runs each calculation on it and prints all the results
// together, so the reference can compare intermediate values as well as the final check code.
void answerSize(const Fields& f) {
    PageSettings s;
    s.unit = integer(f, "unit");
    s.inputResolution = integer(f, "res");
    s.noFrame = integer(f, "noFrame") != 0;
    s.expansionReduction = integer(f, "expansion") != 0;
    s.fitType = integer(f, "fit");
    s.magnification = integer(f, "mag");
    s.printDirection = integer(f, "dir");
    s.paperWidth = integer(f, "paperW");
    s.paperHeight = integer(f, "paperH");
    s.rollPaperWidth = integer(f, "roll");
    // The braces fill the margins by position, in the order top, left, bottom, right. All four are
    // integers, so a swapped pair would still compile and quietly change the answers.
    s.printerMargins = {integer(f, "top"), integer(f, "left"), integer(f, "bottom"),
                        integer(f, "right")};
    s.borderlessMargins = {integer(f, "bTop"), integer(f, "bLeft"), integer(f, "bBottom"),
                           integer(f, "bRight")};
    s.image = {integer(f, "width"), integer(f, "height"),     integer(f, "hres"),
               integer(f, "vres"),  integer(f, "range") != 0, real(f, "cropW"),
               real(f, "cropH")};
    const ImageSize out = calcOutputImageSize(s);
    const ImageSize in = calcInputImageSize(s.image, s.unit);
    // The resolution code is converted once, and the same result goes to both the sheet and the
    // roll calculation.
    const std::int32_t dpi = outputResolution(s.inputResolution);
    const ImageSize paper = paperAvailableDots(s.paperWidth, s.paperHeight, s.printerMargins, dpi);
    // The roll figure is given the left and right borderless margins, while the sheet figure above
    // was given the printer margins. The length texts use a point as their mark, whatever the
    // system's language.
    std::cout << "out=" << out.width << ',' << out.height << " in=" << in.width << ',' << in.height
              << " check=" << checkIamgeSize(s, static_cast<std::uint32_t>(integer(f, "limit")))
              << " outText=" << lengthText(out.width, s.unit, ".") << ','
              << lengthText(out.height, s.unit, ".") << " rollDots="
              << rollAvailableDots(s.rollPaperWidth, s.borderlessMargins.left,
                                   s.borderlessMargins.right, dpi)
              << " paperDots=" << paper.width << ',' << paper.height << '\n';
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when FieldEntry grows.
const char* entryName(FieldEntry entry) {
    switch (entry) {
        case FieldEntry::within:
            return "within";
        case FieldEntry::empty:
            return "empty";
        case FieldEntry::notANumber:
            return "notANumber";
        case FieldEntry::belowMinimum:
            return "belowMinimum";
        case FieldEntry::aboveMaximum:
            return "aboveMaximum";
    }
    return "?";
}

void answerPosition(const Fields& f) {
    const auto text = f.find("text");
    // A line without a text field is treated as an empty entry rather than skipped, so it still
    // gets an answer.
    const FieldValue position =
        positionFromText(text == f.end() ? "" : text->second, integer(f, "unit"), ".");
    std::cout << "value=" << position.value << " entry=" << entryName(position.entry) << '\n';
}

}  // namespace

int main() {
    std::string text;
    // Each input line yields exactly one output line, an empty or unknown one included, so answers
    // can be matched to cases by their order.
    while (std::getline(std::cin, text)) {
        std::istringstream line(text);
        std::string command;
        line >> command;
        // The command word has already been taken from the stream, so the field reader starts at
        // the first key.
        const Fields fields = testsupport::readProbeFields(line);
        if (command == "size") {
            answerSize(fields);
        } else if (command == "position") {
            answerPosition(fields);
        } else {
            std::cout << "unknown\n";
        }
    }
    return 0;
}
