// The PPD of the printing tests' data folder, which they read, copy and install.
#pragma once

#include <filesystem>

namespace printingtest {

/// A PPD whose attributes the reader's tests look up: a keyword given twice, an empty value.
inline const std::filesystem::path kAttributes =
    std::filesystem::path(PRINTING_TEST_DATA_DIR) / "attributes.ppd";

}  // namespace printingtest
