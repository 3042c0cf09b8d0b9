// What stream_decode tells of a job it decoded: whether the stream is whole, cut or faulty, and
// what it held, as the summary file and as the message about a cut job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "stream_decoder/stream_decoder.h"

namespace streamdecode {

/// What was received: the command stream, the copies the job asks of the printer, and how its
/// end or fault came.
struct Received {
    std::size_t printData = 0;  ///< bytes of the command stream
    std::string packetsCut;     ///< where the QDXA packets stop short, when they do
    /// How many times the printer prints the job's pages: the job's copy count, 1 when it has none
    /// (a job sent copy by copy, each copy a job of its own).
    std::uint32_t copies = 1;
    streamdecoder::DecodedStream decoded;

    bool faulty() const { return !decoded.ok && !decoded.cut; }
    bool cut() const { return !faulty() && (decoded.cut || !packetsCut.empty()); }
    bool whole() const { return !faulty() && !cut(); }
};

/// The whole rows of every raster.
std::size_t rowCount(const streamdecoder::DecodedStream& decoded);

/// What a person is told that the printer received: the pages, and the copies that the printer
/// makes of them when it makes more than one ("1 page, which the printer prints 3 times").
std::string toldPages(const Received& received);

/// Where the stream ends or what is wrong with it.
std::string reason(const Received& received);

/// Writes the summary ("key value" lines, listed in stream_decode_main.cpp); false when it
/// cannot.
bool writeSummary(const Received& received, const std::string& path);

/// Names the job as cut on standard error, with where it ends and what it held.
void tellCut(const Received& received);

}  // namespace streamdecode
