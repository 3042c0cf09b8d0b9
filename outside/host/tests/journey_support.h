// A user's journey through the print dialog, as the host's shell opens it in this process: the
// machine of the journey (folders and variables of its own, the test printer, the host's shell
// bundle, a 16-bit RGB TIFF tagged with sRGB), the dialog's run with a scripted user, the steps
// such a user takes, and the pages the printer received or the host prints directly with the
// settings the dialog saved.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_session.h"
#include "dialogs/plugin_strings.h"
#include "host_shell.h"
#include "host_shell_bundle.h"
#include "job_record.h"
#include "printer/test_printer.h"
#include "qdxa_printer_hook.h"
#include "qdxa_responder.h"
#include "scripted_user.h"
#include "stream_decoder/page_image.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace journey {

/// A 16-bit RGB picture with the full range of each channel: red rises to the right, green
/// downwards, and blue along the diagonal.
host::Image gradientImage(std::uint32_t width, std::uint32_t height, double ppi);

/// The desktop's sRGB profile, which the journeys' images carry; empty when it is not installed.
std::vector<std::uint8_t> desktopSrgbProfile();

/// A photograph of about 20 megapixels tagged with the desktop's sRGB profile, whose job is still
/// being sent long after its first bytes and is larger than the sockets' buffers.
host::Image largePhoto();

/// How long the user waits for a window before giving up.
inline constexpr std::chrono::seconds kPatience{90};

/// The model of the machine's test printer.
inline constexpr char kModel[] = "SL-7440";
/// The print dialog's main window.
inline constexpr char kMainWindow[] = "PLMainUI";
/// The colour tab, as the string table names it.
inline constexpr char kColourTab[] = "STEXT_COLOR_SETUP_TAB";
/// The colour framework's adjustments (brightness, balance) take their full effect at this amount.
inline constexpr double kAdjustRange = 30;
/// The largest 16-bit sample.
inline constexpr double kLargest16 = 65535;
/// The question before the dialog closes.
inline constexpr char kCloseCheck[] = "PLCloseCheck";
/// The progress window of a print.
inline constexpr char kProgressWindow[] = "PLProgress";
/// The progress window's status text key of a printer that is offline or answers nothing.
inline constexpr char kOfflineStatus[] = "STEXT_PROGRESS_STATE_OFFLINE_TEXT";
/// The alert's text key of a cancelled print.
inline constexpr char kCancelledMessage[] = "MESS_PRINT_CANCELED";
/// A click on Cancel comes at most this long after a print's wait began, drawn from the seed.
inline constexpr std::chrono::milliseconds kLatestClick{1500};
/// The longest a click on Cancel may take to end a print.
inline constexpr std::chrono::seconds kCancelTime{1};
/// The print history's finished flag of a print that failed or was cancelled, and of one that
/// went out.
inline constexpr std::int32_t kNotFinished = 0;
inline constexpr std::int32_t kFinished = 1;
/// The image editor's host flag, under which the settings the dialog saved are read back.
inline constexpr std::uint8_t kImageEditorFlag = 0;

/// What the journeys' users choose and read, as the string table and the paper table name them.
inline constexpr char kCutSheetMedium[] = "Custom Paper à la carte";
/// The basic tab's notice that the medium is made for matte black ink.
inline constexpr char kInkNotice[] = "MESS_ERR_INK_NEED_MATTE";
inline constexpr char kPageTab[] = "STEXT_PAGE_SETUP_TAB";
inline constexpr char kCutSheet[] = "FEED_CUTPAPER";
inline constexpr char kA3[] = "A3";
inline constexpr char kSideways[] = "STEXT_PRINT_SIDE";
inline constexpr char kDecimalMark[] = "STEXT_PRIOD";
inline constexpr char kBasicTab[] = "STEXT_BASIC_SETUP_TAB";
/// The settings model's codes and the units the journeys convert between.
inline constexpr std::int32_t kCustomLayout = 2;
inline constexpr std::int32_t kHundredthsPerTenth = 10;
inline constexpr double kMmPerInch = 25.4;
inline constexpr std::int16_t kInputResolution600 = 2;
inline constexpr double kPrintResolution300 = 300;
inline constexpr double kPrintResolution600 = 600;

