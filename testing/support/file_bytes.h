// A whole file's bytes, read in one go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testsupport {

/// The bytes of the file at `path`; empty when it cannot be read.
inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()))) {
        return {};
    }
    return bytes;
}

}  // namespace testsupport
