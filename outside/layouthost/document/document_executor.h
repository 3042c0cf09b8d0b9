// The executing stand-in host: every event the layout plug-in plays has its effect on the
// application's documents, and reads of documents, layers, the history and the application
// answer from them.
#pragma once

#include "application.h"
#include "layouthost/event_executor.h"
#include "layouthost/string_id_registry.h"

namespace layouthost {

class DocumentExecutor : public EventExecutor {
  public:
    /// Works on `application`; string identifiers go through `registry` (the host's).
    DocumentExecutor(Application& application, StringIDRegistry& registry);

    HostError play(HostTypeID event, const Descriptor* descriptor, int32_t dialogOption,
                   Descriptor& result) override;
    HostError get(const Reference& reference, Descriptor& out) override;
    const MenuItem* mainMenu() const override;

  private:
    Application& application_;
    StringIDRegistry& registry_;
};

}  // namespace layouthost
