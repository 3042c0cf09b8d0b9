// A user's journey through the print dialog.
#include "journey_support.h"

#include <unistd.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "color/standard_profiles.h"
#include "cups_server/cups_server.h"
#include "dialogs/plugin_strings.h"
#include "host_options.h"
#include "host_print.h"
#include "host_progress.h"
#include "image_file.h"
#include "job_record.h"
#include "plugin_bundle.h"
#include "printed_gradient.h"
#include "rastercore/result_codes.h"
#include "settings/ui_setting.h"
#include "support/missing_environment.h"

namespace journey {

namespace {

namespace fs = std::filesystem;

// At 300 ppi the journey's image is 4 by 2.67 inches. Its ratio of 3 to 2 is also that of
// largePhoto().
constexpr std::uint32_t kImageWidth = 1200;
constexpr std::uint32_t kImageHeight = 800;
constexpr double kImagePpi = 300;
// The highest 16-bit sample. gradientImage() multiplies by it in 32 bits before dividing, which
// holds for factors up to 65537; the largest one here, x + y = 9118 in largePhoto(), gives about
// 598 million.
constexpr std::uint32_t kTop16 = 65535;
// How long receivedPage() waits for a job before it reports that none came.
constexpr std::chrono::seconds kJobArrival{60};
// The client job number the print core sends its jobs under is the machine's name, cut.
constexpr std::size_t kClientJobNumberLength = 15;
// The number of the one job that the responder lists under this machine's client job number.
// checkCancelJourney() expects the cancel request to name it.
constexpr std::uint32_t kListedJob = 1;

// The object name of the label in the close check whose text checkPrintJourney() reads.
constexpr char kCloseQuestion[] = "messText";
/// The progress window's title while it prints.
constexpr char kPrintProgressTitle[] = "STEXT_PROGRESS_PRINT_CAP";
// The percentage of the progress bar at which checkCancelJourney() presses Cancel.
constexpr int kHalf = 50;

std::string clientJobNumber() {
    // Zeroed, and filled to one byte less than its size, so the name ends in a null even where
    // gethostname() cuts it. A name of 20 characters then gives its first 15, and a shorter one
    // stays whole.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return std::string(name).substr(0, kClientJobNumberLength);
}

}  // namespace

// Red grows with x, green with y and blue with their sum, so a page that is shifted, mirrored or
// has its channels swapped differs from the right one. Both sides must be at least 2 pixels,
// because the steps divide by width - 1 and height - 1.
host::Image gradientImage(std::uint32_t width, std::uint32_t height, double ppi) {
    host::Image image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    image.bits = 16;
    image.resolutionX = image.resolutionY = ppi;
    // Room for all samples at once, 59,885,568 of them for largePhoto(), so that the vector does
    // not grow and copy while it is filled.
    image.samples.reserve(std::size_t{width} * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Multiplied before divided, so the integer division loses less than one step. With a
            // width of 1200, x = 0 gives 0, x = 600 gives 32794 and x = 1199 gives exactly 65535.
            image.samples.push_back(static_cast<std::uint16_t>(x * kTop16 / (width - 1)));
            image.samples.push_back(static_cast<std::uint16_t>(y * kTop16 / (height - 1)));
            image.samples.push_back(
                static_cast<std::uint16_t>((x + y) * kTop16 / (width + height - 2)));
        }
    }
    return image;
}

// A profile that cannot be opened gives an empty vector and no error. The JourneyMachine
// constructor takes the empty vector as the sign that the profile is not installed.
std::vector<std::uint8_t> desktopSrgbProfile() {
    std::ifstream srgb(color::standardProfilePath(color::StandardProfile::Srgb), std::ios::binary);
    return {std::istreambuf_iterator<char>(srgb), std::istreambuf_iterator<char>()};
}

// About 120 MB of samples, 18.24 by 12.16 inches at 300 ppi, for journeys that need a job of some
// size.
host::Image largePhoto() {
    constexpr std::uint32_t kLargeWidth = 5472;
    constexpr std::uint32_t kLargeHeight = 3648;
    host::Image photo = gradientImage(kLargeWidth, kLargeHeight, kImagePpi);
    photo.iccProfile = desktopSrgbProfile();
    return photo;
}

