// Four-character host identifiers: the big-endian 32-bit value whose bytes spell the code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace layout {

// The identifier of four characters, most significant byte first ('Mk  ' is 0x4D6B2020).
constexpr uint32_t PIUCharToID(const char (&code)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

namespace literals {

// "Mk  "_id is PIUCharToID("Mk  "); anything but four characters does not compile.
consteval uint32_t operator""_id(const char* code, std::size_t length) {
    if (length != 4) {
        throw "a four-character code has four characters";
    }
    const char text[5] = {code[0], code[1], code[2], code[3], '\0'};
    return PIUCharToID(text);
}

}  // namespace literals

}  // namespace layout
