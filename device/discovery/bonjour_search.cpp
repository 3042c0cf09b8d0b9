// The Bonjour search and the look-up of one service name.
#include "discovery/bonjour_search.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "discovery/bonjour_entry.h"
#include "discovery/lpr_search.h"
#include "discovery/search_status.h"
#include "discovery/search_stop.h"
#include "dnssd/dnssd.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kRunSlice{10};
constexpr std::chrono::milliseconds kResolveTimeLimit{10000};

// Appends `entry` unless an equal entry is there already.
void appendOnce(std::vector<cf::Value>& entries, cf::Value entry) {
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
        entries.push_back(std::move(entry));
    }
}

// Runs the session for `time`; false when the search was stopped first.
bool runFor(dnssd::Session& session, std::chrono::milliseconds time) {
    const auto end = Clock::now() + time;
    while (Clock::now() < end) {
        if (LocalSearchStopped()) {
            return false;
        }
        session.run(kRunSlice);
    }
    return !LocalSearchStopped();
}

// One resolution in progress and what it found.
struct Resolution {
    std::unique_ptr<dnssd::Session::Resolver> resolver;
    Clock::time_point deadline;
    bool done = false;
    std::optional<cf::Value> entry;

    // Starts resolving `serviceName`; false when the daemon refuses.
    bool start(dnssd::Session& session, std::string_view type, const std::string& serviceName) {
        done = false;
        entry.reset();
        deadline = Clock::now() + kResolveTimeLimit;
        const auto found = [this](std::optional<dnssd::ResolvedService> service) {
            done = true;
            if (service) {
                entry = LocalBonjourEntry(*service, device::BonjourAddressReachable);
            }
        };
        return session.resolve(serviceName, type, kBonjourDomain, found, resolver) ==
               dnssd::Status::ok;
    }
    bool finished() const { return done || Clock::now() >= deadline; }
};

// One name browsed, and its resolution once started.
struct BrowsedName {
    std::string name;
    std::unique_ptr<Resolution> resolution;  // while it runs
    bool settled = false;                    // resolved, given up, or gone
    bool gone = false;                       // removed while its resolution ran
    std::optional<cf::Value> entry;
};

// The search of one service type: the names browsed, in the order they appeared, resolved up to
// kResolutionsAtOnce at a time. A resolution that fails, runs out of time or whose service
// disappears is given up, so that no vanished printer hides another. What still runs when the
// search ends goes with its session, which ends first.
class TypeSearch {
  public:
    explicit TypeSearch(std::string_view type) : type_(type) {}

    // Adds the entries found to `entries`; false when the search was stopped.
    bool run(dnssd::Session& session, std::vector<cf::Value>& entries, bool& partial) {
        session_ = &session;
        const auto onBrowse = [this](dnssd::BrowseEvent event, const std::string& name) {
            event == dnssd::BrowseEvent::added ? added(name) : removed(name);
        };
        if (session.browse(type_, kBonjourDomain, onBrowse, browser_) != dnssd::Status::ok) {
            return true;
        }
        const BonjourSearchTimes& times = bonjourSearchTimesSeam().current();
        if (!runFor(session, times.browse)) {
            return false;
        }
        const auto deadline = Clock::now() + times.allResolved;
        for (;;) {
            if (LocalSearchStopped()) {
                return false;
            }
            settleFinished(deadline);
            startMore(deadline);
            if (std::all_of(names_.begin(), names_.end(),
                            [](const BrowsedName& browsed) { return browsed.settled; })) {
                break;
            }
            if (Clock::now() >= deadline) {
                partial = true;  // names are left that the time did not reach
                break;
            }
            session.run(kRunSlice);
        }
        for (BrowsedName& browsed : names_) {
            if (browsed.entry && !browsed.gone) {
                appendOnce(entries, std::move(*browsed.entry));
            }
        }
        return true;
    }

  private:
    // Takes what the finished resolutions found, and ends their resolvers until `deadline` or a
    // stop (each end waits for the daemon's answer, which a busy daemon is slow to give); those
    // left end with the session.
    void settleFinished(Clock::time_point deadline) {
        for (BrowsedName& browsed : names_) {
            if (browsed.resolution && !browsed.settled && browsed.resolution->finished()) {
                browsed.entry = std::move(browsed.resolution->entry);
                browsed.settled = true;
                --running_;
            }
            if (browsed.settled && browsed.resolution && Clock::now() < deadline &&
                !LocalSearchStopped()) {
                browsed.resolution.reset();
            }
        }
        std::erase_if(
            names_, [](const BrowsedName& browsed) { return browsed.gone && !browsed.resolution; });
    }