// Sets up the environment, the folders, the image and the printer, in this order. What fails is
// not thrown but noted in missing_, which JourneyTest::SetUp() reads before a test body runs; a
// later reason replaces an earlier one.
JourneyMachine::JourneyMachine() {
    // The process number keeps the shared memory names of tests that run at the same time apart.
    const std::string shm = "Journey." + std::to_string(::getpid());
    // The folders all lie in this machine's temporary folder, so journeys neither read the
    // settings of the person at the desktop nor share files with each other.
    const std::pair<const char*, std::string> variables[] = {
        {"TMPDIR", folder_.path()},
        {"HOME", folder_.path()},
        {"XDG_CONFIG_HOME", folder_ / "preferences"},
        {"STRATOLINE_CACHES", folder_ / "caches"},
        {"STRATOLINE_DESKTOP", folder_ / "desktop"},
        {"STRATOLINE_SPOOL", folder_ / "spool"},
        {"STRATOLINE_JOBSENDER", ""},
        {"STRATOLINE_DOVO_SHM_PREFIX", shm},
    };
    for (const auto& [name, value] : variables) {
        // Kept in a member, so the variables outlive the constructor, and through pointers, so the
        // vector can grow without moving them.
        variables_.push_back(std::make_unique<testsupport::ScopedVariable>(name, value.c_str()));
    }
    for (const char* made : {"preferences", "caches", "desktop", "spool"}) {
        fs::create_directories(folder_ / made);
    }
    image_ = folder_ / "journey.tif";
    // A document of an image editor always carries its working space: the photo is tagged with
    // the desktop's sRGB profile, which the preview's colour management starts from.
    host::Image photo = gradientImage(kImageWidth, kImageHeight, kImagePpi);
    photo.iccProfile = desktopSrgbProfile();
    std::string error;
    // The image is not written without a profile: the journeys count on a tagged photo.
    if (photo.iccProfile.empty()) {
        missing_ = "the desktop's sRGB profile is not installed";
    } else if (!host::writeTiff(photo, image_, &error)) {
        missing_ = "the image cannot be written: " + error;
    }
    // The responder gets its state and its listed job before the printer starts, so no request can
    // meet it half filled.
    qdxa_test::setPrinterState(responder_, qdxa_test::PrinterState::Idle);
    responder_.jobs.push_back(
        {kListedJob,
         {{qdxa_test::kClientJobAttribute, qdxa_test::clientJobBlock(clientJobNumber())}}});
    testsupport::TestPrinterOptions options;
    options.responder =
        [this, answer = hook_.controlResponder()](const testsupport::ControlMessage& message) {
            {
                // The lock ends with the inner block. The answer is worked out without it, so
                // contactTimes() never waits for an answer in progress.
                const std::lock_guard lock(contactMutex_);
                contactTimes_.push_back(std::chrono::steady_clock::now());
            }
            return answer(message);
        };
    printer_ = std::make_unique<testsupport::TestPrinter>(options);
    // The first of these checks that fails gives the reason, and the later ones are not made. So
    // the printer is not even started where the CUPS server is not installed.
    if (!testsupport::CupsServer::installed()) {
        missing_ = std::string(testsupport::CupsServer::kCupsd) + " is not installed";
    } else if (!printer_->start()) {
        missing_ = "the test printer cannot listen: " + printer_->error();
    } else if (!fs::exists(host::PlugInBundle::builtFolder() / "Info.plist")) {
        missing_ = "the plug-in bundle is not built";
    }
}

JourneyMachine::~JourneyMachine() = default;

std::unique_ptr<host::HostShell> JourneyMachine::hostShell(host::HostType type,
                                                           std::string* error) const {
    return hostShell(type, image_, error);
}

// Reads the file anew for each shell and moves the picture into it. The document is named by the
// file name alone, without its folder. A file that cannot be read gives null, with the reason in
// *error.
std::unique_ptr<host::HostShell> JourneyMachine::hostShell(host::HostType type,
                                                           const std::filesystem::path& image,
                                                           std::string* error) {
    std::optional<host::Image> picture = host::readImage(image, error);
    if (!picture) {
        return nullptr;
    }
    return host::HostShell::create(std::move(*picture), type, image.filename().string(), error);
}

std::vector<std::chrono::steady_clock::time_point> JourneyMachine::contactTimes() const {
    // The list is copied under the lock, since the printer's responder may add to it while a test
    // looks.
    const std::lock_guard lock(contactMutex_);
    return contactTimes_;
}

