/*
 * Reads a big-endian list of paper records and writes the papers into a new custom paper file.
 * convUserPaper finds the folder, asks mustConvert whether there is work, and sizes its read by
 * the record count. readOldPaperList turns those bytes into host-order papers, which pass through
 * a menu-data array to SaveCustomPaperFile. A check that fails before the write ends in nullopt.
 */
#include "user_paper_conversion.h"

#include "bytes/byte_order.h"
#include "cf/regular_file.h"
#include "legacy_text.h"
#include "settings/custom_paper_file.h"
#include "settings/settings_folders.h"

namespace {

constexpr std::int32_t kPaperEnabled = 1;

// The casts to signed types keep the stored bit pattern, so a paperID of 0xFFFF becomes -1.
OldPaper hostOrder(const PaperIDRec& record, std::string name) {
    OldPaper paper;
    paper.paperID = static_cast<std::int16_t>(bytes::loadBE16(record.paperID));
    paper.name = std::move(name);
    paper.width = static_cast<std::int32_t>(bytes::loadBE32(record.width));
    paper.height = static_cast<std::int32_t>(bytes::loadBE32(record.height));
    return paper;
}

}  // namespace

std::optional<std::vector<OldPaper>> readOldPaperList(std::span<const std::uint8_t> file) {
    const auto count = declaredListCount(file);
    // Dividing counts whole records only: 160 bytes after the count hold two records of 78 bytes,
    // so a count of 3 is refused.
    if (!count || (file.size() - kOldListCountSize) / sizeof(PaperIDRec) < *count) {
        return std::nullopt;
    }
    std::vector<OldPaper> papers;
    const std::int16_t records = PaperID_GetCount(file, kPaperKindAll);
    for (std::int16_t position = 1; position <= records; ++position) {
        const auto record = PaperID_Get(file, position, kPaperKindAll);
        // A position without a record gets no name either, so the one test of `name` also guards
        // the dereference of `record`.
        auto name = record ? converter::lengthPrefixedString(record->paperName) : std::nullopt;
        if (name) {
            papers.push_back(hostOrder(*record, std::move(*name)));
        }
    }
    return papers;
}

ConversionResult convUserPaper() {
    const auto preferences = GetPreferencesFolderURLRef();
    const auto common =
        preferences ? GetFolderURLRef(1, *preferences, kCommonFolder) : std::nullopt;
    if (!common || !mustConvert(*common, kCustomPaperFileName, kOldUserPaperFileName)) {
        return std::nullopt;
    }
    const auto path = *common / kOldUserPaperFileName;
    // This read takes the count alone, which then sets the size of the second read: a count of 2
    // asks for 156 bytes more.
    const auto head = cf::readRegularFileStart(path, kOldListCountSize);
    const auto count = head ? declaredListCount(*head) : std::nullopt;
    const auto file =
        count ? cf::readRegularFileStart(path, kOldListCountSize + *count * sizeof(PaperIDRec))
              : std::nullopt;
    const auto papers = file ? readOldPaperList(*file) : std::nullopt;
    if (!papers) {
        return std::nullopt;
    }
    MenuDataArray menu = nullptr;
    if (KMenu::NewMenuData(&menu) != 0) {
        return std::nullopt;
    }
    for (const auto& paper : *papers) {
        KMenu::AddMenuData(menu, paper.name.c_str(), paper.paperID, paper.width, paper.height,
                           kPaperEnabled);
    }
    // The callback uses `menu`, so the menu data may be disposed of only after writeNewFile has
    // returned.
    NewFileWrite written =
        writeNewFile(*common / kCustomPaperFileName, [menu] { return SaveCustomPaperFile(menu); });
    KMenu::DisposeMenuData(&menu);
    return written;
}
