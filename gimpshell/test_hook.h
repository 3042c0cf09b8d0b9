// The hook through which a test plays the user of a plug-in's dialog inside the plug-in's
// process, which GIMP starts: a shared library that the variable STRATOLINE_GIMP_TEST_HOOK names,
// called once before the plug-in runs and once after. Without the variable nothing is loaded and
// nothing changes.
#pragma once

#include <string>

namespace gimpshell {

/// The variable naming the test's library.
inline constexpr char kTestHookVariable[] = "STRATOLINE_GIMP_TEST_HOOK";
/// The print dialog's two functions, each taking the host information record.
inline constexpr char kBeforeDialog[] = "stratolineTestBeforeDialog";
inline constexpr char kAfterDialog[] = "stratolineTestAfterDialog";
/// The layout dialog's two functions, each taking nothing.
inline constexpr char kBeforeLayout[] = "stratolineTestBeforeLayout";
inline constexpr char kAfterLayout[] = "stratolineTestAfterLayout";

class TestHook {
  public:
    /// Loads the library the variable names, if it names one, with its functions `before` and
    /// `after`.
    TestHook(const char* before, const char* after);
    ~TestHook();
    TestHook(const TestHook&) = delete;
    TestHook& operator=(const TestHook&) = delete;

    /// Why the named library cannot be used, or empty.
    const std::string& error() const { return error_; }

    /// Calls the library's function before the run with `arguments` (nothing without a library).
    template <typename... Arguments>
    void before(Arguments... arguments) const {
        call(before_, arguments...);
    }
    /// The same after the run.
    template <typename... Arguments>
    void after(Arguments... arguments) const {
        call(after_, arguments...);
    }

  private:
    template <typename... Arguments>
    static void call(void* function, Arguments... arguments) {
        if (function != nullptr) {
            reinterpret_cast<void (*)(Arguments...)>(function)(arguments...);
        }
    }

    void* library_ = nullptr;
    void* before_ = nullptr;
    void* after_ = nullptr;
    std::string error_;
};

}  // namespace gimpshell