std::vector<std::uint32_t> JourneyMachine::cancelledJobs() {
    // The printer is stopped first, so the requests are complete and no longer change while they
    // are read. It makes this the last thing to ask of a machine, as a further print would find no
    // printer.
    printer_->stop();
    return qdxa_test::cancelRequests(responder_.requests);
}

// Prints to the machine's own printer. A journey with another printer fills the choices itself and
// calls the other overload, as StoppedPrinterJourney does.
DialogRun runDialog(JourneyMachine& machine, host::HostShell& shell, host::DialogKind kind,
                    std::vector<ScriptedUser::Step> steps) {
    host::DialogChoices choices;
    choices.kind = kind;
    choices.model = kModel;
    choices.printerAddress = machine.printer().address();
    return runDialog(shell, choices, std::move(steps));
}

// Opens the dialog, lets the scripted user work it and gathers what both saw. Where the dialog
// cannot be opened, only the error of the result is set, so callers check that first.
DialogRun runDialog(host::HostShell& shell, const host::DialogChoices& choices,
                    std::vector<ScriptedUser::Step> steps) {
    DialogRun run;
    // Declared before the session that is given it, and so destroyed after it.
    const host::ShellBundle shellBundle;
    const std::unique_ptr<host::DialogSession> session = host::DialogSession::open(
        choices, shell, shellBundle, host::PlugInBundle::builtFolder(), &run.error);
    if (session == nullptr) {
        return run;
    }
    // A window that no step answers fails the journey as it comes up, and its close lets the run
    // go on to its end instead of waiting for the test's time-out.
    const ScriptedUser user(std::move(steps), kPatience, [](const std::string& window) {
        ADD_FAILURE() << "a modal window that no step expects came up and was closed: " << window;
    });
    // The user must exist before this call, since its steps are taken while the dialog runs. The
    // results below are read once it has returned, while user and session still live.
    session->run();
    run.userDone = user.done();
    run.waitingFor = user.waitingFor();
    run.unexpectedAlerts = user.unexpectedAlerts();
    run.calls = session->host().calls();
    run.previewRowsRead = session->host().preview().rowsMade();
    run.previewHeight = session->host().preview().height();
    return run;
}

ScriptedUser::Step pressPrint() {
    return press(kMainWindow, "printButton");
}

ScriptedUser::Step confirmClose() {
    return press(kCloseCheck, "okButton");
}

// Ready at the percentage or past it, as the bar may jump between two looks: for 50, looks that
// find 48 and then 53 press at 53.
ScriptedUser::Step cancelAt(int percent) {
    // Looked up afresh at every look, because the progress window comes up only after the print is
    // pressed. Until then the null pointer means not ready.
    const auto bar = [] {
        QWidget* progress = shownWindow(kProgressWindow);
        return progress != nullptr ? progress->findChild<QProgressBar*>("progressBar") : nullptr;
    };
    return {"the progress bar at " + std::to_string(percent) + " %",
            [=] {
                return bar() != nullptr && bar()->value() >= percent &&
                       shownButton(kProgressWindow, "cancelButton") != nullptr;
            },
            [] { clickLater(shownButton(kProgressWindow, "cancelButton")); }};
}

// The text is stored while the alert is still shown. *message must live until the run has ended.
ScriptedUser::Step answerAlert(std::string* message) {
    return answerAlertReading([message](QWidget* alert) { *message = alertText(alert); });
}

// The time is taken just before the step acts, not when it has finished.
ScriptedUser::Step noting(ScriptedUser::Step step, std::chrono::steady_clock::time_point* when) {
    return reading(std::move(step), [when] { *when = std::chrono::steady_clock::now(); });
}

// Puts a look in front of a step's action and leaves its name and its condition as they are. The
// look comes first because the action may close the window that is read. Wrapped twice, the outer
// look runs first, then the inner one, then the action.
ScriptedUser::Step reading(ScriptedUser::Step step, std::function<void()> look) {
    // The old action is moved into the new function before that takes its place, so the new one
    // calls the old and not itself.
    step.act = [look = std::move(look), act = std::move(step.act)] {
        look();
        act();
    };
    return step;
}

std::chrono::milliseconds drawnDelay(std::chrono::milliseconds latest) {
    // Seeded at each call with GoogleTest's own seed, so a run with the same seed repeats its
    // delays, and two calls with the same limit in one run draw the same one. Both 0 and the limit
    // can come up; the limit must not be negative.
    std::mt19937 draw(testing::UnitTest::GetInstance()->random_seed());
    return std::chrono::milliseconds(
        std::uniform_int_distribution<std::chrono::milliseconds::rep>(0, latest.count())(draw));
}

