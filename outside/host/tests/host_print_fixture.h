// Prints of the host stand-in through the print core to the test printer over LPR, read back: a
// fixture that fills the job record of a choice of the command line over a host shell of an
// image, prints it as the host prints it and decodes the page the printer received. With
// HOST_PRINTS_KEEP naming a folder, each job the printer received is also kept there, under its
// test's name, number and label, so that the jobs of two builds can be compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host_options.h"
#include "host_print.h"
#include "host_progress.h"
#include "host_shell.h"
#include "job_record.h"
#include "model_test_support.h"
#include "printed_gradient.h"
#include "printer/test_printer.h"
#include "qdxa_printer_hook.h"
#include "qdxa_responder.h"
#include "rastercore/result_codes.h"
#include "stream_decoder/page_image.h"
#include "support/missing_environment.h"

namespace hostprint {

inline constexpr std::chrono::seconds kJobArrival{30};
/// The gradient printed unless a test names another image.
inline constexpr std::uint32_t kImageWidth = 64;
inline constexpr std::uint32_t kImageHeight = 48;

class HostPrintTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env_.ready());
        qdxa_test::setPrinterState(responder_, qdxa_test::PrinterState::Idle);
        testsupport::TestPrinterOptions options;
        options.responder = hook_.controlResponder();
        printer_ = std::make_unique<testsupport::TestPrinter>(options);
        if (!printer_->start()) {
            SKIP_OR_FAIL_IN_CI() << "the test printer cannot listen: " << printer_->error();
        }
    }

    // The job record of `choices` as the host stand-in fills it for the test printer, over a
    // fresh host shell of `image`; null (with the failure reported) when it cannot be filled.
    std::unique_ptr<host::JobRecord> fill(
        host::JobChoices choices, const std::string& label,
        const host::Image& image = modeltest::gradientImage(kImageWidth, kImageHeight)) {
        choices.printerAddress = printer_->address();
        std::string error;
        shell_ = host::HostShell::create(image, host::HostType::ImageEditor, "image", &error);
        EXPECT_NE(shell_, nullptr) << error;
        if (shell_ == nullptr) {
            return nullptr;
        }
        auto job = host::JobRecord::fill(choices, shell_->table(), &error);
        EXPECT_NE(job, nullptr) << label << ": " << error;
        return job;
    }

    // The job record of the host's command line `options` (all but the image's name), as `fill`
    // fills it for the gradient; null (with the failure reported) when the options or the
    // filling fail.
    std::unique_ptr<host::JobRecord> fillFromCommandLine(const std::vector<const char*>& options,
                                                         const std::string& label) {
        std::vector<char*> argv{const_cast<char*>("stratoline-host")};
        for (const char* option : options) {
            argv.push_back(const_cast<char*>(option));
        }
        argv.push_back(const_cast<char*>("gradient.png"));
        std::string error;
        const std::optional<host::HostOptions> parsed =
            host::parseOptions(static_cast<int>(argv.size()), argv.data(), &error);
        EXPECT_TRUE(parsed.has_value()) << label << ": " << error;
        return parsed.has_value() ? fill(parsed->job, label) : nullptr;
    }

    // `job` printed as the host stand-in prints it, and the page the printer received, decoded;
    // an empty page (with the failure reported) when it did not print.
    streamdecoder::PageImage print(host::JobRecord& job, const std::string& label) {
        std::ostringstream terminal;
        host::ProgressDisplay display(terminal, std::nullopt, host::ProgressLines::none);
        const std::uint32_t result =
            host::runPrint(host::HostType::ImageEditor, *job.record(), display);
        EXPECT_EQ(result, rastercore::kPlgSuccess)
            << label << ": " << host::resultMessage(result, true);
        if (result != rastercore::kPlgSuccess || !printer_->waitForJobs(++jobs_, kJobArrival)) {
            ADD_FAILURE() << label << ": the printer received no job";
            return {};
        }
        const std::vector<testsupport::PrinterJob> jobs = printer_->jobs();
        const std::vector<std::uint8_t> bytes(jobs.back().data.begin(), jobs.back().data.end());
        keep(bytes, label);
        std::string decodeError;
        stream_ = modeltest::decodedJob(bytes, &decodeError);
        EXPECT_TRUE(stream_.ok) << label << ": " << decodeError;
        streamdecoder::PageImage page = streamdecoder::composePage(stream_);
        EXPECT_FALSE(page.rgb.empty()) << label << ": the job holds no raster";
        return page;
    }

    // The job's bytes in the folder HOST_PRINTS_KEEP names, if any.
    void keep(const std::vector<std::uint8_t>& bytes, const std::string& label) const {
        const char* folder = std::getenv("HOST_PRINTS_KEEP");
        if (folder == nullptr) {
            return;
        }
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                           std::to_string(jobs_) + "-" + label;
        for (char& c : name) {
            if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-') {
                c = '_';
            }
        }
        std::ofstream(std::string(folder) + "/" + name + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    modeltest::ModelEnvironment env_;
    testsupport::ScopedVariable caches_{"STRATOLINE_CACHES", env_.folder().c_str()};
    testsupport::ScopedVariable desktop_{"STRATOLINE_DESKTOP", env_.folder().c_str()};
    testsupport::ScopedVariable spool_{"STRATOLINE_SPOOL", env_.folder().c_str()};
    testsupport::ScopedVariable shm_{"STRATOLINE_DOVO_SHM_PREFIX",
                                     ("HostPrints." + std::to_string(::getpid())).c_str()};
    qdxa_test::Responder responder_;
    qdxa_test::PrinterHook hook_{responder_};
    std::unique_ptr<testsupport::TestPrinter> printer_;
    std::unique_ptr<host::HostShell> shell_;
    streamdecoder::DecodedStream stream_;
    std::size_t jobs_ = 0;
};

}  // namespace hostprint
