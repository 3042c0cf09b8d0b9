// The stream decoder on hand-written streams: header checks, command syntax, rasters, samples,
// malformed input, and the command-line tool.
#include "stream_decoder/stream_decoder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "qdxa_protocol/codes.h"
#include "qdxa_protocol/packet_header.h"
#include "support/temporary_folder.h"

namespace {

using streamdecoder::Bytes;
using streamdecoder::decodeStream;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

const std::string kEsc = "\x1B";
const std::string kHeader = kEsc + "%-12345X@PJL\n@PJL RESET\n@PJL SET PAPER=ISO_A4\n" +
                            "@PJL SET TOPMARGIN=-3\n" + kEsc + "%0A";
const std::string kClose = kEsc + "E" + kEsc + "%-12345X";

// A 3-plane 8-bit raster of two rows of two pixels: first row raw, second delta-row coded.
std::string twoRowRaster() {
    std::string s = kEsc + "*p10x20Y" + kEsc + "*t600R" + kEsc + "*v6W" +
                    std::string("\x02\x03\x00\x08\x08\x08", 6) + kEsc + "*r1A";
    s += kEsc + "*b0M" + kEsc + "*b2V\x01\x02" + kEsc + "*b2V\x03\x04" + kEsc + "*b2W\x05\x06";
    s += kEsc + "*b3M" + kEsc + "*b3V\x20\x09\x09" + kEsc + "*b0V" + kEsc + "*b2W\x01\x07";
    return s + kEsc + "*rC";
}

TEST(StreamDecoder, ReadsHeaderCommandsAndRows) {
    const Bytes stream = bytesOf(kHeader + kEsc + "$b3W\x01\x02\x03" + kEsc + "E" + kEsc + "&a1N" +
                                 twoRowRaster() + kClose);
    const auto decoded = decodeStream(stream);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.pjlSettings.size(), 2u);
    EXPECT_EQ(decoded.pjlSettings[1], (std::pair<std::string, std::string>{"TOPMARGIN", "-3"}));
    ASSERT_EQ(decoded.generalData.size(), 1u);
    EXPECT_EQ(decoded.generalData[0], (Bytes{1, 2, 3}));
    EXPECT_EQ(decoded.resets, 2);
    ASSERT_EQ(decoded.rasters.size(), 1u);
    const auto& raster = decoded.rasters[0];
    EXPECT_EQ(raster.x, 10);
    EXPECT_EQ(raster.y, 20);
    EXPECT_EQ(raster.depths, (std::vector<int>{8, 8, 8}));
    ASSERT_EQ(raster.rows.size(), 2u);
    EXPECT_EQ(raster.rows[1][0], (Bytes{9, 9}));
    EXPECT_EQ(raster.rows[1][1], (Bytes{3, 4}));
    EXPECT_EQ(raster.rows[1][2], (Bytes{5, 7}));
    EXPECT_EQ(decoded.commands.front(), "ESC%-12345X");
    EXPECT_EQ(decoded.commands.back(), "ESC%-12345X");
    EXPECT_NE(std::find(decoded.commands.begin(), decoded.commands.end(), "ESC*b2W [2]"),
              decoded.commands.end());
    EXPECT_NE(std::find(decoded.commands.begin(), decoded.commands.end(), "ESC*p10x20Y"),
              decoded.commands.end());
}

TEST(StreamDecoder, RelativeMovesAndConfigurationLayouts) {
    // One 10-bit plane (10-byte block, slot 6), moved relative after an absolute move.
    const std::string block("\x02\x01\x00\x00\x00\x00\x0A\x00\x00\x00", 10);
    const Bytes stream =
        bytesOf(kHeader + kEsc + "*p5x5Y" + kEsc + "*p+3x-2Y" + kEsc + "*v10W" + block + kEsc +
                "*r1A" + kEsc + "*b2M" + kEsc + "*b2W\xFE\xFF" + kEsc + "*rC" + kClose);
    const auto decoded = decodeStream(stream);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.rasters.size(), 1u);
    EXPECT_EQ(decoded.rasters[0].x, 8);
    EXPECT_EQ(decoded.rasters[0].y, 3);
    EXPECT_EQ(decoded.rasters[0].depths, (std::vector<int>{10}));
    EXPECT_EQ(decoded.rasters[0].rows[0][0], (Bytes{0xFF, 0xFF, 0xFF}));
}

