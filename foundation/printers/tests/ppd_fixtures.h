// The folder of PPD fixtures that the printer tests install and read.
#pragma once

#include <filesystem>

namespace printerstest {

/// The PPD fixtures of this folder's ppd/.
inline const std::filesystem::path kPpds = PRINTERS_TEST_PPD_DIR;

}  // namespace printerstest
