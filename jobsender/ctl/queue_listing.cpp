// Listing the queue for a person at a terminal.
#include "ctl/queue_listing.h"

#include <iterator>
#include <string>

#include "jobsender_protocol/terminal_text.h"

namespace jobsender {
namespace {

// A job's state in words; the job sender tells a printer's status only while the printer is
// offline.
const char* stateName(std::uint32_t state) {
    // Indexed by the job's state number, so the order is part of the meaning: state 3 reads
    // "sending", and a name put in the middle would shift all those after it.
    static const char* const kNames[] = {"being written",
                                         "waiting",
                                         "sending (being written)",
                                         "sending",
                                         "waiting: the printer is offline",
                                         "error"};
    // The number comes from outside this function, so 6 or more gives "unknown" instead of a read
    // past the table.
    return state < std::size(kNames) ? kNames[state] : "unknown";
}

}  // namespace

void printQueueState(std::FILE* out, const JobListReply& queue) {
    if (!queue.stopped) {
        std::fprintf(out, "queue: running\n");
    } else if (queue.stopReason.empty()) {
        std::fprintf(out, "queue: stopped\n");
    } else {
        std::fprintf(out, "queue: stopped: %s\n", terminalTextOf(queue.stopReason).c_str());
    }
}

void printQueue(std::FILE* out, const JobListReply& queue) {
    printQueueState(out, queue);
    std::fprintf(out, "ID\tSTATE\tPROGRESS\tCOPIES\tNAME\tPRINTER\tCOMMENT\n");
    for (const JobEntry& job : queue.jobs) {
        // A negative progress shows as "-", while 0 still shows as "0%".
        const std::string progress = job.progress < 0 ? "-" : std::to_string(job.progress) + "%";
        // A reason replaces the state's name rather than following it, so a job with a reason
        // shows that text alone.
        const std::string state =
            job.reason.empty() ? stateName(job.state) : terminalTextOf(job.reason);
        // The columns keep the order of the header line above; terminalTextOf turns tabs inside
        // the texts into pictures, so they cannot shift a column.
        std::fprintf(out, "%u\t%s\t%s\t%u\t%s\t%s\t%s\n", job.jobID, state.c_str(),
                     progress.c_str(), job.copies, terminalTextOf(job.jobName).c_str(),
                     terminalTextOf(job.printerName).c_str(), terminalTextOf(job.comment).c_str());
    }
}

}  // namespace jobsender
