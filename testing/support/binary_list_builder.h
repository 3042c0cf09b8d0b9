// Binary property lists built object by object, for tests of the checks that the property-list
// reader makes before parsing and of the readers of files that may hold such lists.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr std::uint8_t kArrayMarker = 0xA0;
inline constexpr std::uint8_t kDictionaryMarker = 0xD0;
inline constexpr std::uint8_t kOneCharacterString = 0x51;  // an ASCII string of one character

/// One object of a hand-built list: a container whose marker is `marker` (kArrayMarker or
/// kDictionaryMarker) holding `references` (a dictionary's keys, then its values), or, when
/// `scalar` is not empty, a scalar object: its marker byte and contents as they stand in the list.
struct ListObject {
    std::uint8_t marker;
    std::vector<std::uint64_t> references;
    std::vector<std::uint8_t> scalar;
};

inline ListObject containerObject(std::uint8_t marker, std::vector<std::uint64_t> references = {}) {
    return {marker, std::move(references), {}};
}

inline ListObject scalarObject(std::vector<std::uint8_t> bytes) {
    return {0, {}, std::move(bytes)};
}

/// An object of kind `kind` (the marker's high nibble) whose count follows its marker as an
/// integer object of `countBytes` bytes, a power of two: libplist reads a count of more than eight
/// bytes by its last eight. Then `contents`, as they stand in the list.
inline ListObject countedObject(std::uint8_t kind, std::uint64_t count, std::size_t countBytes,
                                const std::vector<std::uint8_t>& contents) {
    constexpr std::uint8_t kCountFollows = 0x0F;
    constexpr std::uint8_t kIntegerMarker = 0x10;
    constexpr std::size_t kLargestCountBytes = 8;
    std::vector<std::uint8_t> bytes{
        static_cast<std::uint8_t>(kind | kCountFollows),
        static_cast<std::uint8_t>(kIntegerMarker | std::countr_zero(countBytes))};
    for (std::size_t i = countBytes; i-- > 0;) {
        bytes.push_back(i < kLargestCountBytes ? static_cast<std::uint8_t>(count >> (8 * i)) : 0);
    }
    bytes.insert(bytes.end(), contents.begin(), contents.end());
    return scalarObject(std::move(bytes));
}

/// A data object of `size` bytes, each `fill`, its length written in `lengthBytes` bytes.
inline ListObject dataObject(std::uint32_t size, std::uint8_t fill = 0,
                             std::size_t lengthBytes = 4) {
    constexpr std::uint8_t kDataKind = 0x40;
    return countedObject(kDataKind, size, lengthBytes, std::vector<std::uint8_t>(size, fill));
}

/// Entries of the offset table after the objects' own, each naming object `object` again: the
/// objects objects.size() to objects.size() + count - 1 of the list all lie where it lies.
struct RepeatedEntries {
    std::uint64_t object = 0;
    std::size_t count = 0;
};

