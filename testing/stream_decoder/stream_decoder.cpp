// The stream decoder: PJL header, raster-language commands, raster rows.
#include "stream_decoder/stream_decoder.h"

#include <algorithm>
#include <optional>

#include "stream_decoder/escape_parser.h"
#include "stream_decoder/row_decoding.h"
#include "stream_decoder/sample_reader.h"

namespace streamdecoder {

namespace {

// Counts ESC as one byte, with no terminator, since opening() compares exactly this many.
constexpr std::size_t kUniversalExitBytes = 9;
constexpr std::uint8_t kUniversalExit[kUniversalExitBytes] = {0x1B, '%', '-', '1', '2',
                                                              '3',  '4', '5', 'X'};
// Largest data count accepted for one command, 268,435,456 bytes; data() checks it before
// converting the count to std::size_t.
constexpr std::int64_t kMaxDataBytes = std::int64_t{1} << 28;

// Recognises the exit once it has been parsed as an ordinary sequence; opening() compares the raw
// bytes instead, because there the stream may stop partway through.
bool isUniversalExit(const EscapeSequence& s) {
    return s.family == "%" && s.fields.size() == 1 && s.fields[0].value == -12345 &&
           s.fields[0].parameter == 'X';
}

// Plane depths of an image configuration block, in plane order.
std::optional<std::vector<int>> configuredDepths(std::span<const std::uint8_t> b) {
    // Takes byte positions in the block, listed in plane order, and returns the depths found
    // there.
    auto slots = [&](std::initializer_list<int> order) {
        std::vector<int> depths(order.size());
        std::transform(order.begin(), order.end(), depths.begin(),
                       [&](int i) { return b[static_cast<std::size_t>(i)]; });
        return depths;
    };
    // Slot positions in the blocks: 6-byte blocks hold slots 0-2 at 3-5; 10- and 12-byte
    // blocks slot 6 at 6, 3-5 at 7-9, and (12 bytes) 7, 8 at 10, 11 and 9 at 2.
    if (b.size() == 6 && b[1] == 3) {
        return slots({3, 4, 5});
    }
    if (b.size() == 10 && b[1] == 1) {
        return slots({6});
    }
    if (b.size() == 10 && b[1] == 4) {
        return slots({6, 7, 8, 9});
    }
    if (b.size() == 12 && b[1] == 6) {
        // Byte order and plane order differ here: the third plane takes its depth from byte 10,
        // the fourth from byte 8.
        return slots({6, 7, 10, 8, 11, 9});
    }
    if (b.size() == 12 && b[1] == 7) {
        return slots({2, 6, 7, 10, 8, 11, 9});
    }
    return std::nullopt;
}

// Decodes one stream in a single pass: header() consumes the exit and PJL lines, then
// rasterLanguage() hands each sequence to command(), which routes data to configure() or rowData()
// and the rest to control(). The steps return false once fail() or cutOff() has recorded a reason,
// and that false must be passed straight up. While raster_ is set, plane_ tells how far the
// current row has come; it is 0 between rows.
class Decoder {
  public:
    explicit Decoder(std::span<const std::uint8_t> stream) : parser_(stream) {}

    // Whatever was decoded before a failure is returned too, with ok left unset. The result is
    // moved out, so a Decoder serves one run.
    DecodedStream run() {
        if (header() && rasterLanguage()) {
            out_.ok = true;
        }
        return std::move(out_);
    }

  private:
    // Returns false so that a caller can record the reason and give up in one statement. The
    // position is where the parser stands now, which can be past the start of the offending
    // command.
    bool fail(const std::string& why) {
        out_.error = "at byte " + std::to_string(parser_.position()) + ": " + why;
        return false;
    }

    // The stream ends where more of the job was due.
    bool cutOff(const std::string& why) {
        out_.cut = true;
        // A nonzero plane_ means the last row lacks planes. It is dropped from rows and rowModes
        // together, as the two run in parallel, so a cut stream keeps whole rows only.
        if (raster_ != nullptr && plane_ != 0) {
            raster_->rows.pop_back();
            raster_->rowModes.pop_back();
        }
        return fail(why);
    }

    std::optional<EscapeSequence> sequence() {
        std::string why;
        auto s = parser_.next(&why);
        if (!s) {
            // A sequence that fails only at the end of the stream is cut off, not wrong.
            parser_.atEnd() ? cutOff(why) : fail(why);
            return std::nullopt;
        }
        return s;
    }

