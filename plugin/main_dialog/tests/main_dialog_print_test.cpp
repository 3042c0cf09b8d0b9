// The print action of the main dialog: the checks that stop it before any record is made, the
// image length question, real prints of both host types through the print core to the test
// printer, cancelled prints, and the photo application's worker over its own copy of the record.
#include <lcms2.h>

#include <atomic>
#include <chrono>

#include "cf/notification_center.h"
#include "host_shell.h"
#include "loaders/interface_bundle_id.h"
#include "main_dialog/print_core.h"
#include "main_dialog_fixture.h"
#include "plugin_error_codes.h"
#include "printer/test_printer.h"
#include "qdxa_printer_hook.h"
#include "qdxa_responder.h"
#include "qdxa_stream/qdxa_stream.h"
#include "rastercore/progress.h"
#include "stream_decoder/page_image.h"
#include "stream_decoder/stream_decoder.h"
#include "subdialogs/check_dialogs.h"
#include "support/alert_text.h"
#include "support/missing_environment.h"

namespace main_dialog_test {
namespace {

using Progress = kProgress_ZORVEX_common_V600_PS;
using CoreCall = std::function<std::uint32_t(CoreCommonInfoTbl*, void*)>;

// An upper bound, not a delay: the wait for the printer's job gives up after this time.
constexpr std::chrono::seconds kJobArrival{60};
constexpr std::uint32_t kImageWidth = 96;
constexpr std::uint32_t kImageHeight = 64;
// Equal to the 300 dpi input choice, so at that choice one image pixel becomes one printed pixel.
constexpr std::uint32_t kPixelsPerInch = 300;
/// The input resolution choice of 600 dpi (1 is 300 dpi).
constexpr std::uint16_t kInput600Dpi = 2;
constexpr std::uint32_t kImageHeightOver = plugin_error_codes::kErrImageHeightOver;

/// An 8-bit RGB gradient whose red rises from left to right, at 300 ppi.
host::Image gradient() {
    host::Image image;
    image.width = kImageWidth;
    image.height = kImageHeight;
    image.channels = 3;
    image.bits = 8;
    image.resolutionX = kPixelsPerInch;
    image.resolutionY = kPixelsPerInch;
    for (std::uint32_t y = 0; y < kImageHeight; ++y) {
        for (std::uint32_t x = 0; x < kImageWidth; ++x) {
            // Samples are interleaved red, green, blue, row by row, and hold 8-bit values in
            // 16-bit elements. Integer division keeps the ramps just below full: red ends at 95 *
            // 255 / 96 = 252 and green at 63 * 255 / 64 = 251, while blue stays at 128.
            image.samples.push_back(static_cast<std::uint16_t>(x * 255 / kImageWidth));
            image.samples.push_back(static_cast<std::uint16_t>(y * 255 / kImageHeight));
            image.samples.push_back(128);
        }
    }
    return image;
}

/// The PrintFinish flags of the model's history, newest first.
std::vector<std::int32_t> finishedFlags(const kCommonDataClass_ZORVEX_common_V600_PS& model) {
    std::vector<std::int32_t> flags;
    // A model without a history gives an empty list, so callers check for emptiness before they
    // look at the front entry.
    if (const PrintJobs* jobs = model.getPrintHistoryData()) {
        for (const SetDataList& entry : jobs->entries) {
            flags.push_back(entry.PrintFinish);
        }
    }
    return flags;
}

// Shared ground of the print tests. The full image comes from a host shell and the preview rows
// from a PreviewHost attached to the same table, and the print core can be swapped for one that
// counts, reports or waits. Checks on the model belong in the function given to openOnGradient,
// which runs while the window is open.
class MainDialogPrint : public MainDialogTest {
  protected:
    /// Opens the dialog of `hostType` on the gradient, remembering `printer` as the last printer,
    /// and runs `inWindow` in the main window before it is closed.
    void openOnGradient(std::uint8_t hostType, const std::string& printer,
                        const std::function<void()>& inWindow) {
        std::string error;
        shell_ = host::HostShell::create(gradient(), static_cast<host::HostType>(hostType),
                                         "gradient.tif", &error);
        // A fatal failure here leaves this helper only; the calling test goes on with its next
        // line.
        ASSERT_NE(shell_, nullptr) << error;
        preview_ = std::make_unique<PreviewHost>(hostType, 4);
        // Must come before the opening, which reads the preview through the shell's table.
        preview_->attachTo(*shell_->table());
        rememberPrinter(hostType, printer);
        // Overwrites whatever a test has set for the progress window, and serves the reading of
        // the preview as well. A test that wants another reaction during the print therefore sets
        // it from within inWindow.
        acts[kProgressWindow] = [this] { serveProgressRun(); };
        // inWindow is captured by value because the act stays in the map after this function has
        // returned. The closing click ends the modal run for tests that leave the window open.
        acts[UIMain::kWindow] = [this, inWindow] {
            inWindow();
            port.click(UIMain::kWindow, UIMain::kCloseButton);
        };
        open(shell_->table());
    }

