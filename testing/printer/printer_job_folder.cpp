// The test printer program's folder of received jobs.
#include "printer/printer_job_folder.h"

#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {
namespace {

// Stores jobs as numbered files and loads them back. Numbers run from 1 without gaps, and reading
// stops at the first number that has no data file, so writing makes a data file for every job,
// even an empty one. The kind is not stored as such: the presence of a transcript file marks a job
// as LPR.
constexpr char kDataExtension[] = ".data";
constexpr char kControlFileExtension[] = ".cf";
constexpr char kTranscriptExtension[] = ".lpr";

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // Replaces what an existing file held; the temporary stream is flushed and closed at the end
    // of the statement.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stem of job `number`'s files (from 1).
std::string printerJobStem(std::size_t number) {
    return "job-" + std::to_string(number);
}

}  // namespace

void writePrinterJobs(const std::filesystem::path& folder, const std::vector<PrinterJob>& jobs) {
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        const PrinterJob& job = jobs[index];
        const std::string stem = printerJobStem(index + 1);
        writeFile(folder / (stem + kDataExtension), job.data);
        if (job.kind == PrinterJob::Kind::kLpr) {
            writeFile(folder / (stem + kControlFileExtension), job.controlFile);
            writeFile(folder / (stem + kTranscriptExtension), job.transcript);
        }
    }
}

std::vector<PrinterJob> readPrinterJobs(const std::filesystem::path& folder) {
    std::vector<PrinterJob> jobs;
    for (std::size_t number = 1;; ++number) {
        const std::string stem = printerJobStem(number);
        const std::filesystem::path data = folder / (stem + kDataExtension);
        // With job-1.data and job-3.data but no job-2.data, only the first job is returned.
        if (!std::filesystem::exists(data)) {
            return jobs;
        }
        PrinterJob& job = jobs.emplace_back();
        job.data = readFile(data);
        const std::filesystem::path transcript = folder / (stem + kTranscriptExtension);
        // A job without a transcript keeps the kind that PrinterJob starts with, and its control
        // file is not looked for.
        if (std::filesystem::exists(transcript)) {
            job.kind = PrinterJob::Kind::kLpr;
            job.transcript = readFile(transcript);
            job.controlFile = readFile(folder / (stem + kControlFileExtension));
        }
    }
}

}  // namespace testsupport