TEST(StreamDecoder, RowsMoveTheCursorDownAndARasterEndLeavesItThere) {
    // A raster of two rows at (10, 20), ended, the cursor moved, a raster of one row: a restart
    // with a relative move continues below the rows printed; an absolute move goes where it says.
    const std::string config =
        kEsc + "*v10W" + std::string("\x02\x01\x00\x00\x00\x00\x08\x00\x00\x00", 10);
    const std::string twoRows = kEsc + "*p10x20Y" + config + kEsc + "*r1A" + kEsc + "*b0M" + kEsc +
                                "*b2W\x01\x01" + kEsc + "*b2W\x02\x02" + kEsc + "*rC";
    const std::string oneRow =
        config + kEsc + "*r1A" + kEsc + "*b0M" + kEsc + "*b2W\x03\x03" + kEsc + "*rC";
    const struct {
        const char* move;
        std::int64_t x;
        std::int64_t y;
    } cases[] = {
        {"*p+0x+0Y", 10, 22},
        {"*p+4x-1Y", 14, 21},
        {"*p0x5Y", 0, 5},
    };
    for (const auto& c : cases) {
        const auto decoded =
            decodeStream(bytesOf(kHeader + twoRows + kEsc + c.move + oneRow + kClose));
        ASSERT_TRUE(decoded.ok) << c.move << ": " << decoded.error;
        ASSERT_EQ(decoded.rasters.size(), 2u) << c.move;
        EXPECT_EQ(decoded.rasters[0].y, 20) << c.move;
        EXPECT_EQ(decoded.rasters[1].x, c.x) << c.move;
        EXPECT_EQ(decoded.rasters[1].y, c.y) << c.move;
    }
}

TEST(StreamDecoder, SeedRowsStartEmptyInEachRaster) {
    // The second raster's delta row must patch zeros, not the first raster's row.
    const std::string config =
        kEsc + "*v10W" + std::string("\x02\x01\x00\x00\x00\x00\x08\x00\x00\x00", 10);
    const Bytes stream = bytesOf(kHeader + config + kEsc + "*r1A" + kEsc + "*b0M" + kEsc +
                                 "*b2W\x07\x07" + kEsc + "*rC" + kEsc + "*r1A" + kEsc + "*b3M" +
                                 kEsc + "*b2W\x01\x05" + kEsc + "*rC" + kClose);
    const auto decoded = decodeStream(stream);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.rasters.size(), 2u);
    EXPECT_EQ(decoded.rasters[1].rows[0][0], (Bytes{0, 5}));
}

TEST(StreamDecoder, PagesAreTheRowsEachResetEjects) {
    // A job's page ends with a reset; the reset that closes the job's set-up ejects nothing, and
    // rasters between two resets lie on one page. A row cut off inside its planes prints nothing.
    const std::string page = kEsc + "&a1N" + twoRowRaster() + kEsc + "E";
    const std::string setUp = kEsc + "$b3W\x01\x02\x03" + kEsc + "E";
    const std::string firstPlaneOnly = kEsc + "*r1A" + kEsc + "*b0M" + kEsc + "*b2V\x01\x02";
    const struct {
        const char* what;
        std::string stream;
        int pages;
    } cases[] = {
        {"no page", kHeader + setUp + kClose, 0},
        {"one page", kHeader + setUp + page + kClose, 1},
        {"three pages", kHeader + setUp + page + page + page + kClose, 3},
        {"two rasters on one page",
         kHeader + setUp + kEsc + "&a1N" + twoRowRaster() + twoRowRaster() + kEsc + "E" + kClose,
         1},
        {"a page not ejected when the stream ends", kHeader + setUp + page + twoRowRaster(), 2},
        {"a row cut inside its planes",
         kHeader + setUp + twoRowRaster() + kEsc + "E" + firstPlaneOnly, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeStream(bytesOf(c.stream)).pages, c.pages) << c.what;
    }
}

