// The layout plug-in's host events executed in GIMP 2.10: the executor that the stand-in host's
// suites hand every play and read to, whose documents, layers, selection and history are GIMP's
// own images, layers, selection and undo groups, and whose menu offers GIMP's print procedures.
// It answers as the executing stand-in host does (outside/layouthost/README.md), with GIMP's own
// pixel work where GIMP has it:
// - image size resamples with GIMP's interpolation of the event's kind, and Gaussian blur is
//   GIMP's (the event's radius, a standard deviation, turned into GIMP's radius, where the curve
//   falls to 1/255), so both lie within a few levels of the stand-in's;
// - the paint bucket is GIMP's seed fill, and a fill that is not contiguous fills GIMP's selection
//   by colour within the threshold; lines are written as the stand-in draws them, into a new GIMP
//   layer;
// - each edit is one undo group of GIMP, named by GIMP, not after the event (libgimp gives groups
//   no names); the history the plug-in reads, with its states, snapshots and brush, is kept here by
//   name, as the stand-in keeps it;
// - reads answer the interface version 12.1, whose plug-ins look for the print plug-ins in the
//   menus, and GIMP's built-in sRGB and grey profiles as the working spaces (GIMP has no CMYK).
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
