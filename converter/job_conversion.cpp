/*
 * Reads an old job file into a history list and a favourites list, saves both as one new file, and
 * puts into words what could not be carried over. convJobAndFavorite reads the count, then no more
 * bytes than that count can need, and hands them to readOldJobFile, which sorts each whole record
 * into the lists or into one of the tallies of what was dropped. Once the new file is written, the
 * note functions turn those tallies into the text that goes out with the result.
 */
#include "job_conversion.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>

#include "bytes/byte_order.h"
#include "cf/regular_file.h"
#include "history/old_records.h"
#include "legacy_text.h"
#include "settings/settings_folders.h"

namespace {

// The bytes of the largest group of `count` records: those of version 200.
std::size_t largestGroupSize(std::int16_t count) {
    // The version is not known before the records are read, so the largest size serves as the
    // bound: a count of 2 gives 2 + 2 * 5634 = 11270 bytes. The count must not be negative, since
    // the cast would make it a huge size; the caller checks that first.
    return kRGroupCountSize + static_cast<std::size_t>(count) * kRegistRecSize;
}

std::optional<std::int16_t> countOf(std::span<const std::uint8_t> file) {
    if (file.size() < kRGroupCountSize) {
        return std::nullopt;
    }
    // The two bytes are loaded unsigned and then taken as signed: FF FF becomes -1, which both
    // callers refuse.
    return static_cast<std::int16_t>(bytes::loadBE16(file.data()));
}

std::uint32_t listsOf(const RegistRec& record) {
    // The flags are made unsigned before the shift, so that a set top bit is not copied down into
    // the list bits. Flags of 0x00030000 give 3, both lists.
    return static_cast<std::uint32_t>(record.flags) >> kRegistListFlagsShift;
}

// Which favourites the new file could not keep, and why; empty when it kept them all.
std::string favoritesLeftOutNote(const OldJobLists& lists) {
    const auto& leftOut = lists.favoritesLeftOut;
    if (leftOut.empty()) {
        return {};
    }
    // The favourites left out are the tail of the list, so their numbers follow from the two
    // sizes: with 40 kept and 3 left out the note says "favourites 41 to 43" of the 43. These
    // numbers count favourites, not records of the file.
    const std::size_t kept = lists.favorites.entries.size();
    const std::size_t all = kept + leftOut.size();
    std::ostringstream note;
    if (leftOut.size() == 1) {
        note << "favourite " << all << " (\"" << leftOut.front().NameString.value_or("") << "\")";
    } else {
        note << "favourites " << kept + 1 << " to " << all << " (\""
             << leftOut.front().NameString.value_or("") << "\" to \""
             << leftOut.back().NameString.value_or("") << "\")";
    }
    note << " of the " << all << " of " << kOldJobFileName
         << " could not be kept: with them the list would be larger than the print plug-in reads";
    return note.str();
}

// The numbers of `numbers` (ascending) as a person reads them: runs of three or more as "7 to 9",
// the last joined by "and".
std::string numberRuns(const std::vector<int>& numbers) {
    constexpr std::size_t kShortestRun = 3;
    std::vector<std::string> runs;
    // Each turn takes the longest run of consecutive numbers from `first` and goes on after it.
    // The numbers 1, 2, 5, 6, 7 become the pieces "1", "2" and "5 to 7", and the text "1, 2 and 5
    // to 7".
    for (std::size_t first = 0; first < numbers.size();) {
        std::size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        if (last - first + 1 >= kShortestRun) {
            runs.push_back(std::to_string(numbers[first]) + " to " + std::to_string(numbers[last]));
        } else {
            for (std::size_t i = first; i <= last; ++i) {
                runs.push_back(std::to_string(numbers[i]));
            }
        }
        first = last + 1;
    }
    std::string text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The first piece is tested before the last, so a single piece gets no "and".
        text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
    }
    return text;
}

// "record 7", or "records 7 to 9" and the like, of `numbers` (ascending, not empty).
std::string recordNumbers(const std::vector<int>& numbers) {
    return (numbers.size() == 1 ? "record " : "records ") + numberRuns(numbers);
}

