// The library's job stall limit shortened for a test, through a settings file as a user would
// shorten it, and the default back once the test is done.
#pragma once

#include <filesystem>
#include <fstream>

#include "registry/lib_settings.h"
#include "support/temporary_folder.h"

namespace interfacetest {

class ScopedStallLimit {
  public:
    explicit ScopedStallLimit(double seconds) { load(seconds); }
    ~ScopedStallLimit() { load(CLibSettings::kDefaultJobStallLimit); }
    ScopedStallLimit(const ScopedStallLimit&) = delete;
    ScopedStallLimit& operator=(const ScopedStallLimit&) = delete;

  private:
    void load(double seconds) {
        const std::filesystem::path file = folder_.path() / "Settings.plist";
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<plist version=\"1.0\"><dict><key>JobStallLimit</key><real>"
                            << seconds << "</real></dict></plist>\n";
        CLibSettings::sharedSettings().loadSettings(file);
    }

    testsupport::TemporaryFolder folder_;
};

}  // namespace interfacetest
