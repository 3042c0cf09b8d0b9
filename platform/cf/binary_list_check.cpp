// Walks the tree of a binary property list: its depth and size, in objects, in bytes of text and
// data and in comparisons of keys, and the UTF-16 strings in it holding U+0000.
#include "cf/binary_list_check.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bytes/byte_order.h"
#include "bytes/utf16_text.h"
#include "cf/key_comparisons.h"
#include "cf/saturating_count.h"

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

/// The bytes of a string or data object at `offset` that lie in the list: nothing when they run
/// past its end (libplist refuses such an object) or the object is of another kind.
std::optional<std::span<const std::uint8_t>> heldContents(std::span<const std::uint8_t> bytes,
                                                          std::uint64_t offset) {
    const std::uint8_t kind = bytes[offset] & kMarkerKindMask;
    if (kind != kDataKind && kind != kAsciiStringKind && kind != kUnicodeStringKind) {
        return std::nullopt;
    }
    const auto counted = objectCount(bytes, offset);
    const std::uint64_t unit = kind == kUnicodeStringKind ? kUnitBytes : 1;
    if (!counted || counted->start > bytes.size() ||
        counted->count > (bytes.size() - counted->start) / unit) {
        return std::nullopt;
    }
    return bytes.subspan(counted->start, counted->count * unit);
}

/// Calls `visit` with the UTF-8 bytes of each character of the UTF-16 string at `offset`, as
/// bytes::utf8FromUtf16 makes them, without building the text; false when it is no UTF-16 string
/// in the list.
template <typename Visit>
bool forEachUtf8Character(std::span<const std::uint8_t> bytes, std::uint64_t offset, Visit visit) {
    const auto units = heldContents(bytes, offset);
    if ((bytes[offset] & kMarkerKindMask) != kUnicodeStringKind || !units) {
        return false;
    }
    std::string character;
    bytes::forEachUtf16CodePoint(*units, bytes::Utf16Order::BigEndian, [&](char32_t code) {
        character.clear();
        bytes::appendUtf8(character, code);
        visit(std::string_view(character));
    });
    return true;
}

/// What libplist copies out of an object: the bytes of its text or data, and whether it is a
/// UTF-16 string holding U+0000.
struct HeldText {
    std::uint64_t bytes = 0;
    bool zeroUnit = false;
};

/// What libplist copies out of the object at `offset`: a string's or data's length, a UTF-16
/// string's in UTF-8; nothing for any other object. One running past the list (which libplist
/// refuses) counts at its declared length, a UTF-16 unit at three bytes.
HeldText heldText(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    const std::uint8_t kind = bytes[offset] & kMarkerKindMask;
    if (kind != kDataKind && kind != kAsciiStringKind && kind != kUnicodeStringKind) {
        return {};
    }
    HeldText unicode;
    if (forEachUtf8Character(bytes, offset, [&unicode](std::string_view character) {
            unicode.bytes += character.size();
            unicode.zeroUnit = unicode.zeroUnit || character.front() == '\0';
        })) {
        return unicode;
    }
    const auto counted = objectCount(bytes, offset);
    if (!counted) {
        return {};  // libplist refuses a length that is no integer
    }
    if (kind != kUnicodeStringKind) {
        return {counted->count};
    }
    return {saturatingProduct(counted->count, kUtf8BytesPerUnit)};
}

/// Whether the UTF-16 units hold half of a surrogate pair without the other half.
bool holdsUnpairedSurrogate(std::span<const std::uint8_t> units) {
    bool afterHigh = false;
    for (std::size_t at = 0; at + 1 < units.size(); at += kUnitBytes) {
        const char32_t unit = bytes::loadBE16(units.data() + at);
        if (afterHigh != bytes::isLowSurrogate(unit)) {
            return true;
        }
        afterHigh = bytes::isHighSurrogate(unit);
    }
    return afterHigh;
}

