// The GIMP executor's event handlers, one per event, as the executing stand-in host has them
// (outside/layouthost/README.md): each reads its descriptor (empty when the event came without
// one), applies the event to GIMP's images through libgimp and answers a host error.
#pragma once

#include "document_codes.h"
#include "gimp_session.h"
#include "layouthost/descriptor.h"

namespace gimplayout {

using layouthost::Descriptor;

// Whole images (gimp_document_events.cpp).
HostError duplicate(GimpSession& session, const Descriptor& descriptor);
HostError flattenImage(GimpSession& session, const Descriptor& descriptor);
HostError imageSize(GimpSession& session, const Descriptor& descriptor);
HostError canvasSize(GimpSession& session, const Descriptor& descriptor);
HostError crop(GimpSession& session, const Descriptor& descriptor);
HostError convertMode(GimpSession& session, const Descriptor& descriptor);
HostError close(GimpSession& session, const Descriptor& descriptor);
HostError exportDocument(GimpSession& session, const Descriptor& descriptor);

// Layers, the selection and painting (gimp_layer_events.cpp).
HostError move(GimpSession& session, const Descriptor& descriptor);
HostError copyToNewLayer(GimpSession& session, const Descriptor& descriptor);
HostError flip(GimpSession& session, const Descriptor& descriptor);
HostError mergeLayerDown(GimpSession& session, const Descriptor& descriptor);
HostError make(GimpSession& session, const Descriptor& descriptor);
HostError fillArea(GimpSession& session, const Descriptor& descriptor);
HostError inverse(GimpSession& session, const Descriptor& descriptor);
HostError blur(GimpSession& session, const Descriptor& descriptor);

// 'setd', 'slct' and 'Dlt ' (gimp_set_events.cpp).
HostError set(GimpSession& session, const Descriptor& descriptor);
HostError selectObject(GimpSession& session, const Descriptor& descriptor);
HostError deleteObject(GimpSession& session, const Descriptor& descriptor);

// Reads (gimp_reads.cpp).
HostError getObject(GimpSession& session, const layouthost::Reference& reference, Descriptor& out);

}  // namespace gimplayout