TEST(StreamDecoder, MalformedStreamsAreRefusedWithAReason) {
    // A stream that only ends too early is cut (a print broken off); one that is wrong where its
    // bytes are is not.
    const std::string raster = twoRowRaster();
    const struct {
        const char* what;
        std::string stream;
        bool cut;
    } cases[] = {
        {"no universal exit", "@PJL\n@PJL RESET\n" + kEsc + "%0A" + kClose, false},
        {"PJL header without reset", kEsc + "%-12345X@PJL\n" + kEsc + "%0A" + kClose, false},
        {"no raster-language entry", kEsc + "%-12345X@PJL\n@PJL RESET\n" + kClose, false},
        {"data count past the end", kHeader + kEsc + "$b99W\x01", true},
        {"cut-off escape sequence", kHeader + kEsc + "*b", true},
        {"cut-off sign", kHeader + kEsc + "*p+", true},
        {"sign without digits", kHeader + kEsc + "*p+x" + kClose, false},
        {"row before start raster", kHeader + kEsc + "*b0M" + kEsc + "*b1W\x01" + kClose, false},
        {"start raster without configuration", kHeader + kEsc + "*r1A" + kEsc + "*rC" + kClose,
         false},
        {"row ends early",
         kHeader + raster.substr(0, raster.find(kEsc + "*b2V\x03")) + kEsc + "*b1W\x01" + kClose,
         false},
        {"unknown compression",
         kHeader + raster.substr(0, raster.find(kEsc + "*b0M")) + kEsc + "*b9M" + kClose, false},
        {"no closing universal exit", kHeader + kEsc + "E", true},
        {"bytes after the close", kHeader + kClose + "x", false},
        {"stray byte in the raster language", kHeader + "x" + kClose, false},
        {"universal exit inside a raster",
         kHeader + raster.substr(0, raster.find(kEsc + "*rC")) + kEsc + "%-12345X", false},
        {"PJL line without its line feed", kEsc + "%-12345X@PJL\n@PJL RES", true},
        {"PJL header cut before the raster language", kEsc + "%-12345X@PJL\n@PJL RESET\n", true},
        {"opening cut off", kEsc + "%-12", true},
        {"opening wrong before its end", kEsc + "%-9", false},
        {"empty stream", "", true},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeStream(bytesOf(c.stream));
        EXPECT_FALSE(decoded.ok) << c.what;
        EXPECT_FALSE(decoded.error.empty()) << c.what;
        EXPECT_EQ(decoded.cut, c.cut) << c.what << ": " << decoded.error;
    }
}

TEST(StreamDecoder, EveryTruncationOfAValidStreamIsCutAndKeepsItsWholeRows) {
    const std::string full = kHeader + twoRowRaster() + kClose;
    const Bytes whole = bytesOf(full);
    const auto complete = decodeStream(whole);
    ASSERT_TRUE(complete.ok) << complete.error;
    EXPECT_FALSE(complete.cut);
    for (std::size_t n = 0; n < full.size(); ++n) {
        const auto decoded = decodeStream(bytesOf(full.substr(0, n)));
        EXPECT_FALSE(decoded.ok) << n;
        EXPECT_TRUE(decoded.cut) << n << ": " << decoded.error;
        // The rows received are the stream's first rows, each with all its planes.
        for (const auto& r : decoded.rasters) {
            for (std::size_t row = 0; row < r.rows.size(); ++row) {
                EXPECT_EQ(r.rows[row], complete.rasters[0].rows[row]) << n << ", row " << row;
            }
        }
    }
}