    /// The dialog's print core is `call` for the scope of the test.
    void replaceCore(CoreCall call) {
        core_.process = std::move(call);
        // emplace destroys an earlier override before it makes the new one, so calling this once
        // per case does not stack overrides.
        override_.emplace(main_dialog::printCore(), core_);
    }
    /// A core that counts its calls and prints nothing.
    void countCoreCalls() {
        // A result of 0 counts as success: the dialog enters the print in the history and shows no
        // alert.
        replaceCore([this](CoreCommonInfoTbl*, void*) {
            ++coreCalls_;
            return 0u;
        });
    }

    std::unique_ptr<host::HostShell> shell_;
    std::unique_ptr<PreviewHost> preview_;
    main_dialog::PrintCore core_;
    // Declared after core_ and so destroyed before it: the override ends while the core it was
    // made from still exists.
    std::optional<seam::ScopedOverride<main_dialog::PrintCore>> override_;
    // Atomic because the photo application calls the core on a worker while the test reads the
    // count on the main thread.
    std::atomic<int> coreCalls_{0};
};

/// A medium the media database does not mark as printable without margins (it lacks it).
constexpr std::int16_t kUnmarkedMedium = 999;

struct StopCase {
    const char* name;
    // Runs inside the open window, after the settings have been loaded, so what it sets is what
    // the print finds.
    std::function<void(RecordingParts&, kCommonDataClass_ZORVEX_common_V600_PS&)> arrange;
    std::vector<std::string> calls;  ///< the parts' calls the print causes, in order
};

TEST_F(MainDialogPrint, AFailingCheckStopsBeforeAnyRecordOrHistoryEntry) {
    const StopCase cases[] = {
        {"basic panel refuses",
         [](RecordingParts& parts, auto& model) {
             // The selected tab decides which panel is asked to check its values, so each refusing
             // panel is paired with its own tab. The borderless cases select the history tab,
             // where no panel check comes before the media question.
             model.setSelectTab(UIMain::kTabBasic);
             parts.basicAnswers.checkValuesError = true;
         },
         {"basic.checkValuesError"}},
        {"page panel refuses",
         [](RecordingParts& parts, auto& model) {
             model.setSelectTab(UIMain::kTabPage);
             parts.pageAnswers.checkValuesError = true;
         },
         {"page.checkValuesError"}},
        {"monochrome panel refuses",
         [](RecordingParts& parts, auto& model) {
             model.setSelectTab(UIMain::kTabColor);
             model.setColorMode(2);
             // The monochrome panel is asked when the colour tab is selected together with colour
             // mode 2.
             parts.monoAnswers.checkValuesError = true;
         },
         {"mono.checkValuesError"}},
        {"borderless on an unmarked medium, none chosen",
         [](RecordingParts& parts, auto& model) {
             model.setSelectTab(UIMain::kTabHistory);
             model.setNoFrame(1);
             model.setMediumID(kUnmarkedMedium);
             parts.mediaChoice = MediaChoice{};
         },
         {"media.show"}},
        {"borderless on an unmarked medium, another chosen",
         [](RecordingParts& parts, auto& model) {
             model.setSelectTab(UIMain::kTabHistory);
             model.setNoFrame(1);
             model.setMediumID(kUnmarkedMedium);
             // Choosing another medium hands it to the basic panel but still ends this print: the
             // core count stays at 0, and the user has to press Print again.
             parts.mediaChoice = MediaChoice{true, 7, "Premium Glossy"};
         },
         {"media.show", "basic.changeMedium 7 Premium Glossy"}},
    };
    countCoreCalls();
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal set by one case would otherwise stop the next one too early. The media choice
        // needs no reset, as both cases that reach the media question set their own.
        parts.basicAnswers = parts.pageAnswers = parts.monoAnswers = PanelAnswers{};
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        openOnGradient(kHostTypeImageEditor, "127.0.0.9", [&] {
            auto& model = dialog->commonData();
            c.arrange(parts, model);
            // The history may already hold entries, so the count is compared with the one from
            // before the click and not with zero.
            const std::size_t entries = finishedFlags(model).size();
            // Opening the dialog also calls the parts; emptying the log here leaves just the calls
            // caused by the click.
            parts.log.clear();
            port.click(UIMain::kWindow, UIMain::kPrintButton);
            EXPECT_EQ(parts.log.entries(), c.calls);
            EXPECT_EQ(finishedFlags(model).size(), entries);
        });
        EXPECT_EQ(coreCalls_, 0);
        EXPECT_EQ(modalRuns(kProgressWindow), 0);
    }
}

// The file that names the host's shell to the model look-ups taken away while the dialog is open
// (another program removed it), or naming another program's shell: Print stops with the alert of
// a file not found, which names what is missing and says to open the dialog again; no record goes
// to the core.
TEST_F(MainDialogPrint, APrintWithoutTheModelInformationSaysWhatIsMissing) {
    // These texts differ from their keys, so the test can see the placeholder being filled. The
    // first is the alert's message; the other two are the informative text, one for each cause.
    const dialogs_test::TableStrings texts{
        {"MESS_NOT_FIND_FILE", "A needed file was not found."},
        {"MESS_NOT_FIND_FILE_NO_IDENTIFIER", "missing: %@; open again"},
        {"MESS_NOT_FIND_FILE_OTHER_SHELL", "not running here: %@; open again"}};
    // Kept so that the identifier can be put back after each case has taken it away or replaced
    // it.
    const std::optional<std::string> shell = GetInterfaceBundleID();
    ASSERT_TRUE(shell.has_value());
    constexpr char kOtherShell[] = "com.stratoline.test.elsewhere";
    struct Case {
        const char* name;
        std::function<void()> takeAway;
        std::string informative;
    };
    // The filled-in part depends on the cause: the path of the identifier file when it is gone,
    // the identifier found in it when it names another shell.
    const Case cases[] = {
        {"the identifier file removed", [] { std::filesystem::remove(interfaceBundleIDFile()); },
         "missing: " + interfaceBundleIDFile().string() + "; open again"},
        {"another shell named", [&] { SetInterfaceBundleID(kOtherShell); },
         std::string("not running here: ") + kOtherShell + "; open again"},
    };
    countCoreCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.alerts.clear();
        dialog = std::make_unique<UIMain>(port, texts, env.bundle(), parts);
        openOnGradient(kHostTypeImageEditor, "127.0.0.9", [&] {
            // Taken away after the opening, so it is the print that meets the gap.
            c.takeAway();
            port.click(UIMain::kWindow, UIMain::kPrintButton);
            // Put back before the window closes, since the next case opens a new dialog that needs
            // it.
            SetInterfaceBundleID(shell->c_str());
        });
        // Fatal, because the lines below index the first alert.
        ASSERT_EQ(alertMessages(), std::vector<std::string>{"A needed file was not found."});
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
        EXPECT_EQ(testsupport::alertTextAsRead(port.alerts[0].informative), c.informative);
        EXPECT_EQ(coreCalls_, 0);
    }
}

