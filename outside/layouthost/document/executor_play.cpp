// The executor's entry: each event goes to its handler.
#include <array>

#include "document_codes.h"
#include "document_executor.h"
#include "executor_events.h"
#include "executor_internal.h"

namespace layouthost {

namespace {

using executor::Context;
using Handler = HostError (*)(Context&, const Descriptor&);

// Routes each incoming event to its handler through a constant table of event codes and function
// pointers. play searches the table, wraps the application and the registry in a short-lived
// Context and returns the handler's result unchanged. Reads skip the table and go straight to
// getObject.
struct EventEntry {
    HostTypeID event;
    Handler handler;
};

// The array's size is deduced from its entries, so a new event needs just one more line. The first
// match wins, so a code must appear only once.
constexpr std::array kEvents{
    EventEntry{fourCC("Dplc"), executor::duplicate},
    EventEntry{fourCC("FltI"), executor::flattenImage},
    EventEntry{fourCC("ImgS"), executor::imageSize},
    EventEntry{fourCC("CnvS"), executor::canvasSize},
    EventEntry{fourCC("Crop"), executor::crop},
    EventEntry{fourCC("CnvM"), executor::convertMode},
    EventEntry{fourCC("setd"), executor::set},
    EventEntry{fourCC("move"), executor::move},
    EventEntry{fourCC("CpTL"), executor::copyToNewLayer},
    EventEntry{fourCC("Flip"), executor::flip},
    EventEntry{fourCC("Mrg2"), executor::mergeLayerDown},
    EventEntry{fourCC("Mk  "), executor::make},
    EventEntry{fourCC("Fl  "), executor::fillArea},
    EventEntry{fourCC("Invs"), executor::inverse},
    EventEntry{fourCC("GsnB"), executor::blur},
    EventEntry{fourCC("slct"), executor::selectObject},
    EventEntry{fourCC("Dlt "), executor::deleteObject},
    EventEntry{fourCC("Cls "), executor::close},
    EventEntry{fourCC("Expr"), executor::exportDocument},
};

}  // namespace

DocumentExecutor::DocumentExecutor(Application& application, StringIDRegistry& registry)
    : application_(application), registry_(registry) {}

// The unnamed integer and result descriptor are ignored, so nothing is written back to the caller
// except the error.
HostError DocumentExecutor::play(HostTypeID event, const Descriptor* descriptor, int32_t,
                                 Descriptor&) {
    for (const EventEntry& entry : kEvents) {
        if (entry.event != event) {
            continue;
        }
        Context context{application_, registry_};
        // Handlers take a reference, so an event without a descriptor gets this empty one, which
        // lives until the handler returns.
        const Descriptor none;
        return entry.handler(context, descriptor != nullptr ? *descriptor : none);
    }
    return kHostErrorNotSupported;
}

HostError DocumentExecutor::get(const Reference& reference, Descriptor& out) {
    Context context{application_, registry_};
    return executor::getObject(context, reference, out);
}

const MenuItem* DocumentExecutor::mainMenu() const {
    return &application_.menuBar();
}

}  // namespace layouthost
