// Text eight bytes at a time: whether a word of bytes holds one of a kind, without a loop over its
// bytes, for scans that pass over long runs of plain ASCII and look at single bytes only where a
// word holds one they must look at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace bytes {

/// Eight bytes of text in the host's order: none of the tests below depends on where a byte sits.
using ByteWord = std::uint64_t;

inline constexpr ByteWord kEveryByteOne = 0x0101010101010101;
inline constexpr ByteWord kEveryHighBit = kEveryByteOne * 0x80;
inline constexpr std::uint8_t kLastAscii = 0x7F;

/// The word of the bytes of `text` at `index`, of which there are at least sizeof(ByteWord).
inline ByteWord byteWordAt(std::string_view text, std::size_t index) {
    ByteWord word = 0;
    std::memcpy(&word, text.data() + index, sizeof(word));
    return word;
}

/// Whether a byte of `word` is below `limit`, which is at most 0x80. A byte that borrows in the
/// subtraction sets the high bit of a byte above it only when it is below the limit itself.
constexpr bool anyByteBelow(ByteWord word, std::uint8_t limit) {
    return ((word - kEveryByteOne * limit) & ~word & kEveryHighBit) != 0;
}

/// Whether a byte of `word` is above `limit`, which is below 0x80. A byte that carries in the
/// addition has its own high bit set.
constexpr bool anyByteAbove(ByteWord word, std::uint8_t limit) {
    return (((word + kEveryByteOne * (kLastAscii - limit)) | word) & kEveryHighBit) != 0;
}

/// Whether a byte of `word` is `byte`.
constexpr bool anyByteIs(ByteWord word, std::uint8_t byte) {
    return anyByteBelow(word ^ (kEveryByteOne * byte), 1);
}

/// Whether every byte of `word` is ASCII.
constexpr bool allBytesAscii(ByteWord word) {
    return (word & kEveryHighBit) == 0;
}

/// The length of the run of whole words at the start of `text` that `plain` takes.
template <bool (*plain)(ByteWord)>
std::size_t plainWordsLength(std::string_view text) {
    std::size_t length = 0;
    while (text.size() - length >= sizeof(ByteWord) && plain(byteWordAt(text, length))) {
        length += sizeof(ByteWord);
    }
    return length;
}

}  // namespace bytes