    // Universal exit, then PJL lines up to the entry into the raster language.
    bool header() {
        if (!opening()) {
            return false;
        }
        out_.commands.push_back("ESC%-12345X");
        // The first byte that is not '@' ends the PJL part and must begin the sequence that enters
        // the raster language.
        while (!parser_.atEnd() && parser_.peek() == '@') {
            auto text = parser_.line();
            if (!text) {
                return cutOff("the stream ends inside a PJL line");
            }
            if (text->rfind("@PJL", 0) != 0) {
                return fail("PJL line not of the form \"@PJL ...\\n\"");
            }
            pjlLine(*text);
        }
        // Checks only the lines that did arrive, so a header that stops after a correct "@PJL"
        // counts as cut, while a wrong first line is a fault even at the end of the stream.
        const std::vector<std::string>& lines = out_.pjlLines;
        const bool startsWell =
            (lines.empty() || lines[0] == "@PJL") && (lines.size() < 2 || lines[1] == "@PJL RESET");
        if (startsWell && parser_.atEnd()) {
            return cutOff("the stream ends inside the PJL header");
        }
        if (!startsWell || lines.size() < 2) {
            return fail("PJL header does not start with \"@PJL\" and \"@PJL RESET\"");
        }
        auto enter = sequence();
        if (!enter) {
            return false;
        }
        if (enter->family != "%" || enter->fields.size() != 1 || enter->fields[0].value != 0 ||
            enter->fields[0].parameter != 'A') {
            return fail("PJL header not followed by ESC%0A");
        }
        out_.commands.push_back(describe(*enter));
        return true;
    }

    // The universal exit that opens the stream; a stream that ends inside it is cut.
    bool opening() {
        const std::size_t held = std::min(kUniversalExitBytes, parser_.remaining());
        if (held == 0) {
            return cutOff("the stream is empty");
        }
        // At most the remaining bytes are asked for, so the result can be dereferenced. Comparing
        // that prefix first makes "ESC%-1" at the end a cut stream but "ESC%-2" a faulty one.
        const auto bytes = *parser_.take(held);
        if (!std::equal(bytes.begin(), bytes.end(), kUniversalExit)) {
            return fail("the stream does not open with the universal exit");
        }
        return held == kUniversalExitBytes ||
               cutOff("the stream ends inside the opening universal exit");
    }

    // Each line is kept whole; a SET line also yields a setting, split at the first '=' after the
    // prefix. "@PJL SET A=B=C" gives "A" and "B=C", and a SET line without '=' gives no setting.
    void pjlLine(const std::string& text) {
        out_.pjlLines.push_back(text);
        out_.commands.push_back(text);
        const std::string set = "@PJL SET ";
        if (text.rfind(set, 0) == 0) {
            const std::size_t equals = text.find('=', set.size());
            if (equals != std::string::npos) {
                out_.pjlSettings.emplace_back(text.substr(set.size(), equals - set.size()),
                                              text.substr(equals + 1));
            }
        }
    }

    // Succeeds only at a universal exit that lies outside a raster and is the last thing in the
    // stream. Running out of sequences before that is a cut, not a fault.
    bool rasterLanguage() {
        while (!parser_.atEnd()) {
            auto s = sequence();
            if (!s) {
                return false;
            }
            if (isUniversalExit(*s)) {
                out_.commands.push_back(describe(*s));
                if (raster_) {
                    return fail("universal exit inside a raster");
                }
                return parser_.atEnd() || fail("bytes after the closing universal exit");
            }
            if (!command(*s)) {
                return false;
            }
        }
        return cutOff("the stream does not end with the universal exit");
    }

    // The count is the value of the last field. A missing, negative or too large count is a fault;
    // a valid count that exceeds the remaining bytes is a cut.
    std::optional<std::span<const std::uint8_t>> data(const EscapeSequence& s) {
        const std::int64_t count = s.fields.back().value;
        if (!s.fields.back().hasValue || count < 0 || count > kMaxDataBytes) {
            fail("bad data count in " + describe(s));
            return std::nullopt;
        }
        auto bytes = parser_.take(static_cast<std::size_t>(count));
        if (!bytes) {
            cutOff(describe(s) + " announces more bytes than the stream holds");
        }
        return bytes;
    }

