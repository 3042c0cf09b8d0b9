// The holder of one host suite: acquired from the host's basic suite on first use, released when
// unloaded. A missing basic suite or a failed acquisition is thrown as an unsigned 32-bit code,
// which the plug-in's entry catches and reports to the host.
#pragma once

#include <cstdint>

#include "layouthost/host_suites.h"
#include "suites/layout_codes.h"

namespace layout {

// The host's suite registry, set by the plug-in's entry from the host's call.
extern const SPBasicSuite* sSPBasic;

template <typename T>
class AutoSuite {
  public:
    AutoSuite(const char* suiteName, int32_t suiteVersion)
        : name(suiteName), version(suiteVersion) {}
    ~AutoSuite() { Unload(); }
    AutoSuite(const AutoSuite&) = delete;
    AutoSuite& operator=(const AutoSuite&) = delete;

    // The suite, acquired now when it is not held yet.
    const T* operator->() {
        if (suite == nullptr) {
            acquire();
        }
        return suite;
    }

    // Gives the suite back to the host when it is held.
    void Unload() {
        if (suite != nullptr && name != nullptr && sSPBasic != nullptr) {
            sSPBasic->ReleaseSuite(name, version);
            suite = nullptr;
        }
    }

    // The result of the last acquisition.
    int32_t lastError() const { return error; }
    bool isHeld() const { return suite != nullptr; }

  private:
    void acquire() {
        if (sSPBasic == nullptr) {
            throw kLayoutParm;
        }
        const void* acquired = nullptr;
        error = sSPBasic->AcquireSuite(name, version, &acquired);
        if (error != 0) {
            throw static_cast<uint32_t>(error);
        }
        suite = static_cast<const T*>(acquired);
    }

    const T* suite = nullptr;
    const char* name;
    int32_t version;
    int32_t error = 0;
};

}  // namespace layout
