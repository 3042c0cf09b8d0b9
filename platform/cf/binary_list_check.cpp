// Walks the tree of a binary property list: its depth and size, in objects and in bytes of text
// and data, and the UTF-16 strings in it holding U+0000.
#include "cf/binary_list_check.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bytes/byte_order.h"

namespace cf::detail {
namespace {

constexpr std::size_t kHeaderBytes = 8;  // "bplist00"
constexpr std::size_t kTrailerBytes = 32;
constexpr std::size_t kTrailerOffsetSize = 6;
constexpr std::size_t kTrailerReferenceSize = 7;
constexpr std::size_t kTrailerObjectCount = 8;
constexpr std::size_t kTrailerTopObject = 16;
constexpr std::size_t kTrailerTableOffset = 24;
constexpr std::size_t kTrailerIntegerBytes = 8;  // object count, top object and table offset
constexpr std::size_t kLargestIntegerBytes = 8;
constexpr std::uint8_t kMarkerKindMask = 0xF0;
constexpr std::uint8_t kMarkerSizeMask = 0x0F;
constexpr std::uint8_t kDataKind = 0x40;
constexpr std::uint8_t kAsciiStringKind = 0x50;
constexpr std::uint8_t kUnicodeStringKind = 0x60;
constexpr std::uint8_t kIntegerKind = 0x10;
constexpr std::uint8_t kArrayKind = 0xA0;
constexpr std::uint8_t kSetKind = 0xC0;
constexpr std::uint8_t kDictionaryKind = 0xD0;
constexpr std::uint8_t kSizeFollows = 0x0F;  // the count is an integer object after the marker
constexpr std::size_t kUnitBytes = 2;
// A UTF-16 unit becomes at most three bytes of UTF-8 (a surrogate pair's two units, four).
constexpr std::uint64_t kUtf8BytesPerUnit = 3;

/// a + b, or the type's maximum when the sum does not fit.
template <typename Number>
Number saturatingSum(Number a, Number b) {
    return b > std::numeric_limits<Number>::max() - a ? std::numeric_limits<Number>::max() : a + b;
}

/// A big-endian integer of `size` bytes at `offset`, or nothing when it passes the end.
std::optional<std::uint64_t> sizedInteger(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                                          std::size_t size) {
    if (size == 0 || size > kLargestIntegerBytes || offset > bytes.size() ||
        size > bytes.size() - offset) {
        return std::nullopt;
    }
    return bytes::loadBE(bytes.data() + offset, size);
}

/// The trailer's description of the tables, when it describes tables inside the list.
struct Tables {
    std::size_t offsetSize;
    std::size_t referenceSize;
    std::uint64_t objects;
    std::uint64_t topObject;
    std::uint64_t table;
    std::uint64_t trailer;
};

std::optional<Tables> readTables(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes + kTrailerBytes) {
        return std::nullopt;
    }
    Tables tables{};
    tables.trailer = bytes.size() - kTrailerBytes;
    tables.offsetSize = bytes[tables.trailer + kTrailerOffsetSize];
    tables.referenceSize = bytes[tables.trailer + kTrailerReferenceSize];
    tables.objects =
        *sizedInteger(bytes, tables.trailer + kTrailerObjectCount, kTrailerIntegerBytes);
    tables.topObject =
        *sizedInteger(bytes, tables.trailer + kTrailerTopObject, kTrailerIntegerBytes);
    tables.table = *sizedInteger(bytes, tables.trailer + kTrailerTableOffset, kTrailerIntegerBytes);
    if (tables.offsetSize == 0 || tables.offsetSize > kLargestIntegerBytes ||
        tables.table > tables.trailer ||
        tables.objects > (tables.trailer - tables.table) / tables.offsetSize) {
        return std::nullopt;
    }
    return tables;
}

/// Where object `index` starts, or nothing when the index or its offset lies outside the list.
std::optional<std::uint64_t> objectOffset(std::span<const std::uint8_t> bytes, const Tables& tables,
                                          std::uint64_t index) {
    if (index >= tables.objects) {
        return std::nullopt;
    }
    const auto offset =
        sizedInteger(bytes, tables.table + index * tables.offsetSize, tables.offsetSize);
    if (!offset || *offset >= bytes.size()) {
        return std::nullopt;
    }
    return offset;
}

/// The element count of the object at `offset` and where its contents start.
struct Counted {
    std::uint64_t count;
    std::uint64_t start;
};

/// A count that follows its marker is an integer object of any power of two bytes that the list
/// holds; libplist reads one of more than eight bytes by its last eight.
std::optional<Counted> objectCount(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    Counted counted{static_cast<std::uint64_t>(bytes[offset] & kMarkerSizeMask), offset + 1};
    if (counted.count != kSizeFollows) {
        return counted;
    }
    if (counted.start >= bytes.size() || (bytes[counted.start] & kMarkerKindMask) != kIntegerKind) {
        return std::nullopt;
    }
    const std::size_t width = std::size_t{1} << (bytes[counted.start] & kMarkerSizeMask);
    const std::uint64_t integer = counted.start + 1;
    if (width > bytes.size() - integer) {
        return std::nullopt;
    }
    const std::size_t read = std::min(width, kLargestIntegerBytes);
    const auto count = sizedInteger(bytes, integer + width - read, read);
    return Counted{*count, integer + width};
}

/// The bytes of text or data that libplist copies out of the object at `offset`: a string's or
/// data's declared length (checked against the list by libplist itself, which refuses one that
/// runs past it); nothing for any other object.
std::uint64_t heldBytes(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    const std::uint8_t kind = bytes[offset] & kMarkerKindMask;
    if (kind != kDataKind && kind != kAsciiStringKind && kind != kUnicodeStringKind) {
        return 0;
    }
    const auto counted = objectCount(bytes, offset);
    if (!counted) {
        return 0;  // libplist refuses a length that is no integer
    }
    if (kind != kUnicodeStringKind) {
        return counted->count;
    }
    return counted->count > std::numeric_limits<std::uint64_t>::max() / kUtf8BytesPerUnit
               ? std::numeric_limits<std::uint64_t>::max()
               : counted->count * kUtf8BytesPerUnit;
}

bool unicodeStringHoldsZero(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    if ((bytes[offset] & kMarkerKindMask) != kUnicodeStringKind) {
        return false;
    }
    const auto string = objectCount(bytes, offset);
    if (!string || string->start > bytes.size() ||
        string->count > (bytes.size() - string->start) / kUnitBytes) {
        return false;  // libplist refuses a string running past the end
    }
    for (std::uint64_t i = 0; i < string->count; ++i) {
        const std::uint64_t at = string->start + i * kUnitBytes;
        if (bytes[at] == 0 && bytes[at + 1] == 0) {
            return true;
        }
    }
    return false;
}

/// The references held by a container: a run of `count` object indexes of the trailer's
/// reference size starting at `start`; empty for any other object. Nothing when they lie outside
/// the list, or the container is a dictionary of more than `maxDictionaryEntries` entries.
struct References {
    std::uint64_t start = 0;
    std::uint64_t count = 0;
    std::uint64_t dictionaryEntries = 0;  ///< count / 2 for a dictionary, else 0
};

std::optional<References> containerReferences(std::span<const std::uint8_t> bytes,
                                              const Tables& tables, std::uint64_t offset,
                                              std::uint32_t maxDictionaryEntries) {
    const std::uint8_t kind = bytes[offset] & kMarkerKindMask;
    if (kind != kArrayKind && kind != kSetKind && kind != kDictionaryKind) {
        return References{};
    }
    const auto counted = objectCount(bytes, offset);
    if (!counted || tables.referenceSize == 0 || tables.referenceSize > kLargestIntegerBytes ||
        counted->start > tables.trailer) {
        return std::nullopt;
    }
    const std::uint64_t perElement = kind == kDictionaryKind ? 2 : 1;  // keys, then values
    const std::uint64_t room = (tables.trailer - counted->start) / tables.referenceSize;
    if (counted->count > room / perElement ||
        (kind == kDictionaryKind && counted->count > maxDictionaryEntries)) {
        return std::nullopt;
    }
    return References{counted->start, counted->count * perElement,
                      kind == kDictionaryKind ? counted->count : 0};
}

constexpr std::uint16_t kOnPath = 0xFFFF;

/// What the walk knows of an object: kOnPath while its contents are walked, then the greatest
/// depth below it, and the objects, the bytes of text and data and the comparisons of keys of its
/// tree (itself included).
struct Below {
    std::uint16_t height = 0;
    std::uint32_t objects = 0;
    std::uint64_t bytes = 0;
    std::uint64_t keyComparisons = 0;
};

/// Adds the tree of one reference held by a container to the container's.
void addReferenced(Below& container, const Below& referenced) {
    container.height =
        std::max(container.height, static_cast<std::uint16_t>(referenced.height + 1));
    container.objects = saturatingSum(container.objects, referenced.objects);
    container.bytes = saturatingSum(container.bytes, referenced.bytes);
    container.keyComparisons = saturatingSum(container.keyComparisons, referenced.keyComparisons);
}

/// An object on the path from the top object, with the next reference to follow and what is
/// known so far of its tree: at first only the object itself, at height 0.
struct Frame {
    std::uint64_t index;
    References references;
    std::uint64_t next;
    Below below;
};

/// A walk of the tree from the top object, without recursion. Each object is entered once, at
/// its first reference, and its tree is known from then on; the walk gives up as soon as the
/// objects, bytes or comparisons of keys met so far, a tree counted again at every reference to
/// it, are over the budget. So it takes time and memory in proportion to the budget, whatever the
/// tables hold.
class TreeWalk {
  public:
    TreeWalk(std::span<const std::uint8_t> bytes, const Tables& tables, const ListBudget& budget)
        : bytes_(bytes), tables_(tables), budget_(budget) {}

