// Seed-row encoder with AVX-512 VBMI2, a 64-byte word of the row a step.
//
// A word's difference mask comes from one compare of the row with its seed, and its piece starts
// from the baseline's `PieceStarts`. Each byte of the word then gets, in vector lanes, the
// command a piece starting there would have: its count from the mask bits that follow (picked by
// a multishift and counted by nibble look-ups) and its offset from the end of the last changed
// byte before it (a running maximum over the word). Commands and row bytes are interleaved, two
// lanes a byte, and one compress per half word keeps the commands of the starts and the changed
// bytes, in row order: the word's part of the stream. A piece that runs on into the next word
// takes its last bytes along, and the next word leaves them out. A word where some piece needs
// the long offset form goes through the baseline's steps instead. Built for AVX-512 function by
// function, so that the rest of the program stays on the baseline instruction set.
#include <array>
#include <cstdint>

#include "command/avx512_intrinsics.h"
#include "command/seed_row_internal.h"

#if defined(__x86_64__)

namespace {

using namespace seed_row;

constexpr std::uint32_t kLanes = 64;
constexpr std::uint32_t kHalfLanes = kLanes / 2;
constexpr std::uint32_t kNibbleBits = 4;
constexpr std::uint8_t kNibble = 0x0F;
constexpr std::uint8_t kCountBits = 0xE0;  // the command's top three bits
// Piece ends in the running maximum are kept kLanes above their lane, so that the end carried in
// from words before (down to kLanes bytes back; further is a long offset anyway) stays positive.
constexpr std::uint8_t kEndBias = kLanes;
constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;
constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAULL;
// The ternary-logic truth tables of (A & C) | B and of ~C, from the operands' canonical patterns.
constexpr int kTernaryA = 0xF0;
constexpr int kTernaryB = 0xCC;
constexpr int kTernaryC = 0xAA;
constexpr int kMaskedOr = (kTernaryA & kTernaryC) | kTernaryB;
constexpr int kNotC = ~kTernaryC & 0xFF;

using Table = std::array<std::uint8_t, kLanes>;

template <typename Lane>
constexpr Table table(Lane lane) {
    Table t{};
    for (std::uint32_t i = 0; i < kLanes; ++i) {
        t[i] = static_cast<std::uint8_t>(lane(i));
    }
    return t;
}

constexpr Table kLaneIndex = table([](std::uint32_t i) { return i; });
// Lane i holds i + kEndBias + 1: the biased end of a piece whose last byte is byte i.
constexpr Table kEnds = table([](std::uint32_t i) { return i + kEndBias + 1; });
// Lane i holds i + kEndBias: a piece starting at byte i, biased as the ends are.
constexpr Table kStarts = table([](std::uint32_t i) { return i + kEndBias; });
// Lane i of qword l reads mask byte l + i % 8, so that qword l holds the mask from byte 8 l on.
constexpr Table kMaskWindows = table([](std::uint32_t i) { return i / 8 + i % 8; });
// Lane i takes its window of 8 mask bits from bit i % 8 of its qword: bits i to i + 7.
constexpr Table kWindowShifts = table([](std::uint32_t i) { return i % 8; });
// Trailing zero bits of a nibble, 4 for 0; repeated in every 128-bit lane for the byte shuffle.
constexpr Table kNibbleZeros = table([](std::uint32_t i) {
    const std::uint32_t nibble = i % 16;
    return nibble == 0 ? kNibbleBits : static_cast<std::uint32_t>(std::countr_zero(nibble));
});
// Commands and bytes interleaved: lane 2 i the command of byte i, lane 2 i + 1 byte i (the
// second operand's lanes count from 64), for the word's first and second halves.
constexpr Table kFirstHalf = table([](std::uint32_t i) { return i / 2 + (i % 2) * kLanes; });
constexpr Table kSecondHalf =
    table([](std::uint32_t i) { return kHalfLanes + i / 2 + (i % 2) * kLanes; });

[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2")]] inline __m512i load(
    const Table& t) {
    return _mm512_loadu_si512(t.data());
}

[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2")]] inline __mmask64
firstBytes(std::uint32_t count) {
    return count >= kLanes ? ~__mmask64{0} : _bzhi_u64(~std::uint64_t{0}, count);
}

// Lane i of `v` moved to lane i + `shift`; the first lanes 0.
[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2")]] inline __m512i shiftedUp(
    __m512i v, std::uint32_t shift) {
    const __m512i from =
        _mm512_sub_epi8(load(kLaneIndex), _mm512_set1_epi8(static_cast<char>(shift)));
    return _mm512_maskz_permutexvar_epi8(~firstBytes(shift), from, v);
}

// The running maximum of the lanes, from lane 0 up: six steps of a shifted copy, 1 to 32 lanes.
[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2")]] inline __m512i runningMax(
    __m512i v) {
    for (std::uint32_t shift = 1; shift < kLanes; shift *= 2) {
        v = _mm512_max_epu8(v, shiftedUp(v, shift));
    }
    return v;
}

// The bytes of one 64-byte word of the row, and where they differ from the seed.
struct Word {
    __m512i bytes;
    std::uint64_t changed;
};

class Encoder {
  public:
    Encoder(const std::uint8_t* seed, std::uint32_t seedLength, const std::uint8_t* row,
            std::uint32_t rowLength, std::uint8_t* out)
        : seed_(seed), seedLength_(seedLength), row_(row), rowLength_(rowLength), out_(out) {}

    [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2")]] std::uint32_t run() {
        Word next = word(0);
        for (std::uint32_t start = 0; start < rowLength_; start += kLanes) {
            const Word current = next;
            next = word(start + kLanes);
            const std::uint64_t starts = pieces_.of(current.changed);
            if (starts != 0 && !vectorWord(start, current, next.changed, starts)) {
                scalarWord(start, current.changed, next.changed, starts);
            }
        }
        return written_;
    }

  private:
    // The word from row byte `start` on; bytes past the row and the seed read as 0.
    [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2")]] Word word(
        std::uint32_t start) const {
        if (start >= rowLength_) {
            return {_mm512_setzero_si512(), 0};
        }
        const std::uint32_t inRow = rowLength_ - start;
        const std::uint32_t inSeed = seedLength_ > start ? seedLength_ - start : 0;
        const __m512i bytes = _mm512_maskz_loadu_epi8(firstBytes(inRow), row_ + start);
        const __m512i seed = _mm512_maskz_loadu_epi8(firstBytes(inSeed < inRow ? inSeed : inRow),
                                                     seed_ + (inSeed != 0 ? start : 0));
        return {bytes, _mm512_cmpneq_epi8_mask(bytes, seed)};
    }

    // Up to 8 replaced bytes from word byte `at`: the changed bits from there, into the next word.
    static std::uint32_t replacedAt(std::uint32_t at, std::uint64_t changed, std::uint64_t next) {
        const std::uint64_t from = at == 0 ? changed : changed >> at | next << (kLanes - at);
        return static_cast<std::uint32_t>(std::countr_one(from & ((1u << kMaxReplaced) - 1)));
    }

    // The word's pieces one by one, as the baseline writes them.
    void scalarWord(std::uint32_t start, std::uint64_t changed, std::uint64_t next,
                    std::uint64_t starts) {
        for (; starts != 0; starts &= starts - 1) {
            const auto at = static_cast<std::uint32_t>(std::countr_zero(starts));
            const std::uint32_t pos = start + at;
            const std::uint32_t replaced = replacedAt(at, changed, next);
            written_ = writePiece(out_, written_, row_, rowLength_, pos, pos - coded_, replaced);
            coded_ = pos + replaced;
        }
    }

    // The word's pieces at once; false, with nothing written, when one needs a long offset.
    [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2")]] bool vectorWord(
        std::uint32_t start, const Word& current, std::uint64_t next, std::uint64_t starts) {
        const std::uint64_t changed = current.changed;
        // Offsets: each lane's distance from the end of the last changed byte before it, or of
        // the last piece written before the word.
        const std::uint32_t carried = coded_ + kEndBias >= start ? coded_ + kEndBias - start : 0;
        const __m512i ends = runningMax(_mm512_maskz_mov_epi8(changed, load(kEnds)));
        const __m512i before =
            _mm512_max_epu8(shiftedUp(ends, 1), _mm512_set1_epi8(static_cast<char>(carried)));
        const __m512i offsets = _mm512_sub_epi8(load(kStarts), before);
        if (_mm512_mask_cmpge_epu8_mask(
                starts, offsets, _mm512_set1_epi8(static_cast<char>(kShortOffsetLimit))) != 0) {
            return false;
        }
        // Counts: the trailing ones of each lane's 8 mask bits, at most 8.
        const __m128i mask =
            _mm_set_epi64x(static_cast<long long>(next), static_cast<long long>(changed));
        const __m512i windows = _mm512_multishift_epi64_epi8(
            load(kWindowShifts),
            _mm512_permutexvar_epi8(load(kMaskWindows), _mm512_zextsi128_si512(mask)));
        const __m512i unchanged = _mm512_ternarylogic_epi32(windows, windows, windows, kNotC);
        const __m512i nibble = _mm512_set1_epi8(kNibble);
        const __m512i low =
            _mm512_shuffle_epi8(load(kNibbleZeros), _mm512_and_si512(unchanged, nibble));
        const __m512i high = _mm512_shuffle_epi8(
            load(kNibbleZeros),
            _mm512_and_si512(_mm512_srli_epi16(unchanged, kNibbleBits), nibble));
        const __m512i counts = _mm512_mask_add_epi8(
            low, _mm512_cmpeq_epi8_mask(low, _mm512_set1_epi8(kNibbleBits)), low, high);
        const __m512i commands = _mm512_ternarylogic_epi32(
            _mm512_slli_epi16(_mm512_sub_epi8(counts, _mm512_set1_epi8(1)), kCountShift), offsets,
            _mm512_set1_epi8(static_cast<char>(kCountBits)), kMaskedOr);
        // The bytes a piece of the word before already took are left out.
        const std::uint32_t taken = coded_ > start ? coded_ - start : 0;
        const std::uint64_t bytes = changed & ~firstBytes(taken);
        emitHalf(_mm512_permutex2var_epi8(commands, load(kFirstHalf), current.bytes),
                 _pdep_u64(starts, kEvenBits) | _pdep_u64(bytes, kOddBits));
        emitHalf(
            _mm512_permutex2var_epi8(commands, load(kSecondHalf), current.bytes),
            _pdep_u64(starts >> kHalfLanes, kEvenBits) | _pdep_u64(bytes >> kHalfLanes, kOddBits));
        // The last piece's bytes in the next word.
        const auto last = static_cast<std::uint32_t>(kLanes - 1 - std::countl_zero(starts));
        const std::uint32_t end = last + replacedAt(last, changed, next);
        const std::uint32_t over = end > kLanes ? end - kLanes : 0;
        const auto tail = static_cast<__mmask16>(firstBytes(over));
        const std::uint32_t nextStart = start + kLanes < rowLength_ ? start + kLanes : rowLength_;
        _mm_mask_storeu_epi8(out_ + written_, tail, _mm_maskz_loadu_epi8(tail, row_ + nextStart));
        written_ += over;
        coded_ = start + end;
        return true;
    }

    [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2")]] void emitHalf(
        __m512i lanes, std::uint64_t keep) {
        const auto count = static_cast<std::uint32_t>(std::popcount(keep));
        _mm512_mask_storeu_epi8(out_ + written_, firstBytes(count),
                                _mm512_maskz_compress_epi8(keep, lanes));
        written_ += count;
    }

    const std::uint8_t* seed_;
    std::uint32_t seedLength_;
    const std::uint8_t* row_;
    std::uint32_t rowLength_;
    std::uint8_t* out_;
    PieceStarts pieces_;
    std::uint32_t written_ = 0;
    std::uint32_t coded_ = 0;  // one past the last replaced byte so far
};

}  // namespace

bool seedRowVbmiAvailable() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
           __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
}

std::uint32_t seedRowVbmi(const std::uint8_t* seed, std::uint32_t seedLength,
                          const std::uint8_t* row, std::uint32_t rowLength, std::uint8_t* out,
                          std::uint32_t* outLength) {
    *outLength = Encoder(seed, seedLength, row, rowLength, out).run();
    return *outLength;
}

#else

bool seedRowVbmiAvailable() {
    return false;
}

std::uint32_t seedRowVbmi(const std::uint8_t* seed, std::uint32_t seedLength,
                          const std::uint8_t* row, std::uint32_t rowLength, std::uint8_t* out,
                          std::uint32_t* outLength) {
    return seedRowBaseline(seed, seedLength, row, rowLength, out, outLength);
}

#endif