/// An sRGB profile written as ICC `version`.
void writeProfile(const std::filesystem::path& file, double version) {
    // The version is a header field of the profile in memory, so it has to be set before saving.
    // The handle belongs to this function and is closed once the file is written.
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(profile, version);
    cmsSaveProfileToFile(profile, file.c_str());
    cmsCloseProfile(profile);
}

struct ProfileCase {
    const char* name;
    double outputVersion;
    std::uint8_t notAgain;      ///< the model's do-not-show flag
    // What the act clicks is decided by the value 1, which stands for OK; a different value clicks
    // Cancel.
    std::optional<int> answer;  ///< the version 4 notice's answer (1000 OK), none: not shown
    bool printed;
};

// Version 2 prints with no question. Version 4 prints after OK or when the model's flag suppresses
// the notice, and does not print after Cancel.
TEST_F(MainDialogPrint, AVersion4OutputProfileIsPrintedOnlyAfterTheNotice) {
    const ProfileCase cases[] = {
        {"version 2", 2.1, 0, std::nullopt, true},
        {"version 4, cancelled", 4.3, 0, 0, false},
        {"version 4, confirmed", 4.3, 0, 1, true},
        {"version 4, not to be shown", 4.3, 1, std::nullopt, true},
    };
    countCoreCalls();
    const std::filesystem::path profile = env.preferences() / "output.icc";
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeProfile(profile, c.outputVersion);
        // The counter runs on across the cases, so each one looks at the difference: 1 if it
        // printed, 0 if not.
        const int before = coreCalls_;
        bool shown = false;
        acts[subdialogs::kICCV4CheckLayout] = [&] {
            shown = true;
            port.click(subdialogs::kICCV4CheckLayout,
                       *c.answer == 1 ? subdialogs::kOkButton : subdialogs::kCancelButton);
        };
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        openOnGradient(kHostTypeImageEditor, "127.0.0.9", [&] {
            auto& model = dialog->commonData();
            // The history tab keeps panel checks out of the way. Colour mode 4, convert engine 1
            // and the path are set together so that the print reaches the check of the output
            // profile.
            model.setSelectTab(UIMain::kTabHistory);
            model.setColorMode(4);
            model.setConvertEngine(1);
            model.setOutputProfilePath(profile.string());
            model.setNotICCv4Dialog(c.notAgain);
            port.click(UIMain::kWindow, UIMain::kPrintButton);
        });
        EXPECT_EQ(shown, c.answer.has_value());
        EXPECT_EQ(coreCalls_ - before, c.printed ? 1 : 0);
    }
}

