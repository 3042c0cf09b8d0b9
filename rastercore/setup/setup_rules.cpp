// The value rules of the job set-up.
#include "setup/setup_rules.h"

#include <algorithm>
#include <cstring>

#include "cf/value.h"
#include "rastercore/core_common_info_tbl.h"
#include "record/model_flags.h"
#include "strings/text_codec.h"

namespace setup {

namespace {

// Roll-width codes of the paper names a borderless or roll-fitted job may carry, from 1.
constexpr std::array<std::string_view, 26> kRollWidthNames = {
    "PHOTO_8X10", "INCH_10X12", "INCH_14X17", "INCH_16X20", "ANSI_C",  "INCH_20",
    "ARCH_D",     "ARCH_E1",    "ARCH_E",     "INCH_42X60", "INCH_43", "INCH_44X62",
    "INCH_50X70", "INCH_54X76", "INCH_59",    "INCH_60X84", "ISO_A0",  "ISO_A1",
    "ISO_A2",     "ISO_A3",     "JIS_B0",     "JIS_B1",     "JIS_B2",  "JIS_B4",
    "MM_300X900", "ISO_A3_PLUS"};

// Option-byte slots.
enum OptionSlot : std::size_t {
    // Slots count from 0. Those without a name here (3, 4, 7, 9, 10 and 12) are never assigned and
    // keep kNotSent.
    kDryingBetweenPages = 0,
    kDryingBetweenScans = 1,
    kNearEndMargin = 2,
    kThickness = 5,
    kVacuum = 6,
    kCutSpeed = 8,
    kFarEndMargin = 11,
};

// The detail item of each media-detail choice, in the order the packet record holds them.
constexpr std::array<std::size_t, kMediaDetailChoiceCount> kDetailItems = {1, 2,  3, 13,
                                                                           6, 14, 7, 9};

// Keeps the low eight bits only: 256 becomes 0, and -1 becomes 0xFF, the same byte as kNotSent.
std::uint8_t optionByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

// A connection through the device library's LPR transport.
bool isLprConnection(std::string_view connectionType) {
    return connectionType == "WQS_LPR" || connectionType == "WQS_LPRV6";
}

}  // namespace

// The code is the name's position in the table plus 1, so "INCH_20", the sixth, gives 6. The
// table's order is therefore part of the result: a name put in the middle would renumber all that
// follow. The match is exact, including case.
std::uint16_t rollWidthCode(std::string_view paperName) {
    const auto found = std::find(kRollWidthNames.begin(), kRollWidthNames.end(), paperName);
    return found == kRollWidthNames.end()
               ? kRollWidthOtherName
               : static_cast<std::uint16_t>(found - kRollWidthNames.begin() + 1);
}

// The 0 for choice 2 is a value of its own, distinct from the -1 that means nothing is sent.
std::int32_t blurPreventionKind(std::int32_t blurPrevention) {
    switch (blurPrevention) {
        case 3:
            return 4;
        case 2:
            return 0;
        default:
            return kSingleSscNotSent;
    }
}

// Setting 5 gives 5 - 4 + 1 = 2; the range test keeps settings outside 4 to 6 from producing
// levels of their own.
std::int32_t sscLevel(std::int32_t sscSetting) {
    constexpr std::int32_t kFirstLevelSetting = 4;
    constexpr std::int32_t kLastLevelSetting = 6;
    return sscSetting >= kFirstLevelSetting && sscSetting <= kLastLevelSetting
               ? sscSetting - kFirstLevelSetting + 1
               : 0;
}

std::array<std::uint8_t, kOptionByteCount> optionBytes(const CoreCommonInfoTbl& table,
                                                       const ModelAtlasTbl& model) {
    std::array<std::uint8_t, kOptionByteCount> bytes;
    // The array starts uninitialised, so it is filled before single slots are written.
    bytes.fill(kNotSent);
    bytes[kDryingBetweenPages] = optionByte(table.pageWaitTime);
    bytes[kDryingBetweenScans] = optionByte(table.bandWaitTime);
    bytes[kNearEndMargin] = optionByte(table.tipSpace);
    bytes[kThickness] = optionByte(table.paperThick);
    bytes[kVacuum] = optionByte(table.paperSuction);
    bytes[kCutSpeed] = optionByte(table.cutSpeed);
    bytes[kFarEndMargin] = optionByte(table.backendSpace);
    // The model's flags come last, because they take back bytes already written from the job
    // record. The suction flag counts only inside this branch; alone it changes nothing.
    if (model.BlankBack_Thickness == kModelYes) {
        bytes[kThickness] = kNotSent;
        bytes[kFarEndMargin] = kNotSent;
        if (model.Printing_Suction == kModelYes) {
            bytes[kVacuum] = kNotSent;
        }
    }
    return bytes;
}

std::array<std::uint8_t, kMediaDetailChoiceCount> mediaDetailChoices(
    const std::array<std::uint8_t, kOptionByteCount>& options) {
    std::array<std::uint8_t, kMediaDetailChoiceCount> choices;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Item numbers count from 1 and slots from 0, so item 6 reads slot 5, the thickness. Item
        // 14 would read slot 13, beyond the 13 bytes, and gives kNotSent; item 13 reads slot 12,
        // which optionBytes never assigns.
        const std::size_t slot = kDetailItems[i] - 1;
        choices[i] = slot < options.size() ? options[slot] : kNotSent;
    }
    return choices;
}

std::string printerNameOfPopUp(std::string_view connectionType, std::string_view popUpName) {
    if (!isLprConnection(connectionType)) {
        return std::string(popUpName);
    }
    // "Studio Printer LP1" gives "LP1" on an LPR connection.
    const std::size_t blank = popUpName.rfind(' ');
    return std::string(blank == std::string_view::npos ? popUpName : popUpName.substr(blank + 1));
}

std::uint8_t workingDepthCode(std::int32_t hostBits, std::int32_t inputBit) {
    constexpr std::int32_t kWideHostBits = 16;
    // Only exactly 16 counts as wide host data; every other depth takes the 8-bit codes.
    if (hostBits == kWideHostBits) {
        return inputBit != 0 ? 4 : 3;
    }
    return inputBit != 0 ? 2 : 1;
}

std::uint8_t outputDepthOfChoice(std::int32_t inputBit) {
    if (inputBit == 0) {
        return 0;
    }
    return inputBit == 1 ? 1 : 2;
}

// Borderless is an argument because the callers know it from different places:
// allocateAdjustEntries passes the record's noFrame, setCaption the context's flag. A true result
// also promises setCaption a text it can dereference.
bool captionRequested(const CoreCommonInfoTbl& table, bool borderless) {
    const bool itemOn = table.captionNumber != 0 || table.captionFileName != 0 ||
                        table.captionDateTime != 0 || table.captionColorSet != 0 ||
                        table.captionPrinterName != 0 || table.captionJobComment != 0;
    const std::string* text = table.captionText != nullptr ? table.captionText->string() : nullptr;
    return table.caption != 0 && !borderless && itemOn && text != nullptr && !text->empty();
}

void copyCut(char* destination, std::size_t size, std::string_view text, std::size_t limit) {
    // Without room for even the terminating zero nothing is written, and size - 1 below would wrap
    // round to a huge limit.
    if (size == 0) {
        return;
    }
    // The smaller of the two limits holds, so a limit as large as the field still leaves a byte
    // for the zero.
    const std::size_t length = textcodec::cutLength(text, std::min(limit, size - 1));
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

}  // namespace setup