class JourneyMachine {
  public:
    JourneyMachine();
    ~JourneyMachine();
    JourneyMachine(const JourneyMachine&) = delete;
    JourneyMachine& operator=(const JourneyMachine&) = delete;

    /// Why a journey cannot be made on this machine (no CUPS scheduler, the test printer cannot
    /// listen, no plug-in bundle), or empty.
    const std::string& missing() const { return missing_; }

    testsupport::TestPrinter& printer() { return *printer_; }
    /// The 16-bit RGB TIFF the user prints, tagged with the desktop's sRGB profile.
    const std::filesystem::path& image() const { return image_; }
    /// The host's shell on the image, read from its file as the host program reads it.
    std::unique_ptr<host::HostShell> hostShell(host::HostType type, std::string* error) const;
    /// The same on the image file `image`.
    static std::unique_ptr<host::HostShell> hostShell(host::HostType type,
                                                      const std::filesystem::path& image,
                                                      std::string* error);

    /// When the printer received each control message, in order.
    std::vector<std::chrono::steady_clock::time_point> contactTimes() const;

    /// The handles of the jobs the printer was asked to cancel; stops the printer.
    std::vector<std::uint32_t> cancelledJobs();

  private:
    testsupport::TemporaryFolder folder_;
    std::vector<std::unique_ptr<testsupport::ScopedVariable>> variables_;
    qdxa_test::Responder responder_;
    qdxa_test::PrinterHook hook_{responder_};
    mutable std::mutex contactMutex_;  // the printer's threads note the contacts
    std::vector<std::chrono::steady_clock::time_point> contactTimes_;
    std::unique_ptr<testsupport::TestPrinter> printer_;
    std::filesystem::path image_;
    std::string missing_;
};

/// A journey's test: skipped (failed in CI) on a machine where journeys cannot be made, with the
/// interface's texts of the built plug-in at hand.
class JourneyTest : public testing::Test {
  protected:
    JourneyTest();

    void SetUp() override;

    /// The interface's text of `key`.
    std::string text(const char* key) const { return strings_.text(key); }

    JourneyMachine machine_;
    const dialogs::PlugInStrings strings_;
};

/// What one run of the plug-in with a scripted user came to.
struct DialogRun {
    std::string error;       ///< the shell could not open the dialog
    bool userDone = false;   ///< every step was taken
    std::string waitingFor;  ///< the step not taken
    std::vector<std::string> unexpectedAlerts;
    std::vector<host::DialogCall> calls;  ///< the dialog's callbacks to the host
    std::uint32_t previewRowsRead = 0;
    std::uint32_t previewHeight = 0;
};

/// Opens the dialog of `kind` on `shell` through the host's shell, with the machine's printer
/// installed, while `steps` are taken; returns once the plug-in has returned. A modal window that
/// the steps do not expect fails the test at once, with its title and text, and is closed.
DialogRun runDialog(JourneyMachine& machine, host::HostShell& shell, host::DialogKind kind,
                    std::vector<ScriptedUser::Step> steps);
/// The same with the host's choices as they stand (without a printer address in them, the
/// printers the caller installed are the machine's).
DialogRun runDialog(host::HostShell& shell, const host::DialogChoices& choices,
                    std::vector<ScriptedUser::Step> steps);

// The steps of a user.

