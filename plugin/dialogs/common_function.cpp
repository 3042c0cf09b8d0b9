/*
 * Computes window positions on the visible screen and offers small helpers for help paths, free
 * space, the Japanese localization and decimal separators. The placement arithmetic works on plain
 * WindowPlacement values; the overloads that take a port gather such a value with placementOf,
 * call the arithmetic and write the frame back. Both ways of centring shrink the frame first,
 * since position depends on the final size. The class keeps no state between calls.
 */
#include "dialogs/common_function.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "cf/folders.h"
#include "cf/string_table.h"
#include "dialogs/value_rules.h"
#include "helpers/bundle_string.h"

namespace dialogs {
namespace {

constexpr std::string_view kStringsTable = "Localizable";
// The Japanese localization's folder, by its traditional name and by its language code.
constexpr std::string_view kJapaneseFolders[] = {"Japanese.lproj", "ja.lproj"};
constexpr std::string_view kPlainPoint = ".";

// A frame's y is its lower edge, so the top is the larger value.
double top(const ui::Rect& rect) {
    return rect.y + rect.height;
}
double right(const ui::Rect& rect) {
    return rect.x + rect.width;
}

// A resizable window shrunk to the visible frame (not below its minimum size).
ui::Rect shrunkToVisible(const WindowPlacement& placement) {
    ui::Rect frame = placement.frame;
    const ui::Rect& visible = placement.visibleFrame;
    if (placement.resizable) {
        if (frame.width > visible.width) {
            // The minimum size wins over the screen: a frame 1200 wide with a minimum of 900 on a
            // visible width of 800 becomes 900 and still sticks out, which keptInVisible then
            // settles.
            frame.width = std::max(visible.width, placement.minimumSize.width);
        }
        if (frame.height > visible.height) {
            frame.height = std::max(visible.height, placement.minimumSize.height);
        }
    }
    return frame;
}

// `frame` moved inside the visible frame of `placement`, edge by edge.
ui::Rect keptInVisible(ui::Rect frame, const WindowPlacement& placement) {
    const ui::Rect& visible = placement.visibleFrame;
    // The left edge wins over the right one.
    if (right(frame) > right(visible)) {
        frame.x = right(visible) - frame.width;
    }
    // Has to come after the right edge: a frame 900 wide in a visible range of 0 to 800 is first
    // moved to x = -100 and then back to 0.
    if (frame.x < visible.x) {
        frame.x = visible.x;
    }
    // The edge at the content's origin is clamped first, so the other one wins.
    const auto clampTop = [&] {
        if (top(frame) > top(visible)) {
            frame.y = top(visible) - frame.height;
        }
    };
    const auto clampBottom = [&] {
        if (frame.y < visible.y) {
            frame.y = visible.y;
        }
    };
    // The order matters only for a frame taller than the visible one, where the later clamp
    // decides. With a height of 700 in a visible range of 0 to 600, flipped content ends at y = 0
    // and other content at y = -100, its top edge at 600.
    if (placement.flippedContent) {
        clampTop();
        clampBottom();
    } else {
        clampBottom();
        clampTop();
    }
    return frame;
}

// The last value is flippedContent: windows placed through a port count as not flipped, so their
// top edge stays in view when they are too tall.
WindowPlacement placementOf(const ui::Port& port, std::string_view window) {
    return {port.windowFrame(window), port.screenVisibleFrame(window), port.isResizable(window),
            port.minimumSize(window), false};
}

}  // namespace

// Centres only along an axis with room to spare; otherwise the clamped position stands. A width of
// 400 in a visible frame at x = 100, 1000 wide, gives x = 100 + 600 / 2 = 400.
ui::Rect kCommonFunction::windowCentering(const WindowPlacement& placement) {
    ui::Rect frame = keptInVisible(shrunkToVisible(placement), placement);
    const ui::Rect& visible = placement.visibleFrame;
    if (visible.width > frame.width) {
        frame.x = visible.x + (visible.width - frame.width) / 2;
    }
    if (visible.height > frame.height) {
        frame.y = visible.y + (visible.height - frame.height) / 2;
    }
    return frame;
}

// Clamps after centring, as a parent near the screen's edge can push the frame out: a parent at x
// = 0, 300 wide, puts a 500 wide frame at x = -100, which is then moved to the visible edge.
ui::Rect kCommonFunction::windowCenteringOver(const WindowPlacement& placement,
                                              const ui::Rect& parent) {
    ui::Rect frame = shrunkToVisible(placement);
    frame.x = parent.x + (parent.width - frame.width) / 2;
    frame.y = parent.y + (parent.height - frame.height) / 2;
    return keptInVisible(frame, placement);
}

void kCommonFunction::windowCentering(ui::Port& port, std::string_view window) {
    if (window.empty()) {
        return;
    }
    port.setWindowFrame(window, windowCentering(placementOf(port, window)));
}

void kCommonFunction::windowCenteringOver(ui::Port& port, std::string_view window,
                                          std::string_view parent) {
    const ui::Rect parentFrame = parent.empty() ? ui::Rect{} : port.windowFrame(parent);
    // Covers both a missing parent name and a parent without a usable frame; the window is then
    // centred on the screen. An empty `window` is caught inside windowCentering.
    if (parentFrame.empty()) {
        windowCentering(port, window);
        return;
    }
    if (window.empty()) {
        return;
    }
    port.setWindowFrame(window, windowCenteringOver(placementOf(port, window), parentFrame));
}

// Only composes the path and does not check that the file exists. `folder` and `file` must be
// relative, since appending an absolute path discards what precedes it.
std::filesystem::path kCommonFunction::createHelpPath(const ui::Strings& strings,
                                                      std::string_view folder,
                                                      std::string_view file) {
    return cf::Folders::driverRoot() / kManualFolder / folder / strings.text(kHelpLocaleKey) / file;
}

std::optional<std::uint64_t> kCommonFunction::freeSpaceBytes(const std::filesystem::path& path) {
    struct statvfs volume {};
    if (::statvfs(path.c_str(), &volume) != 0) {
        return std::nullopt;
    }
    // Uses the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096 bytes
    // give 4096000. Widening before the product avoids overflow where the block count is narrower.
    // A full volume gives 0, a failed query nullopt.
    return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
}

// Judges by the folder the strings table was really taken from, not by the user's language list: a
// bundle without a Japanese table answers false even for a user who prefers Japanese.
bool kCommonFunction::checkJapaneseLanguage(const cf::Bundle* bundle) {
    if (bundle == nullptr) {
        return false;
    }
    const auto table = cf::localizedTableFile(*bundle, UserLanguages(), kStringsTable);
    if (!table) {
        return false;
    }
    const std::string folder = table->parent_path().filename().string();
    for (const std::string_view japanese : kJapaneseFolders) {
        if (folder == japanese) {
            return true;
        }
    }
    return false;
}

// Replaces each point, not just the first: with a comma as separator "1.5" becomes "1,5". The text
// is not parsed, so points in surrounding words change too.
std::string kCommonFunction::changePriodForString(const ui::Strings& strings,
                                                  std::string_view text) {
    return ReplaceAll(text, kPlainPoint, DecimalSeparator(strings));
}

// The reverse of changePriodForString, for typed text on its way to a number: "1,5" becomes "1.5",
// and a point already there stays.
std::string kCommonFunction::changePriodForNumber(const ui::Strings& strings,
                                                  std::string_view text) {
    return ReplaceAll(text, DecimalSeparator(strings), kPlainPoint);
}

}  // namespace dialogs
