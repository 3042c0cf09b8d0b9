// A locale made the calling thread's for one scope, so that the C library's conversions (numbers,
// multibyte text) follow it without touching the process-wide locale that the toolkit or the host
// has set.
#pragma once

#include <locale.h>

#include <initializer_list>

namespace language {

class ThreadLocale {
  public:
    /// Takes the first of `names` the machine has for the categories of `categoryMask`
    /// (`LC_NUMERIC_MASK`, `LC_CTYPE_MASK`, ...); when it has none the thread keeps its locale.
    ThreadLocale(int categoryMask, std::initializer_list<const char*> names);
    ~ThreadLocale();
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

  private:
    locale_t handle_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace language
