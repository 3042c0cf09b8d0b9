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

/// A length-prefixed text field whose length byte may claim more than the field holds, and what a
/// longer length makes of the record.
struct TextField {
    std::size_t at;
    std::size_t capacity;  ///< characters after the length byte
    OldRecordFault tooLong;
};

template <typename Field>
constexpr std::size_t kCapacity = sizeof(Field) - 1;  // less the length byte

// The fields of 255 characters hold any length byte; these hold fewer.
constexpr TextField kTexts200[] = {
    {offsetof(RegistRec, name), kCapacity<RegistStr63>, OldRecordFault::kNameTooLong},
    {offsetof(RegistRec, date), kCapacity<RegistStr31>, OldRecordFault::kDateTooLong},
    {offsetof(RegistRec, colorSet), kCapacity<RegistStr63>, OldRecordFault::kColorSetTooLong},
    {offsetof(RegistRec, printerName), kCapacity<RegistStr31>, OldRecordFault::kPrinterNameTooLong},
};
constexpr TextField kTexts100[] = {
    {offsetof(RegistRec100, name), kCapacity<RegistStr63>, OldRecordFault::kNameTooLong},
    {offsetof(RegistRec100, date), kCapacity<RegistStr31>, OldRecordFault::kDateTooLong},
    {offsetof(RegistRec100, colorSet), kCapacity<RegistStr31>, OldRecordFault::kColorSetTooLong},
    {offsetof(RegistRec100, printerName), kCapacity<RegistStr31>,
     OldRecordFault::kPrinterNameTooLong},
};

constexpr std::uint32_t kKnownLists = kRegistListHistory | kRegistListFavorites;
constexpr std::size_t kCurveCountSize = sizeof(std::int32_t);

// Where a version's record holds what is checked of it.
struct RecordFields {
    std::span<const TextField> texts;
    std::size_t copies;
    std::size_t flags;
};
constexpr RecordFields kFields200{kTexts200, offsetof(RegistRec, copies),
                                  offsetof(RegistRec, flags)};
constexpr RecordFields kFields100{kTexts100, offsetof(RegistRec100, copies),
                                  offsetof(RegistRec100, flags)};

// The first text field whose length byte claims more than the field holds.
OldRecordFault textFault(std::span<const std::uint8_t> record, std::span<const TextField> fields) {
    for (const TextField& field : fields) {
        if (record[field.at] > field.capacity) {
            return field.tooLong;
        }
    }
    return OldRecordFault::kNone;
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

OldRecordFault OldRegistRecordFault(std::span<const std::uint8_t> record, std::int16_t version) {
    const std::size_t size = RegistRecSize(version);
    if (size == 0 || record.size() < size) {
        return OldRecordFault::kNotARecord;
    }
    const bool latest = version == kRegistVersion200;
    const RecordFields& fields = latest ? kFields200 : kFields100;
    if (const OldRecordFault text = textFault(record, fields.texts);
        text != OldRecordFault::kNone) {
        return text;
    }
    if (!someCopies(record, fields.copies)) {
        return OldRecordFault::kNoCopies;
    }
    if (!listsKnown(record, fields.flags)) {
        return OldRecordFault::kUnknownLists;
    }
    if (latest && !curvesFit(record)) {
        return OldRecordFault::kCurveTooLong;
    }
    if (latest && !scaleFits(record)) {
        return OldRecordFault::kScaleOutOfRange;
    }
    return OldRecordFault::kNone;
}

bool IsOldRegistRecord(std::span<const std::uint8_t> record, std::int16_t version) {
    return OldRegistRecordFault(record, version) == OldRecordFault::kNone;
}