struct LengthCase {
    // What the page panel returns when asked about the image's size: the height-over code raises
    // the question, 0 lets the print go on without one.
    std::uint32_t pageAnswer;
    std::optional<int> alertAnswer;  ///< none: no question
    bool printed;
};

// The first alert button agrees and the print runs; the second declines, and then neither the core
// nor the history sees the print.
TEST_F(MainDialogPrint, AnImageTooLongForTheMediumIsPrintedOnlyWhenTheUserAgrees) {
    const LengthCase cases[] = {
        {kImageHeightOver, ui::kAlertSecondButtonReturn, false},
        {kImageHeightOver, ui::kAlertFirstButtonReturn, true},
        {0, std::nullopt, true},
    };
    countCoreCalls();
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "page answer " << c.pageAnswer);
        port.alerts.clear();
        parts.pageAnswers.checkIamgeSize = c.pageAnswer;
        if (c.alertAnswer) {
            // Queued only where a question is expected, so that no answer is left over for a later
            // alert.
            port.alertResponses.push_back(*c.alertAnswer);
        }
        const int before = coreCalls_;
        std::size_t entries = 0, entriesAfter = 0;
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        openOnGradient(kHostTypeImageEditor, "127.0.0.9", [&] {
            auto& model = dialog->commonData();
            model.setSelectTab(UIMain::kTabHistory);
            // Fitted to the roll's width, the image's length is asked for.
            model.setExpansionReduction(1);
            model.setFitType(1);
            entries = finishedFlags(model).size();
            port.click(UIMain::kWindow, UIMain::kPrintButton);
            entriesAfter = finishedFlags(model).size();
        });
        EXPECT_EQ(coreCalls_ - before, c.printed ? 1 : 0);
        // Exactly one new entry for a print that ran. A declined one leaves the history as it was,
        // unlike a print cancelled in progress, which is entered as not finished.
        EXPECT_EQ(entriesAfter - entries, c.printed ? 1u : 0u);
        if (c.alertAnswer) {
            ASSERT_EQ(port.alerts.size(), 1u);
            EXPECT_EQ(port.alerts[0].message, "MESS_MSG_IMAGE_HEIGHT_OVER");
            EXPECT_EQ(port.alerts[0].buttons.size(), 2u);
        } else {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{});
        }
    }
}

