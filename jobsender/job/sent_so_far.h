// What of a job went out to its printer, and the words that tell a person so: the copies that went
// whole, and the bytes of the copy after them that the printer was handed before that copy ended
// unfinished. Once a byte of a copy went out, the printer may print it, cut or whole, whatever the
// job sender does after; such a job is never sent again unasked.
#pragma once

#include <cstdint>
#include <string>

namespace jobsender {

class CLocalJob;

struct SentSoFar {
    std::uint32_t wholeCopies = 0;
    std::int64_t cutBytes = 0;
    /// The bytes of one copy: the job's data as far as it is written.
    std::int64_t copyBytes = 0;
    /// Every copy went whole: the job is done.
    bool done = false;
    /// A send or close of the copy is under way: more bytes may be going out.
    bool underWay = false;
    /// The job's print was still writing it: copyBytes is what it had written.
    bool beingWritten = false;

    /// True when the printer may print some of the job.
    bool AnythingOut() const { return wholeCopies > 0 || cutBytes > 0 || underWay; }
};

/// `bytes` as a person reads an amount of data: "812 bytes", "195 KB", "1.5 MB" (units of 1000).
std::string amountOfData(std::int64_t bytes);

/// What the printer of `job` was sent of it, as a clause: "the printer was sent 195 KB of its
/// 1.5 MB and may print it cut" ("of the 1.5 MB written so far" while its print wrote it), "the
/// printer was sent all of it (1.5 MB) and may print it whole",
/// or, of a job sent copy by copy, "of its 3 copies, the printer was sent copy 1 whole and 195 KB
/// of copy 2's 1.5 MB, and may print copy 2 cut"; empty when nothing of it went out.
std::string sentToPrinterClause(CLocalJob& job, const SentSoFar& sent);

}  // namespace jobsender
