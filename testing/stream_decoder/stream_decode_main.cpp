// stream_decode: reads a printer command stream, lists its commands and writes its rasters as
// PNM images, or its page as a PNG picture.
//
//   stream_decode [--qdxa] [--width N] [--image out.pnm] [--png page.png] [--commands out.txt]
//                 [--summary out.txt] stream.bin
//
// With --qdxa the file is a QDXA packet stream, as a printer receives a job, and the command
// stream is the print data of its data packets. The command list goes to standard output unless
// --commands names a file. With several rasters the images are numbered: out.pnm, out-1.pnm,
// out-2.pnm ...; --png places every raster on one page at its position, in 8 bits. --summary
// writes what was decoded as "key value" lines:
//   stream      whole, cut or faulty
//   pages       the pages that whole rows were printed on
//   copies      how many times the printer prints them: the job's copy count in its QDXA
//               packets, 1 when it gives none (a job sent copy by copy) or without --qdxa
//   told        the pages and copies in words, as a person is told them: "1 page, which the
//               printer prints 3 times", "1 page" (one copy), "no page"
//   planes      the planes of the page's rasters: 1 (grey rows) or 3 (RGB rows); mixed or none
//   rasters     how many rasters hold rows
//   rows        the whole rows received
//   print-data  the bytes of the command stream
//   reason      what was wrong or where the stream ends (not for a whole stream)
//
// A stream is cut when it ends before its job does (a print cancelled or broken off): its packets
// or its command stream stop short, and everything received before decoded cleanly. Then the
// images of what was received are written (without a row cut off inside its planes; no page when
// no row came), and standard error names the stream as cut, where it ends and what it held.
//
// Exit status 0 when the stream decoded whole, 3 when it is cut, 1 when it is faulty or an image
// cannot be written (the reason on standard error), 2 for bad usage.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "decode_report.h"
#include "qdxa_stream/qdxa_stream.h"
#include "stream_decoder/page_image.h"

namespace {

constexpr int kWhole = 0;
constexpr int kFaulty = 1;
constexpr int kBadUsage = 2;
constexpr int kCut = 3;

struct Options {
    std::uint32_t width = 0;
    std::string image;
    std::string png;
    std::string commands;
    std::string summary;
    bool qdxa = false;
    std::string input;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--width" && hasValue) {
            o.width = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--image" && hasValue) {
            o.image = argv[++i];
        } else if (arg == "--png" && hasValue) {
            o.png = argv[++i];
        } else if (arg == "--qdxa") {
            o.qdxa = true;
        } else if (arg == "--commands" && hasValue) {
            o.commands = argv[++i];
        } else if (arg == "--summary" && hasValue) {
            o.summary = argv[++i];
        } else if (o.input.empty() && arg.rfind("--", 0) != 0) {
            o.input = arg;
        } else {
            return false;
        }
    }
    return !o.input.empty();
}

std::filesystem::path numbered(const std::string& path, std::size_t index) {
    if (index == 0) {
        return path;
    }
    std::filesystem::path p(path);
    return p.parent_path() /
           (p.stem().string() + "-" + std::to_string(index) + p.extension().string());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: stream_decode [--qdxa] [--width N] [--image out.pnm] [--png page.png] "
                     "[--commands out.txt] [--summary out.txt] stream.bin\n";
        return kBadUsage;
    }
    std::ifstream in(options.input, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << options.input << "\n";
        return kFaulty;
    }
    std::vector<std::uint8_t> stream{std::istreambuf_iterator<char>(in), {}};
    streamdecode::Received received;
    if (options.qdxa) {
        const qdxastream::Stream packets = qdxastream::splitPackets(stream);
        if (!packets.ok() && !packets.cut) {
            std::cerr << "QDXA stream: " << packets.error << "\n";
            return kFaulty;
        }
        if (packets.cut) {
            received.packetsCut =
                "the packet at byte " + std::to_string(packets.errorOffset) + ": " + packets.error;
        }
        stream = qdxastream::joinedData(packets.packets);
        received.copies = qdxastream::jobCopies(packets.packets).value_or(1);
    }
    received.printData = stream.size();
    received.decoded = streamdecoder::decodeStream(stream);
    const streamdecoder::DecodedStream& decoded = received.decoded;

    std::ofstream listFile;
    if (!options.commands.empty()) {
        listFile.open(options.commands);
    }
    std::ostream& list = options.commands.empty() ? std::cout : listFile;
    for (const std::string& command : decoded.commands) {
        list << command << "\n";
    }
    if (!options.summary.empty() && !streamdecode::writeSummary(received, options.summary)) {
        std::cerr << "cannot write " << options.summary << "\n";
        return kFaulty;
    }
    if (!options.image.empty()) {
        for (std::size_t i = 0; i < decoded.rasters.size(); ++i) {
            if (received.cut() && decoded.rasters[i].rows.empty()) {
                continue;  // cut before its first row
            }
            std::string why;
            if (!streamdecoder::writePnm(decoded.rasters[i], options.width,
                                         numbered(options.image, i), &why)) {
                std::cerr << "raster " << i << ": " << why << "\n";
                return kFaulty;
            }
        }
    }
    // A stream cut before its first row has no page to show.
    const bool nothingToShow = received.cut() && streamdecode::rowCount(decoded) == 0;
    if (!options.png.empty() && !nothingToShow) {
        std::string why;
        if (!streamdecoder::writePagePng(streamdecoder::composePage(decoded), options.png, &why)) {
            std::cerr << "page: " << why << "\n";
            return kFaulty;
        }
    }
    if (received.cut()) {
        streamdecode::tellCut(received);
        return kCut;
    }
    if (received.faulty()) {
        std::cerr << streamdecode::reason(received) << "\n";
        return kFaulty;
    }
    return kWhole;
}
