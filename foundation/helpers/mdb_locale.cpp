/*
 * Looks up one localized text, cuts it to fit the buffer and terminates it.
 */
#include "helpers/mdb_locale.h"

#include <cstring>
#include <string>
#include <vector>

#include "bytes/utf8_text.h"
#include "cf/string_table.h"
#include "helpers/bundle_string.h"

namespace {

constexpr const char* kLocaleKey = "STEXT_SET_MDB_LOCALE";

}  // namespace

void GetLocaleCharforMDB(const cf::Bundle* bundle, char* buffer) {
    if (bundle == nullptr || buffer == nullptr)
        return;
    const auto text = cf::localizedString(*bundle, kLocaleKey, UserLanguages());
    if (!text || text->empty())
        return;
    // One of the 256 bytes is kept back for the terminator, so a 300-byte text is copied only up
    // to 255 bytes.
    const std::size_t length = bytes::utf8CutLength(*text, kMdbLocaleBytes - 1);
    std::memcpy(buffer, text->data(), length);
    buffer[length] = '\0';
}