// The count is of all jobs the printer has received, so a caller adds those of earlier prints.
// With 0 jobs, as after a cancelled print, only the windows matter: progress window and alert must
// be gone. The printer is held by reference and must outlive the run.
ScriptedUser::Step closeAfter(testsupport::TestPrinter& printer, std::size_t jobs) {
    return {"Close once the printer has " + std::to_string(jobs) + " job(s)",
            [&printer, jobs] {
                // Counted without copying the jobs' data, which a user's every look would take.
                return printer.waitForJobs(jobs, std::chrono::milliseconds::zero()) &&
                       shownWindow(kProgressWindow) == nullptr && shownAlert() == nullptr &&
                       shownButton(kMainWindow, "closeButton");
            },
            [] { clickLater(shownButton(kMainWindow, "closeButton")); }};
}

// The index counts from 0, so index 2 waits for three jobs. The job's print data is extracted,
// decoded and composed to a page; whatever fails on the way gives an empty page and a reason in
// *error.
streamdecoder::PageImage receivedPage(testsupport::TestPrinter& printer, std::size_t index,
                                      std::string* error) {
    if (!printer.waitForJobs(index + 1, kJobArrival)) {
        *error = "the printer received no job " + std::to_string(index + 1);
        return {};
    }
    const std::string job = printer.job(index).data;
    std::optional<std::vector<std::uint8_t>> data = modeltest::printData(
        {reinterpret_cast<const std::uint8_t*>(job.data()), job.size()}, error);
    if (!data) {
        return {};
    }
    // The page last decoded, with the print data it was decoded from: a journey's pages often come
    // of the same print data twice (a dialog's print and the direct print with the settings it
    // saved, one canvas printed twice), which are then decoded once.
    static std::optional<std::vector<std::uint8_t>> lastData;
    static streamdecoder::PageImage lastPage;
    // At the first call lastData holds nothing, which differs from any data, so the stream is
    // decoded.
    if (data != lastData) {
        const streamdecoder::DecodedStream stream = streamdecoder::decodeStream(*data);
        // A stream that fails leaves both statics alone, so they still belong together.
        if (!stream.ok) {
            *error = stream.error;
            return {};
        }
        lastPage = streamdecoder::composePage(stream);
        lastData = std::move(data);
    }
    // Checked outside the decoding, so a page without raster is reported again when the same data
    // comes a second time.
    if (lastPage.rgb.empty()) {
        *error = "job " + std::to_string(index + 1) + " holds no raster";
    }
    return lastPage;
}

streamdecoder::PageImage directPrint(JourneyMachine& machine, host::HostType type,
                                     std::size_t index, std::string* error) {
    return directPrint(machine, type, machine.image(), index, error);
}

// Takes the settings that the dialog saved for this host type, so a dialog must have run and saved
// them before. What is not copied here keeps the defaults of JobChoices.
std::optional<host::JobChoices> savedJobChoices(JourneyMachine& machine, host::HostType type,
                                                std::string* error) {
    const std::uint8_t photoApplication = type == host::HostType::PhotoApplication ? 1 : 0;
    const UISavePtr saved(LoadUISetting(photoApplication, kModel));
    if (saved == nullptr) {
        *error = "the dialog saved no settings of " + std::string(kModel);
        return std::nullopt;
    }
    host::JobChoices choices;
    choices.model = kModel;
    choices.printerAddress = machine.printer().address();
    choices.medium = saved->MediaType;
    choices.inputResolution = saved->InputResolution;
    choices.inputBit = saved->InputBit;
    choices.colorMode = saved->ColorMode;
    return choices;
}

// Fills a job record as a direct print would, but sends nothing to the printer. An empty result
// comes with a reason in *error.
std::string savedPrinterProfile(JourneyMachine& machine, host::HostShell& shell,
                                std::string* error) {
    const std::optional<host::JobChoices> choices = savedJobChoices(machine, shell.type(), error);
    if (!choices) {
        return {};
    }
    const host::ShellBundle shellBundle;
    const std::unique_ptr<host::JobRecord> record =
        host::JobRecord::fill(*choices, shell.table(), error);
    if (record == nullptr) {
        return {};
    }
    if (record->printerProfile().empty()) {
        *error = "the job names no printer profile";
    }
    return record->printerProfile();
}

