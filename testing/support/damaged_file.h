// Damaged settings files for the tests of their readers, and what a file that was set aside must
// still be: the same file (a rename keeps its inode, a copy would not) with the same bytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

/// One way a file is damaged: its bytes, made sparse up to `extendTo` bytes when that is not 0
/// (a file over a reader's size limit that fills no disk).
struct DamagedFile {
    const char* name;
    std::string bytes;
    std::uintmax_t extendTo = 0;

    void write(const std::filesystem::path& path) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        if (extendTo != 0) {
            std::filesystem::resize_file(path, extendTo);
        }
    }
};

/// A file as it was before it was set aside.
struct KeptFile {
    ino_t inode = 0;
    std::uintmax_t size = 0;
    std::string start;  ///< its first bytes: all of them unless it was made sparse
};

inline ino_t inodeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

inline std::string fileStart(const std::filesystem::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

/// `damage` as it lies at `path`.
inline KeptFile keptFile(const std::filesystem::path& path, const DamagedFile& damage) {
    return {inodeOf(path), std::filesystem::file_size(path), fileStart(path, damage.bytes.size())};
}

/// Whether `path` is still the file `kept` describes.
inline testing::AssertionResult isKept(const std::filesystem::path& path, const KeptFile& kept) {
    if (inodeOf(path) != kept.inode) {
        return testing::AssertionFailure() << path << " is not the file set aside";
    }
    if (std::filesystem::file_size(path) != kept.size ||
        fileStart(path, kept.start.size()) != kept.start) {
        return testing::AssertionFailure() << path << " holds other bytes";
    }
    return testing::AssertionSuccess();
}

}  // namespace testsupport
