// The executor's event handlers, one per event; each reads its descriptor (empty when the
// event came without one), applies the event and answers a host error.
#pragma once

#include "executor_internal.h"

namespace layouthost::executor {

// Documents (executor_document.cpp).
HostError duplicate(Context& context, const Descriptor& descriptor);
HostError flattenImage(Context& context, const Descriptor& descriptor);
HostError imageSize(Context& context, const Descriptor& descriptor);
HostError canvasSize(Context& context, const Descriptor& descriptor);
HostError crop(Context& context, const Descriptor& descriptor);
HostError convertMode(Context& context, const Descriptor& descriptor);
HostError close(Context& context, const Descriptor& descriptor);
HostError exportDocument(Context& context, const Descriptor& descriptor);

// Layers, selections and painting (executor_layer.cpp).
HostError move(Context& context, const Descriptor& descriptor);
HostError copyToNewLayer(Context& context, const Descriptor& descriptor);
HostError flip(Context& context, const Descriptor& descriptor);
HostError mergeLayerDown(Context& context, const Descriptor& descriptor);
HostError make(Context& context, const Descriptor& descriptor);
HostError fillArea(Context& context, const Descriptor& descriptor);
HostError inverse(Context& context, const Descriptor& descriptor);
HostError blur(Context& context, const Descriptor& descriptor);

// Properties, selections, colours and preferences set by 'setd' (executor_set.cpp).
HostError set(Context& context, const Descriptor& descriptor);

// Choosing and deleting documents, layers, snapshots and history states (executor_select.cpp).
HostError selectObject(Context& context, const Descriptor& descriptor);
HostError deleteObject(Context& context, const Descriptor& descriptor);

}  // namespace layouthost::executor
