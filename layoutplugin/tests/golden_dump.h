// A host dump compared with its golden file. Set LAYOUT_UPDATE_GOLDEN=1 to write the golden files
// anew after a deliberate change, and read the difference before committing it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace layout::golden {

inline std::string readGolden(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void expectMatchesGolden(const std::string& dump, const std::filesystem::path& golden) {
    if (std::getenv("LAYOUT_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << dump;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    EXPECT_EQ(dump, readGolden(golden)) << golden;
}

}  // namespace layout::golden
