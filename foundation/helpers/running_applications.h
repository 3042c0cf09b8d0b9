// The running-application checks: whether an application of a given bundle runs, and how many
// image-editing hosts that can open the print dialog run. A running application is a process of
// this user; its bundle is the nearest folder above its executable that holds an Info.plist.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

/// The program names (executable file names) of the image-editing host's editions, by which its
/// running processes are known: the host comes as a plain program, with no bundle of its own.
inline constexpr std::array<std::string_view, 1> kImageEditingHostPrograms = {"stratoline-host"};
/// The host opens the print dialog when its command line holds this option...
inline constexpr std::string_view kHostDialogOption = "--dialog";
/// ...as the image editor unless this option is followed by the photo application's type.
inline constexpr std::string_view kHostTypeOption = "--host-type";
inline constexpr std::string_view kPhotoApplicationHostType = "2";

/// 1 when a running application whose bundle has "CFBundleIdentifier" `bundleIdentifier` has
/// "CFBundleName" `bundleName`, else 0 (also when either is null or the identifier is empty).
int ProcessChecker(const char* bundleName, const char* bundleIdentifier);

/// The number of running image-editing hosts that can open the print dialog: processes of
/// kImageEditingHostPrograms whose command line asks for the dialog as the image editor. A host
/// that prints without the dialog, or plays the photo application, is no image editor beside it.
int Check_RunningPhotoshopCount();

/// Whether a host's command line `arguments` (its name first) asks for the print dialog as the
/// image editor.
bool opensTheDialogAsImageEditor(std::span<const std::string> arguments);

/// The number of running processes whose executable's file name is one of `programs`.
int runningProgramCount(std::span<const std::string_view> programs);
