// The settings model's print history and favourites: the entry added after each print, the
// favourites built from the printer's file or the model's defaults, moving a favourite, and
// writing both lists back.
#include <filesystem>

#include "common_data.h"
#include "job_number.h"
#include "settings/ui_setting.h"

namespace {

constexpr char kPatternPrintSuffix[] = "_Pattern-Print";

// "beach.tif" becomes "beach_Pattern-Print.tif".
std::string patternPrintFileName(const std::string& fileName) {
    // Works on the last path component and its last extension: "scans/a.b.tif" becomes
    // "a.b_Pattern-Print.tif". A name without an extension gets the suffix at its end.
    const std::filesystem::path path(fileName);
    return path.stem().string() + kPatternPrintSuffix + path.extension().string();
}

}  // namespace

// Works out the number for the next entry without storing it, so the caption and the entry agree
// as long as no job is added and the day stays the same. With no list it asks as for an empty
// history: no entries, no job date and a count of 0.
std::int32_t kCommonDataClass_ZORVEX_common_V600_PS::getJobNumberCount() const {
    const std::string today = dayKey(m_clock());
    if (m_jobs == nullptr) {
        return nextJobNumber(0, std::nullopt, 0, today);
    }
    return nextJobNumber(m_jobs->entries.size(), m_jobs->jobDate, m_jobs->todayCount, today);
}

// The old list is dropped before the load. Without a printer name, or when the load gives nothing,
// m_jobs stays null, which getJobNumberCount and keepNewestHistory accept.
void kCommonDataClass_ZORVEX_common_V600_PS::createPrintHistoryData() {
    m_jobs.reset();
    if (m_cfPrinterShortName) {
        m_jobs = LoadJobHistory(m_cfPrinterShortName->c_str(), productFolder());
    }
    keepNewestHistory();
}

// A history read may hold more entries than the model keeps (an earlier version's file): only
// the newest stay, as deleting the oldest one by one leaves them.
void kCommonDataClass_ZORVEX_common_V600_PS::keepNewestHistory() {
    if (m_jobs != nullptr && m_jobs->entries.size() > kMaxHistoryEntries) {
        // Entries are added at the front, so keeping the first ones keeps the newest. The
        // shortened copy is complete before the assignment releases the old list.
        m_jobs = std::make_unique<PrintJobs>(PrintJobsWithFirst(*m_jobs, kMaxHistoryEntries));
    }
}

// Takes a snapshot of the model as it stands, so call it while the model still holds the settings
// of the printed job.
void kCommonDataClass_ZORVEX_common_V600_PS::addPrintHistoryData(std::uint8_t pattern,
                                                                 std::int32_t finished) {
    // Read once, before the list changes: the same number goes into the entry's name, its
    // DateCount and the call that adds the entry.
    const std::int32_t number = getJobNumberCount();
    SetDataList entry;
    entry.NameString = getJobNumberStrings(number);
    if (m_imageData.dataFileName) {
        entry.FileNameString = pattern != 0 ? patternPrintFileName(*m_imageData.dataFileName)
                                            : *m_imageData.dataFileName;
    }
    entry.DateString = getDateStrings();
    entry.ColorSetString = getColorAdjustStrings();
    entry.PrinterNameString = m_cfPopupName;
    // The comment is kept only if captions are on and the comment item is switched on; otherwise
    // the entry has none.
    if (m_captions.caption != 0 && m_captions.jobComment != 0) {
        entry.CommentString = m_captions.comment;
    }
    entry.DateCount = number;
    entry.PrintFinish = finished;
    UISave settings;
    convertToUISave(&settings);
    entry.settings = std::move(settings);

    const std::string today = dayKey(m_clock());
    // The old list is handed over to the call, so its result must go back into m_jobs or the
    // history is lost.
    m_jobs = AddPrintJobs(std::move(m_jobs), entry, kAddAtFront, today.c_str(),
                          static_cast<std::int16_t>(number));
    // The new entry may take the list past the limit; the oldest one then drops off the end.
    keepNewestHistory();
}

// Keeps a copy, not the list passed in. Null leaves the present history as it is; it does not
// clear it.
void kCommonDataClass_ZORVEX_common_V600_PS::setPrintHistoryData(PrintJobsPtr list) {
    if (list == nullptr) {
        return;
    }
    m_jobs = GetCopyPrintJobs(list.get());
}