TEST(StreamDecoder, MutatedStreamsNeverReadOutOfBounds) {
    // Random byte changes, insertions and cuts of a valid stream: each decodes or fails with a
    // reason, under the sanitizers, without reading past the data.
    const std::string valid = kHeader + kEsc + "$b3W\x01\x02\x03" + twoRowRaster() + kClose;
    std::mt19937 random(2024);
    for (int trial = 0; trial < 3000; ++trial) {
        Bytes stream = bytesOf(valid);
        for (int change = 0; change < 1 + trial % 4; ++change) {
            const std::size_t at = random() % stream.size();
            switch (random() % 3) {
                case 0:
                    stream[at] = static_cast<std::uint8_t>(random());
                    break;
                case 1:
                    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                  static_cast<std::uint8_t>("0123456789\x1B*bWVM"[random() % 16]));
                    break;
                default:
                    stream.resize(at + 1);
                    break;
            }
        }
        const auto decoded = decodeStream(stream);
        EXPECT_TRUE(decoded.ok || !decoded.error.empty()) << trial;
    }
}

TEST(UnpackSamples, TenAndTwelveBitRowsWithFillBits) {
    bool ones = false;
    // 1023, 0, 512 in 10 bits, then ten fill bits of 1: 5 bytes.
    auto samples = streamdecoder::unpackSamples(Bytes{0xFF, 0xC0, 0x08, 0x03, 0xFF}, 10, 3, &ones);
    EXPECT_EQ(samples, (std::vector<std::uint16_t>{1023, 0, 512}));
    EXPECT_TRUE(ones);
    samples = streamdecoder::unpackSamples(Bytes{0xFF, 0xC0, 0x08, 0x00, 0xFF}, 10, 3, &ones);
    EXPECT_FALSE(ones);
    samples = streamdecoder::unpackSamples(Bytes{0xABC >> 4, 0xC0 | 0x0F, 0xFF}, 12, 1, &ones);
    EXPECT_EQ(samples, (std::vector<std::uint16_t>{0xABC}));
    EXPECT_TRUE(ones);
    EXPECT_TRUE(streamdecoder::unpackSamples(Bytes{0xFF}, 12, 1).empty());
}

TEST(WritePnm, RowsCutOffInsideTheirPlanesAreRefused) {
    // A stream cut off after the first plane of a row leaves that row one plane short; written
    // out, its pixels would lack samples and shift every later pixel of the image.
    testsupport::TemporaryFolder folder;
    streamdecoder::Raster raster;
    raster.depths = {8, 8, 8};
    raster.rows = {{{1, 2}, {3, 4}, {5, 6}}, {{9, 9}}};
    const struct {
        const char* what;
        std::vector<std::vector<Bytes>> rows;
        std::uint32_t width;
        bool written;
    } cases[] = {
        {"whole rows", {raster.rows[0]}, 0, true},
        {"last row one plane", raster.rows, 2, false},
        {"last row one plane, width from the data", raster.rows, 0, false},
        {"first row without a whole sample", {{{}, {}, {}}}, 0, false},
    };
    for (const auto& c : cases) {
        raster.rows = c.rows;
        const auto path = folder.path() / "out.pnm";
        std::filesystem::remove(path);
        std::string why;
        EXPECT_EQ(streamdecoder::writePnm(raster, c.width, path, &why), c.written) << c.what;
        EXPECT_EQ(std::filesystem::exists(path), c.written) << c.what;
        EXPECT_EQ(why.empty(), c.written) << c.what << ": " << why;
    }
}

