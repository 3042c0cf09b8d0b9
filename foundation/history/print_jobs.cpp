// The list operations of the print history and favourites.
#include "history/print_jobs.h"

#include <utility>

namespace {

// A copy of `entry` as a new list entry: a copy of its strings and settings (a zeroed record when
// it has none) with the given numbers.
SetDataList newEntry(const SetDataList& entry, std::int32_t listNumber, std::int32_t printFinish) {
    SetDataList added;
    CopySetDataList(&added, entry);
    added.listNumber = listNumber;
    // A copy of the default favourite does not become a second default. DateCount is carried over
    // from the entry.
    added.DefaultFlg = 0;
    added.PrintFinish = printFinish;
    return added;
}

}  // namespace

PrintJobs PrintJobsWithEntry(const PrintJobs* list, const SetDataList& entry, std::int16_t position,
                             const char* jobDate, std::int16_t todayCount) {
    const std::size_t oldCount = list != nullptr ? list->entries.size() : 0;
    // A null list counts as 0 entries, so `list` is not null when it is dereferenced here. The
    // full list comes back with its own date and count, not the given ones.
    if (oldCount >= kMaxPrintJobs) {
        return *list;
    }
    PrintJobs added;
    added.todayCount = todayCount;
    if (jobDate != nullptr) {
        added.jobDate = jobDate;
    }
    // The new entry gets the highest number even at the front: adding there to a list numbered 1,
    // 2 gives 3, 1, 2.
    const auto newCount = static_cast<std::int32_t>(oldCount + 1);
    added.entries.reserve(oldCount + 1);
    if (position == kAddAtFront) {
        added.entries.push_back(newEntry(entry, newCount, entry.PrintFinish));
    }
    if (list != nullptr) {
        added.entries.insert(added.entries.end(), list->entries.begin(), list->entries.end());
    }
    // Every position other than kAddAtFront means the end, not just kAddAtEnd.
    if (position != kAddAtFront) {
        added.entries.push_back(newEntry(entry, newCount, 0));
    }
    return added;
}

PrintJobs PrintJobsWithoutEntry(const PrintJobs& list, std::int16_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.entries.size()) {
        return list;
    }
    PrintJobs kept;
    kept.version = list.version;
    kept.todayCount = list.todayCount;
    kept.jobDate = list.jobDate;
    // The subtraction cannot wrap, since an empty list has no valid index and was returned above.
    kept.entries.reserve(list.entries.size() - 1);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (i != static_cast<std::size_t>(index)) {
            kept.entries.push_back(list.entries[i]);
            // The size after the push is the entry's number from 1: dropping index 1 of three
            // entries leaves the old third numbered 2.
            kept.entries.back().listNumber = static_cast<std::int32_t>(kept.entries.size());
        }
    }
    return kept;
}

PrintJobs PrintJobsWithFirst(const PrintJobs& list, std::size_t count) {
    // A list returned here is not renumbered. With entries numbered 3, 1, 2, a `count` of 3 keeps
    // those numbers, while a `count` of 2 gives 1, 2.
    if (list.entries.size() <= count) {
        return list;
    }
    PrintJobs kept;
    kept.version = list.version;
    kept.todayCount = list.todayCount;
    kept.jobDate = list.jobDate;
    kept.entries.assign(list.entries.begin(),
                        list.entries.begin() + static_cast<std::ptrdiff_t>(count));
    std::int32_t number = 0;
    for (SetDataList& entry : kept.entries) {
        entry.listNumber = ++number;
    }
    return kept;
}

PrintJobsPtr AddPrintJobs(PrintJobsPtr list, const SetDataList& entry, std::int16_t position,
                          const char* jobDate, std::int16_t todayCount) {
    // The old list lives until the new one is built, so `entry` may be one of its own entries.
    return std::make_unique<PrintJobs>(
        PrintJobsWithEntry(list.get(), entry, position, jobDate, todayCount));
}

PrintJobsPtr DeletePrintJob(PrintJobsPtr list, std::int16_t index) {
    if (list == nullptr) {
        return list;
    }
    return std::make_unique<PrintJobs>(PrintJobsWithoutEntry(*list, index));
}

PrintJobsPtr GetCopyPrintJobs(const PrintJobs* list) {
    return list != nullptr ? std::make_unique<PrintJobs>(*list) : nullptr;
}

// Taking the pointer by value makes the caller give up ownership, which leaves its own pointer
// null.
void TerminatePrintJob(PrintJobsPtr list) {
    list.reset();
}

void CopySetDataList(SetDataList* destination, const SetDataList& source) {
    if (destination == nullptr) {
        return;
    }
    *destination = source;
    // This keeps the rule that a listed entry has settings, which newEntry relies on.
    if (!destination->settings) {
        destination->settings.emplace();
    }
}

void TerminateDataList(SetDataList& entry) {
    for (HistoryString* text :
         {&entry.NameString, &entry.FileNameString, &entry.DateString, &entry.ColorSetString,
          &entry.PrinterNameString, &entry.CommentString}) {
        text->reset();
    }
    // The entry now lacks settings, so it must not go into a list directly; adding it through
    // newEntry supplies a zeroed record.
    entry.settings.reset();
}
