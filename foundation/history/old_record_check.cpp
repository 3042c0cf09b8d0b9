// Whether the bytes of an old record are a record: every value within what a record of its
// version can hold. A record is checked as the file holds it, before any byte order or upgrade
// touches it, so that an upgrade into wider fields hides nothing.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "bytes/byte_order.h"
#include "history/old_records.h"

namespace {

/// A length-prefixed text field whose length byte may claim more than the field holds.
struct TextField {
    std::size_t at;
    std::size_t capacity;  ///< characters after the length byte
};

template <typename Field>
constexpr std::size_t kCapacity = sizeof(Field) - 1;  // less the length byte

// The fields of 255 characters hold any length byte; these hold fewer.
constexpr TextField kTexts200[] = {
    {offsetof(RegistRec, name), kCapacity<RegistStr63>},
    {offsetof(RegistRec, date), kCapacity<RegistStr31>},
    {offsetof(RegistRec, colorSet), kCapacity<RegistStr63>},
    {offsetof(RegistRec, printerName), kCapacity<RegistStr31>},
};
constexpr TextField kTexts100[] = {
    {offsetof(RegistRec100, name), kCapacity<RegistStr63>},
    {offsetof(RegistRec100, date), kCapacity<RegistStr31>},
    {offsetof(RegistRec100, colorSet), kCapacity<RegistStr31>},
    {offsetof(RegistRec100, printerName), kCapacity<RegistStr31>},
};

constexpr std::uint32_t kKnownLists = kRegistListHistory | kRegistListFavorites;
constexpr std::size_t kCurveCountSize = sizeof(std::int32_t);

bool textsFit(std::span<const std::uint8_t> record, std::span<const TextField> fields) {
    for (const TextField& field : fields) {
        if (record[field.at] > field.capacity) {
            return false;
        }
    }
    return true;
}

// A record is of a print, which made at least one copy. Read at the place of an earlier version's
// copies, the first bytes of a record of version 200 hold the zeros of its unused block there.
bool someCopies(std::span<const std::uint8_t> record, std::size_t copiesAt) {
    return bytes::loadBE16(&record[copiesAt]) != 0;
}

bool listsKnown(std::span<const std::uint8_t> record, std::size_t flagsAt) {
    const std::uint32_t lists = bytes::loadBE32(&record[flagsAt]) >> kRegistListFlagsShift;
    return (lists & ~kKnownLists) == 0;
}

bool curvesFit(std::span<const std::uint8_t> record) {
    for (int curve = 0; curve < kRegistCurves; ++curve) {
        const std::size_t at = offsetof(RegistRec, curvePointCounts) +
                               static_cast<std::size_t>(curve) * kCurveCountSize;
        const auto points = static_cast<std::int32_t>(bytes::loadBE32(&record[at]));
        if (points < 0 || points > kRegistCurveSlots) {
            return false;
        }
    }
    return true;
}

// The scale's percentage is the settings' 32-bit "ScalingValue".
bool scaleFits(std::span<const std::uint8_t> record) {
    const std::uint64_t bits = bytes::loadBE(&record[offsetof(RegistRec, scale)], sizeof(double));
    double scale = 0;
    std::memcpy(&scale, &bits, sizeof scale);
    const double percent = std::trunc(scale * kScalePercent);
    return std::isfinite(percent) &&
           percent >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
           percent <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

}  // namespace

bool IsOldRegistRecord(std::span<const std::uint8_t> record, std::int16_t version) {
    const std::size_t size = RegistRecSize(version);
    if (size == 0 || record.size() < size) {
        return false;
    }
    if (version == kRegistVersion200) {
        return textsFit(record, kTexts200) && someCopies(record, offsetof(RegistRec, copies)) &&
               listsKnown(record, offsetof(RegistRec, flags)) && curvesFit(record) &&
               scaleFits(record);
    }
    return textsFit(record, kTexts100) && someCopies(record, offsetof(RegistRec100, copies)) &&
           listsKnown(record, offsetof(RegistRec100, flags));
}