TEST(StreamDecodeTool, WritesCommandsAndImage) {
    testsupport::TemporaryFolder folder;
    const auto input = folder.path() / "job.bin";
    {
        std::ofstream out(input, std::ios::binary);
        out << kHeader << twoRowRaster() << kClose;
    }
    const auto image = folder.path() / "out.pnm";
    const auto list = folder.path() / "commands.txt";
    const std::string command = std::string(STREAM_DECODE_TOOL) + " --width 2 --image " +
                                image.string() + " --commands " + list.string() + " " +
                                input.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream pnm(image, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(pnm), {}};
    EXPECT_EQ(text,
              std::string("P6\n2 2\n255\n\x01\x03\x05\x02\x04\x06\x09\x03\x05\x09\x04\x07", 23));
    std::ifstream commands(list);
    std::string first;
    std::getline(commands, first);
    EXPECT_EQ(first, "ESC%-12345X");

    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out << kHeader;  // no closing universal exit
    }
    const std::string refused = std::string(STREAM_DECODE_TOOL) + " --commands " + list.string() +
                                " " + input.string() + " 2>/dev/null";
    EXPECT_NE(std::system(refused.c_str()), 0);
}

// The print data of a job as a printer receives it: QDXA data packets of at most `piece` bytes.
Bytes qdxaJob(const std::string& data, std::size_t piece) {
    Bytes job;
    for (std::size_t at = 0; at < data.size(); at += piece) {
        const std::string part = data.substr(at, piece);
        Bytes packet(qdxa::kHeaderSize);
        qdxa::writeHeader(packet.data(),
                          {.operation = qdxa::kOpSendData,
                           .sequence = 1,
                           .parameterLength = static_cast<std::uint16_t>(part.size() + 1)});
        packet.push_back(0);  // the data kind
        packet.insert(packet.end(), part.begin(), part.end());
        job.insert(job.end(), packet.begin(), packet.end());
    }
    return job;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A set-job, set-binder or set-document packet of a 16-bit attribute.
Bytes attributePacket(std::uint16_t operation, std::uint16_t id, std::uint16_t value) {
    Bytes packet(qdxa::kHeaderSize);
    qdxa::writeHeader(packet.data(), {.operation = operation, .sequence = 1, .parameterLength = 4});
    for (const std::uint16_t field : {id, value}) {
        packet.push_back(static_cast<std::uint8_t>(field >> 8));
        packet.push_back(static_cast<std::uint8_t>(field & 0xFF));
    }
    return packet;
}

// Runs stream_decode --qdxa with a summary on `job` in `folder`: its exit status and summary.
std::pair<int, std::string> decodedSummary(const testsupport::TemporaryFolder& folder,
                                           const Bytes& job) {
    const auto input = folder / "job-1.data";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(job.data()), static_cast<std::streamsize>(job.size()));
    const std::string command = std::string(STREAM_DECODE_TOOL) + " --qdxa --png " +
                                (folder / "page.png").string() + " --summary " +
                                (folder / "summary").string() + " " + input.string() +
                                " >/dev/null 2>" + (folder / "errors").string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(folder / "summary")};
}