    std::optional<BinaryListShape> run() {
        if (!enter(tables_.topObject)) {
            return std::nullopt;
        }
        while (!path_.empty()) {
            Frame& frame = path_.back();
            if (frame.next < frame.references.count) {
                const auto child = sizedInteger(
                    bytes_, frame.references.start + frame.next * tables_.referenceSize,
                    tables_.referenceSize);
                ++frame.next;
                if (!enter(*child)) {
                    return std::nullopt;
                }
                continue;
            }
            const Frame done = frame;
            path_.pop_back();
            walked_[done.index] = done.below;
            if (!path_.empty()) {
                addReferenced(path_.back().below, done.below);
            }
        }
        const Below& top = walked_[tables_.topObject];
        return BinaryListShape{top.height, top.objects, top.bytes, top.keyComparisons};
    }

  private:
    /// Enters object `index` at depth path_.size(); false when the list is too deep, too large,
    /// broken, or holds what libplist aborts on.
    bool enter(std::uint64_t index) {
        const std::uint64_t depth = path_.size();
        const auto depthLimit = static_cast<std::uint64_t>(budget_.maxDepth);
        if (depth > depthLimit) {
            return false;
        }
        const auto offset = objectOffset(bytes_, tables_, index);
        if (!offset) {
            return false;  // a reference to nothing
        }
        if (const auto known = walked_.find(index); known != walked_.end()) {
            // Only the top object is entered with an empty path, and before anything is walked.
            if (known->second.height == kOnPath || depth + known->second.height > depthLimit) {
                return false;  // the container holds itself, or its tree lies too deep
            }
            addReferenced(path_.back().below, known->second);
            return met(known->second);
        }
        const auto references =
            containerReferences(bytes_, tables_, *offset, budget_.maxDictionaryEntries);
        if (!references) {
            return false;
        }
        const Below itself{0, 1, heldBytes(bytes_, *offset),
                           worstKeyComparisons(references->dictionaryEntries)};
        if (!met(itself) || unicodeStringHoldsZero(bytes_, *offset)) {
            return false;
        }
        walked_[index].height = kOnPath;
        path_.push_back(Frame{index, *references, 0, itself});
        return true;
    }

