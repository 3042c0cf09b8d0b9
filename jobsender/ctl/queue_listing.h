// The queue as jobsender-ctl lists it: whether it runs, or is stopped and why, then a line of
// column names and one line of tab-separated columns per job, head first. Every outside text is
// shown as a terminal shows it safely (terminal_text.h), so that each job keeps to its line.
#pragma once

#include <cstdio>

#include "jobsender_protocol/job_sender_events.h"

namespace jobsender {

/// Writes the line of whether `queue` runs, or is stopped and why, to `out`.
void printQueueState(std::FILE* out, const JobListReply& queue);

/// Writes the listing of `queue` to `out`: that line, the column names and the jobs.
void printQueue(std::FILE* out, const JobListReply& queue);

}  // namespace jobsender