// What a record set aside holds that no record of its version can, as a person calls it.
const char* faultText(OldRecordFault fault) {
    // The two values without a text of their own, and a value outside the enumeration, end at the
    // general wording after the switch.
    switch (fault) {
        case OldRecordFault::kNameTooLong:
            return "a name longer than its field";
        case OldRecordFault::kDateTooLong:
            return "a date longer than its field";
        case OldRecordFault::kColorSetTooLong:
            return "colour settings longer than their field";
        case OldRecordFault::kPrinterNameTooLong:
            return "a printer name longer than its field";
        case OldRecordFault::kNoCopies:
            return "no copies";
        case OldRecordFault::kUnknownLists:
            return "lists other than the history and the favourites";
        case OldRecordFault::kCurveTooLong:
            return "a tone curve of more than its 16 points, or of fewer than none";
        case OldRecordFault::kScaleOutOfRange:
            return "a scale that is no number, or past what the settings hold";
        case OldRecordFault::kNone:
        case OldRecordFault::kNotARecord:
            break;
    }
    return "values that no record of its version holds";
}

// Which records were set aside as no records and what each holds that a record cannot, the
// records of each such value named after it when they differ; empty when none was.
std::string recordsSetAsideNote(const OldJobLists& lists) {
    const auto& records = lists.recordsSetAside;
    if (records.empty()) {
        return {};
    }
    std::vector<int> numbers;
    // A list of pairs rather than a map: the faults stay in the order in which the file first
    // shows them, and the numbers under each stay ascending, as recordNumbers needs.
    std::vector<std::pair<OldRecordFault, std::vector<int>>> byFault;
    for (const SetAsideRecord& record : records) {
        numbers.push_back(record.number);
        const auto group =
            std::find_if(byFault.begin(), byFault.end(),
                         [&record](const auto& entry) { return entry.first == record.fault; });
        if (group == byFault.end()) {
            byFault.push_back({record.fault, {record.number}});
        } else {
            group->second.push_back(record.number);
        }
    }
    const bool one = numbers.size() == 1;
    std::string note = recordNumbers(numbers) + " of " + kOldJobFileName +
                       (one ? " was set aside: it holds " : " were set aside: they hold ");
    for (std::size_t i = 0; i < byFault.size(); ++i) {
        note += (i == 0 ? "" : ", ") + std::string(faultText(byFault[i].first));
        // With a single fault the numbers at the head of the note say it all. With no copies in
        // records 2 and 5 and a long name in record 3, the note ends "no copies (records 2 and 5),
        // a name longer than its field (record 3)".
        if (byFault.size() > 1) {
            note += " (" + recordNumbers(byFault[i].second) + ")";
        }
    }
    return note;
}

// Which records belong to no list, and so to neither list of the new file; empty when none does.
std::string recordsOfNoListNote(const OldJobLists& lists) {
    const auto& numbers = lists.recordsOfNoList;
    if (numbers.empty()) {
        return {};
    }
    const bool one = numbers.size() == 1;
    return recordNumbers(numbers) + " of " + kOldJobFileName + (one ? " was" : " were") +
           " left out: " + (one ? "it belongs" : "they belong") +
           " to neither the history nor the favourites";
}

// Where a file cut short ends and which records were set aside for it; empty when it was whole.
std::string cutShortNote(const OldJobLists& lists) {
    if (!lists.cut) {
        return {};
    }
    const OldJobFileCut& cut = *lists.cut;
    // A cut is recorded only when fewer records are whole than named, so this list has at least
    // one number and front() is valid. With 10 named and 7 whole it holds 8, 9 and 10.
    std::vector<int> setAside(static_cast<std::size_t>(cut.recordsNamed - cut.recordsWhole));
    std::iota(setAside.begin(), setAside.end(), cut.recordsWhole + 1);
    return std::string(kOldJobFileName) + " was cut short " +
           (cut.endsInsideRecord ? "inside" : "before") + " record " +
           std::to_string(setAside.front()) + " of the " + std::to_string(cut.recordsNamed) +
           " it names: " + recordNumbers(setAside) + (setAside.size() == 1 ? " was" : " were") +
           " set aside";
}

// The notes that are not empty, joined.
std::string joinedNotes(std::initializer_list<std::string> notes) {
    std::string joined;
    for (const std::string& note : notes) {
        if (!note.empty()) {
            joined += (joined.empty() ? "" : "; ") + note;
        }
    }
    return joined;
}

}  // namespace

