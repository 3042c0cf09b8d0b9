// What the tone-curve tests share: the grey channel, how far the view shows a curve value from its
// point, the points a channel holds, and the bytes of a saved file.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "setting_groups.h"

namespace subdialogs_test {

/// The grey channel, after master RGB, red, green and blue.
inline constexpr int kGrey = 4;

/// A curve value stands this far below the view point that shows it.
inline constexpr double kViewOffset = 2;

/// Only the channel's points that count.
inline std::vector<std::pair<int, int>> pointsOf(const ToneCurveValues& values, int c) {
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < values.pointCount[c]; ++i) {
        points.emplace_back(values.x[c][i], values.y[c][i]);
    }
    return points;
}

/// The bytes of the file `path`; empty when there is none.
inline std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace subdialogs_test