    // Data must be taken here, before the next sequence is parsed, or the payload would be read as
    // commands.
    bool command(const EscapeSequence& s) {
        const std::string text = describe(s);
        const char last = s.fields.empty() ? 0 : s.fields.back().parameter;
        const bool carriesData =
            s.fields.size() == 1 &&
            ((s.family == "*b" && (last == 'V' || last == 'W')) ||
             (s.family == "*v" && last == 'W') || (s.family == "$b" && last == 'W'));
        if (!carriesData) {
            out_.commands.push_back(text);
            return control(s);
        }
        auto bytes = data(s);
        if (!bytes) {
            return false;
        }
        // Listed only once the data is there, with its byte count in brackets.
        out_.commands.push_back(text + " [" + std::to_string(bytes->size()) + "]");
        if (s.family == "$b") {
            out_.generalData.emplace_back(bytes->begin(), bytes->end());
            return true;
        }
        if (s.family == "*v") {
            return configure(*bytes);
        }
        // 'W' closes a row and 'V' delivers an earlier plane, so a three-plane row arrives as V,
        // V, W and a one-plane row as a single W.
        return rowData(*bytes, last == 'W');
    }

    bool control(const EscapeSequence& s) {
        const char last = s.fields.empty() ? 0 : s.fields.back().parameter;
        if (s.twoCharacter && s.family == "E") {
            ++out_.resets;
            // The next whole row after a reset counts as a new page, so resets with no rows
            // between them add none.
            pageHasRows_ = false;
            return !raster_ || fail("reset inside a raster");
        }
        if (s.family == "*p") {
            // A signed value moves relative to the current position.
            for (const EscapeField& f : s.fields) {
                // With the cursor at y 100, a value of 10 moves it to 10 and a value of +10 to
                // 110. A parameter other than 'X' acts on y.
                std::int64_t& axis = f.parameter == 'X' ? x_ : y_;
                axis = f.explicitSign ? axis + f.value : f.value;
            }
            return true;
        }
        if (s.family == "*r" && last == 'A') {
            return startRaster();
        }
        if (s.family == "*r" && last == 'C') {
            return endRaster(s);
        }
        if (s.family == "*b" && last == 'M') {
            return method(s.fields.back().value);
        }
        return true;  // resolution, motion mode, row skip: listed only
    }

    // The depths stay in force for later rasters until another block replaces them. A change
    // inside a raster is refused, as its rows would no longer match the depths copied at its
    // start.
    bool configure(std::span<const std::uint8_t> block) {
        if (raster_) {
            return fail("image configuration inside a raster");
        }
        auto depths = configuredDepths(block);
        if (!depths) {
            return fail("image configuration block of " + std::to_string(block.size()) +
                        " bytes not understood");
        }
        colorSpaceId_ = block[0];
        depths_ = *depths;
        return true;
    }

    bool startRaster() {
        if (raster_) {
            return fail("start raster inside a raster");
        }
        if (depths_.empty()) {
            return fail("start raster before an image configuration");
        }
        Raster r;
        // The raster records the cursor at its start; rowData() moves y_ on afterwards without
        // touching this copy.
        r.x = x_;
        r.y = y_;
        r.colorSpaceId = colorSpaceId_;
        r.depths = depths_;
        out_.rasters.push_back(std::move(r));
        // The pointer stays valid because no other raster can be added while this one is open, so
        // the vector does not reallocate under it.
        raster_ = &out_.rasters.back();
        // A compression method does not carry over: each raster must name one before its first row
        // data.
        mode_.reset();
        plane_ = 0;
        return true;
    }

    // ESC*r<n>C ends a band (the raster, if any, goes on); ESC*rC ends the raster.
    bool endRaster(const EscapeSequence& s) {
        // Ending here would leave a row short of planes, and seed() relies on the previous row
        // having them all.
        if (plane_ != 0) {
            return fail("end of raster or band in the middle of a row");
        }
        if (s.fields.back().hasValue) {
            return true;
        }
        if (!raster_) {
            return fail("end raster outside a raster");
        }
        raster_ = nullptr;
        return true;
    }

    // The method may change between rows but not between the planes of one row. 0 is uncompressed,
    // 2 PackBits, 3 delta row.
    bool method(std::int64_t value) {
        if (!raster_) {
            return fail("compression method outside a raster");
        }
        if (plane_ != 0) {
            return fail("compression method in the middle of a row");
        }
        if (value != 0 && value != 2 && value != 3) {
            return fail("compression method " + std::to_string(value) + " not known");
        }
        mode_ = static_cast<int>(value);
        return true;
    }

