// Paged lists, cut Get2 answers and refused objects for the QDXA printer model.
#include "qdxa_paged_printer.h"

#include <algorithm>
#include <optional>

#include "bytes/byte_order.h"
#include "qdxa_protocol/codes.h"

namespace qdxa_test {
namespace {

// Only these two steps are told apart; nextPage() takes any other value as a request to go on with
// the list of the given handle.
constexpr std::uint8_t kStepStart = 1;
constexpr std::uint8_t kStepEnd = 4;
constexpr std::uint16_t kResultOK = 1;
// The result for "more to come" differs by request: this one is for GetListElement, the next for
// ListEx, and ListObjects2 takes objectsMoreResult.
constexpr std::uint16_t kResultMoreElements = 29;
constexpr std::uint16_t kResultMoreListEx = 4;
constexpr std::uint16_t kResultUnknownList = 8;

/// The head of every list request: list handle, reply room and step.
struct ListHead {
    std::uint16_t listHandle = 0;
    std::uint8_t step = 0;
};

// Leaves the reader on the first field after the 5-byte head. The reply room is skipped, not
// obeyed: the length of a page comes from pageSize.
std::optional<ListHead> readListHead(bytes::ByteReader& in) {
    const auto listHandle = in.u16be();
    const bool room = in.skip(2);
    const auto step = in.u8();
    if (!listHandle || !room || !step) {
        return std::nullopt;
    }
    return ListHead{*listHandle, *step};
}

// One byte, a length byte and that many bytes; a length of 0 is valid and skips only the first
// two.
bool skipAccessBlock(bytes::ByteReader& in) {
    const bool kind = in.skip(1);
    const auto length = in.u8();
    return kind && length && in.skip(*length);
}

/// The wire size of one object of a Get2 answer at the reader, or nothing when it is cut short.
std::optional<std::size_t> get2ObjectSize(bytes::ByteReader in) {
    // The reader is a copy, so measuring does not move the caller's; the caller skips the size
    // itself once it keeps the object. Two attributes with values of 4 and 6 bytes give 4 + 2 + (4
    // + 4) + (4 + 6) = 24.
    const std::size_t start = in.position();
    const bool id = in.skip(4);
    const auto attributes = in.u16be();
    if (!id || !attributes) {
        return std::nullopt;
    }
    for (std::uint16_t index = 0; index < *attributes; ++index) {
        const bool attribute = in.skip(2);
        const auto length = in.u16be();
        if (!attribute || !length || !in.skip(*length)) {
            return std::nullopt;
        }
    }
    return in.position() - start;
}

}  // namespace

PagedPrinter::PagedPrinter(Responder& responder) : responder_(responder) {
    // The filter calls back into this object, so it must stay alive and at its address while the
    // responder handles requests.
    responder_.filters.push_back(
        [this](std::uint16_t operation, std::span<const std::uint8_t> request,
               std::uint16_t& result,
               Bytes& parameter) { filter(operation, request, result, parameter); });
}

void PagedPrinter::filter(std::uint16_t operation, std::span<const std::uint8_t> request,
                          std::uint16_t& result, Bytes& parameter) {
    switch (operation) {
        case qdxa::kOpGetListElement:
            pageListElement(request, result, parameter);
            break;
        case qdxa::kOpListObjects2:
            pageObjects(request, result, parameter);
            break;
        case qdxa::kOpListEx:
            pageListEx(request, result, parameter);
            break;
        case qdxa::kOpGet2:
            refuseOrCutGet2(request, result, parameter);
            break;
        default:
            break;
    }
}

std::optional<PagedPrinter::Page> PagedPrinter::nextPage(std::uint16_t operation, std::uint8_t step,
                                                         std::uint16_t listHandle,
                                                         std::size_t size) {
    // Recorded before any check, so ends and unknown handles are in the record too. For a start it
    // holds the handle the client sent, not the one given out below.
    listRequests.push_back({operation, step, listHandle, std::chrono::steady_clock::now()});
    // Ending a list that is not open is no error: erase() finds nothing and the caller gets a
    // default Page.
    if (step == kStepEnd) {
        cursors_.erase(listHandle);
        return Page{};
    }
    if (step == kStepStart) {
        // The client's handle is ignored at the start; from here on the variable holds the new
        // one.
        listHandle = nextHandle_++;
        cursors_[listHandle] = 0;
    }
    const auto cursor = cursors_.find(listHandle);
    // The handle was never given out, or its list was ended or read to its last page.
    if (cursor == cursors_.end()) {
        return std::nullopt;
    }
    Page page;
    // The size may have shrunk since the last page; the limit keeps the subtraction below from
    // wrapping. With a cursor of 4 and 3 elements left, the page starts at 3, is empty and is the
    // last.
    page.first = std::min(cursor->second, size);
    page.count = std::min(pageSize, size - page.first);
    page.more = page.first + page.count < size;
    // Five elements with a pageSize of 2 give pages of 2, 2 and 1, starting at 0, 2 and 4. Only
    // the first two carry the handle; the last one forgets the cursor, so asking again with that
    // handle fails.
    if (page.more) {
        cursor->second = page.first + page.count;
        page.listHandle = listHandle;
    } else {
        cursors_.erase(cursor);
    }
    return page;
}

std::optional<PagedPrinter::Page> PagedPrinter::beginPage(std::uint16_t operation,
                                                          std::uint8_t step,
                                                          std::uint16_t listHandle,
                                                          std::size_t size, std::uint16_t& result,
                                                          Bytes& parameter) {
    // Moves the cursor, so it must run once for a request, and only after the caller knows that it
    // will answer the list itself.
    const auto page = nextPage(operation, step, listHandle, size);
    // From here the reply that was in the parameter is gone, also when the list is unknown.
    parameter.clear();
    if (!page) {
        result = kResultUnknownList;
        return std::nullopt;
    }
    // Every list reply starts with the list handle and one byte.
    bytes::ByteWriter out(parameter);
    // Callers append their own fields behind these 3 bytes and set the result; this function sets
    // it only for an unknown list.
    out.u16be(page->listHandle);
    out.u8(0);
    return page;
}

void PagedPrinter::pageListElement(std::span<const std::uint8_t> request, std::uint16_t& result,
                                   Bytes& parameter) {
    bytes::ByteReader in(request);
    const auto head = readListHead(in);
    const bool access = skipAccessBlock(in);
    const auto object = in.u32be();
    const auto attribute = in.u16be();
    // A request that is cut short keeps the reply it had, and is not recorded in listRequests.
    if (!head || !access || !object || !attribute) {
        return;
    }
    const auto list = listElements.find({*object, *attribute});
    // Only lists that the test has set are paged; for others the reply stays and no cursor is
    // opened.
    if (list == listElements.end()) {
        return;
    }
    const auto page = beginPage(qdxa::kOpGetListElement, head->step, head->listHandle,
                                list->second.size(), result, parameter);
    if (!page) {
        return;
    }
    bytes::ByteWriter out(parameter);
    out.u32be(*object);
    for (int field = 0; field < 3; ++field) {
        out.u16be(0);
    }
    // The count is that of this page, not of the whole list.
    out.u16be(static_cast<std::uint16_t>(page->count));
    for (std::size_t index = page->first; index < page->first + page->count; ++index) {
        out.bytes(list->second[index]);
    }
    result = page->more ? kResultMoreElements : kResultOK;
}

void PagedPrinter::pageObjects(std::span<const std::uint8_t> request, std::uint16_t& result,
                               Bytes& parameter) {
    bytes::ByteReader in(request);
    const auto head = readListHead(in);
    const auto objectClass = in.u16be();
    const auto selector = in.u8();
    const auto parent = in.u32be();
    if (!head || !objectClass || !selector || !parent) {
        return;
    }
    std::vector<std::uint32_t> ids;
    // An entry in classObjects wins, even for the job class; without one, the jobs are listed from
    // the responder.
    if (const auto listed = classObjects.find(*objectClass); listed != classObjects.end()) {
        ids = listed->second;
    } else if (*objectClass == kJobClass) {
        // Collected anew for each page, while the cursor is a position and not an id: a job
        // removed between two pages moves the later ones forward.
        for (const Job& job : responder_.jobs) {
            ids.push_back(job.handle);
        }
    } else {
        return;
    }
    const auto page = beginPage(qdxa::kOpListObjects2, head->step, head->listHandle, ids.size(),
                                result, parameter);
    if (!page) {
        return;
    }
    bytes::ByteWriter out(parameter);
    out.u16be(*objectClass);
    out.u8(*selector);
    out.u32be(*parent);
    out.u16be(0);
    out.u16be(0);
    out.bytes(idList({ids.begin() + static_cast<std::ptrdiff_t>(page->first),
                      ids.begin() + static_cast<std::ptrdiff_t>(page->first + page->count)}));
    result = page->more ? objectsMoreResult : kResultOK;
}

void PagedPrinter::pageListEx(std::span<const std::uint8_t> request, std::uint16_t& result,
                              Bytes& parameter) {
    bytes::ByteReader in(request);
    const auto head = readListHead(in);
    const auto object = in.u32be();
    const auto type = in.u16be();
    const auto kind = in.u16be();  // the 16-bit typed value
    if (!head || !object || !type || !kind) {
        return;
    }
    // The type is not part of the key; it is only repeated in the reply.
    const auto list = extendedLists.find({*object, *kind});
    if (list == extendedLists.end()) {
        return;
    }
    const auto& elements = list->second.elements;
    const auto page = beginPage(qdxa::kOpListEx, head->step, head->listHandle, elements.size(),
                                result, parameter);
    if (!page) {
        return;
    }
    bytes::ByteWriter out(parameter);
    out.u32be(*object);
    out.u16be(*type);
    out.u16be(*kind);
    out.u16be(list->second.elementType);
    out.u16be(static_cast<std::uint16_t>(page->count));
    out.u16be(0);
    out.u16be(0);
    for (std::size_t index = page->first; index < page->first + page->count; ++index) {
        out.bytes(elements[index]);
    }
    result = page->more ? kResultMoreListEx : kResultOK;
}

void PagedPrinter::refuseOrCutGet2(std::span<const std::uint8_t> request, std::uint16_t& result,
                                   Bytes& parameter) {
    bytes::ByteReader in(request);
    // Without a readable count no object is refused, but the reply may still be cut below.
    const auto objectCount = in.skip(2) && skipAccessBlock(in) ? in.u16be() : std::nullopt;
    for (std::uint16_t index = 0; objectCount && index < *objectCount; ++index) {
        const auto id = in.u32be();
        // One refused object refuses the whole request, including the objects that could be
        // answered.
        if (id && refusedObjects.count(*id) != 0) {
            result = refusal;
            parameter.clear();
            return;
        }
    }
    // A room of 0 means no limit, and only successful replies have the object layout that the cut
    // below reads.
    if (get2ReplyRoom == 0 || result != kResultOK) {
        return;
    }
    // Keep the leading objects that fit the reply room.
    bytes::ByteReader answer(parameter);
    const auto answered = answer.u16be();
    std::size_t kept = 0;
    std::size_t bytesKept = 0;
    for (std::uint16_t index = 0; answered && index < *answered; ++index) {
        const auto size = get2ObjectSize(answer);
        // The first object is kept even when it is larger than the room, so a reply that holds a
        // whole object never becomes empty. An object that cannot be measured ends the loop and is
        // dropped with all behind it.
        if (!size || (kept > 0 && bytesKept + *size > get2ReplyRoom)) {
            break;
        }
        answer.skip(*size);
        bytesKept += *size;
        ++kept;
    }
    // The objects follow the 2-byte count without gaps, so cutting the end is enough. Two objects
    // of 24 bytes and a room of 40 keep one: 26 bytes and a count of 1. The room does not include
    // the count's own bytes. Resizing first also makes sure that there are 2 bytes to store the
    // count in.
    parameter.resize(2 + bytesKept);
    bytes::storeBE16(parameter.data(), static_cast<std::uint16_t>(kept));
}

}  // namespace qdxa_test