// Prints to the test printer, whose control ports answer as an idle printer.
class MainDialogRealPrint : public MainDialogPrint {
  protected:
    // The printer is made idle before it starts to listen, so its first status answer already lets
    // a print begin. Where it cannot listen, the macro decides between skipping and failing.
    void SetUp() override {
        MainDialogPrint::SetUp();
        qdxa_test::setPrinterState(responder_, qdxa_test::PrinterState::Idle);
        testsupport::TestPrinterOptions options;
        options.responder = hook_.controlResponder();
        printer_ = std::make_unique<testsupport::TestPrinter>(options);
        if (!printer_->start()) {
            SKIP_OR_FAIL_IN_CI() << "the test printer cannot listen: " << printer_->error();
        }
    }

    // The order of these three matters: the hook is built on the responder and the printer answers
    // through the hook, so they are destroyed in reverse, the printer first.
    qdxa_test::Responder responder_;
    qdxa_test::PrinterHook hook_{responder_};
    std::unique_ptr<testsupport::TestPrinter> printer_;
};

/// The page the printer received in its one job.
std::optional<streamdecoder::PageImage> printedPage(const testsupport::TestPrinter& printer,
                                                    std::string* error) {
    // Goes from the received bytes to packets, from their joined data to a decoded stream, and
    // from that to a page. A count other than one job, a packet error or a decoding error ends it
    // with no page and the reason in error, which must not be null.
    const auto jobs = printer.jobs();
    if (jobs.size() != 1) {
        *error = std::to_string(jobs.size()) + " jobs";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes(jobs[0].data.begin(), jobs[0].data.end());
    const qdxastream::Stream packets = qdxastream::splitPackets(bytes);
    if (!packets.ok()) {
        *error = packets.error;
        return std::nullopt;
    }
    const streamdecoder::DecodedStream stream =
        streamdecoder::decodeStream(qdxastream::joinedData(packets.packets));
    if (!stream.ok) {
        *error = stream.error;
        return std::nullopt;
    }
    return streamdecoder::composePage(stream);
}

TEST_F(MainDialogRealPrint, BothHostsPrintWithTheLoadedSettingsAndEnterTheHistory) {
    for (const std::uint8_t hostType : kHostTypes) {
        for (const std::uint8_t closeAfterPrint : {0, 1}) {
            SCOPED_TRACE(hostName(hostType) + (closeAfterPrint ? ", closing after" : ""));
            port.log.clear();
            port.alerts.clear();
            // A new printer for each pass keeps its job list to that pass's single job, which
            // printedPage insists on. Its address is read after the start below and remembered as
            // the last printer.
            printer_ = std::make_unique<testsupport::TestPrinter>([&] {
                testsupport::TestPrinterOptions options;
                options.responder = hook_.controlResponder();
                return options;
            }());
            ASSERT_TRUE(printer_->start()) << printer_->error();
            std::vector<std::int32_t> finished;
            bool closedByPrint = false;
            std::uint32_t scale = 0;
            dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
            openOnGradient(hostType, printer_->address(), [&] {
                auto& model = dialog->commonData();
                model.setPrintAfterEnd(closeAfterPrint);
                // Read from the loaded settings and not assumed: at 600 dpi the 96 x 64 image must
                // arrive as 192 x 128, otherwise as 96 x 64.
                scale = model.inputResolution() == kInput600Dpi ? 2 : 1;
                port.click(UIMain::kWindow, UIMain::kPrintButton);
                // Looked at before the helper's own closing click, so a stop found in the log can
                // only come from the print.
                closedByPrint =
                    std::count(port.log.begin(), port.log.end(), "stopModal PLMainUI") == 1;
                finished = finishedFlags(model);
                // The record for the core lives no longer than the print; once the click has
                // returned it is gone.
                EXPECT_EQ(dialog->coreRecord(), nullptr);
            });
            EXPECT_EQ(alertMessages(), std::vector<std::string>{});
            ASSERT_FALSE(finished.empty());
            EXPECT_EQ(finished.front(), 1);
            EXPECT_EQ(closedByPrint, closeAfterPrint == 1);
            EXPECT_EQ(port.offThreadCalls, 0);
            // The printer takes the job in on its own time, so the page is read only after the job
            // has arrived in full view of jobs().
            ASSERT_TRUE(printer_->waitForJobs(1, kJobArrival));
            std::string error;
            const auto page = printedPage(*printer_, &error);
            ASSERT_TRUE(page.has_value()) << error;
            // Printed at 100 %: the image's size at the print's resolution.
            EXPECT_EQ(page->width, kImageWidth * scale);
            EXPECT_EQ(page->height, kImageHeight * scale);
        }
    }
}

// A cancel is told as information, not as an error. The history still gets an entry, with flag 0.
TEST_F(MainDialogRealPrint, ACancelledPrintIsToldAndEnteredAsNotFinished) {
    for (const std::uint8_t hostType : kHostTypes) {
        SCOPED_TRACE(hostName(hostType));
        port.log.clear();
        port.alerts.clear();
        std::vector<std::int32_t> finished;
        bool closedByPrint = false;
        bool cancelled = false;
        const auto cancel = [&] {
            // Clicks once, and only while the progress window is the modal one, so events
            // processed at other moments do nothing.
            if (!cancelled && port.modalWindow() == kProgressWindow) {
                cancelled = true;
                port.click(kProgressWindow, Progress::kCancelButton);
            }
        };
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        openOnGradient(hostType, printer_->address(), [&] {
            auto& model = dialog->commonData();
            // Set to show that closing after a print applies to finished prints: the cancelled one
            // must leave the main window open.
            model.setPrintAfterEnd(1);
            // The user cancels as soon as the print polls the window (the image editor) or
            // the window runs (the photo application).
            port.userDuringProcessEvents = cancel;
            acts[kProgressWindow] = [&] { serveProgressRun(cancel); };
            port.click(UIMain::kWindow, UIMain::kPrintButton);
            // The callback refers to locals of this pass, so it is removed before they end.
            port.userDuringProcessEvents = nullptr;
            finished = finishedFlags(model);
            closedByPrint = std::count(port.log.begin(), port.log.end(), "stopModal PLMainUI") > 0;
        });
        EXPECT_TRUE(cancelled);
        ASSERT_EQ(alertMessages(), std::vector<std::string>{"MESS_PRINT_CANCELED"});
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::informational);
        ASSERT_FALSE(finished.empty());
        EXPECT_EQ(finished.front(), 0);
        EXPECT_FALSE(closedByPrint);
    }
}

