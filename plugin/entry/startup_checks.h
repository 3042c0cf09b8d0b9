// The checks the plug-in makes before it opens its dialog: the system, the printer driver and its
// device framework, the host applications running, and the image's size for its host. Each check
// that refuses gives the key of the alert that tells the user why: a critical one, but for another
// open print dialog, a caution.
#pragma once

#include <cstdint>

#include "cf/bundle.h"
#include "entry/kernel_version.h"
#include "rastercore/common_info_table.h"

namespace plugin_entry {

// The alerts of the refusals.
inline constexpr char kSystemAlert[] = "MESS_SYSTEM_ALERT";
inline constexpr char kNoDriverAlert[] = "MESS_NONE_DRIVER_ALERT";
inline constexpr char kNoFrameworkAlert[] = "MESS_NOT_FIND_FILE";
inline constexpr char kTwoImageEditorsAlert[] = "MESS_ERR_PSDUAL_BOOT";
inline constexpr char kTwoPhotoApplicationsAlert[] = "MESS_ERR_VPXDUAL_BOOT";
/// Another print dialog is open in the same temporary folder, or its lock cannot be taken: the
/// person is asked to close it there.
inline constexpr char kAnotherDialogAlert[] = "MESS_ERR_DIALOG_DUAL_OPEN";
inline constexpr char kImageEditorSizeAlert[] = "MESS_ERR_LAUNC_LIMIT_SIZE";
inline constexpr char kPhotoApplicationSizeAlert[] = "MESS_ERR_LAUNC_LIMIT_SIZE_VPX";
inline constexpr char kPhotoApplication4SizeAlert[] = "MESS_ERR_LAUNC_LIMIT_SIZE_VPX_V4";

/// The device framework's lowest version ("CFBundleShortVersionString"); itself passes.
inline constexpr double kLowestDeviceFrameworkVersion = 2.41;

/// The longest image side, in pixels, each host may hand over; a side of the limit passes.
inline constexpr double kImageEditorSizeLimit = 60001;
inline constexpr double kPhotoApplicationSizeLimit = 6000;
inline constexpr double kPhotoApplication4SizeLimit = 20000;
/// The photo application's second generation, from which its larger limit holds.
inline constexpr std::uint32_t kPhotoApplication4Version = 4;

/// The photo application's generations: their bundle names, and the keys of the plug-in bundle's
/// information dictionary that hold their bundle identifiers.
inline constexpr char kPhotoApplicationName[] = "Vantor Studio";
inline constexpr char kPhotoApplication4Name[] = "Vantor Studio 4";
inline constexpr char kPhotoApplicationIdentifierKey[] = "VPXBundleIdentifier";
inline constexpr char kPhotoApplication4IdentifierKey[] = "VPX4BundleIdentifier";

bool isKernelSupported(KernelVersion running);

/// True when the device framework's bundle opens and its short version reads as 2.41 or more.
bool isDeviceFrameworkSupported();

/// True when both generations of the photo application run, each found by the identifier that
/// the plug-in bundle's information names for it; false when it names none.
bool bothPhotoApplicationGenerationsRun(const cf::Bundle* plugInBundle);

/// The alert refusing the image for its host when its width or height is over the host's limit
/// (or no number), else null.
const char* imageSizeAlert(const CommonInfoTable& table);

}  // namespace plugin_entry
