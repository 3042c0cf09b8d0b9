/*
 * Classifies paper sources, maps them to menu text keys and matches what a medium supports against
 * what a model offers. Sources are single bits, so the media database can give a medium's sources
 * as one set, and both ConstructFeedList and validatePaperSource test membership with a bitwise
 * and. ConstructFeedList walks the model's source order, keeps the supported codes, and asks
 * AddPaperSourceMenu for a key before it looks up the localized text.
 */
#include "paper/paper_source.h"

#include <algorithm>
#include <string>

#include "helpers/bundle_string.h"
#include "loaders/media_db_loader.h"
#include "loaders/model_atlas_loader.h"
#include "printer/printer_function.h"

namespace {

constexpr std::uint16_t kSupportedSources = 1;  // mdb3PaperSource: the bit set of sources
constexpr std::uint16_t kDefaultSource = 0;     // mdb3PaperSource: the medium's default
constexpr const char* kManualFeedKey = "FEED_MANUAL";

}  // namespace

bool SelectManualFeed(std::int32_t paperSource) {
    return paperSource == kPaperSourceManual || paperSource == kPaperSourceManual2;
}

bool SelectManualFeed3mm(std::int32_t paperSource) {
    return paperSource == kPaperSourceManual3mm;
}

bool SelectRoll(std::int32_t paperSource) {
    return paperSource == kPaperSourceRoll256 || paperSource == kPaperSourceRollPaper ||
           paperSource == kPaperSourceRoll1024 || paperSource == kPaperSourceRoll2048;
}

std::int16_t AddPaperSourceMenu(std::int32_t printerTypeID, std::int32_t paperSource,
                                const char** textKey) {
    // Stays null for a code without a menu text, and that alone decides the return value.
    const char* key = nullptr;
    switch (paperSource) {
        case kPaperSourceCassetteAuto:
            key = "FEED_CASSETTE_AUTO";
            break;
        case kPaperSourceCassette:
            key = "FEED_CASSETTE";
            break;
        case kPaperSourceCassette2:
            key = "FEED_CASSETTE_2";
            break;
        case kPaperSourceManual3mm:
            // On a model without the flag the key stays null, so the feed menu leaves this source
            // out.
            if (Check_Manual3mm_Printer(printerTypeID) == 1)
                key = "FEED_MANUAL3MM";
            break;
        case kPaperSourceManual:
        case kPaperSourceManual2:
            key =
                GetPrinterFormat(printerTypeID) == kMediumFormat ? kManualFeedKey : "FEED_CUTPAPER";
            break;
        case kPaperSourceRollPaper:
            key = "FEED_ROLLPAPER";
            break;
        default:
            break;
    }
    // Written on failure as well, so a caller never keeps an old key; null is allowed when only
    // the answer matters.
    if (textKey != nullptr)
        *textKey = key;
    return key != nullptr ? 1 : 0;
}

std::int16_t ConstructFeedList(std::uint8_t* mediaDatabase, std::int32_t printerTypeID,
                               const cf::Bundle* bundle, std::int16_t mediumID,
                               std::int32_t /*reserved*/, MenuDataArray menu) {
    if (menu == nullptr)
        return 0;
    if (mediaDatabase == nullptr) {
        const std::string text = CopyLocalizedString(bundle, kManualFeedKey);
        KMenu::AddMenuData(menu, text.c_str(), kPaperSourceManual, 0, 0, KMenu::kItemEnabled);
        return 1;
    }
    const std::uint16_t supported =
        Load_mdb3PaperSource(mediaDatabase, mediumID, kSupportedSources);
    // Zeroed first, so the count is 0 and no rows follow if the loader writes nothing.
    PaperSourceNumRec order{};
    Load_GetPaperSourceNumber(printerTypeID, &order);
    // Capped at the size of the code table, so the loop cannot read past it whatever count the
    // model gives.
    const std::uint32_t count = std::min<std::uint32_t>(order.count, kPaperSourceSlots);
    std::int16_t rows = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Yields the code itself or 0. With a supported set of 640 (512 + 128), code 512 stays 512
        // and code 2 becomes 0 and is skipped.
        const auto source =
            static_cast<std::uint16_t>(supported & static_cast<std::uint16_t>(order.codes[i]));
        const char* key = nullptr;
        if (source == 0 || AddPaperSourceMenu(printerTypeID, source, &key) == 0)
            continue;
        const std::string text = CopyLocalizedString(bundle, key);
        // Only rows the menu accepted are counted, so the result can be lower than the number of
        // matching sources.
        if (KMenu::AddMenuData(menu, text.c_str(), source, 0, 0, KMenu::kItemEnabled) == 0)
            ++rows;
    }
    return rows;
}

std::uint16_t validatePaperSource(std::uint8_t* mediaDatabase, std::int16_t mediumID,
                                  std::uint16_t paperSource) {
    const std::uint16_t supported =
        Load_mdb3PaperSource(mediaDatabase, mediumID, kSupportedSources);
    if ((supported & paperSource) != 0)
        return paperSource;
    // If the medium supports only 8192, a request for 128 ends as 8192, while a request for 512 or
    // for the 3 mm feed 16 goes on to the medium's default.
    if (SelectManualFeed(paperSource)) {
        if ((supported & kPaperSourceManual) != 0)
            return kPaperSourceManual;
        if ((supported & kPaperSourceManual2) != 0)
            return kPaperSourceManual2;
    }
    return Load_mdb3PaperSource(mediaDatabase, mediumID, kDefaultSource);
}
