// The shipped media database of the test printers, read whole as the settings model reads it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "loaders/media_db_loader.h"

namespace subdialogs_test {

/// The database image of the SL-7000 series under the driver root MEDIA_DRIVER_ROOT; empty when
/// it cannot be read.
inline std::vector<std::uint8_t> shippedDatabase() {
    const std::string file =
        std::string(MEDIA_DRIVER_ROOT).append("/Orvane/TARN/Frameworks/MDB_SL7000.mdb");
    std::vector<std::uint8_t> image(
        static_cast<std::size_t>(std::max(0, Load_mdb3GetMediaData(file.c_str(), nullptr))));
    if (!image.empty()) {
        Load_mdb3GetMediaData(file.c_str(), image.data());
    }
    return image;
}

}  // namespace subdialogs_test
