// The test printer as a program: serves on a loopback address until SIGINT or SIGTERM, finishes
// the jobs already connected, then writes every job it received into a folder. Its control ports
// answer as an online, idle printer, so that a client's status checks let its jobs through, or
// with --offline as a stopped printer that cannot print, so that a client waits. With
// --client-job its job list holds one job, handle 1, sent under that client job number, as while
// the printer receives it, so that a client can find and cancel it. With --never-read it takes
// an LPR job's commands but never reads its data, as a printer that stalls with the connection
// open. With --receive-buffer its job connections hold at most about that many bytes unread, so
// that a stopped printer leaves a sender's bytes in the sender's queue; with --stop-at-data it
// stops itself (SIGSTOP) once the first bytes of a job's data have been read, as a printer that
// stops answering, until SIGCONT resumes it. With --trickle it reads a job's data that many bytes
// at a time, resting --trickle-pause milliseconds after each, as a printer that takes its data
// slowly. With --silent-lpr it never answers an LPR job's first command, as a line printer daemon
// that stopped answering while the control ports still answer.
//
//   strato_test_printer [--host X] [--raw-port N] [--out FOLDER] [--offline] [--client-job NAME]
//                       [--never-read] [--tell-data] [--receive-buffer BYTES] [--stop-at-data]
//                       [--trickle BYTES] [--trickle-pause MS] [--silent-lpr]
//
// It prints its address ("127.0.0.X") on the first line of standard output once it serves, and
// with --tell-data a line "data" each time the first bytes of a job's data have arrived (with
// --never-read, each time a job's data starts).
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "printer/printer_job_folder.h"
#include "printer/test_printer.h"
#include "qdxa_printer_hook.h"
#include "qdxa_responder.h"

namespace {

constexpr std::chrono::seconds kFinishTime{2};
constexpr std::uint32_t kListedJobHandle = 1;
constexpr char kDataLine[] = "data";

// cancelled-jobs: the handle of every job a client asked to cancel, one a line.
void writeCancels(const std::filesystem::path& folder, const qdxa_test::Responder& model) {
    std::ofstream file(folder / "cancelled-jobs");
    for (const std::uint32_t handle : qdxa_test::cancelRequests(model.requests)) {
        file << handle << "\n";
    }
}

int usage() {
    std::cerr << "usage: strato_test_printer [--host X] [--raw-port N] [--out FOLDER] "
                 "[--offline] [--client-job NAME] [--never-read] [--tell-data] "
                 "[--receive-buffer BYTES] [--stop-at-data] [--trickle BYTES] "
                 "[--trickle-pause MS] [--silent-lpr]\n";
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    testsupport::TestPrinterOptions options;
    std::filesystem::path folder;
    bool offline = false;
    std::optional<std::string> clientJob;
    bool tellData = false;
    bool stopAtData = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--offline") {
            offline = true;
            continue;
        }
        if (option == "--never-read") {
            options.readJobData = false;
            continue;
        }
        if (option == "--tell-data") {
            tellData = true;
            continue;
        }
        if (option == "--stop-at-data") {
            stopAtData = true;
            continue;
        }
        if (option == "--silent-lpr") {
            options.answerLpr = false;
            continue;
        }
        if (i + 1 == argc) {
            return usage();
        }
        const char* value = argv[++i];
        if (option == "--host") {
            options.loopbackHost = std::atoi(value);
        } else if (option == "--raw-port") {
            options.rawPort = static_cast<std::uint16_t>(std::atoi(value));
        } else if (option == "--out") {
            folder = value;
        } else if (option == "--client-job") {
            clientJob = value;
        } else if (option == "--receive-buffer") {
            options.receiveBuffer = std::atoi(value);
        } else if (option == "--trickle") {
            options.dataPace.step = std::strtoul(value, nullptr, 10);
        } else if (option == "--trickle-pause") {
            options.dataPace.pause = std::chrono::milliseconds(std::atol(value));
        } else {
            return usage();
        }
    }

    // Block the stop signals before any thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    options.onJobData = [tellData, stopAtData] {
        if (tellData) {
            std::cout << kDataLine << std::endl;
        }
        if (stopAtData) {
            ::raise(SIGSTOP);
        }
    };

    qdxa_test::Responder model;
    qdxa_test::setPrinterState(
        model, offline ? qdxa_test::PrinterState::Offline : qdxa_test::PrinterState::Idle);
    if (clientJob) {
        model.jobs.push_back(
            {kListedJobHandle,
             {{qdxa_test::kClientJobAttribute, qdxa_test::clientJobBlock(*clientJob)}}});
    }
    qdxa_test::PrinterHook hook(model);
    options.responder = hook.controlResponder();
    testsupport::TestPrinter printer(options);
    if (!printer.start()) {
        std::cerr << printer.error() << "\n";
        return EXIT_FAILURE;
    }
    std::cout << printer.address() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    // Jobs already connected are finished first.
    printer.waitForIdle(kFinishTime);
    printer.stop();
    if (!folder.empty()) {
        testsupport::writePrinterJobs(folder, printer.jobs());
        writeCancels(folder, model);
    }
    return EXIT_SUCCESS;
}
