// The notifications by which the print dialog's panels, preview, sub-dialogs and main window tell
// each other of changes. Every one is posted on the default centre with no object.
#pragma once

namespace dialogs {

/// Rebuild the preview image.
inline constexpr char kImageUpdateNotification[] = "kImageUpdateNotification";
/// Show that the preview's colour conversion failed.
inline constexpr char kGetPreviewErrorNotification[] = "kGetPreviewErrorNotification";
/// Resize the preview frame.
inline constexpr char kChangePreviewFrameSizeNotification[] = "kChangePreviewFrameSizeNotification";
/// Compute and store the centred image position.
inline constexpr char kGetLeftOrCenterPositionNotification[] =
    "kGetLeftOrCenterPositionNotification";
/// The output image size may have changed.
inline constexpr char kChangeImageSizeNotification[] = "kChangeImageSizeNotification";
/// The layout of the page may have changed.
inline constexpr char kChangeLayoutNotification[] = "kChangeLayoutNotification";
/// Show the stored image position.
inline constexpr char kSetPositionValueNotification[] = "kSetPositionValueNotification";
/// Show the stored magnification.
inline constexpr char kSetMagnificationValueNotification[] = "kSetMagnificationValueNotification";
/// A selection range was drawn or removed in the preview.
inline constexpr char kChangeRangePrintNotification[] = "kChangeRangePrintNotification";
/// Captions were switched on or off.
inline constexpr char kChangeCaptionEnableNotification[] = "kChangeCaptionEnableNotification";
/// The colour treatment changed.
inline constexpr char kChangeColorNotification[] = "kChangeColorNotification";
/// The printer, or its ink system, changed.
inline constexpr char kChangePrinterNotification[] = "kChangePrinterNotification";
/// The settings changed as a whole.
inline constexpr char kChangeUISettingNotification[] = "kChangeUISettingNotification";
/// The unit of lengths changed.
inline constexpr char kChangeUnitNotification[] = "kChangeUnitNotification";

}  // namespace dialogs
