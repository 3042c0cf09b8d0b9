// Tone-curve files: four lines of plain ASCII, each a key and the points of one curve as
// "input,output" pairs separated by one space, ending in CR LF:
//
//   ToneCurveMaster=0,0 255,255\r\n
//   ToneCurveRed=0,0 255,255\r\n
//   ToneCurveGreen=0,0 255,255\r\n
//   ToneCurveBlue=0,0 255,255\r\n
//
// In the colour modes the lines hold the master, red, green and blue curves; in the monochrome
// mode the first line holds the grey curve and the others the identity.
//
// Saving builds the text first and writes it to a new file in the target's folder that then
// replaces the target, so a failed save leaves the user's file as it was. Loading reads at most the
// file's first MiB and refuses anything it cannot take as a whole: the four keyed lines, 2 to 16
// points a curve, every value from 0 to 255. Inputs may come in any order; the curve editor keeps
// those its spline takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "setting_groups.h"

namespace subdialogs {

/// The most of a file that loading reads.
inline constexpr std::size_t kToneCurveFileReadLimit = 0x100000;
/// The longest path, in UTF-8 bytes, that saving and loading take.
inline constexpr std::size_t kToneCurvePathLimit = 1023;
/// The free space a folder needs for a save, in bytes.
inline constexpr std::uint64_t kToneCurveSaveMinimumSpace = 0x4000;

/// The file text of the curves: the master, red, green and blue curves in a colour mode; in the
/// monochrome mode (`monochrome`) the grey curve on the first line and the identity on the others.
std::string toneCurveFileText(const ToneCurveValues& values, bool monochrome);

/// Reads the file's text into `values`: the first line into the grey channel in the monochrome
/// mode, the four lines into channels 0 to 3 in a colour mode; the other channels, the channel and
/// the selected points stay. False, with `values` untouched, when the text is not a tone-curve
/// file as a whole.
bool parseToneCurveText(std::string_view text, bool monochrome, ToneCurveValues& values);

/// The file's first kToneCurveFileReadLimit bytes; none when it cannot be read whole that far (an
/// empty file included), its path is longer than kToneCurvePathLimit, or the owner may not read it.
std::optional<std::string> readToneCurveFile(const std::filesystem::path& path);

/// Saves the file text of the curves (toneCurveFileText) as the file `path`: 0, or the plug-in
/// error code of what failed: the owner may not write the file (or, for a new file, its folder)
/// 0x440143; too little free space in the folder, a path longer than kToneCurvePathLimit, or a
/// failed write 0x350134; no memory for the text 2000.
std::int32_t saveToneCurveFile(const std::filesystem::path& path, const ToneCurveValues& values,
                               bool monochrome);

}  // namespace subdialogs