// Prints without the dialog but with the settings it saved, so that the two pages can be compared.
// The index must be the number of jobs the printer had before this call, else the page of another
// job is returned.
streamdecoder::PageImage directPrint(JourneyMachine& machine, host::HostType type,
                                     const std::filesystem::path& image, std::size_t index,
                                     std::string* error) {
    const std::optional<host::JobChoices> choices = savedJobChoices(machine, type, error);
    if (!choices) {
        return {};
    }
    const host::ShellBundle shellBundle;
    const std::unique_ptr<host::HostShell> shell = JourneyMachine::hostShell(type, image, error);
    // A shell that could not be made passes on as a null job, so one check covers both, with the
    // reason already in *error.
    const std::unique_ptr<host::JobRecord> job =
        shell != nullptr ? host::JobRecord::fill(*choices, shell->table(), error) : nullptr;
    if (job == nullptr) {
        return {};
    }
    // The progress display needs a stream to write to; this one keeps its output out of the
    // test's.
    std::ostringstream terminal;
    host::ProgressDisplay display(terminal, std::nullopt, host::ProgressLines::none);
    const std::uint32_t result = host::runPrint(type, *job->record(), display);
    if (result != rastercore::kPlgSuccess) {
        *error = host::resultMessage(result, true);
        return {};
    }
    return receivedPage(machine.printer(), index, error);
}

// Remembers direct prints, so several tests of one image print it once. A page found here sends no
// job, so callers cannot count on the printer's job count growing by one.
const streamdecoder::PageImage& DirectPrints::page(JourneyMachine& machine, host::HostType type,
                                                   const std::filesystem::path& image,
                                                   std::string* error) {
    // Failures return a reference too, and this page outlives the call.
    static const streamdecoder::PageImage kNoPage;
    std::error_code unreadable;
    // With an error code, a missing file is reported through *error and does not throw.
    const fs::file_time_type written = fs::last_write_time(image, unreadable);
    if (unreadable) {
        *error = image.string() + ": " + unreadable.message();
        return kNoPage;
    }
    // Loaded at every call, since a dialog may have saved other settings in the meantime.
    const std::optional<host::JobChoices> choices = savedJobChoices(machine, type, error);
    if (!choices) {
        return kNoPage;
    }
    for (const Printed& printed : printed_) {
        // The write time is part of the key: an image written anew under the same path is printed
        // again.
        if (printed.type == type && printed.image == image && printed.written == written &&
            printed.choices == *choices) {
            return printed.page;
        }
    }
    streamdecoder::PageImage page =
        directPrint(machine, type, image, machine.printer().jobCount(), error);
    // A failed print is not remembered, so the next call tries again.
    if (page.rgb.empty()) {
        return kNoPage;
    }
    return printed_.emplace_back(Printed{type, image, written, *choices, std::move(page)}).page;
}

namespace {

// The title of a shown window, or empty.
std::string titleOf(const QWidget* shown) {
    return shown != nullptr ? shown->windowTitle().toStdString() : std::string();
}

// The text of the label `label` of the shown window `window`, or empty.
std::string shownText(const char* window, const char* label) {
    // A missing window and a missing label both give an empty text, so a step may ask before the
    // window is up.
    const QWidget* shown = shownWindow(window);
    const auto* text = shown != nullptr ? shown->findChild<QLabel*>(label) : nullptr;
    return text != nullptr ? text->text().toStdString() : std::string();
}

// The dialog ran: every step taken, no alert that none waited for.
void expectRun(const DialogRun& run) {
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    // GoogleTest evaluates the message only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
}

std::string hostLabel(host::HostType type) {
    return "host type " + std::to_string(static_cast<int>(type));
}

}  // namespace

std::string progressStatus() {
    return shownText(kProgressWindow, "statusText");
}

void checkPrintJourney(JourneyMachine& machine, host::HostType type,
                       std::vector<ScriptedUser::Step> choices) {
    checkPrintJourney(machine, type, machine.image(), std::move(choices));
}

