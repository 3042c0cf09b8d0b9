// What a host that executes does with a played event or a read: the recorder hands every play
// and get to the executor after writing it down (and after any injected failure).
#pragma once

#include "layouthost/descriptor.h"
#include "layouthost/host_suites.h"
#include "layouthost/menu_item.h"

namespace layouthost {

class EventExecutor {
  public:
    virtual ~EventExecutor() = default;

    // Applies one event. descriptor is null when the event was played without one; result is
    // the empty descriptor the player receives back. Returns 0 or a host error (the event then
    // changed nothing).
    virtual HostError play(HostTypeID event, const Descriptor* descriptor, int32_t dialogOption,
                           Descriptor& result) = 0;

    // The descriptor of the object a reference names (with a leading property element, only
    // that key). Returns 0 or a host error (kHostErrorNoSuchObject, kHostErrorNoSuchKey...).
    virtual HostError get(const Reference& reference, Descriptor& out) = 0;

    // The application's main menu (its submenu holds the menu bar's items); null when the
    // application has none.
    virtual const MenuItem* mainMenu() const { return nullptr; }
};

}  // namespace layouthost
