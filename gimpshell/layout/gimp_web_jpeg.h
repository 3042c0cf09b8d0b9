// The web export's JPEG of a GIMP image, written by the executor itself: GIMP's own JPEG export is
// a plug-in of its own, whose process GIMP starts anew for every file, and that start took longer
// than everything else the layout plug-in asks of GIMP before its dialog opens.
#pragma once

#include <libgimp/gimp.h>

#include <string>

#include "document_codes.h"

namespace gimplayout {

/// `image` flattened over `matte` (on a copy; the image stays as it is) as a baseline JPEG of
/// `quality` (0 ... 100) at `path`, in the image's own RGB encoding (a grey image's samples in all
/// three), with the settings GIMP's JPEG export is run with: 2 × 2 chroma subsampling, no
/// optimised coding, no smoothing, no restart markers, the integer DCT.
HostError writeWebJpeg(gint32 image, const GimpRGB& matte, int quality, const std::string& path);

}  // namespace gimplayout
