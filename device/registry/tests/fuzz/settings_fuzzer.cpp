// Settings.plist, which an administrator or another program may have written: whatever it holds,
// every interval stays a number of seconds that can be slept.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>

#include "registry/lib_settings.h"
#include "support/fuzz_check.h"
#include "support/fuzz_property_list.h"
#include "support/temporary_folder.h"

namespace {

// The comparison alone would let positive infinity through, so isfinite is needed too; NaN fails
// both tests, and 0 passes.
bool sleepable(double seconds) {
    return std::isfinite(seconds) && seconds >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!testsupport::fuzzerCanAffordList(std::span(data, size))) {
        return 0;
    }
    // One folder serves every input of the process, so each run overwrites the same file.
    static const testsupport::TemporaryFolder folder;
    const auto file = folder / "Settings.plist";
    // Truncation keeps the tail of a longer earlier input out: 10 bytes written after 300 leave a
    // file of 10. The unnamed stream closes at the end of this statement, so the bytes are in the
    // file before loadSettings reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // The settings object outlives each input; setting the four intervals again before the load
    // keeps one input's values from being checked as the next one's.
    CLibSettings& settings = CLibSettings::sharedSettings();
    settings.setDequeueInterval(CLibSettings::kDefaultInterval);
    settings.setPausingInterval(CLibSettings::kDefaultInterval);
    settings.setWaitForCompleteTaskRetryInterval(CLibSettings::kDefaultInterval);
    settings.setTryLockInterval(CLibSettings::kDefaultInterval);
    settings.loadSettings(file);
    testsupport::fuzzRequire(sleepable(settings.dequeueInterval()), "dequeue interval");
    testsupport::fuzzRequire(sleepable(settings.pausingInterval()), "pausing interval");
    testsupport::fuzzRequire(sleepable(settings.waitForCompleteTaskRetryInterval()),
                             "complete-list interval");
    testsupport::fuzzRequire(sleepable(settings.tryLockInterval()), "lock retry interval");
    return 0;
}