/// The list of `objects` in order, with 4-byte offsets and references; object `top` is the top.
inline std::vector<std::uint8_t> binaryList(const std::vector<ListObject>& objects,
                                            std::uint64_t top = 0, RepeatedEntries repeated = {}) {
    constexpr std::size_t kIndexBytes = 4;
    constexpr std::size_t kTrailerIntegerBytes = 8;
    constexpr std::size_t kTrailerUnusedBytes = 6;
    constexpr std::uint64_t kCountInMarker = 15;  // larger counts follow as an integer object
    constexpr std::uint8_t kFourByteInteger = 0x12;
    const auto appendBE = [](std::vector<std::uint8_t>& out, std::uint64_t value,
                             std::size_t size) {
        for (std::size_t i = size; i-- > 0;) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    std::vector<std::uint8_t> bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint8_t> offsets;
    for (const ListObject& object : objects) {
        appendBE(offsets, bytes.size(), kIndexBytes);
        if (!object.scalar.empty()) {
            bytes.insert(bytes.end(), object.scalar.begin(), object.scalar.end());
            continue;
        }
        const std::uint64_t count = object.marker == kDictionaryMarker
                                        ? object.references.size() / 2
                                        : object.references.size();
        if (count < kCountInMarker) {
            bytes.push_back(static_cast<std::uint8_t>(object.marker | count));
        } else {
            bytes.push_back(static_cast<std::uint8_t>(object.marker | kCountInMarker));
            bytes.push_back(kFourByteInteger);
            appendBE(bytes, count, kIndexBytes);
        }
        for (const std::uint64_t reference : object.references) {
            appendBE(bytes, reference, kIndexBytes);
        }
    }
    const std::size_t table = bytes.size();
    bytes.insert(bytes.end(), offsets.begin(), offsets.end());
    // The repeated entries, copied in doubling runs: a table may hold millions of them.
    const std::size_t repeatedAt = bytes.size();
    const std::size_t repeatedBytes = repeated.count * kIndexBytes;
    bytes.resize(repeatedAt + repeatedBytes);
    if (repeated.count > 0) {
        std::copy_n(offsets.begin() + static_cast<std::ptrdiff_t>(repeated.object * kIndexBytes),
                    kIndexBytes, bytes.begin() + static_cast<std::ptrdiff_t>(repeatedAt));
    }
    for (std::size_t filled = kIndexBytes; filled < repeatedBytes; filled *= 2) {
        const auto run = bytes.begin() + static_cast<std::ptrdiff_t>(repeatedAt);
        std::copy_n(run, std::min(filled, repeatedBytes - filled),
                    run + static_cast<std::ptrdiff_t>(filled));
    }
    bytes.insert(bytes.end(), kTrailerUnusedBytes, 0);
    bytes.push_back(kIndexBytes);  // offset size
    bytes.push_back(kIndexBytes);  // reference size
    appendBE(bytes, objects.size() + repeated.count, kTrailerIntegerBytes);
    appendBE(bytes, top, kTrailerIntegerBytes);
    appendBE(bytes, table, kTrailerIntegerBytes);
    return bytes;
}

/// `levels` containers, objects 0 to levels - 1, each holding `width` references to the next; the
/// last one is empty, or with `cyclic` holds the first. With `marker` kDictionaryMarker each is a
/// dictionary holding the next under `width` keys, objects levels to levels + width - 1, which
/// every dictionary shares.
inline std::vector<ListObject> nestedContainers(std::size_t levels, std::size_t width = 1,
                                                bool cyclic = false,
                                                std::uint8_t marker = kArrayMarker) {
    const bool dictionaries = marker == kDictionaryMarker;
    std::vector<ListObject> objects;
    for (std::size_t level = 0; level < levels; ++level) {
        const bool last = level + 1 == levels;
        ListObject container = containerObject(marker);
        if (!last || cyclic) {
            for (std::size_t i = 0; dictionaries && i < width; ++i) {
                container.references.push_back(levels + i);
            }
            container.references.insert(container.references.end(), width, last ? 0 : level + 1);
        }
        objects.push_back(container);
    }
    for (std::size_t i = 0; dictionaries && i < width; ++i) {
        objects.push_back(scalarObject({kOneCharacterString, static_cast<std::uint8_t>('a' + i)}));
    }
    return objects;
}

/// The list of nestedContainers(levels, width, cyclic, marker).
inline std::vector<std::uint8_t> nestedBinaryContainers(std::size_t levels, std::size_t width = 1,
                                                        bool cyclic = false,
                                                        std::uint8_t marker = kArrayMarker) {
    return binaryList(nestedContainers(levels, width, cyclic, marker));
}

/// A top array holding `width` references to one array that holds `width` references to one data
/// object of `dataBytes` bytes (its length written in `lengthBytes` bytes): a list of a few
/// kilobytes from which libplist builds the data width × width times.
inline std::vector<std::uint8_t> sharedDataList(std::size_t width, std::uint32_t dataBytes,
                                                std::size_t lengthBytes = 4) {
    return binaryList({containerObject(kArrayMarker, std::vector<std::uint64_t>(width, 1)),
                       containerObject(kArrayMarker, std::vector<std::uint64_t>(width, 2)),
                       dataObject(dataBytes, 0, lengthBytes)});
}

}  // namespace testsupport
