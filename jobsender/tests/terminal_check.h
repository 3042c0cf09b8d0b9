// Whether what a program wrote for a person shows on a terminal as it is.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "bytes/utf8_text.h"

namespace sendertest {

/// Whether a terminal shows `output` as it is: well-formed UTF-8 whose only control characters
/// are tabs and line feeds; no escape, carriage return, delete or C1 control character (U+0080 to
/// U+009F, 0xC2 then 0x80 to 0x9F). A failure quotes the output around the first character
/// that is none of these, escaped.
inline testing::AssertionResult showsAsItIs(const std::string& output) {
    constexpr unsigned char kFirstPrintable = 0x20, kDelete = 0x7F, kC1Lead = 0xC2, kAfterC1 = 0xA0;
    constexpr std::size_t kQuoted = 100;  // bytes quoted on either side
    std::string_view rest = output;
    while (!rest.empty()) {
        const std::size_t at = output.size() - rest.size();
        const std::size_t length = bytes::utf8CharacterLength(rest);
        const auto lead = static_cast<unsigned char>(rest[0]);
        const bool lineControl = lead == '\t' || lead == '\n';
        const bool c1 =
            length == 2 && lead == kC1Lead && static_cast<unsigned char>(rest[1]) < kAfterC1;
        if (length == 0 || (lead < kFirstPrintable && !lineControl) || lead == kDelete || c1) {
            const std::size_t from = at > kQuoted ? at - kQuoted : 0;
            return testing::AssertionFailure()
                   << (length == 0 ? "no UTF-8" : "a control character") << " at byte " << at
                   << " of " << output.size() << ": "
                   << testing::PrintToString(output.substr(from, 2 * kQuoted));
        }
        rest.remove_prefix(length);
    }
    return testing::AssertionSuccess();
}

}  // namespace sendertest
