// The history and favourites lists in a printer's "job3.xml".
#include "cf/list_tree.h"
#include "history/history_dictionary_internal.h"
#include "history/print_jobs.h"
#include "settings/settings_codes.h"
#include "settings/settings_files.h"

namespace {

// Null stands both for a file that could not be loaded and for a root without the wanted list;
// callers cannot tell the two apart.
PrintJobsPtr loadList(const char* printerShortName, const char* productFolder, const char* arrayKey,
                      bool history) {
    cf::Value root;
    if (LoadJobHistoryFile(printerShortName, &root, productFolder, isJobFileRoot) != 0) {
        return nullptr;
    }
    return printJobsFromRoot(root, arrayKey, history);
}

// The root dictionary of a file of the lists given.
cf::Value jobFileRoot(const PrintJobs* history, const PrintJobs* favorites) {
    // A null list leaves its keys out, while an empty list writes an empty array.
    // SaveJobHistoryAndFavorite relies on this: null means "not given", empty means "now has no
    // entries".
    cf::Value root = cf::Value::emptyDictionary();
    root.set(kJobFileVersionKey, cf::Value(std::int32_t{kPrintJobsVersion}));
    if (history != nullptr) {
        root.set(kJobTodayCountKey, cf::Value(std::int32_t{history->todayCount}));
        if (history->jobDate) {
            root.set(kJobDateKey, cf::Value(*history->jobDate));
        }
        root.set(kJobsKey, entryArray(*history));
    }
    if (favorites != nullptr) {
        root.set(kFavoritesKey, entryArray(*favorites));
    }
    return root;
}

// Copies `keys` that `from` holds into `into`.
void carryOver(const cf::Value& from, std::initializer_list<const char*> keys, cf::Value& into) {
    for (const char* key : keys) {
        if (const cf::Value* value = from.find(key)) {
            into.set(key, *value);
        }
    }
}

}  // namespace

PrintJobsPtr LoadJobHistory(const char* printerShortName, const char* productFolder) {
    return loadList(printerShortName, productFolder, kJobsKey, true);
}

PrintJobsPtr LoadFavorite(const char* printerShortName, const char* productFolder) {
    return loadList(printerShortName, productFolder, kFavoritesKey, false);
}

std::int32_t SaveJobHistoryAndFavorite(const char* printerShortName, const PrintJobs* history,
                                       const PrintJobs* favorites, const char* productFolder) {
    if (history == nullptr && favorites == nullptr) {
        return kSettingsBadArgument;
    }
    cf::Value root = jobFileRoot(history, favorites);

    // Saving one list must not drop the other: the list not given keeps what the file holds.
    cf::Value onDisk;
    // The file is read only when one list is not given. printJobsFromRoot serves purely as a test
    // that the missing list can be read back, and its result is dropped. If the test fails,
    // nothing is carried over and the file is written with the given list alone.
    const bool keepFromDisk =
        (history == nullptr || favorites == nullptr) &&
        LoadJobHistoryFile(printerShortName, &onDisk, productFolder, isJobFileRoot) == 0 &&
        printJobsFromRoot(onDisk, history == nullptr ? kJobsKey : kFavoritesKey, true) != nullptr;
    // The count and date describe the history's entries, so the three keys move together.
    if (history == nullptr && keepFromDisk) {
        carryOver(onDisk, {kJobTodayCountKey, kJobDateKey, kJobsKey}, root);
    }
    if (favorites == nullptr && keepFromDisk) {
        carryOver(onDisk, {kFavoritesKey}, root);
    }
    return SaveJobHistoryFile(printerShortName, &root, productFolder);
}

// Counts how many favourites, taken from the front, can be stored beside this history within the
// list budget. Counting stops at the first that does not fit, even if a smaller one follows: if
// the third of five is too large, the result is 2.
std::size_t FavoritesThatFit(const PrintJobs* history, const PrintJobs& favorites) {
    constexpr int kEntryLevel = 2;  // in the favourites' array, in the root dictionary
    // An empty list rather than null, so that the favourites' key and array are already part of
    // the starting tree.
    const PrintJobs none;
    cf::detail::ListTree tree = cf::detail::listTreeOf(jobFileRoot(history, &none));
    std::size_t fitting = 0;
    for (const SetDataList& entry : favorites.entries) {
        // The entry is tried on a copy, which becomes the base for the next round only when it
        // stays within the budget, so the favourites accepted so far add up.
        cf::detail::ListTree with = tree;
        with.add(cf::detail::listTreeOf(entryDictionary(entry)), kEntryLevel);
        if (!with.within(cf::detail::kListBudget)) {
            break;
        }
        tree = with;
        ++fitting;
    }
    return fitting;
}
