// The conversion tables of the library interface.
#include "interface/lib_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A code's position in the list is the code itself, so 5 must give 4150 and 8 must give 4156; an
// entry added in the middle shifts the later ones.
TEST(LibError, CoreErrorsInTableOrder) {
    const std::vector<std::uint32_t> expected{0,     15850, 15851, 15831, 15832, 4150,
                                              4157,  4112,  4156,  4131,  15834, 15850,
                                              23998, 16001, 15852, 23998, 16002};
    for (std::uint32_t code = 0; code < expected.size(); ++code) {
        EXPECT_EQ(LocalConvertCoreError(code), expected[code]) << code;
    }
    // The list covers codes 0 to 16, so 17 is the first one past its end; out there the result is
    // 23998, as for 12 and 15.
    for (std::uint32_t code : {17u, 100u, 0xFFFFFFFFu}) {
        EXPECT_EQ(LocalConvertCoreError(code), 23998u) << code;
    }
}

TEST(LibError, RegistryAndDeviceViewErrors) {
    const std::vector<std::uint32_t> shared{0, 22998, 22998, 10502, 22998, 22998};
    for (std::uint32_t code = 0; code < shared.size(); ++code) {
        EXPECT_EQ(LocalConvertSharedInfoError(code), shared[code]) << code;
    }
    // Code 2 has a status of its own here, and 10502 belongs to 4 and 11, not to 3 as in the
    // shared table.
    const std::vector<std::uint32_t> device{0,     22998, 10554, 22998, 10502, 22998, 22998,
                                            22998, 22998, 22998, 22998, 10502, 22998, 22998};
    for (std::uint32_t code = 0; code < device.size(); ++code) {
        EXPECT_EQ(LocalConvertDeviceInfoError(code), device[code]) << code;
    }
    EXPECT_EQ(LocalConvertSharedInfoError(0xFFFFFFFF), 22998u);
    EXPECT_EQ(LocalConvertDeviceInfoError(0xFFFFFFFF), 22998u);
}

}  // namespace
