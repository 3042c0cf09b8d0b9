// The hook through which a test plays the user of the print dialog inside the plug-in's process,
// which GIMP starts: a shared library that the variable STRATOLINE_GIMP_TEST_HOOK names, called
// once before the print plug-in runs and once after. Without the variable nothing is loaded and
// nothing changes.
#pragma once

#include <string>

#include "rastercore/common_info_table.h"

namespace gimpshell {

/// The variable naming the test's library.
inline constexpr char kTestHookVariable[] = "STRATOLINE_GIMP_TEST_HOOK";
/// The library's two functions, each taking the host information record.
inline constexpr char kBeforeDialog[] = "stratolineTestBeforeDialog";
inline constexpr char kAfterDialog[] = "stratolineTestAfterDialog";

class TestHook {
  public:
    /// Loads the library the variable names, if it names one.
    TestHook();
    ~TestHook();
    TestHook(const TestHook&) = delete;
    TestHook& operator=(const TestHook&) = delete;

    /// Why the named library cannot be used, or empty.
    const std::string& error() const { return error_; }

    void beforeDialog(CommonInfoTable* table) const;
    void afterDialog(CommonInfoTable* table) const;

  private:
    using Call = void (*)(CommonInfoTable*);
    void* library_ = nullptr;
    Call before_ = nullptr;
    Call after_ = nullptr;
    std::string error_;
};

}  // namespace gimpshell
