// Host actions on the selection: rectangle, none, inverse, crop, delete its contents, blur it.
// Each answers the host's first error widened with its sign, or 0.
#pragma once

#include <cstdint>

#include "actions/action_records.h"

namespace layout {

int32_t PERectangleSelection(PEGetImgLangeStr rectangle);
// Removes the selection.
int32_t PERectangleOff();
int32_t PESelectAreaInverse();
// Crops the document: to the selection, or with a rectangle to that rectangle (selected first and
// removed after a successful crop).
int32_t PESelectAreaCrop(const PEGetImgLangeStr* rectangle);
int32_t PEAreaDelete();
// Blurs the selection (or the whole layer) with a Gaussian of radius pixels.
int32_t PEGaussianBlur(double radius);

}  // namespace layout
