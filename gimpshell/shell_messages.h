// What the shell tells the user in GIMP when it cannot print an image as it is, or prints it
// converted.
#pragma once

namespace gimpshell {

inline constexpr char kIndexedRefused[] =
    "Print with Stratoline cannot print indexed-colour images. Convert the image to RGB "
    "(Image > Mode > RGB) and print it again.";
inline constexpr char kFloatConverted[] =
    "Print with Stratoline prints this image's floating-point or 32-bit samples as 16-bit "
    "samples, clipped to the range of the image's colour space. The image itself is not changed.";
inline constexpr char kImageUnreadable[] = "Print with Stratoline cannot read the image: ";
/// Followed by the reason.
inline constexpr char kImageRefused[] = "Print with Stratoline cannot print this image: ";
/// Why neither plug-in takes an image none of whose layers is visible, after its refusal.
inline constexpr char kNothingShown[] =
    "it shows nothing to print, since none of its layers is visible. Make a layer visible (the "
    "eye beside it in the Layers dialog) and try again.";
inline constexpr char kShellBundleMissing[] =
    "Print with Stratoline is not installed completely: StratolineHost.bundle is missing beside "
    "the plug-in program.";
inline constexpr char kPlugInMissing[] =
    "Print with Stratoline cannot load the print plug-in; install the printer software again. ";
inline constexpr char kTestHookMissing[] = "Print with Stratoline cannot load the test hook: ";

}  // namespace gimpshell
