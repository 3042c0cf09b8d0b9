// Favourites for the history tab's tests: made from the settings model's current settings, as
// adding a print to the favourites makes them, with the changes a test needs.
#pragma once

#include <optional>
#include <string>

#include "common_data.h"
#include "history/print_jobs.h"

namespace history_test {

/// Appends to the model's favourites one named `name` (none: nameless) on the medium `medium`,
/// made from the model's settings and then changed by `change` (a callable taking UISave&).
template <class Change>
void addFavorite(kCommonDataClass_ZORVEX_common_V600_PS& model, std::optional<std::string> name,
                 std::int16_t medium, Change change) {
    SetDataList entry;
    entry.NameString = std::move(name);
    UISave settings;
    model.convertToUISave(&settings);
    settings.MediaType = medium;
    change(settings);
    entry.settings = settings;
    model.setFavoriteData(
        AddPrintJobs(GetCopyPrintJobs(model.getFavoriteData()), entry, kAddAtEnd, nullptr, 0));
}

/// The same without changes.
inline void addFavorite(kCommonDataClass_ZORVEX_common_V600_PS& model,
                        std::optional<std::string> name, std::int16_t medium) {
    addFavorite(model, std::move(name), medium, [](UISave&) {});
}

}  // namespace history_test