TEST_F(MainDialogRealPrint, ThePhotoApplicationsWorkerPrintsACopyAndIsWaitedFor) {
    // These are atomics because the replaced core writes them on the worker while the main thread
    // reads them, printed even while the worker is still running.
    std::atomic<const CoreCommonInfoTbl*> printed{nullptr};
    std::atomic<bool> differentRecord{false};
    std::atomic<int> copyCancelByte{-1};
    std::atomic<int> dialogCancelByte{-1};
    std::atomic<bool> workerDone{false};
    // The main thread may set the byte while the worker polls it, so it is loaded through an
    // atomic_ref. That needs a non-const object, hence the cast; nothing is written here.
    const auto cancelByte = [](const CoreCommonInfoTbl* record) {
        return static_cast<int>(
            std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(record->cancelRequest)).load());
    };
    replaceCore([&](CoreCommonInfoTbl* record, void* progress) {
        // Storing the record tells the main thread that the core has started. The click on Cancel
        // waits for this, so the cancel is sure to meet a copy that already exists.
        printed = record;
        differentRecord = record != dialog->coreRecord() && dialog->coreRecord() != nullptr;
        // The user's cancel reaches this copy (bounded wait), then the core sees it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The 30 seconds only keep a lost cancel from hanging the test; the real core would then
        // start with the byte still 0 and the checks below would fail.
        while (cancelByte(record) == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The real core runs with the cancel already set, so its own result decides what the
        // dialog reports.
        const std::uint32_t result = main_dialog::rasterCorePrintCore().process(record, progress);
        copyCancelByte = cancelByte(record);
        // Reading the dialog's record from the worker relies on the dialog keeping it until the
        // worker has ended.
        dialogCancelByte = cancelByte(dialog->coreRecord());
        // The dialog must still wait for what is left of the worker.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Set after the 200 ms pause, so a dialog that returned as soon as the core was through
        // would find it still false.
        workerDone = true;
        return result;
    });
    std::vector<std::int32_t> finished;
    bool doneWhenPrintReturned = false;
    openOnGradient(kHostTypePhotoApplication, printer_->address(), [&] {
        bool clicked = false;
        // Replaces the act that openOnGradient set for the preview, now that the opening is over.
        acts[kProgressWindow] = [&] {
            serveProgressRun([&] {
                if (!clicked && printed.load() != nullptr) {
                    clicked = true;
                    port.click(kProgressWindow, Progress::kCancelButton);
                }
            });
        };
        port.click(UIMain::kWindow, UIMain::kPrintButton);
        doneWhenPrintReturned = workerDone;
        finished = finishedFlags(dialog->commonData());
    });
    EXPECT_TRUE(differentRecord);
    EXPECT_EQ(copyCancelByte, 1);
    // The cancel is written to the worker's copy alone; the dialog's own record stays at 0.
    EXPECT_EQ(dialogCancelByte, 0);
    EXPECT_TRUE(doneWhenPrintReturned);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_PRINT_CANCELED"});
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished.front(), 0);
}

