// What the detail lists of the history dialog share: the texts of their rows and the media
// database opened for an entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "helpers/pop_menu.h"
#include "subdialogs/print_history_rows.h"

namespace subdialogs::history_rows {

/// Collects the rows of one list in the interface's texts.
class RowWriter {
  public:
    explicit RowWriter(const ui::Strings& strings) : strings_(strings) {}

    /// The row named by the text of `nameKey`; left out without a value.
    void add(std::string_view nameKey, const std::optional<std::string>& value);
    /// The row named `name` as it stands; left out without a value.
    void addNamed(std::string name, const std::optional<std::string>& value);
    /// A caption row: the key's text, and a blank value.
    void caption(std::string_view nameKey);

    std::string text(std::string_view key) const { return strings_.text(key); }
    /// The text of the item `value` of a menu table; none when no visible row has it.
    template <std::size_t N>
    std::optional<std::string> menu(std::int32_t value, const PopMenuTbl (&table)[N]) const {
        return menuText(value, table, sizeof(table));
    }
    std::string onOff(std::int32_t value) const;
    std::string invalid() const;
    static std::string number(std::int32_t value);

    DetailRows take() { return std::move(rows_); }

  private:
    std::optional<std::string> menuText(std::int32_t value, const PopMenuTbl* table,
                                        std::int64_t tableBytes) const;

    const ui::Strings& strings_;
    DetailRows rows_;
};

/// The text a model-information or media database look-up gave (which it frees), or none.
std::optional<std::string> ownedText(char* text);

/// The model's media database opened anew for an entry's ink system and filtered to the media of
/// every optimise mode; closed when it goes. It may fail to open.
class EntryMediaDatabase {
  public:
    EntryMediaDatabase(const kCommonDataClass_ZORVEX_common_V600_PS& cData, std::int32_t inkSystem);
    ~EntryMediaDatabase();
    EntryMediaDatabase(const EntryMediaDatabase&) = delete;
    EntryMediaDatabase& operator=(const EntryMediaDatabase&) = delete;

    /// The open database, or null.
    std::uint8_t* data() const { return data_; }

  private:
    std::uint8_t* data_ = nullptr;
};

}  // namespace subdialogs::history_rows
