// LC_NUMERIC set to a German locale (decimal mark ",") for one scope, as a host or toolkit sets
// the user's locale. The locale is compiled with localedef into a folder of its own, found
// through LOCPATH; `active()` is false when the machine cannot compile it.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/temporary_folder.h"

namespace testsupport {

class CommaNumericLocale {
  public:
    CommaNumericLocale() {
        const std::string compiled = (folder_.path() / kName).string();
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + compiled + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) {
            return;
        }
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, kName) != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
    }
    ~CommaNumericLocale() {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

    bool active() const { return active_; }

  private:
    static constexpr const char* kName = "de_DE.UTF-8";
    TemporaryFolder folder_;
    bool active_ = false;
};

}  // namespace testsupport
