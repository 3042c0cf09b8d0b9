// The models of the printers that the LPR search confirmed.
#include "discovery/lpr_model_queries.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "DovoCommonLib/ios_ticket.h"
#include "address/printer_address.h"
#include "discovery/search_status.h"
#include "discovery/search_stop.h"
#include "interface/lib_connector.h"

namespace {

constexpr const char* kComponentModelKey = "orvane.wqs.ComponentModel";
constexpr std::uint32_t kTicketTypeCString = 1;
// The model is read into this many bytes, its terminator included.
constexpr std::uint32_t kModelBufferSize = 256;

struct TicketDisposer {
    void operator()(void* ticket) const { IOS_TicketDispose(ticket); }
};
using Ticket = std::unique_ptr<void, TicketDisposer>;

Ticket newTicket() {
    void* ticket = nullptr;
    IOS_TicketCreate(&ticket);
    return Ticket(ticket);
}

TktLibTicket* asTicket(const Ticket& ticket) {
    return static_cast<TktLibTicket*>(ticket.get());
}

// The model of the printer at `address`, asked through an administration session of its own;
// nothing when the session or the question fails or no model comes back.
std::optional<std::string> modelOf(const std::string& address) {
    Ticket request = newTicket();
    Ticket answer = newTicket();
    device::PrinterAddressRef printer =
        CLibPrinterAddress::initWithIOMName(kIomNameLPR, address.c_str(), nullptr, nullptr);
    CoreContext* session = nullptr;
    if (!request || !answer || !printer ||
        IOS_TicketSetAttribute(request.get(), kComponentModelKey, kTicketTypeCString) !=
            kIOS_NoErr ||
        LibConnectorAdminOpen(&session, printer.get()) != kIOS_NoErr) {
        return std::nullopt;
    }
    const std::uint32_t asked =
        LibConnectorAdminGetInfo(session, asTicket(request), asTicket(answer));
    LibConnectorAdminClose(session);
    char model[kModelBufferSize] = {};
    if (asked != kIOS_NoErr ||
        IOS_TicketGetCString(answer.get(), kComponentModelKey, model, sizeof model) != kIOS_NoErr ||
        model[0] == '\0') {
        return std::nullopt;
    }
    return std::string(model);
}

// The printers still to ask and what those asked told, shared by the askers.
class ModelQueries {
  public:
    explicit ModelQueries(const std::vector<std::string>& printers)
        : printers_(printers), models_(printers.size()) {}

    // Asks printer after printer until none is left or the limit ends the waits.
    void ask(const device::WaitLimit& limit) {
        const device::WaitLimitScope scope(&limit);
        for (;;) {
            std::size_t next = 0;
            {
                const std::lock_guard lock(mutex_);
                if (next_ == printers_.size() || device::waitLimitReached()) {
                    return;
                }
                next = next_++;
            }
            std::optional<std::string> model = modelOf(printers_[next]);
            {
                const std::lock_guard lock(mutex_);
                models_[next] = std::move(model);
                ++answered_;
            }
            settled_.notify_all();
        }
    }

    // Waits until every printer has been asked or `deadline` (or the calling thread's search)
    // ends the wait: true when every one was.
    bool waitUntilAsked(device::WaitClock::time_point deadline) {
        std::unique_lock lock(mutex_);
        return device::waitWithinLimit(settled_, lock, deadline,
                                       [this] { return answered_ == printers_.size(); });
    }

    std::vector<std::optional<std::string>> models() {
        const std::lock_guard lock(mutex_);
        return models_;
    }

  private:
    const std::vector<std::string>& printers_;
    std::mutex mutex_;
    std::condition_variable settled_;
    std::size_t next_ = 0;
    std::size_t answered_ = 0;
    std::vector<std::optional<std::string>> models_;
};

}  // namespace

std::int32_t LocalAskLPRModels(const std::vector<std::string>& printers,
                               std::chrono::milliseconds wait, LprModels& answers) {
    const auto deadline = device::WaitClock::now() + wait;
    device::WaitLimit limit;
    limit.setDeadline(deadline);
    ModelQueries queries(printers);
    std::vector<std::jthread> askers;
    try {
        for (std::size_t i = 0; i < std::min(printers.size(), kModelQueriesAtOnce); ++i) {
            askers.emplace_back([&] { queries.ask(limit); });
        }
    } catch (const std::system_error&) {
        // The askers that could be started ask them all, fewer at a time.
        if (askers.empty()) {
            return kSearchMemErr;
        }
    }
    const bool allAsked = queries.waitUntilAsked(deadline);
    limit.abandon();  // the sessions still under way end at once
    askers.clear();
    answers.models = queries.models();
    answers.partial = !allAsked;
    return LocalSearchStopped() ? kSearchStopped : kSearchNoErr;
}