TEST_F(MainDialogPrint, APhotoApplicationPrintWhoseWindowIsNeverSeenDoesNotPrint) {
    countCoreCalls();
    std::vector<std::int32_t> finished;
    openOnGradient(kHostTypePhotoApplication, "127.0.0.9", [&] {
        // The progress window can no longer be shown.
        port.layouts.erase(kProgressWindow);
        port.windows.erase(kProgressWindow);
        port.click(UIMain::kWindow, UIMain::kPrintButton);
        finished = finishedFlags(dialog->commonData());
    });
    // The worker does not call the core without having seen the window. The print has passed its
    // checks by then, so it is told as a cancel and entered as not finished.
    EXPECT_EQ(coreCalls_, 0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_PRINT_CANCELED"});
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished.front(), 0);
}

// A print core that reports the printer's status `status` (0: none) the way each host hears of it,
// then answers `result`.
CoreCall reportingCore(std::int32_t status, std::uint32_t result) {
    // Both values are captured by copy, because the returned core is called after this function
    // has ended.
    return [status, result](CoreCommonInfoTbl*, void* progress) {
        // The route depends on the progress argument: with an object the status is set on it,
        // without one it is posted as a number to the local notification centre. A status of 0
        // sends nothing by either route.
        if (status != 0 && progress != nullptr) {
            static_cast<rastercore::ProgressObject*>(progress)->setStatusMessage(status);
        } else if (status != 0) {
            const cf::Value number(status);
            cf::NotificationCenter::localCenter().post(
                rastercore::kChangeProgressStringNotification, &number);
        }
        return result;
    };
}

