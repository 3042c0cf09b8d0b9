// Appends the bytes of one printer command at a cursor; the builders' common tool.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "command/command_cursor.h"
#include "rastercore/result_codes.h"

namespace command_detail {

inline constexpr std::uint8_t kEscape = 0x1B;
/// Room for a 32-bit number in decimal with its sign.
inline constexpr int kNumberChars = 11;

/// Writes one command at the cursor, never past its end. `finish` stores the command's length,
/// advances the cursor past it and returns 0; when the command did not fit (or the cursor was
/// already full) it stores 0, leaves the cursor where it was, marks it full and returns 12010.
class CommandWriter {
  public:
    explicit CommandWriter(CommandCursor* cursor)
        : cursor_(cursor), at_(cursor->at), fits_(!cursor->full) {}

    CommandWriter& escape() { return byte(kEscape); }
    CommandWriter& byte(std::uint8_t value) {
        if (fits_ && at_ != cursor_->end) {
            *at_++ = value;
        } else {
            fits_ = false;
        }
        return *this;
    }
    CommandWriter& text(std::string_view value) { return bytes(value.data(), value.size()); }
    CommandWriter& bytes(const void* data, std::size_t count) {
        if (!fits_ || count > static_cast<std::size_t>(cursor_->end - at_)) {
            fits_ = false;
        } else if (count != 0) {
            std::memcpy(at_, data, count);
            at_ += count;
        }
        return *this;
    }
    /// A decimal number; `explicitPlus` adds "+" before values of 0 and above.
    CommandWriter& number(std::int64_t value, bool explicitPlus = false) {
        if (explicitPlus && value >= 0) {
            byte('+');
        }
        char digits[kNumberChars + 9];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return bytes(digits, static_cast<std::size_t>(end - digits));
    }

    /// The decimal count of data bytes, `terminator` and the data, which `code(at)` writes at
    /// `at` (never more than `most` bytes, which it may all use as scratch) and counts. The data
    /// are coded in place after room for the digits of `most`, and move up when their count has
    /// fewer. False, with nothing written, when the writer has no room for `most` data bytes.
    template <typename Code>
    bool codedBytes(std::uint8_t terminator, std::uint32_t most, Code code) {
        char digits[kNumberChars];
        const auto write = [&digits](std::uint32_t value) {
            return static_cast<std::size_t>(
                std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
        };
        const std::size_t headRoom = write(most) + 1;
        if (!fits_ || headRoom + most > static_cast<std::size_t>(cursor_->end - at_)) {
            return false;
        }
        const std::uint32_t count = code(at_ + headRoom);
        const std::size_t head = write(count) + 1;  // `digits` now holds the count's
        if (head < headRoom) {
            std::memmove(at_ + head, at_ + headRoom, count);
        }
        std::memcpy(at_, digits, head - 1);
        at_[head - 1] = terminator;
        at_ += head + count;
        return true;
    }

    std::int32_t finish(std::uint32_t* length) {
        if (!fits_) {
            *length = 0;
            cursor_->full = true;
            return rastercore::kCommandBadArgument;
        }
        *length = static_cast<std::uint32_t>(at_ - cursor_->at);
        cursor_->at = at_;
        return rastercore::kResultOk;
    }

  private:
    CommandCursor* cursor_;
    std::uint8_t* at_;
    bool fits_;
};

}  // namespace command_detail