    // Starts resolutions of the names not yet started while fewer than kResolutionsAtOnce run,
    // until `deadline` or a stop (each start waits for the daemon's answer, which a busy daemon is
    // slow to give). A name the daemon refuses is tried again once a running one has ended, or
    // given up when none runs.
    void startMore(Clock::time_point deadline) {
        for (BrowsedName& browsed : names_) {
            if (running_ >= kResolutionsAtOnce || Clock::now() >= deadline ||
                LocalSearchStopped()) {
                return;
            }
            if (browsed.settled || browsed.resolution) {
                continue;
            }
            auto resolution = std::make_unique<Resolution>();
            if (resolution->start(*session_, type_, browsed.name)) {
                browsed.resolution = std::move(resolution);
                ++running_;
            } else if (running_ == 0) {
                browsed.settled = true;
            } else {
                return;
            }
        }
    }

    void added(const std::string& name) {
        const auto found = std::find_if(names_.begin(), names_.end(), [&](const BrowsedName& b) {
            return b.name == name && !b.gone;
        });
        if (found == names_.end()) {
            BrowsedName browsed;
            browsed.name = name;
            names_.push_back(std::move(browsed));
        }
    }

    void removed(const std::string& name) {
        const auto found = std::find_if(names_.begin(), names_.end(), [&](const BrowsedName& b) {
            return b.name == name && !b.gone;
        });
        if (found == names_.end() || found->settled) {
            return;  // what was resolved before stays
        }
        if (!found->resolution) {
            names_.erase(found);
            return;
        }
        // Its resolver ends outside the daemon's callback; what it would find is stale.
        found->gone = true;
        found->resolution->done = true;
        found->resolution->entry.reset();
    }

    std::string_view type_;
    dnssd::Session* session_ = nullptr;  // while it runs
    std::unique_ptr<dnssd::Session::Browser> browser_;
    std::vector<BrowsedName> names_;
    std::size_t running_ = 0;
};

}  // namespace

seam::Seam<BonjourSearchTimes>& bonjourSearchTimesSeam() {
    static seam::Seam<BonjourSearchTimes> seam(kBonjourSearchTimes);
    return seam;
}

std::int32_t SearchBonjourPrinterAddressList(cf::Value& entries, bool& partial) {
    partial = false;
    sendLPRQDXAEchoBroadCast();
    std::vector<cf::Value> found;
    for (const std::string_view type : kBonjourServiceTypes) {
        // Each type has a session of its own, which ends before the search: what still runs then
        // ends with its connection, without a wait for the daemon.
        TypeSearch search(type);
        std::unique_ptr<dnssd::Session> session;
        if (dnssd::Session::open(session) != dnssd::Status::ok) {
            break;  // without a daemon nothing is found
        }
        const bool finished = search.run(*session, found, partial);
        session.reset();
        if (!finished) {
            return kSearchStopped;
        }
    }
    for (cf::Value& entry : found) {
        entries.append(std::move(entry));
    }
    return kSearchNoErr;
}

std::optional<cf::Value> bonjourPrinterAddress(const std::string& serviceName) {
    sendLPRQDXAEchoBroadCast();
    std::unique_ptr<dnssd::Session> session;
    if (dnssd::Session::open(session) != dnssd::Status::ok) {
        return std::nullopt;
    }
    for (const std::string_view type : kBonjourServiceTypes) {
        if (!runFor(*session, bonjourSearchTimesSeam().current().browse)) {
            return std::nullopt;
        }
        Resolution resolution;
        if (!resolution.start(*session, type, serviceName)) {
            continue;
        }
        while (!resolution.finished()) {
            if (LocalSearchStopped()) {
                return std::nullopt;
            }
            session->run(kRunSlice);
        }
        // The first entry is the answer: a later type could only add entries after it.
        if (resolution.entry) {
            return resolution.entry;
        }
    }
    return std::nullopt;
}
