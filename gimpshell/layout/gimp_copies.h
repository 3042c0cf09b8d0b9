// Copies of GIMP images as the layout plug-in's documents: the duplicate, flattening over white,
// and the copy of a photo that flattening leaves as it is, made straight at a new size.
#pragma once

#include <libgimp/gimp.h>

#include <string>

#include "document_codes.h"
#include "gimp_session.h"

namespace gimplayout {

/// The first state of a copy's history, and the state a flatten adds.
inline constexpr char kDuplicateState[] = "Duplicate Image";
inline constexpr char kFlattenState[] = "Flatten Image";

/// A copy of `image` titled `title`, with nothing selected and nothing to save; -1 when GIMP
/// cannot make it.
gint32 duplicateImage(gint32 image, const std::string& title);

/// `image` flattened over white as one edit of its history.
HostError flattenOverWhite(GimpSession& session, gint32 image);

/// Whether flattening `image` over any colour gives back its pixels as they are: the one layer that
/// shows it as it stands (gimpshell::showingLayer), of 8- or 16-bit integer samples (which the
/// flatten's conversions give back exactly).
bool flattensToItself(gint32 image);

/// A copy of `image`, for which flattensToItself holds, titled `title` and scaled to `width` x
/// `height` with the nearest pixels: a new image of that size with the one layer scaled into it,
/// which has the pixels of the duplicate so scaled, flattened or not, without a full-size copy; it
/// leaves out the duplicate's channels, paths and parasites other than the colour profile. -1 when
/// GIMP cannot make it.
gint32 nearestScaledCopy(gint32 image, const std::string& title, int width, int height);

}  // namespace gimplayout
