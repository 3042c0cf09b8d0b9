// What the canvas layout's shell tells the user in GIMP when the layout plug-in cannot run, or
// cannot take the image.
#pragma once

namespace gimpshell {

inline constexpr char kLayoutPlugInMissing[] =
    "Canvas Wrap for Stratoline cannot load the canvas layout plug-in; install the printer "
    "software again. ";
/// Followed by the reason (kNothingShown).
inline constexpr char kLayoutImageRefused[] =
    "Canvas Wrap for Stratoline cannot lay out this image: ";
inline constexpr char kLayoutTestHookMissing[] =
    "Canvas Wrap for Stratoline cannot load the test hook: ";

}  // namespace gimpshell