    // The seed row of the next plane: the same plane of the raster's previous row, empty in its
    // first row. From its second plane on, the current row is the raster's last.
    std::span<const std::uint8_t> seed() const {
        // Before plane 0 the new row has not been appended, so the previous row is the last entry;
        // for later planes it is the last but one.
        const std::size_t back = plane_ == 0 ? 1 : 2;
        const std::vector<std::vector<Bytes>>& rows = raster_->rows;
        if (rows.size() < back) {
            return {};
        }
        return rows[rows.size() - back][plane_];
    }

    // Decodes one plane and appends it to the current row. A plane that fails to decode is not
    // stored and leaves plane_ unchanged.
    bool rowData(std::span<const std::uint8_t> bytes, bool lastPlane) {
        if (!raster_ || !mode_) {
            return fail("row data outside a raster or before a compression method");
        }
        const std::size_t planes = raster_->depths.size();
        // The closing command must come exactly on the last plane: with three planes, W is
        // accepted only when plane_ is 2 and V only when it is 0 or 1.
        if (lastPlane != (plane_ + 1 == planes)) {
            return fail(lastPlane ? "row ends after plane " + std::to_string(plane_ + 1) + " of " +
                                        std::to_string(planes)
                                  : "more planes than the configuration has");
        }
        std::string why;
        std::optional<Bytes> row;
        switch (*mode_) {
            case 0:
                row = Bytes(bytes.begin(), bytes.end());
                break;
            case 2:
                row = unpackBits(bytes, &why);
                break;
            default:
                // The seed has to be fetched before the new row is appended below, since seed()
                // counts back from the end of rows.
                row = applyDeltaRow(seed(), bytes, &why);
                break;
        }
        if (!row) {
            return fail(why);
        }
        // The first plane opens the row in both lists, keeping rowModes parallel to rows, plane by
        // plane.
        if (plane_ == 0) {
            raster_->rows.emplace_back();
            raster_->rowModes.emplace_back();
        }
        raster_->rows.back().push_back(std::move(*row));
        raster_->rowModes.back().push_back(*mode_);
        plane_ = lastPlane ? 0 : plane_ + 1;
        // Cursor and page count advance only on a complete row, so a row cut off partway counts
        // for neither.
        if (lastPlane) {
            ++y_;  // the printed row moves the cursor down to the next one
            if (!pageHasRows_) {
                pageHasRows_ = true;
                ++out_.pages;
            }
        }
        return true;
    }

    EscapeParser parser_;
    DecodedStream out_;
    // Points into out_.rasters and is null between rasters; the checks for "inside a raster" test
    // it.
    Raster* raster_ = nullptr;  // the raster being received
    // Empty until the first configuration block, which is how startRaster() notices that none has
    // come.
    std::vector<int> depths_;
    std::int32_t colorSpaceId_ = 0;
    std::optional<int> mode_;
    std::size_t plane_ = 0;     // next plane of the current row
    bool pageHasRows_ = false;  // a whole row was printed since the last reset
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

}  // namespace

DecodedStream decodeStream(std::span<const std::uint8_t> stream) {
    return Decoder(stream).run();
}

// Returns an empty vector when the depth is outside 1 to 16 or the row is too short; callers tell
// by comparing the size with the width. In those cases *fillIsOnes is left untouched.
std::vector<std::uint16_t> unpackSamples(std::span<const std::uint8_t> row, int depth,
                                         std::uint32_t width, bool* fillIsOnes) {
    if (depth <= 0 || depth > 16 || !holdsSamples(row.size(), depth, width)) {
        return {};
    }
    std::vector<std::uint16_t> samples(width);
    const SamplesEnd end = readSamples(
        row.data(), depth, width, [to = samples.data()](std::uint32_t x, std::uint32_t sample) {
            to[x] = static_cast<std::uint16_t>(sample);
        });
    // Fill is everything after the last sample: 10 one-bit samples in 3 bytes leave 6 bits of the
    // second byte and the whole third byte, and all of them must be 1.
    if (fillIsOnes != nullptr) {
        *fillIsOnes =
            end.restOfByteIsOnes && std::all_of(end.unread, row.data() + row.size(),
                                                [](std::uint8_t byte) { return byte == 0xFF; });
    }
    return samples;
}

}  // namespace streamdecoder
