// The stand-in host: its state, the test API, failure plans and the recording host's answers.
#include "layouthost/host.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "host_internal.h"
#include "layouthost/host_codes.h"

namespace layouthost {

namespace {

// Points into the living Host's state without owning it; the constructor sets it and the
// destructor clears it.
Host::State* gCurrent = nullptr;

// The bytes an alias record starts with.
constexpr std::string_view kAliasMagic{"layouthost alias\n"};

}  // namespace

Host::State* currentHost() {
    return gCurrent;
}

std::optional<HostError> beginStep() {
    if (gCurrent == nullptr) {
        return kHostErrorParameter;
    }
    return gCurrent->step();
}

// The path follows the marker directly, with no terminator; the length of the vector marks its
// end.
std::vector<char> aliasBytes(std::string_view path) {
    std::vector<char> bytes(kAliasMagic.begin(), kAliasMagic.end());
    std::ranges::copy(path, std::back_inserter(bytes));
    return bytes;
}

// Bytes without the marker give nullopt, while the marker alone gives an empty path.
std::optional<std::string> aliasPath(const std::vector<char>& bytes) {
    std::string_view text(bytes.data(), bytes.size());
    if (!text.starts_with(kAliasMagic)) {
        return std::nullopt;
    }
    return std::string(text.substr(kAliasMagic.size()));
}

// ---- State ----

std::optional<HostError> Host::State::step() {
    // Counting comes before the lookup, so the first step is number 1. A plan is removed once it
    // has fired, and its error is copied first because the erase destroys it.
    ++steps;
    auto planned = stepFailures.find(steps);
    if (planned == stepFailures.end()) {
        return std::nullopt;
    }
    HostError error = planned->second;
    stepFailures.erase(planned);
    return error;
}

// Counts each event separately from 1, so a plan for occurrence 2 fires on the second play of that
// event, whatever else is played in between. One play uses up at most one plan.
std::optional<HostError> Host::State::eventPlayed(HostTypeID event) {
    std::size_t occurrence = ++plays[event];
    for (auto it = eventFailures.begin(); it != eventFailures.end(); ++it) {
        if (it->event == event && it->occurrence == occurrence) {
            HostError error = it->error;
            eventFailures.erase(it);
            return error;
        }
    }
    return std::nullopt;
}

// Without a property the whole stored descriptor is the answer. With one, the answer is a
// descriptor holding just that key. On an error, out is left as it was.
HostError Host::State::answer(const Reference& reference, Descriptor& out) const {
    const ReferenceElement* target = reference.object();
    if (target == nullptr) {
        return kHostErrorNoSuchObject;
    }
    auto found = objects.find(target->classID);
    if (found == objects.end()) {
        return kHostErrorNoSuchObject;
    }
    HostTypeID key = reference.property();
    if (key == 0) {
        out = found->second;
        return kHostOk;
    }
    const Entry* entry = found->second.find(key);
    if (entry == nullptr) {
        return kHostErrorNoSuchKey;
    }
    // The copy is trimmed while the loop runs over the stored original, so erasing does not
    // disturb the iteration. Trimming also keeps the value's kind without a separate put for each
    // type.
    Descriptor whole = found->second;
    for (const Entry& other : found->second.entries()) {
        if (other.key != key) {
            whole.erase(other.key);
        }
    }
    out = std::move(whole);
    return kHostOk;
}

HostError Host::State::invalidFree() {
    ++invalidFrees;
    return kHostErrorParameter;
}

// ---- Host ----

Host::Host() : state_(std::make_unique<State>()) {
    if (gCurrent != nullptr) {
        std::abort();  // one host at a time: the suites have no context
    }
    gCurrent = state_.get();
    state_->message.basic = basicSuiteTable();
    // The message points into the state, which lives on the heap behind state_, so the address
    // holds as long as the state does.
    state_->message.plugin = &state_->plugin;
}

Host::~Host() {
    // This runs before state_ is destroyed, so gCurrent does not point at a dead state.
    gCurrent = nullptr;
}

AutoPluginMessage* Host::message() {
    return &state_->message;
}
const SPBasicSuite* Host::basicSuite() const {
    return basicSuiteTable();
}
StringIDRegistry& Host::registry() {
    return state_->registry;
}
HostTypeID Host::typeID(std::string_view stringID) {
    return state_->registry.typeID(stringID);
}

std::string Host::dump() const {
    return state_->dump;
}

// Restarts the counts of steps and plays along with the text. Planned failures stay and are
// matched against the new counts: failAt(3) now means the third step from here.
void Host::clearDump() {
    state_->dump.clear();
    state_->steps = 0;
    state_->plays.clear();
}

std::size_t Host::steps() const {
    return state_->steps;
}

void Host::failAt(std::size_t step, HostError error) {
    // A second plan for the same step replaces the first, whereas failEvent() adds to a list.
    state_->stepFailures[step] = error;
}

void Host::failEvent(HostTypeID event, HostError error, std::size_t occurrence) {
    state_->eventFailures.push_back({event, occurrence, error});
}

void Host::failAcquire(std::string suiteName, SuiteError error) {
    state_->acquireFailures[std::move(suiteName)] = error;
}

void Host::clearFailures() {
    state_->stepFailures.clear();
    state_->eventFailures.clear();
    state_->acquireFailures.clear();
}

// Sums the objects handed out and not yet freed; suites still held are counted by acquisitions()
// instead.
std::size_t Host::liveObjects() const {
    return state_->descriptors.size() + state_->references.size() + state_->lists.size() +
           state_->handles.size();
}

std::size_t Host::invalidFrees() const {
    return state_->invalidFrees;
}

// The table keeps ownership; the returned pointer is valid until the object is removed.
HostActionDescriptor Host::makeDescriptor(Descriptor value) {
    return state_->descriptors.add({std::move(value)});
}

const Descriptor* Host::descriptorOf(HostActionDescriptor descriptor) const {
    const HostDescriptorObject* object = state_->descriptors.find(descriptor);
    return object ? &object->value : nullptr;
}

HostHandle Host::makeAlias(std::string_view path) {
    return state_->handles.add({aliasBytes(path)});
}

int Host::acquisitions(std::string_view suiteName) const {
    // The map's transparent comparison allows the lookup by string_view without building a string.
    auto found = state_->acquisitions.find(suiteName);
    return found == state_->acquisitions.end() ? 0 : found->second;
}

int Host::acquisitions() const {
    int held = 0;
    for (const auto& [name, count] : state_->acquisitions) {
        held += count;
    }
    return held;
}

const std::vector<std::string>& Host::suiteLog() const {
    return state_->suiteLog;
}

HostPluginRef Host::plugin() const {
    return &state_->plugin;
}

void Host::setObject(HostTypeID classID, Descriptor descriptor) {
    state_->objects[classID] = std::move(descriptor);
}

void Host::setExecutor(EventExecutor* executor) {
    // The pointer is not owned, so the executor has to outlive its use here.
    state_->executor = executor;
}

}  // namespace layouthost
