// The writer that WriterProcess starts: opens a spooled job for the printer address stored in
// ADDRESS_FILE, appends the bytes of DATA_FILE, writes the job's id (four bytes, 0 when the job
// could not be opened and written, its status then told on standard error) to its standard
// output, and then waits, its job open, until its standard input closes or it is killed.
// Usage: spool_job_writer ADDRESS_FILE DATA_FILE
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "DovoCommonLib/ios_printer_address.h"
#include "DovoCommonLib/ios_status.h"
#include "IOSProxyKit/ios_agency.h"
#include "spool_folder.h"

namespace {

constexpr int kUsage = 2;

/// The id of a job opened for `address` holding `data`; 0 when a step failed.
std::uint32_t writeJob(void* address, const std::vector<char>& data) {
    void* job = nullptr;
    auto length = static_cast<std::uint32_t>(data.size());
    std::int32_t status = IOS_Agency_JobOpen(&job, address, "dies.tif", 1, "", 0);
    if (status == kIOSAgencyNoErr) {
        status = IOS_Agency_JobSend(job, data.data(), &length);
    }
    if (status != kIOSAgencyNoErr) {
        std::fprintf(stderr, "spool_job_writer: the job was not written (status %d)\n", status);
        return 0;
    }
    const auto ids = spool::readJobList(spool::rootSpoolFolder());
    return ids.empty() ? 0 : ids.back();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return kUsage;
    }
    void* address = nullptr;
    std::ifstream dataFile(argv[2], std::ios::binary);
    const std::vector<char> data{std::istreambuf_iterator<char>(dataFile),
                                 std::istreambuf_iterator<char>()};
    const std::uint32_t id =
        IOS_ReadPrinterAddressFromFile(&address, argv[1]) == kIOS_NoErr && dataFile.good()
            ? writeJob(address, data)
            : 0;
    if (::write(STDOUT_FILENO, &id, sizeof id) == sizeof id) {
        char nothing = 0;
        while (::read(STDIN_FILENO, &nothing, 1) < 0 && errno == EINTR) {
        }
    }
    // The job stays open, as a writer that died would leave it.
    ::_exit(0);
}