struct FailureCase {
    const char* name;
    std::int32_t status;  ///< the status the core reported last; 0 for none
    std::uint32_t result;
    const char* message;
    ui::AlertStyle style;
};

// A failed print says what the printer did when the core's result or the status it reported
// last tells it; other results are shown as they are.
TEST_F(MainDialogPrint, AFailedPrintSaysWhatThePrinterDid) {
    constexpr auto kCritical = ui::AlertStyle::critical;
    // The general printing error is refined by the last status: offline, another user and printer
    // error have their own messages, while printing and no status keep the general one. A more
    // specific result outranks the status, so a cancel while offline is still told as a cancel.
    const FailureCase cases[] = {
        {"offline", rastercore::kProgressStatusOffline, plugin_error_codes::kErrPrinting,
         "MESS_PRINTING_ERROR_OFFLINE", kCritical},
        {"in use by another user", rastercore::kProgressStatusAnotherUser,
         plugin_error_codes::kErrPrinting, "MESS_PRINTING_ERROR_ANOTHERUSER", kCritical},
        {"printer error", rastercore::kProgressStatusPrinterError, plugin_error_codes::kErrPrinting,
         "MESS_PRINTING_ERROR_PRINTER", kCritical},
        {"printing", rastercore::kProgressStatusPrinting, plugin_error_codes::kErrPrinting,
         "MESS_PRINTING_ERROR", kCritical},
        {"no status", 0, plugin_error_codes::kErrPrinting, "MESS_PRINTING_ERROR", kCritical},
        {"stopped answering", rastercore::kProgressStatusPrinting,
         plugin_error_codes::kErrPrinterNotAnswering, "MESS_PRINTING_ERROR_NO_ANSWER", kCritical},
        {"connection lost", rastercore::kProgressStatusPrinting,
         plugin_error_codes::kErrPrinterConnectionLost, "MESS_PRINTING_ERROR_CONNECTION_LOST",
         kCritical},
        {"cancelled while offline", rastercore::kProgressStatusOffline,
         plugin_error_codes::kErrPrintCanceled, "MESS_PRINT_CANCELED",
         ui::AlertStyle::informational},
    };
    // Both hosts must end with the same message, although the status reaches the dialog by
    // different routes.
    for (const std::uint8_t hostType : {kHostTypeImageEditor, kHostTypePhotoApplication}) {
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "host type " << int{hostType} << ", " << c.name);
            // The core is replaced for each case, since status and result are fixed when it is
            // made.
            replaceCore(reportingCore(c.status, c.result));
            port.alerts.clear();
            std::vector<std::int32_t> finished;
            dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
            openOnGradient(hostType, "127.0.0.9", [&] {
                port.click(UIMain::kWindow, UIMain::kPrintButton);
                finished = finishedFlags(dialog->commonData());
            });
            ASSERT_EQ(alertMessages(), std::vector<std::string>{c.message});
            EXPECT_EQ(port.alerts[0].style, c.style);
            ASSERT_FALSE(finished.empty());
            EXPECT_EQ(finished.front(), 0) << "entered as not finished";
        }
    }
}

}  // namespace
}  // namespace main_dialog_test
