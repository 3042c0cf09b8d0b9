// What the media detail dialog's tests share: the shipped media database of the test printers,
// read whole, its media by what they allow, and the change of the shipped model information that
// makes the 7440 a model without calibration, of the third class.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "loaders/media_db_loader.h"
#include "mediadb/media_hints.h"
#include "patched_model_atlas.h"
#include "shipped_database.h"

namespace subdialogs_test {

/// The first medium of the database whose hints allow ink impact (or do not).
inline std::optional<std::int16_t> mediumWithInkImpact(std::uint8_t* db, bool allowed) {
    const std::int16_t count = Load_mdb3MediumCount(db);
    for (std::int16_t index = 1; index <= count; ++index) {
        std::int16_t medium = 0;
        std::uint32_t hint = 0;
        std::uint32_t optimizeHint = 0;
        Load_mdb3MediumID(db, index, &medium);
        Load_mdb3MediumHint(db, medium, &hint);
        Load_mdb3OptimizeModeHint(db, medium, &optimizeHint);
        const bool hinted =
            (hint & kMediumHintInkImpact) != 0 || (optimizeHint & kOptimizeHintInkImpact) != 0;
        if (hinted == allowed) {
            return medium;
        }
    }
    return std::nullopt;
}

/// The 7440 without calibration.
inline dialogs_test::AtlasChange calibrationOff() {
    return {"SL-7440/SL7440_Function.xml", "<key>CalibrationValue</key>", "<integer>1</integer>",
            "<integer>0</integer>"};
}

/// Puts into `edited` the shipped model information with `edits` made, when there are any; false
/// when the changed copy cannot be read.
inline bool editModelInformation(std::optional<dialogs_test::PatchedModelAtlas>& edited,
                                 const std::vector<dialogs_test::AtlasChange>& edits) {
    if (edits.empty()) {
        return true;
    }
    edited.emplace(ATLAS_SHIPPED_SHELL, edits);
    return edited->ready();
}

}  // namespace subdialogs_test
