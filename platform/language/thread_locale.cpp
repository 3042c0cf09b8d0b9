/*
 * Tries the locale names in order, makes the first one that loads the calling thread's, and puts
 * the thread's former locale back on destruction.
 */
#include "language/thread_locale.h"

namespace language {

ThreadLocale::ThreadLocale(int categoryMask, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        handle_ = ::newlocale(categoryMask, name, static_cast<locale_t>(0));
        if (handle_ != static_cast<locale_t>(0)) {
            previous_ = ::uselocale(handle_);
            return;
        }
    }
}

ThreadLocale::~ThreadLocale() {
    // A null handle means nothing was switched. Otherwise the thread must leave the locale before
    // it is freed.
    if (handle_ != static_cast<locale_t>(0)) {
        ::uselocale(previous_);
        ::freelocale(handle_);
    }
}

}  // namespace language
