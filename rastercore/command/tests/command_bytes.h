// Command bytes in tests: byte strings written as text and joined with `+`.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace commandtest {

using Bytes = std::vector<std::uint8_t>;

/// `a` followed by `b`.
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// The bytes of a text with ESC written as "\x1B".
inline Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

}  // namespace commandtest