/// Adds the key at `offset` to a dictionary's keys, its text as libplist reads it: an ASCII
/// string's bytes up to the first zero byte, a UTF-16 string in UTF-8. A key that is no string,
/// or whose text libplist may read otherwise, counts as falling in every bucket.
void addKey(std::span<const std::uint8_t> bytes, std::uint64_t offset, DictionaryKeys& keys) {
    const auto contents = heldContents(bytes, offset);
    const std::uint8_t kind = bytes[offset] & kMarkerKindMask;
    if (!contents || kind == kDataKind ||
        (kind == kUnicodeStringKind && holdsUnpairedSurrogate(*contents))) {
        keys.addUnknown(contents ? contents->size() * kUtf8BytesPerUnit : 0);
        return;
    }
    KeyText key;
    if (kind == kUnicodeStringKind) {
        forEachUtf8Character(bytes, offset,
                             [&key](std::string_view character) { key.append(character); });
    } else {
        const std::string_view text(reinterpret_cast<const char*>(contents->data()),
                                    contents->size());
        key.append(text.substr(0, text.find('\0')));
    }
    keys.add(key);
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

/// What one reference to `tree` adds to its container's: the tree, but for a dictionary's key,
/// which is no object of its own (see ListBudget). Whatever a key holds counts: libplist refuses
/// a key that is no string.
Below asReferenced(Below tree, bool key) {
    if (key) {
        --tree.objects;
    }
    return tree;
}

/// Adds the tree of one reference held by a container to the container's.
void addReferenced(Below& container, const Below& referenced) {
    container.height =
        std::max(container.height, static_cast<std::uint16_t>(referenced.height + 1));
    container.objects = saturatingSum(container.objects, referenced.objects);
    container.bytes = saturatingSum(container.bytes, referenced.bytes);
    container.keyComparisons = saturatingSum(container.keyComparisons, referenced.keyComparisons);
}

/// An object on the path from the top object, whether its container holds it as a key, with the
/// next reference to follow and what is known so far of its tree: at first only the object
/// itself, at height 0; a dictionary's keys walked so far.
struct Frame {
    std::uint64_t index;
    bool key;
    References references;
    std::uint64_t next;
    Below below;
    DictionaryKeys keys;
};

/// A walk of the tree from the top object, without recursion. Each object is entered once, at
/// its first reference, and its tree is known from then on; a dictionary's comparisons of keys
/// once all its keys are walked. The walk gives up as soon as the objects, bytes or comparisons
/// of keys met so far, a tree counted again at every reference to it, are over the budget. So it
/// takes time and memory in proportion to the budget, whatever the tables hold.
class TreeWalk {
  public:
    TreeWalk(std::span<const std::uint8_t> bytes, const Tables& tables, const ListBudget& budget)
        : bytes_(bytes), tables_(tables), budget_(budget) {}

    std::optional<BinaryListShape> run() {
        if (!enter(tables_.topObject, false)) {
            return std::nullopt;
        }
        while (!path_.empty()) {
            Frame& frame = path_.back();
            if (frame.next < frame.references.count) {
                const auto child = sizedInteger(
                    bytes_, frame.references.start + frame.next * tables_.referenceSize,
                    tables_.referenceSize);
                const bool key = frame.next < frame.references.dictionaryEntries;  // keys first
                const auto offset = objectOffset(bytes_, tables_, *child);
                if (offset && key) {
                    addKey(bytes_, *offset, frame.keys);
                }
                ++frame.next;
                if (!enter(*child, key)) {
                    return std::nullopt;
                }
                continue;
            }
            Frame done = std::move(frame);
            path_.pop_back();
            if (!countKeys(done)) {
                return std::nullopt;
            }
            walked_[done.index] = done.below;
            if (!path_.empty()) {
                addReferenced(path_.back().below, asReferenced(done.below, done.key));
            }
        }
        const Below& top = walked_[tables_.topObject];
        return BinaryListShape{top.height, top.objects, top.bytes, top.keyComparisons};
    }

  private:
    /// Enters object `index`, held as a key when `key`, at depth path_.size(); false when the
    /// list is too deep, too large, broken, or holds what libplist aborts on.
    bool enter(std::uint64_t index, bool key) {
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
            const Below referenced = asReferenced(known->second, key);
            addReferenced(path_.back().below, referenced);
            return met(referenced);
        }
        const auto references =
            containerReferences(bytes_, tables_, *offset, budget_.maxDictionaryEntries);
        if (!references) {
            return false;
        }
        const HeldText text = heldText(bytes_, *offset);
        const Below itself{0, 1, text.bytes, 0};
        if (!met(asReferenced(itself, key)) || text.zeroUnit) {
            return false;
        }
        walked_[index].height = kOnPath;
        path_.push_back(Frame{index, key, *references, 0, itself, {}});
        return true;
    }

    /// Counts the comparisons of the keys of a container walked whole in its tree; false once
    /// what was met is over the budget.
    bool countKeys(Frame& done) {
        const Below own{0, 0, 0, done.keys.comparisons()};
        done.below.keyComparisons = saturatingSum(done.below.keyComparisons, own.keyComparisons);
        return met(own);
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
