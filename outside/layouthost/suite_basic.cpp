// The basic suite (the registry of the suites this host offers) and the access suite.
#include <array>
#include <cstring>
#include <string>

#include "host_internal.h"
#include "layouthost/host_codes.h"

namespace layouthost {

namespace {

// Answers a plug-in's requests for suites by name and version. acquireSuite looks the pair up in
// kOffered, hands out the function table and counts the acquisition in the current host's state;
// releaseSuite takes that count down again. Both write successful calls to the same log, so it
// shows their order. The access suite is itself one of the offered entries, while the basic suite
// is reached through basicSuiteTable.
struct OfferedSuite {
    const char* name;
    int32_t version;
    const void* (*table)();
};

// Wraps a typed table getter so that all entries share one function type; calling the getter
// through a cast function pointer would be undefined behaviour.
template <typename T, const T* (*Table)()>
const void* erased() {
    return Table();
}

// The array size must match the entries: a spare element would have a null name, which offered
// would pass to strcmp.
const std::array<OfferedSuite, 8> kOffered{{
    {kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion,
     erased<PSActionDescriptorProcs, descriptorSuiteTable>},
    {kPSActionControlSuite, kPSActionControlSuiteVersion,
     erased<PSActionControlProcs, controlSuiteTable>},
    {kPSActionReferenceSuite, kPSActionReferenceSuiteVersion,
     erased<PSActionReferenceProcs, referenceSuiteTable>},
    {kPSActionListSuite, kPSActionListSuiteVersion, erased<PSActionListProcs, listSuiteTable>},
    {kPSHandleSuite, kPSHandleSuiteVersion, erased<PSHandleSuite2, handleSuiteTable>},
    {kSPAccessSuite, kSPAccessSuiteVersion, erased<SPAccessSuite, accessSuiteTable>},
    {kPSAliasSuite, kPSAliasSuiteVersion, erased<PSAliasSuite, aliasSuiteTable>},
    {kHostMenuSuite, kHostMenuSuiteVersion, erased<HostMenuSuite, menuSuiteTable>},
}};

const OfferedSuite* offered(const char* name, int32_t version) {
    for (const OfferedSuite& suite : kOffered) {
        // The version must match exactly; a newer or older one is not substituted.
        if (std::strcmp(suite.name, name) == 0 && suite.version == version) {
            return &suite;
        }
    }
    return nullptr;
}

std::string logLine(const char* verb, const char* name, int32_t version) {
    return std::string(verb) + " " + name + " " + std::to_string(version);
}

SuiteError acquireSuite(const char* name, int32_t version, const void** suite) {
    Host::State* host = currentHost();
    if (suite != nullptr) {
        *suite = nullptr;
    }
    if (host == nullptr || name == nullptr || suite == nullptr) {
        return kSuiteErrorNotFound;
    }
    // A planned failure goes by name alone and comes before the lookup, so it applies to any
    // requested version. It leaves neither a count nor a log line.
    if (auto planned = host->acquireFailures.find(name); planned != host->acquireFailures.end()) {
        return planned->second;
    }
    const OfferedSuite* found = offered(name, version);
    if (found == nullptr) {
        return kSuiteErrorNotFound;
    }
    *suite = found->table();
    ++host->acquisitions[name];
    host->suiteLog.push_back(logLine("acquire", name, version));
    return kSuiteOk;
}

SuiteError releaseSuite(const char* name, int32_t version) {
    Host::State* host = currentHost();
    if (host == nullptr || name == nullptr || offered(name, version) == nullptr) {
        return kSuiteErrorNotFound;
    }
    auto held = host->acquisitions.find(std::string_view(name));
    // A release needs an open acquisition: after one acquire, the first release takes the count
    // from 1 to 0 and the second is refused.
    if (held == host->acquisitions.end() || held->second == 0) {
        return kSuiteErrorNotFound;
    }
    --held->second;
    host->suiteLog.push_back(logLine("release", name, version));
    return kSuiteOk;
}

HostBoolean isEqual(const char* token1, const char* token2) {
    // A null token equals nothing, not even another null.
    return token1 != nullptr && token2 != nullptr && std::strcmp(token1, token2) == 0;
}

SuiteError getPluginAccess(HostPluginRef plugin, HostAccessRef* access) {
    Host::State* host = currentHost();
    if (access != nullptr) {
        *access = nullptr;
    }
    if (host == nullptr || access == nullptr || plugin != &host->plugin) {
        return kSuiteErrorUnknownPlugin;
    }
    *access = &host->access;
    return kSuiteOk;
}

const SPBasicSuite kBasic{acquireSuite, releaseSuite, isEqual};
const SPAccessSuite kAccess{getPluginAccess};

}  // namespace

const SPBasicSuite* basicSuiteTable() {
    return &kBasic;
}
const SPAccessSuite* accessSuiteTable() {
    return &kAccess;
}

}  // namespace layouthost
