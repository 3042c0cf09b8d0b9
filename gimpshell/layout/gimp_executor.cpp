// The executor's entry: each event goes to its handler.
#include "gimp_executor.h"

#include <libgimp/gimp.h>

#include <array>

#include "gimp_events.h"

namespace gimplayout {

namespace {

using layouthost::fourCC;
using Handler = HostError (*)(GimpSession&, const Descriptor&);

struct EventEntry {
    HostTypeID event;
    Handler handler;
};

constexpr std::array kEvents{
    EventEntry{fourCC("Dplc"), duplicate},
    EventEntry{fourCC("FltI"), flattenImage},
    EventEntry{fourCC("ImgS"), imageSize},
    EventEntry{fourCC("CnvS"), canvasSize},
    EventEntry{fourCC("Crop"), crop},
    EventEntry{fourCC("CnvM"), convertMode},
    EventEntry{fourCC("setd"), set},
    EventEntry{fourCC("move"), move},
    EventEntry{fourCC("CpTL"), copyToNewLayer},
    EventEntry{fourCC("Flip"), flip},
    EventEntry{fourCC("Mrg2"), mergeLayerDown},
    EventEntry{fourCC("Mk  "), make},
    EventEntry{fourCC("Fl  "), fillArea},
    EventEntry{fourCC("Invs"), inverse},
    EventEntry{fourCC("GsnB"), blur},
    EventEntry{fourCC("slct"), selectObject},
    EventEntry{fourCC("Dlt "), deleteObject},
    EventEntry{fourCC("Cls "), close},
    EventEntry{fourCC("Expr"), exportDocument},
};

}  // namespace

HostError GimpExecutor::play(HostTypeID event, const Descriptor* descriptor, int32_t, Descriptor&) {
    for (const EventEntry& entry : kEvents) {
        if (entry.event == event) {
            const Descriptor none;
            const HostError result =
                entry.handler(session_, descriptor != nullptr ? *descriptor : none);
            // The progress GIMP showed of the step (an export, a merge) ends with it: the plug-in
            // runs as long as its dialog, and GIMP would show the step's progress until then.
            gimp_progress_end();
            return result;
        }
    }
    return layouthost::kHostErrorNotSupported;
}

HostError GimpExecutor::get(const layouthost::Reference& reference, Descriptor& out) {
    return getObject(session_, reference, out);
}

}  // namespace gimplayout
