// What GIMP shows of an image's layers: the one layer that shows the image as its pixels stand,
// which the plug-ins then read directly, else nothing at all; any other image shows as GIMP
// flattens it.
#pragma once

#include <libgimp/gimp.h>

namespace gimpshell {

/// A layer's opacity at which it shows as it stands, in GIMP's percent.
inline constexpr double kFullOpacityPercent = 100.0;

/// The one layer that GIMP shows the image as, as it stands: the image's only layer, visible, of
/// the normal mode at full opacity, without transparency or a mask, covering the image. -1 when
/// the image shows otherwise (several layers, a hidden one, one of another mode or opacity, with
/// transparency or a mask, or one that does not cover the image), as its flattened image does.
gint32 showingLayer(gint32 image);

/// Whether the image shows nothing: it has no visible layer (GIMP lays out the top level of its
/// layers), so that GIMP shows an empty canvas and refuses to flatten it.
bool showsNothing(gint32 image);

}  // namespace gimpshell