// Prints the image twice, through the dialog and then directly, and expects the same page. The
// given choices are made in the dialog before Print is pressed. The printer has two more jobs
// afterwards.
void checkPrintJourney(JourneyMachine& machine, host::HostType type,
                       const std::filesystem::path& image,
                       std::vector<ScriptedUser::Step> choices) {
    SCOPED_TRACE(hostLabel(type) + ", " + image.filename().string());
    std::string error;
    const std::unique_ptr<host::HostShell> shell = JourneyMachine::hostShell(type, image, &error);
    ASSERT_NE(shell, nullptr) << error;
    // Lets several journeys share a machine. With 2 jobs before, the dialog closes at 3, its page
    // is index 2 and the direct print's is index 3.
    const std::size_t jobsBefore = machine.printer().jobCount();
    std::string closeQuestion;
    append(choices, {pressPrint(), closeAfter(machine.printer(), jobsBefore + 1),
                     reading(confirmClose(),
                             [&] { closeQuestion = shownText(kCloseCheck, kCloseQuestion); })});
    const DialogRun run = runDialog(machine, *shell, host::DialogKind::Print, std::move(choices));
    expectRun(run);
    // The question after a print that went out does not claim that nothing was printed.
    EXPECT_NE(closeQuestion, "");
    EXPECT_EQ(closeQuestion.find("without printing"), std::string::npos) << closeQuestion;
    // The whole list is compared, so a call that is left out, repeated or out of order fails.
    const std::vector<host::DialogCall> calls = {
        host::DialogCall::BeforeDialog, host::DialogCall::PreviewRows,
        host::DialogCall::AfterPreview, host::DialogCall::AfterDialog};
    EXPECT_EQ(run.calls, calls);
    EXPECT_EQ(run.previewRowsRead, run.previewHeight);

    const streamdecoder::PageImage printed = receivedPage(machine.printer(), jobsBefore, &error);
    ASSERT_FALSE(printed.rgb.empty()) << error;
    // Only after the dialog has closed, because the direct print starts from the settings it
    // saved.
    const streamdecoder::PageImage direct =
        directPrint(machine, type, image, jobsBefore + 1, &error);
    ASSERT_FALSE(direct.rgb.empty()) << error;
    EXPECT_EQ(printed.width, direct.width);
    EXPECT_EQ(printed.height, direct.height);
    // Compared inside EXPECT_TRUE, so that a difference does not print both pages' bytes.
    EXPECT_TRUE(printed.rgb == direct.rgb) << "the pages differ";
}

// The strings come from the same built folder that runDialog() opens the dialogs from, so tests
// compare shown texts with those of the bundle in use.
JourneyTest::JourneyTest()
    : strings_(std::shared_ptr<const cf::Bundle>(
          cf::Bundle::open(host::PlugInBundle::builtFolder()).release())) {}

void JourneyTest::SetUp() {
    // Asked in SetUp(), because a skip or a fatal failure here keeps the test body from running.
    if (!machine_.missing().empty()) {
        SKIP_OR_FAIL_IN_CI() << machine_.missing();
    }
}

// Cancels a print halfway and checks the titles, the alert and the cancel request. It stops the
// machine's printer at its end, so no print can follow on the same machine.
void checkCancelJourney(JourneyMachine& machine, host::HostType type) {
    SCOPED_TRACE(hostLabel(type));
    std::string error;
    const std::unique_ptr<host::HostShell> shell = machine.hostShell(type, &error);
    ASSERT_NE(shell, nullptr) << error;
    std::string message;
    std::string progressTitle;
    std::string alertTitle;
    std::string mainTitle;
    const DialogRun run = runDialog(
        machine, *shell, host::DialogKind::Print,
        {pressPrint(),
         reading(cancelAt(kHalf), [&] { progressTitle = titleOf(shownWindow(kProgressWindow)); }),
         reading(answerAlert(&message),
                 [&] {
                     // Both titles are read before the alert is answered, while the alert and the
                     // main window are up together.
                     alertTitle = titleOf(shownAlert());
                     mainTitle = titleOf(shownWindow(kMainWindow));
                 }),
         closeAfter(machine.printer(), 0), confirmClose()});
    expectRun(run);
    const auto bundle = std::shared_ptr<const cf::Bundle>(
        cf::Bundle::open(host::PlugInBundle::builtFolder()).release());
    const dialogs::PlugInStrings strings(bundle);
    EXPECT_EQ(progressTitle, strings.text(kPrintProgressTitle));
    EXPECT_EQ(message, strings.text(kCancelledMessage));
    // A window that is not shown has an empty title, so without this check two missing windows
    // would pass the next one.
    EXPECT_NE(mainTitle, "");
    EXPECT_EQ(alertTitle, mainTitle);
    // The whole list is compared: one cancel request, and for the listed job.
    EXPECT_EQ(machine.cancelledJobs(), std::vector<std::uint32_t>{kListedJob});
}

}  // namespace journey
