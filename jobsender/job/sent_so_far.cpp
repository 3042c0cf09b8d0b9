// What of a job went out to its printer, in words.
#include "job/sent_so_far.h"

#include <array>
#include <cinttypes>

#include "job/local_job.h"
#include "job/tell.h"

namespace jobsender {
namespace {

constexpr double kUnitStep = 1000;
/// Below this many units an amount shows one decimal ("1.5 MB"), from it none ("195 KB").
constexpr double kWholeUnitsFrom = 10;
constexpr std::array<const char*, 4> kUnits = {"KB", "MB", "GB", "TB"};

/// The copies 1 to `whole` as a person names them: "copy 1", "copies 1 to 3".
std::string copiesNamed(std::uint32_t whole) {
    return whole == 1 ? std::string("copy 1") : formatted("copies 1 to %u", whole);
}

/// What of the copy after the whole ones went out, the copy named `it` ("it", "copy 2") and its
/// data `its` ("its", "copy 2's"): "195 KB of its 1.5 MB", "all of copy 2 (1.5 MB)".
std::string cutPart(const SentSoFar& sent, const std::string& it, const std::string& its) {
    if (sent.cutBytes == 0) {
        return "the first bytes of " + it;
    }
    if (sent.cutBytes >= sent.copyBytes && !sent.beingWritten) {
        return "all of " + it + " (" + amountOfData(sent.copyBytes) + ")";
    }
    const std::string total = amountOfData(sent.copyBytes);
    return amountOfData(sent.cutBytes) + " of " +
           (sent.beingWritten ? "the " + total + " written so far" : its + " " + total);
}

/// How the printer may print a copy of which `sent` went out.
const char* mayPrint(const SentSoFar& sent) {
    return sent.cutBytes >= sent.copyBytes && sent.cutBytes > 0 && !sent.beingWritten ? "whole"
                                                                                      : "cut";
}

}  // namespace

std::string amountOfData(std::int64_t bytes) {
    if (bytes < static_cast<std::int64_t>(kUnitStep)) {
        return formatted("%" PRId64 " bytes", bytes);
    }
    double amount = static_cast<double>(bytes) / kUnitStep;
    std::size_t unit = 0;
    while (amount >= kUnitStep && unit + 1 < kUnits.size()) {
        amount /= kUnitStep;
        ++unit;
    }
    return formatted(amount < kWholeUnitsFrom ? "%.1f %s" : "%.0f %s", amount, kUnits[unit]);
}

// A job whose printer makes the copies, or of one copy, is one device job: it has no copies to
// tell apart.
std::string sentToPrinterClause(CLocalJob& job, const SentSoFar& sent) {
    if (!sent.AnythingOut()) {
        return {};
    }
    if (job.IsSentOnce()) {
        return "the printer was sent " + cutPart(sent, "it", "its") + " and may print it " +
               mayPrint(sent);
    }
    std::string clause = formatted("of its %u copies, the printer was sent ", job.GetCopies());
    if (sent.wholeCopies > 0) {
        clause += copiesNamed(sent.wholeCopies) + " whole";
    }
    if (sent.cutBytes == 0 && !sent.underWay) {
        return clause;
    }
    const std::string copy = formatted("copy %u", sent.wholeCopies + 1);
    clause += sent.wholeCopies > 0 ? " and " : "";
    return clause + cutPart(sent, copy, copy + "'s") + (sent.wholeCopies > 0 ? ", and" : " and") +
           " may print " + copy + " " + mayPrint(sent);
}

}  // namespace jobsender