    /// Counts a tree met at one reference; false once what was met is over the budget.
    bool met(const Below& tree) {
        metObjects_ = saturatingSum(metObjects_, tree.objects);
        metBytes_ = saturatingSum(metBytes_, tree.bytes);
        metKeyComparisons_ = saturatingSum(metKeyComparisons_, tree.keyComparisons);
        return metObjects_ <= budget_.maxObjects && metBytes_ <= budget_.maxBytes &&
               metKeyComparisons_ <= budget_.maxKeyComparisons;
    }

    std::span<const std::uint8_t> bytes_;
    const Tables& tables_;
    const ListBudget& budget_;
    std::unordered_map<std::uint64_t, Below> walked_;  // the objects entered so far
    std::vector<Frame> path_;
    // The objects, bytes and comparisons of keys of the trees met so far: when the walk ends, the
    // top object's.
    std::uint32_t metObjects_ = 0;
    std::uint64_t metBytes_ = 0;
    std::uint64_t metKeyComparisons_ = 0;
};

}  // namespace

std::optional<BinaryListShape> binaryListShape(std::span<const std::uint8_t> bytes,
                                               const ListBudget& budget) {
    const auto tables = readTables(bytes);
    if (!tables || budget.maxDepth < 0 || budget.maxDepth >= kOnPath) {
        return std::nullopt;
    }
    return TreeWalk(bytes, *tables, budget).run();
}

}  // namespace cf::detail