TEST(StreamDecodeTool, ACutJobIsNamedCutWithTheRowsItReceived) {
    // A print cancelled or broken off reaches the printer cut: its page is written as far as
    // whole rows came, standard error and the summary name it cut with what was received, and
    // the exit status (3) tells it from a whole job (0) and a faulty one (1).
    const std::string whole = kHeader + twoRowRaster() + kClose;
    const std::size_t inSecondRow = whole.find(kEsc + "*b0V");  // after its first plane
    constexpr std::size_t kPiece = 16;
    const Bytes wholeJob = qdxaJob(whole, kPiece);
    // A few bytes into the packet that carries the second row's second plane.
    const auto inPacket = static_cast<std::ptrdiff_t>(
        inSecondRow / kPiece * (qdxa::kHeaderSize + 1 + kPiece) + qdxa::kHeaderSize + 3);
    const struct {
        const char* what;
        Bytes job;
        int status;
        const char* stream;
        int pageRows;  // 0: no page
    } cases[] = {
        {"whole", wholeJob, 0, "whole", 2},
        {"print data cut inside the second row", qdxaJob(whole.substr(0, inSecondRow), kPiece), 3,
         "cut", 1},
        {"packet cut inside the second row", Bytes(wholeJob.begin(), wholeJob.begin() + inPacket),
         3, "cut", 1},
        {"cut in the header", qdxaJob(kHeader.substr(0, kHeader.size() - 4), kPiece), 3, "cut", 0},
        {"bytes after the close", qdxaJob(whole + "x", kPiece), 1, "faulty", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TemporaryFolder folder;
        const auto [status, summary] = decodedSummary(folder, c.job);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(summary.find(std::string("stream ") + c.stream + "\n"), std::string::npos)
            << summary;
        EXPECT_EQ(std::filesystem::exists(folder / "page.png"), c.pageRows != 0);
        if (c.status == 3) {
            EXPECT_NE(summary.find("rows " + std::to_string(c.pageRows) + "\n"), std::string::npos)
                << summary;
            const std::string errors = fileText(folder / "errors");
            EXPECT_EQ(errors.rfind("cut: ", 0), 0u) << errors;
            EXPECT_NE(errors.find(std::to_string(c.pageRows) + " whole rows"), std::string::npos)
                << errors;
        }
        if (c.pageRows != 0) {
            // The PNG's height, big-endian at byte 20 of its header.
            const std::string png = fileText(folder / "page.png");
            ASSERT_GE(png.size(), 24u);
            EXPECT_EQ(static_cast<unsigned char>(png[23]), c.pageRows);
        }
    }
}

// The summary tells the pages the printer received and how many times it prints them: the job's
// own copy count, which the printer makes the copies from; a job without one (each copy sent as a
// job of its own) is printed once. The binder's and the document's copy counts are not the job's.
TEST(StreamDecodeTool, TheSummaryTellsThePagesAndTheCopiesThePrinterMakes) {
    constexpr std::uint16_t kCopies = 2007;
    constexpr std::size_t kPiece = 64;
    const std::string page = kEsc + "&a1N" + twoRowRaster() + kEsc + "E";
    auto job = [&](std::initializer_list<Bytes> packets, int pages) {
        Bytes bytes;
        for (const Bytes& packet : packets) {
            bytes.insert(bytes.end(), packet.begin(), packet.end());
        }
        std::string data = kHeader + kEsc + "E";
        for (int i = 0; i < pages; ++i) {
            data += page;
        }
        const Bytes printData = qdxaJob(data + kClose, kPiece);
        bytes.insert(bytes.end(), printData.begin(), printData.end());
        return bytes;
    };
    const struct {
        const char* what;
        Bytes job;
        const char* summary;
    } cases[] = {
        {"one page, three copies", job({attributePacket(qdxa::kOpSetJob, kCopies, 3)}, 1),
         "pages 1\ncopies 3\ntold 1 page, which the printer prints 3 times\n"},
        {"one page, one copy", job({attributePacket(qdxa::kOpSetJob, kCopies, 1)}, 1),
         "pages 1\ncopies 1\ntold 1 page\n"},
        {"no copy count: one copy of a job sent copy by copy", job({}, 1),
         "pages 1\ncopies 1\ntold 1 page\n"},
        {"three pages, one copy", job({}, 3), "pages 3\ncopies 1\ntold 3 pages\n"},
        {"two pages, twice", job({attributePacket(qdxa::kOpSetJob, kCopies, 2)}, 2),
         "pages 2\ncopies 2\ntold 2 pages, which the printer prints 2 times\n"},
        {"the binder's and the document's counts",
         job({attributePacket(qdxa::kOpSetJob, kCopies, 3),
              attributePacket(qdxa::kOpSetBinder, kCopies, 1),
              attributePacket(qdxa::kOpSetDocument, kCopies, 1)},
             1),
         "pages 1\ncopies 3\ntold 1 page, which the printer prints 3 times\n"},
        {"no page", job({attributePacket(qdxa::kOpSetJob, kCopies, 3)}, 0),
         "pages 0\ncopies 3\ntold no page\n"},
    };
    for (const auto& c : cases) {
        testsupport::TemporaryFolder folder;
        const std::string summary = decodedSummary(folder, c.job).second;
        EXPECT_NE(summary.find(c.summary), std::string::npos) << c.what << ":\n" << summary;
    }
}

}  // namespace
