// The job's colour adjustments and tone curves applied to preview pixels through the colour
// framework, bound by name. Each thread keeps the last object of each kind it made, with the
// values it was made from, so that a call with the same adjustments and curves (after a change
// of sharpening or placement) converts without filling the object's tables again.
#pragma once

#include <cstdint>

#include "preview/preview_job.h"

/// Monochrome photo processing of width x height RGB pixels from `data.source` into
/// `data.destination` (which may be the same buffer). The destination first takes a copy of the
/// source, so it holds the image whether or not the framework processes it. 0, or the
/// framework's error.
std::int32_t Prev_ColorProcess_MONO(const PreviewJob& job, const ColorDataRec& data);

/// Colour balance, brightness, contrast, saturation, grey tone and tone curves; as above.
std::int32_t Prev_ColorProcess_COLOR(const PreviewJob& job, const ColorDataRec& data);

/// The processing of the call's colour mode: monochrome in colour mode 3, colour otherwise.
std::int32_t previewColorProcess(const PreviewJob& job, const ColorDataRec& data);
