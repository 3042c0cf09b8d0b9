// LC_NUMERIC set to a German locale (decimal mark ",") for one scope, as a host or toolkit sets
// the user's locale. The locale is compiled with localedef once for the process into a folder of
// its own, found through LOCPATH; `active()` is false when the machine cannot compile it.
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/temporary_folder.h"

namespace testsupport {

class CommaNumericLocale {
  public:
    CommaNumericLocale() {
        const Compiled& compiled = Compiled::once();
        if (!compiled.ran) {
            return;
        }
        ::setenv("LOCPATH", compiled.folder->path().c_str(), 1);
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

    // The locale compiled by the first scope of the process (compiling takes a second), its
    // folder removed when that process ends; a child that exits leaves it alone.
    struct Compiled {
        static const Compiled& once() {
            static const Compiled compiled;
            return compiled;
        }
        Compiled() {
            const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                        (folder->path() / kName).string() + "' >/dev/null 2>&1";
            ran = std::system(command.c_str()) != -1;
        }
        ~Compiled() {
            if (::getpid() != owner) {
                static_cast<void>(folder.release());
            }
        }
        Compiled(const Compiled&) = delete;
        Compiled& operator=(const Compiled&) = delete;

        const pid_t owner = ::getpid();
        std::unique_ptr<TemporaryFolder> folder = std::make_unique<TemporaryFolder>();
        bool ran = false;
    };

    bool active_ = false;
};

}  // namespace testsupport
