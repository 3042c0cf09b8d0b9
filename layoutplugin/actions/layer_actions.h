// Host actions on layers: make, select, rename, move, order, show or hide, copy the selection,
// flip, merge, transform, frame effect. Each plays one host event and answers the host's first
// error widened with its sign, or 0.
#pragma once

#include <cstdint>

#include "actions/action_records.h"

namespace layout {

int32_t PEMakeLayer(const char* name);
// Selects the layer of that name, or without a name the layer at index.
int32_t PELayerSelect(const char* name, uint32_t index);
// Moves the target layer by dx, dy in unit.
int32_t PELayMove(double dx, double dy, uint32_t unit);
// Renames the target layer.
int32_t PESetLayName(const char* name);
int32_t PELayerEffectsFrame(PELayerEffectsFrameStr frame);
// Duplicates the target layer into the document of that identifier.
int32_t PEDuplicateLayerToOtherDoc(uint32_t documentID);
// Turns the background into an ordinary layer, named name when it is not null.
int32_t PELayBGtoNormal(const char* name);
int32_t PEChengeLayerIndex(PEChengeLayerIndexInfoStr choice);
// Hides (hide 1) or shows a layer: the one the record chooses, else the background (background not
// 0) or the target layer.
int32_t PEChengeLayerHideIndex(const PEChengeLayerIndexInfoStr* choice, uint8_t hide,
                               uint8_t background);
// Plays event (such as 'CpTL', copy the selection to a new layer) without a descriptor.
int32_t PECopyToLayer(uint32_t event);
// Flips the target layer about the axis 'Hrzn' or 'Vrtc'.
int32_t PETransformFlip(uint32_t axis);
int32_t PEMergeVisibleLayer();
// Merges the current layer into the one below.
int32_t PEMergeDownLayer();
int32_t PELayerTransform(const PELayerTransformInfoStr* transform);

}  // namespace layout