/// Presses Print in the main window.
ScriptedUser::Step pressPrint();
/// Presses Cancel in the progress window once its bar shows `percent` or more.
ScriptedUser::Step cancelAt(int percent);
/// Answers the alert that comes up with its default button, keeping its message.
ScriptedUser::Step answerAlert(std::string* message);
/// Presses Close in the main window once the printer has received `jobs` jobs and nothing else
/// is shown over the window.
ScriptedUser::Step closeAfter(testsupport::TestPrinter& printer, std::size_t jobs);
/// Confirms the closing.
ScriptedUser::Step confirmClose();
/// `step`, noting in `*when` the moment it is taken.
ScriptedUser::Step noting(ScriptedUser::Step step, std::chrono::steady_clock::time_point* when);
/// `step`, with `look` run just before the person acts: what they read on the screen then.
ScriptedUser::Step reading(ScriptedUser::Step step, std::function<void()> look);

/// A moment up to `latest` after an event, drawn from the test run's seed: when a user acts.
std::chrono::milliseconds drawnDelay(std::chrono::milliseconds latest);

/// The page of the printer's job `index` (from 0), decoded; empty with the reason in `*error`. A
/// job of the same print data as the job decoded before gives the same page without decoding.
streamdecoder::PageImage receivedPage(testsupport::TestPrinter& printer, std::size_t index,
                                      std::string* error);

/// The job the host prints, as `type`, with the model's settings the dialog saved (medium,
/// resolution, depth and colour mode) to the machine's printer; none with the reason in `*error`.
std::optional<host::JobChoices> savedJobChoices(JourneyMachine& machine, host::HostType type,
                                                std::string* error);
/// The file name of the medium's printer profile, as the print core finds it for that job of
/// `shell`'s image; empty with the reason in `*error`.
std::string savedPrinterProfile(JourneyMachine& machine, host::HostShell& shell,
                                std::string* error);

/// The page the host prints directly, as `type`, with the model's settings the dialog saved
/// (medium, resolution, depth and colour mode) to the machine's printer, as its job `index`; empty
/// with the reason in `*error`.
streamdecoder::PageImage directPrint(JourneyMachine& machine, host::HostType type,
                                     std::size_t index, std::string* error);
/// The same of the image file `image`.
streamdecoder::PageImage directPrint(JourneyMachine& machine, host::HostType type,
                                     const std::filesystem::path& image, std::size_t index,
                                     std::string* error);

/// The pages the host prints directly, as directPrint prints them as the printer's next job, each
/// printed and decoded once: a test that compares several prints with the direct print of one image
/// file prints that again only for another host type, saved settings or a file written since.
class DirectPrints {
  public:
    /// The page of `image` printed as `type` with the settings the dialog saved; empty with the
    /// reason in `*error`. It stays while this object lives.
    const streamdecoder::PageImage& page(JourneyMachine& machine, host::HostType type,
                                         const std::filesystem::path& image, std::string* error);

  private:
    struct Printed {
        host::HostType type;
        std::filesystem::path image;
        std::filesystem::file_time_type written;
        host::JobChoices choices;
        streamdecoder::PageImage page;
    };
    std::list<Printed> printed_;  // whose pages stay where they are as more are printed
};

// The journeys, checked with the test framework's expectations.

/// The progress window's status line, or empty while none shows.
std::string progressStatus();

/// The user takes the steps `choices`, presses Print and, once the printer has the job, Close: the
/// dialog read the whole preview between the host's opening and closing calls, the question
/// before closing does not deny the print, and the printer's page is exactly the page of the
/// host's direct print with the settings the dialog saved.
void checkPrintJourney(JourneyMachine& machine, host::HostType type,
                       std::vector<ScriptedUser::Step> choices = {});
/// The same on the image file `image`.
void checkPrintJourney(JourneyMachine& machine, host::HostType type,
                       const std::filesystem::path& image,
                       std::vector<ScriptedUser::Step> choices = {});

/// The user presses Print and Cancel once the bar shows half: the progress window is titled as a
/// print's, the dialog tells that the print was cancelled in an alert titled as its main window,
/// and the printer was asked to cancel the job.
void checkCancelJourney(JourneyMachine& machine, host::HostType type);

}  // namespace journey
