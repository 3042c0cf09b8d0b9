// A hash of bytes that is the same in every process and on every run, for short names derived
// from long ones.
#pragma once

#include <cstdint>
#include <string_view>

namespace bytes {

/// The 64-bit FNV-1a hash of `text`.
constexpr std::uint64_t stableHash(std::string_view text) {
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t hash = kOffsetBasis;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
    }
    return hash;
}

}  // namespace bytes