std::optional<OldJobLists> readOldJobFile(std::span<const std::uint8_t> file) {
    const auto count = countOf(file);
    // A negative count is refused before the group is read.
    const auto group = count && *count >= 0 ? ReadOldRegistGroup(file) : std::nullopt;
    if (!group) {
        return std::nullopt;
    }
    OldJobLists lists;
    const std::int16_t records = Regist_GetCount(group->group);
    const std::size_t recordSize = RegistRecSize(group->version);
    // Bytes past this end are the start of a record that was cut. With 7 whole records of 1280
    // bytes it is 2 + 8960 = 8962: a file of 9000 bytes ends inside record 8, one of exactly 8962
    // before it.
    const std::size_t wholeEnd = kRGroupCountSize + static_cast<std::size_t>(records) * recordSize;
    if (records < group->named) {
        lists.cut = OldJobFileCut{.recordsNamed = group->named,
                                  .recordsWhole = records,
                                  .endsInsideRecord = file.size() > wholeEnd};
    }
    // Declared outside the loop, so what one record's conversion leaves here is there for the
    // next.
    std::int32_t printerID = 0;
    for (std::int16_t number = 1; number <= records; ++number) {
        const std::size_t at = kRGroupCountSize + static_cast<std::size_t>(number - 1) * recordSize;
        // The raw bytes are judged before the decoded record is used for anything. A faulty record
        // is told as set aside only, even when its flags name no list.
        if (const OldRecordFault fault =
                OldRegistRecordFault(file.subspan(at, recordSize), group->version);
            fault != OldRecordFault::kNone) {
            lists.recordsSetAside.push_back({number, fault});
            continue;
        }
        const RegistRec* record = Regist_Get(group->group, number);
        const std::uint32_t listFlags = listsOf(*record);
        if (listFlags == 0) {
            lists.recordsOfNoList.push_back(number);
            continue;
        }
        // The file's first history records are the ones kept. Once the list is full, a later
        // history record goes on only if it is a favourite too; otherwise it is skipped below,
        // without entering any tally.
        const bool newestHistory = (listFlags & kRegistListHistory) != 0 &&
                                   lists.history.entries.size() < kMaxHistoryEntries;
        if (!newestHistory && (listFlags & kRegistListFavorites) == 0) {
            continue;
        }
        SetDataList entry;
        change_SetDataListFromRegistRec(&entry, record, &printerID, converter::legacyEncoding());
        if (newestHistory) {
            // The day count and the date come from the first record that enters the history, which
            // need not be record 1: favourites before it do not count. The date is read from the
            // bytes of its name field, and an empty or unconvertible one leaves none.
            if (lists.history.entries.empty()) {
                lists.history.todayCount = record->dateCount;
                const auto date = converter::lengthPrefixedString(std::span(
                    reinterpret_cast<const std::uint8_t*>(&record->name), sizeof record->name));
                lists.history.jobDate = date && !date->empty() ? date : std::nullopt;
            }
            // Copied, because a record in both lists still needs the entry below, where its last
            // use may move it.
            lists.history.entries.push_back(entry);
        }
        if ((listFlags & kRegistListFavorites) != 0) {
            lists.favorites.entries.push_back(std::move(entry));
        }
    }
    // How many favourites fit is asked only now, as the answer takes the finished history into
    // account. The ones beyond that number are moved out before the resize, which would destroy
    // them.
    const std::size_t fitting = FavoritesThatFit(&lists.history, lists.favorites);
    auto& favorites = lists.favorites.entries;
    std::move(favorites.begin() + static_cast<std::ptrdiff_t>(fitting), favorites.end(),
              std::back_inserter(lists.favoritesLeftOut));
    favorites.resize(fitting);
    return lists;
}

ConversionResult convJobAndFavorite(const char* printerName, const PrinterFolder& printerFolder,
                                    const char* productFolder) {
    if (printerName == nullptr || !printerFolder ||
        !mustConvert(*printerFolder, kJobHistoryFileName, kOldJobFileName)) {
        return std::nullopt;
    }
    const auto path = *printerFolder / kOldJobFileName;
    // The count is read by itself first, since it sets the limit for the second read.
    const auto head = cf::readRegularFileStart(path, kRGroupCountSize);
    const auto count = head ? countOf(*head) : std::nullopt;
    std::vector<std::uint8_t> file;
    const bool read =
        count && *count >= 0 &&
        cf::readRegularFileHead(path, largestGroupSize(*count), file) == cf::FileReadStatus::Ok;
    const auto lists = read ? readOldJobFile(file) : std::nullopt;
    if (!lists) {
        return std::nullopt;
    }
    NewFileWrite written = writeNewFile(*printerFolder / kJobHistoryFileName, [&] {
        return SaveJobHistoryAndFavorite(printerName, &lists->history, &lists->favorites,
                                         productFolder);
    });
    // The note tells what a written file lacks, so a failed write gets none and is told by its
    // error instead.
    if (written.written()) {
        written.leftOut = joinedNotes({cutShortNote(*lists), recordsSetAsideNote(*lists),
                                       recordsOfNoListNote(*lists), favoritesLeftOutNote(*lists)});
    }
    return written;
}
