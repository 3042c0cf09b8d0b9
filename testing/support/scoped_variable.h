// An environment variable set for one scope; the earlier value comes back when it ends.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace testsupport {

/// How scoped variables change the environment: setenv and unsetenv. A program in which a
/// library's threads read the environment under a lock of that library's own (Qt's, which every
/// thread that starts takes) puts functions in place that take the lock, so that no thread reads
/// the environment while a change moves it.
struct EnvironmentWriter {
    void (*set)(const char* name, const char* value) = [](const char* name, const char* value) {
        ::setenv(name, value, 1);
    };
    void (*remove)(const char* name) = [](const char* name) { ::unsetenv(name); };
};

inline EnvironmentWriter& environmentWriter() {
    static EnvironmentWriter writer;
    return writer;
}

class ScopedVariable {
  public:
    /// Sets `name` to `value`, or removes it when `value` is null.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) {
            old_ = old;
        }
        value != nullptr ? environmentWriter().set(name, value) : environmentWriter().remove(name);
    }
    ~ScopedVariable() {
        old_ ? environmentWriter().set(name_, old_->c_str()) : environmentWriter().remove(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace testsupport
