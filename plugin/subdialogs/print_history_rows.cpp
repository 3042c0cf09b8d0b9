#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "loaders/media_db_loader.h"
#include "mediadb/media_db.h"
#include "subdialogs/print_history_rows_internal.h"

namespace subdialogs {
namespace history_rows {
namespace {

/// What a caption row shows as its value.
constexpr char kCaptionValue[] = " ";
/// The media database is read with the ink filter of the ink system alone.
constexpr std::uint16_t kInkFilterMode = 2;
/// The optimise mode whose media the lists look up: every medium.
constexpr std::uint32_t kEveryOptimizeMode = 4;
/// The framework takes a database name of at most 255 bytes.
constexpr std::size_t kDatabaseNameBytes = 255;

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};

}  // namespace

std::optional<std::string> ownedText(char* text) {
    const std::unique_ptr<char, FreeText> owned(text);
    return owned == nullptr ? std::nullopt : std::optional<std::string>(owned.get());
}

void RowWriter::add(std::string_view nameKey, const std::optional<std::string>& value) {
    addNamed(text(nameKey), value);
}

void RowWriter::addNamed(std::string name, const std::optional<std::string>& value) {
    if (!value) {
        return;
    }
    rows_.names.push_back(std::move(name));
    rows_.values.push_back(*value);
}

void RowWriter::caption(std::string_view nameKey) {
    add(nameKey, kCaptionValue);
}

std::string RowWriter::onOff(std::int32_t value) const {
    return text(value != 0 ? "STEXT_ON" : "STEXT_OFF");
}

std::string RowWriter::invalid() const {
    return text("STEXT_INVALID");
}

std::string RowWriter::number(std::int32_t value) {
    return std::to_string(value);
}

std::optional<std::string> RowWriter::menuText(std::int32_t value, const PopMenuTbl* table,
                                               std::int64_t tableBytes) const {
    const char* key = Get_MenuKeyStr(value, table, tableBytes);
    if (key == nullptr) {
        return std::nullopt;
    }
    return text(key);
}

EntryMediaDatabase::EntryMediaDatabase(const kCommonDataClass_ZORVEX_common_V600_PS& cData,
                                       std::int32_t inkSystem) {
    const std::optional<std::string> name = cData.getDBName();
    if (!name) {
        return;
    }
    const std::string bounded = name->substr(0, std::min(name->size(), kDatabaseNameBytes));
    if (OpenMediaDB2(bounded.c_str(), &data_, static_cast<std::uint32_t>(inkSystem),
                     kInkFilterMode)) {
        Load_mdb3DBFilterOptimizeMode(data_, kEveryOptimizeMode);
    }
}

EntryMediaDatabase::~EntryMediaDatabase() {
    if (data_ != nullptr) {
        CloseMediaDB(&data_);
    }
}

}  // namespace history_rows

DetailRows makeMaintenanceRows(const DetailContext& context, SetDataList entry) {
    // Ink system 3 prints with matte black, every other with photo black.
    constexpr std::int32_t kMatteBlackInkSystem = 3;
    constexpr std::int32_t kMatteBlackItem = 2;
    constexpr std::int32_t kPhotoBlackItem = 1;
    if (!entry.settings) {
        return {};
    }
    history_rows::RowWriter rows(context.strings);
    const std::int32_t item =
        entry.settings->InkSystem == kMatteBlackInkSystem ? kMatteBlackItem : kPhotoBlackItem;
    rows.add("HIST_ITEM_INKKIND", rows.menu(item, INK_KIND_MENU));
    return rows.take();
}

}  // namespace subdialogs
