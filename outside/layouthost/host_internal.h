// The host's state behind the suites: the live objects, the recorder, the failure plans.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "layouthost/descriptor.h"
#include "layouthost/event_executor.h"
#include "layouthost/host.h"
#include "layouthost/host_suites.h"
#include "layouthost/string_id_registry.h"

struct HostDescriptorObject {
    layouthost::Descriptor value;
};
struct HostReferenceObject {
    layouthost::Reference value;
};
struct HostListObject {
    layouthost::List value;
};
struct HostHandleObject {
    std::vector<char> bytes;
};
struct HostPluginObject {};
struct HostAccessObject {};

namespace layouthost {

// Objects handed out through the suites, owned here until freed.
template <typename T>
class ObjectTable {
  public:
    T* add(T value) {
        auto object = std::make_unique<T>(std::move(value));
        T* pointer = object.get();
        live_.emplace(pointer, std::move(object));
        return pointer;
    }
    // The live object behind a pointer, null for any other.
    T* find(const T* pointer) const {
        auto found = live_.find(const_cast<T*>(pointer));
        return found == live_.end() ? nullptr : found->second.get();
    }
    bool remove(const T* pointer) { return live_.erase(const_cast<T*>(pointer)) == 1; }
    std::size_t size() const { return live_.size(); }

  private:
    std::unordered_map<T*, std::unique_ptr<T>> live_;
};

struct Host::State {
    AutoPluginMessage message{};
    HostPluginObject plugin;
    HostAccessObject access;
    StringIDRegistry registry;

    ObjectTable<HostDescriptorObject> descriptors;
    ObjectTable<HostReferenceObject> references;
    ObjectTable<HostListObject> lists;
    ObjectTable<HostHandleObject> handles;
    std::size_t invalidFrees = 0;

    std::string dump;
    std::size_t steps = 0;
    std::map<std::size_t, HostError> stepFailures;
    struct EventFailure {
        HostTypeID event;
        std::size_t occurrence;
        HostError error;
    };
    std::vector<EventFailure> eventFailures;
    std::map<HostTypeID, std::size_t> plays;
    std::map<std::string, SuiteError> acquireFailures;

    std::map<std::string, int, std::less<>> acquisitions;
    std::vector<std::string> suiteLog;

    std::map<HostTypeID, Descriptor> objects;
    EventExecutor* executor = nullptr;

    // Counts one step; the failure planned for it, if any.
    std::optional<HostError> step();
    // Counts one play of an event; the failure planned for it, if any.
    std::optional<HostError> eventPlayed(HostTypeID event);
    // A get answered without an executor, from setObject().
    HostError answer(const Reference& reference, Descriptor& out) const;
    // Counts a free of an object that is not live.
    HostError invalidFree();
};

// The state of the living host, null when none lives.
Host::State* currentHost();

// The first thing every counted routine does: the planned failure of this step, or
// kHostErrorParameter when no host lives; nullopt to go on.
std::optional<HostError> beginStep();

// Bytes of an alias record and back.
std::vector<char> aliasBytes(std::string_view path);
std::optional<std::string> aliasPath(const std::vector<char>& bytes);

}  // namespace layouthost

namespace layouthost {

// The routine tables the basic suite hands out.
const SPBasicSuite* basicSuiteTable();
const SPAccessSuite* accessSuiteTable();
const PSActionDescriptorProcs* descriptorSuiteTable();
const PSActionReferenceProcs* referenceSuiteTable();
const PSActionListProcs* listSuiteTable();
const PSActionControlProcs* controlSuiteTable();
const PSHandleSuite2* handleSuiteTable();
const PSAliasSuite* aliasSuiteTable();
const HostMenuSuite* menuSuiteTable();

}  // namespace layouthost