// Follows the same rule as setPrintHistoryData: a copy is kept and null changes nothing.
void kCommonDataClass_ZORVEX_common_V600_PS::setFavoriteData(PrintJobsPtr list) {
    if (list == nullptr) {
        return;
    }
    m_favorite = GetCopyPrintJobs(list.get());
}

// Fills the list in one of two ways: from the entries of the printer's file or, when there is no
// printer name or nothing loads, with a single entry built from the model's defaults. A file that
// loads but has no entries gives an empty list, not the default entry.
void kCommonDataClass_ZORVEX_common_V600_PS::createFavoriteData() {
    m_favorite.reset();
    const PrintJobsPtr loaded = m_cfPrinterShortName
                                    ? LoadFavorite(m_cfPrinterShortName->c_str(), productFolder())
                                    : nullptr;
    auto favorites = std::make_unique<PrintJobs>();
    if (loaded != nullptr) {
        // Only the version and the entries are taken over; the other members of the new list keep
        // their initial values.
        favorites->version = loaded->version;
        for (const SetDataList& entry : loaded->entries) {
            SetDataList copy;
            CopySetDataList(&copy, entry);
            favorites->entries.push_back(std::move(copy));
        }
    } else {
        SetDataList entry;
        // List numbers count from 1, as swapFavoriteData also numbers them.
        entry.listNumber = 1;
        entry.DateCount = 1;
        entry.DefaultFlg = 1;
        const UISavePtr defaults(GetUIDefault(m_printerID));
        // Without a default record the entry is still added, but no settings are assigned to it.
        if (defaults != nullptr) {
            UISave settings = *defaults;
            // The medium is cleared because convertFromUISave reads a MediaType of 0 as no choice
            // and then takes the database's default medium with its name.
            settings.MediaType = 0;
            settings.MediaTypeName.reset();
            applyDefaultRecordOverrides(&settings);
            entry.settings = std::move(settings);
        }
        favorites->entries.push_back(std::move(entry));
    }
    m_favorite = std::move(favorites);
}

// Moves one entry and shifts those between by one place; it does not exchange two. From A B C D,
// moving 0 to 2 gives B C A D, and moving 2 to 0 gives C A B D. A missing list or an index outside
// it changes nothing.
void kCommonDataClass_ZORVEX_common_V600_PS::swapFavoriteData(std::int32_t from, std::int32_t to) {
    if (m_favorite == nullptr) {
        return;
    }
    const auto count = static_cast<std::int32_t>(m_favorite->entries.size());
    if (from < 0 || to < 0 || from >= count || to >= count) {
        return;
    }
    // The work is done on a copy, so m_favorite is replaced only once the order and the numbers
    // are complete.
    const PrintJobsPtr copy = GetCopyPrintJobs(m_favorite.get());
    std::vector<SetDataList>& entries = copy->entries;
    // Taken out first, because the shifting below overwrites its place.
    SetDataList moved = std::move(entries[static_cast<std::size_t>(from)]);
    if (from < to) {
        for (std::int32_t i = from; i < to; ++i) {
            entries[static_cast<std::size_t>(i)] =
                std::move(entries[static_cast<std::size_t>(i + 1)]);
        }
    } else {
        for (std::int32_t i = from; i > to; --i) {
            entries[static_cast<std::size_t>(i)] =
                std::move(entries[static_cast<std::size_t>(i - 1)]);
        }
    }
    entries[static_cast<std::size_t>(to)] = std::move(moved);
    // Entries outside this range have not moved and keep their numbers. After a move from 0 to 2
    // the first three are numbered 1, 2 and 3 again.
    for (std::int32_t i = std::min(from, to); i <= std::max(from, to); ++i) {
        entries[static_cast<std::size_t>(i)].listNumber = i + 1;
    }
    m_favorite = GetCopyPrintJobs(copy.get());
}

// Returns 0 without writing when there is no printer name, otherwise what the save returns. A list
// that was not created is passed as a null pointer.
std::int32_t kCommonDataClass_ZORVEX_common_V600_PS::saveJobHistoryAndFavoriteFromCommonData()
    const {
    if (!m_cfPrinterShortName) {
        return 0;
    }
    return SaveJobHistoryAndFavorite(m_cfPrinterShortName->c_str(), m_jobs.get(), m_favorite.get(),
                                     productFolder());
}
