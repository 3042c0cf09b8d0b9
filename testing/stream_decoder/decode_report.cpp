// The summary and the cut-job message of stream_decode.
#include "decode_report.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <numeric>

namespace streamdecode {

namespace {

// Rasters without rows are left out here and in planesOf, so both figures speak of the same
// rasters.
std::size_t rastersWithRows(const streamdecoder::DecodedStream& decoded) {
    return static_cast<std::size_t>(
        std::count_if(decoded.rasters.begin(), decoded.rasters.end(),
                      [](const streamdecoder::Raster& r) { return !r.rows.empty(); }));
}

// The planes of the rasters that hold rows: "1", "3", ..., "mixed" or "none".
std::string planesOf(const streamdecoder::DecodedStream& decoded) {
    std::string planes = "none";
    for (const streamdecoder::Raster& raster : decoded.rasters) {
        if (raster.rows.empty()) {
            continue;
        }
        const std::string these = std::to_string(raster.depths.size());
        // The first raster with rows replaces "none"; a later one that differs settles the answer.
        // Plane counts 3, 3 give "3", and 3, 3, 1 give "mixed".
        if (planes != "none" && planes != these) {
            return "mixed";
        }
        planes = these;
    }
    return planes;
}

// A faulty stream is never cut, as cut() rules it out, so what is neither whole nor cut here is
// faulty.
const char* stateOf(const Received& received) {
    if (received.whole()) {
        return "whole";
    }
    return received.cut() ? "cut" : "faulty";
}

}  // namespace

std::size_t rowCount(const streamdecoder::DecodedStream& decoded) {
    // The std::size_t{0} start sets the type of the sum; a plain 0 would add up in int.
    return std::accumulate(
        decoded.rasters.begin(), decoded.rasters.end(), std::size_t{0},
        [](std::size_t sum, const streamdecoder::Raster& r) { return sum + r.rows.size(); });
}

std::string toldPages(const Received& received) {
    const int pages = received.decoded.pages;
    // Without pages the copies go unmentioned, whatever their number.
    if (pages == 0) {
        return "no page";
    }
    std::string told = std::to_string(pages) + (pages == 1 ? " page" : " pages");
    if (received.copies != 1) {
        told += ", which the printer prints " + std::to_string(received.copies) + " times";
    }
    return told;
}

std::string reason(const Received& received) {
    // Packets that stop short are told first, and the decoder's error is added only when the print
    // data failed too.
    if (!received.packetsCut.empty()) {
        return "the QDXA packets stop short: " + received.packetsCut +
               (received.decoded.ok ? "" : "; the print data " + received.decoded.error);
    }
    return received.decoded.error;
}

bool writeSummary(const Received& received, const std::string& path) {
    std::ofstream out(path);
    out << "stream " << stateOf(received) << "\n"
        << "pages " << received.decoded.pages << "\n"
        << "copies " << received.copies << "\n"
        << "told " << toldPages(received) << "\n"
        << "planes " << planesOf(received.decoded) << "\n"
        << "rasters " << rastersWithRows(received.decoded) << "\n"
        << "rows " << rowCount(received.decoded) << "\n"
        << "print-data " << received.printData << "\n";
    if (!received.whole()) {
        out << "reason " << reason(received) << "\n";
    }
    // Closing flushes what is still buffered, so the stream state is tested after it: a write that
    // fails only at the flush counts, as does a file that never opened.
    out.close();
    return !out.fail();
}

// Does not ask cut() itself; the wording fits only a job for which it holds, so the caller
// decides.
void tellCut(const Received& received) {
    std::cerr << "cut: the job's data ends early (" << reason(received) << "); received "
              << received.printData << " bytes of print data, " << rowCount(received.decoded)
              << " whole rows in " << rastersWithRows(received.decoded) << " raster(s)\n";
}

}  // namespace streamdecode
