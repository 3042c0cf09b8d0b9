// The layout plug-in's host events executed in GIMP 2.10: the executor that the stand-in host's
// suites hand every play and read to, whose documents, layers, selection and history are GIMP's
// own images, layers, selection and undo groups, and whose menu offers GIMP's print procedures.
// It answers as the executing stand-in host does (outside/layouthost/README.md).
#pragma once

#include "gimp_session.h"
#include "layouthost/event_executor.h"

namespace gimplayout {

class GimpExecutor : public layouthost::EventExecutor {
  public:
    /// Works on `session`'s images.
    explicit GimpExecutor(GimpSession& session) : session_(session) {}

    HostError play(HostTypeID event, const layouthost::Descriptor* descriptor, int32_t dialogOption,
                   layouthost::Descriptor& result) override;
    HostError get(const layouthost::Reference& reference, layouthost::Descriptor& out) override;
    const layouthost::MenuItem* mainMenu() const override { return &session_.menuBar(); }

  private:
    GimpSession& session_;
};

}  // namespace gimplayout
