// The seed-row encoder's shared parts: the command format, the pieces of a word of the
// difference mask, and the two encoders that `SeedRow2` picks between once, by what the
// processor runs.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "command/seed_row.h"

namespace seed_row {

inline constexpr std::uint32_t kMaxReplaced = 8;
inline constexpr std::uint32_t kShortOffsetLimit = 31;  // offsets from 31 on take extra bytes
inline constexpr std::uint32_t kOffsetByteStep = 255;
inline constexpr std::uint32_t kCountShift = 5;  // replaced count minus 1 in the top three bits
inline constexpr std::uint32_t kWordBits = 64;   // row bytes a mask word covers

// Where the pieces of a mask word start, given how the word before ended. Bit i is set where
// byte i starts a run of changed bytes, or lies 8, 16, ... bytes after such a start with every
// byte between changed.
class PieceStarts {
  public:
    std::uint64_t of(std::uint64_t changed) {
        const std::uint64_t continued = runOpen_ ? 1 : 0;
        std::uint64_t starts = changed & ~((changed << 1) | continued);
        // The open run's next piece starts at `nextStart_` if the run lasts until there.
        const std::uint64_t through = (std::uint64_t{2} << nextStart_) - 1;
        starts |= std::uint64_t{runOpen_ && (changed & through) == through} << nextStart_;
        // through8: bit i where bytes i - 8 to i all changed; through16, through32 likewise.
        // Each step adds the starts 8, 16 and 32 bytes further into a still unbroken run, which
        // reaches every start up to 56 bytes on, all a word holds.
        const std::uint64_t through1 = changed & (changed << 1);
        const std::uint64_t through3 = through1 & (through1 << 2);
        const std::uint64_t through7 = through3 & (through3 << 4);
        const std::uint64_t through8 = through7 & (through7 << 1);
        const std::uint64_t through16 = through8 & (through8 << kMaxReplaced);
        const std::uint64_t through32 = through16 & (through16 << (2 * kMaxReplaced));
        starts |= (starts << kMaxReplaced) & through8;
        starts |= (starts << (2 * kMaxReplaced)) & through16;
        starts |= (starts << (4 * kMaxReplaced)) & through32;
        runOpen_ = (changed >> (kWordBits - 1)) != 0;
        // When the run stays open, the word's last piece starts within its last 8 bytes.
        const auto last = static_cast<std::uint32_t>(kWordBits - 1 - std::countl_zero(starts));
        nextStart_ = (last + kMaxReplaced - kWordBits) % kMaxReplaced;
        return starts;
    }

  private:
    bool runOpen_ = false;         // the word before ended with a changed byte
    std::uint32_t nextStart_ = 0;  // then where the run's next piece starts in this word
};

// Writes the command of a piece of `replaced` bytes `offset` bytes after the previous one's end;
// returns its length.
inline std::uint32_t writeCommand(std::uint8_t* out, std::uint32_t offset, std::uint32_t replaced) {
    const auto count = static_cast<std::uint8_t>((replaced - 1) << kCountShift);
    if (offset < kShortOffsetLimit) {
        out[0] = static_cast<std::uint8_t>(count | offset);
        return 1;
    }
    std::uint32_t written = 0;
    out[written++] = static_cast<std::uint8_t>(count | kShortOffsetLimit);
    std::uint32_t rest = offset - kShortOffsetLimit;
    for (; rest >= kOffsetByteStep; rest -= kOffsetByteStep) {
        out[written++] = kOffsetByteStep;
    }
    out[written++] = static_cast<std::uint8_t>(rest);
    return written;
}

// Writes the command and the bytes of the piece of `replaced` bytes at row byte `pos`, `offset`
// bytes after the previous piece's end, at `out + written`; returns the new `written`.
inline std::uint32_t writePiece(std::uint8_t* out, std::uint32_t written, const std::uint8_t* row,
                                std::uint32_t rowLength, std::uint32_t pos, std::uint32_t offset,
                                std::uint32_t replaced) {
    written += writeCommand(out + written, offset, replaced);
    // Copying a whole word, whatever the count, saves a branch per command. The bytes past the
    // replaced ones are overwritten by the next command or lie past the coded length, and within
    // the room: every earlier command took at least as many row bytes as it wrote, but one more
    // after each run of 8, so `written` is at most pos + pos / 8 + 2, at least 9 short of the
    // room for a row of pos + 8 bytes or more.
    if (pos + kMaxReplaced <= rowLength) {
        assert(written + kMaxReplaced <= seedRowMaxOutput(rowLength));
        std::memcpy(out + written, row + pos, kMaxReplaced);
    } else {
        std::memcpy(out + written, row + pos, replaced);
    }
    return written + replaced;
}

}  // namespace seed_row

/// The baseline encoder behind `SeedRow2`, with its arguments and result.
std::uint32_t seedRowBaseline(const std::uint8_t* seed, std::uint32_t seedLength,
                              const std::uint8_t* row, std::uint32_t rowLength, std::uint8_t* out,
                              std::uint32_t* outLength);

/// Whether the processor runs `seedRowVbmi` (AVX-512 F, BW, VL, VBMI and VBMI2, and BMI2).
bool seedRowVbmiAvailable();

/// `seedRowBaseline` to the byte, a 64-byte word of the row a step; only where
/// `seedRowVbmiAvailable()`.
std::uint32_t seedRowVbmi(const std::uint8_t* seed, std::uint32_t seedLength,
                          const std::uint8_t* row, std::uint32_t rowLength, std::uint8_t* out,
                          std::uint32_t* outLength);
