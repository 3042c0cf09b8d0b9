// What the JPEG and PNG writers of a document's composite share.
#pragma once

#include <cstdio>

namespace layouthost {

/// The samples of a pixel in the written files: RGB without alpha.
inline constexpr int kComponents = 3;

/// Closes the file written to, for a std::unique_ptr that owns it.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace layouthost
