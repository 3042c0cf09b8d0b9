// The test-pattern print through the scripted port with a recording print core: the record the
// core gets in each host, the shields, the worker of the photo application and its progress,
// the checks that stop a print, the alert of a failure and the history entry of every print.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "cf/notification_center.h"
#include "cf/value.h"
#include "model_test_support.h"
#include "paper/paper_size.h"
#include "pattern/pattern_print.h"
#include "plugin_error_codes.h"
#include "rastercore/progress.h"
#include "scripted_port.h"
#include "subdialogs/check_dialogs.h"

namespace {

using modeltest::Model;
using Progress = kProgress_ZORVEX_common_V600_PS;

constexpr const char* kDialogWindow = "PLPatternUI";
constexpr const char* kParentWindow = "PLMainUI";
// The two application types the tests put into the model. The first makes the core run on the main
// thread with a progress object, the second on a worker with none, and a test that sets neither
// runs as the first because SetUp chooses it.
constexpr std::uint8_t kImageEditor = 1;
constexpr std::uint8_t kPhotoApplication = 2;
// Bound for serveProgressRun, so that a print that never closes its window fails the test instead
// of hanging it. It has to stay well above the 5.3 seconds one test lets the main thread sleep.
constexpr std::chrono::seconds kLongestRun{60};

/// A port that notes shields as they are taken away.
class ShieldLoggingPort : public dialogs_test::ScriptedPort {
  public:
    // Logs before forwarding, so the log keeps the order of the calls. The base call is still
    // needed, since the tests also ask hasShield afterwards.
    void removeShield(std::string_view window) override {
        log.push_back("unshield " + std::string(window));
        ScriptedPort::removeShield(window);
    }
};

/// What the core was given, call by call.
struct CoreCall {
    std::uint8_t patternPrint = 0;
    std::int32_t xCount = 0;
    std::int32_t centerX = 0;
    std::int32_t centerY = 0;
    // Stays empty when the record has no first colour item or that item holds no string, so a
    // missing caption differs from an empty one.
    std::optional<std::string> cyanCaption;
    bool progressObject = false;
    bool onMainThread = false;
    // Both shield flags are filled only for a call on the main thread. On the worker they stay
    // false whatever the windows show, so they prove nothing there.
    bool parentShielded = false;
    bool dialogShielded = false;
};

// Takes lcms2's built-in sRGB profile and changes the version in its header before saving. Two
// files written with 2.1 and 4.3 therefore differ in the version the print checks, not in their
// colours.
void writeProfile(const std::filesystem::path& file, double version) {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(profile, version);
    cmsSaveProfileToFile(profile, file.c_str());
    cmsCloseProfile(profile);
}

class PatternPrintTest : public testing::Test {
  protected:
    PatternPrintTest() {
        port.layouts.insert({kDialogWindow, kParentWindow, subdialogs::kICCV4CheckLayout});
        // Plays the user while a modal window is up, choosing by the window that is running. The
        // answer to the version 4 question is read at the moment of the click, so a test can
        // change iccAnswer between prints.
        port.userDuringModalRun = [this] {
            if (port.modalWindow() == Progress::kWindow) {
                serveProgressRun();
            } else if (port.modalWindow() == subdialogs::kICCV4CheckLayout) {
                port.click(subdialogs::kICCV4CheckLayout,
                           iccAnswer ? subdialogs::kOkButton : subdialogs::kCancelButton);
            }
        };
        // Stands in for the print core and may run on the worker. It copies what the tests want to
        // know out of the record into a CoreCall, which they check once the print has returned.
        core.process = [this](CoreCommonInfoTbl* record, void* progress) {
            CoreCall call;
            call.patternPrint = record->patternPrint;
            call.xCount = record->patternXCount;
            call.centerX = record->patternCenterX;
            call.centerY = record->patternCenterY;
            if (const cf::Value* cyan = record->patternColorItems[0]; cyan && cyan->string()) {
                call.cyanCaption = *cyan->string();
            }
            call.progressObject = progress != nullptr;
            call.onMainThread = port.onMainThread();
            // Shields are asked for on the main thread only: the photo application's test expects
            // the port to count no calls from other threads.
            if (call.onMainThread) {
                call.parentShielded = port.hasShield(kParentWindow);
                call.dialogShielded = port.hasShield(kDialogWindow);
            }
            // Runs before the lock is taken and before the call is recorded, so the hook may take
            // its time or post notifications without holding callsMutex.
            if (duringCore) {
                duringCore();
            }
            std::lock_guard lock(callsMutex);
            calls.push_back(call);
            return coreAnswer;
        };
    }

    // Builds a new model with its host record, an empty history and known caption values, then the
    // print object that works on it. The failure test calls this again for each case. The print
    // object comes last because it is given this model, so replacing the model means building it
    // anew.
    void SetUp() override {
        ASSERT_TRUE(env.ready());
        model = modeltest::modelFor(modeltest::kShippedModels[0], env);
        ExportImageData image;
        image.dataFileName = "Lake.tif";
        host.hostType = kImageEditor;
        model->setExportImageData(&host, image);
        model->setCallApplicationType(kImageEditor);
        model->setColorMode(1);
        // Values the print has to leave as they were. The history entry carries a comment of its
        // own, and the tests then expect these zeros and "User comment" in the model again.
        CaptionValues captions;
        captions.caption = 0;
        captions.jobComment = 0;
        captions.comment = "User comment";
        model->setCaptionAllValues(captions);
        print = std::make_unique<pattern::PatternPrint>(port, strings, *model, kDialogWindow,
                                                        kParentWindow);
    }

    // A valid request for a sheet of 5 by 3 cells. The reference values 4 and -2 are what the core
    // must find as its centre, and paper source 512 is the one the sheet length test looks up.
    pattern::PatternPrintRequest request() const {
        pattern::PatternPrintRequest r;
        r.settings.paperSource = 512;
        r.settings.xAdjustItem = 1;
        r.settings.xCount = 5;
        r.settings.yAdjustItem = 2;
        r.settings.yCount = 3;
        r.referenceValueX = 4;
        r.referenceValueY = -2;
        r.sheetHeight = 3000;
        // Records the model's adjustments at the time of this call. A test about values changed
        // after the dialog opened must therefore build its request before it changes them.
        model->getColorAdjustValues(&r.openingAdjusts);
        return r;
    }

    // While the photo application's progress window runs modally: runs what the worker posted
    // until the run is stopped.
    void serveProgressRun() {
        // The log grows over the whole test, so only lines added from here on count. Otherwise the
        // stop line of an earlier print would end a second run at once.
        const std::size_t start = port.log.size();
        const auto stopped = [this, start] {
            return std::find(port.log.begin() + static_cast<std::ptrdiff_t>(start), port.log.end(),
                             "stopModal PLProgress") != port.log.end();
        };
        const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
        // Polls every millisecond: runs the posted work on this thread, then sleeps so the worker
        // can get on. The loop ends on the logged stop or at the deadline, and the assertion below
        // tells the two apart.
        while (!stopped() && std::chrono::steady_clock::now() < deadline) {
            if (!holdEvents) {
                port.runPosted();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(stopped()) << "the progress window was never closed";
    }

    // A model that has no history yet gives a null pointer, which counts as zero entries.
    std::size_t historyEntries() const {
        const PrintJobs* jobs = model->getPrintHistoryData();
        return jobs == nullptr ? 0 : jobs->entries.size();
    }
    // The newest entry stands at the front. There must be at least one, because neither a null
    // history nor an empty list is handled here; check historyEntries first where that is in
    // doubt.
    const SetDataList& newestEntry() const { return model->getPrintHistoryData()->entries.front(); }
    // Gives the messages in the order they were shown. Comparing the whole list checks both the
    // text and that no further alert appeared.
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }

    modeltest::ModelEnvironment env;
    ShieldLoggingPort port;
    dialogs_test::TableStrings strings;
    CommonInfoTable host{};
    std::unique_ptr<Model> model;
    std::unique_ptr<pattern::PatternPrint> print;

    pattern::PatternPrintCore core;
    // Declared after core because it is initialised with it. Members are destroyed in reverse
    // order, so the override ends while core still exists.
    seam::ScopedOverride<pattern::PatternPrintCore> override{pattern::patternPrintCore(), core};
    std::mutex callsMutex;
    std::vector<CoreCall> calls;
    // What the core returns. With 0 the print counts as done; the failure test sets error codes
    // here.
    std::uint32_t coreAnswer = 0;
    std::function<void()> duringCore;
    bool iccAnswer = false;
    std::atomic<bool> holdEvents{false};
};

TEST_F(PatternPrintTest, TheImageEditorPrintsOnTheMainThreadUnderShieldsAndAProgressObject) {
    ASSERT_EQ(print->requestPatternPrint(request()), pattern::PatternPrintOutcome::kPrinted);

    ASSERT_EQ(calls.size(), 1u);
    const CoreCall& call = calls.front();
    EXPECT_EQ(call.patternPrint, 1);
    EXPECT_TRUE(call.progressObject);
    EXPECT_TRUE(call.onMainThread);
    EXPECT_TRUE(call.parentShielded);
    EXPECT_TRUE(call.dialogShielded);
    EXPECT_EQ(call.xCount, 5);
    EXPECT_EQ(call.centerX, 4);  // the reference cell's values
    EXPECT_EQ(call.centerY, -2);
    EXPECT_EQ(call.cyanCaption, "MENU_PATTERNADJUST_CYAN : 0");

    // The dialog's shield goes first, then the parent's; the progress session has ended.
    std::vector<std::string> unshields;
    for (const std::string& line : port.log) {
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        if (line.rfind("unshield ", 0) == 0) {
            unshields.push_back(line);
        }
    }
    EXPECT_EQ(unshields, (std::vector<std::string>{"unshield PLPatternUI", "unshield PLMainUI"}));
    EXPECT_FALSE(port.hasShield(kDialogWindow));
    EXPECT_FALSE(port.hasShield(kParentWindow));
    EXPECT_NE(std::find(port.log.begin(), port.log.end(), "end PLProgress"), port.log.end());

    // The history entry of a pattern print, with the model's caption values put back.
    ASSERT_EQ(historyEntries(), 1u);
    EXPECT_EQ(newestEntry().PrintFinish, 1);
    EXPECT_EQ(newestEntry().FileNameString, "Lake_Pattern-Print.tif");
    EXPECT_EQ(newestEntry().CommentString, "HIST_PATTERN_PRINT_COMMENT");
    EXPECT_EQ(model->caption(), 0);
    EXPECT_EQ(model->jobComment(), 0);
    EXPECT_EQ(model->captionComment(), "User comment");
    EXPECT_TRUE(port.alerts.empty());
}

TEST_F(PatternPrintTest, ThePhotoApplicationPrintsOnAWorkerAndRelaysItsProgress) {
    model->setCallApplicationType(kPhotoApplication);
    // Starts at -1, a value the bar would not show, so a handler that never ran can't pass for a
    // progress of zero.
    std::atomic<int> shownPercent{-1};
    duringCore = [&] {
        // The core tells its progress on the local centre from its own thread.
        const cf::Value percent(42.0);
        cf::NotificationCenter::localCenter().post(rastercore::kChangeProgressValueNotification,
                                                   &percent);
    };
    // Replaces the fixture's handler for this test. The bar is read after the run was stopped but
    // before the modal run returns, when the relayed 42 must have reached it.
    port.userDuringModalRun = [&] {
        serveProgressRun();
        shownPercent = static_cast<int>(
            port.windows[Progress::kWindow].controls[Progress::kProgressBar].value);
    };
    ASSERT_EQ(print->requestPatternPrint(request()), pattern::PatternPrintOutcome::kPrinted);

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().patternPrint, 1);
    EXPECT_FALSE(calls.front().progressObject);
    EXPECT_FALSE(calls.front().onMainThread);
    EXPECT_EQ(shownPercent, 42);
    // The core posts its progress from the worker, yet the bar may be changed on the main thread
    // only. This count would show a relay that touched the port directly.
    EXPECT_EQ(port.offThreadCalls, 0);
    ASSERT_EQ(historyEntries(), 1u);
    EXPECT_EQ(newestEntry().PrintFinish, 1);
}

TEST_F(PatternPrintTest, APhotoApplicationPrintWhoseWindowNeverShowsSendsNoJob) {
    model->setCallApplicationType(kPhotoApplication);
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // The cases share one model and one port and build on each other: the first removes the
    // progress window's layout and the second has to put it back.
    const Case cases[] = {
        // Without its layout the progress window cannot show: the run ends at once.
        {"no window", [&] { port.layouts.erase(Progress::kWindow); }},
        // The main thread does not turn for longer than the worker waits for the window.
        {"window seen too late",
         [&] {
             port.layouts.insert(Progress::kWindow);
             port.userDuringModalRun = [&] {
                 // Holds the main thread past the worker's wait, then serves the run as usual. The
                 // worker must have given up by then, so the late window must not lead to a call
                 // of the core.
                 std::this_thread::sleep_for(std::chrono::milliseconds(5300));
                 serveProgressRun();
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        port.alerts.clear();
        EXPECT_EQ(print->requestPatternPrint(request()), pattern::PatternPrintOutcome::kFailed);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_PRINT_CANCELED"});
        EXPECT_EQ(newestEntry().PrintFinish, 0);
    }
}

TEST_F(PatternPrintTest, ASheetLongerThanTheLongestRollIsRefusedBeforeTheCore) {
    std::uint32_t maxHeight = 0, minHeight = 0, maxWidth = 0, minWidth = 0;
    GetSupportSize(model->getPrinterID(), 512, &maxHeight, &minHeight, &maxWidth, &minWidth);
    ASSERT_GT(maxHeight, 0u);
    // The supported height is in units ten times finer than the sheet height, and the division
    // drops the remainder. A maximum of 9005 would give 900: a sheet of 900 prints and one of 901
    // is refused.
    const std::int32_t longest = static_cast<std::int32_t>(maxHeight / 10);

    auto tooLong = request();
    tooLong.sheetHeight = longest + 1;
    EXPECT_EQ(print->requestPatternPrint(tooLong), pattern::PatternPrintOutcome::kNotStarted);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_PATTERN_18MOVER_ERR"});
    EXPECT_TRUE(calls.empty());
    // A refused print is not a failed one: it shows its alert but leaves no history entry, whereas
    // a failure is entered as not finished.
    EXPECT_EQ(historyEntries(), 0u);

    auto longestAllowed = request();
    longestAllowed.sheetHeight = longest;
    EXPECT_EQ(print->requestPatternPrint(longestAllowed), pattern::PatternPrintOutcome::kPrinted);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PatternPrintTest, AVersion4ProfilePrintsOnlyAfterTheWarning) {
    testsupport::TemporaryFolder folder;
    const std::filesystem::path v2 = folder / "v2.icc";
    const std::filesystem::path v4 = folder / "v4.icc";
    writeProfile(v2, 2.1);
    writeProfile(v4, 4.3);
    struct Case {
        const char* what;
        std::filesystem::path output, proof;
        std::uint8_t proofing;
        bool answer;
        bool warned, printed;
    };
    // The third case answers no and still prints, because with proofing off the proof profile's
    // version does not matter and the question is not asked. The fourth differs from it only in
    // proofing, which brings up the warning and lets the same answer stop the print.
    const Case cases[] = {
        {"version 4 output, declined", v4, v2, 0, false, true, false},
        {"version 4 output, accepted", v4, v2, 0, true, true, true},
        {"version 4 proof, proofing off", v2, v4, 0, false, false, true},
        {"version 4 proof, proofing on, declined", v2, v4, 1, false, true, false},
    };
    model->setColorMode(4);
    model->setConvertEngine(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls, history and log carry over from case to case, so each case compares counts taken
        // before and after its own print.
        const std::size_t before = calls.size();
        const std::size_t entries = historyEntries();
        model->setOutputProfilePath(c.output.string());
        model->setProofProfilePath(c.proof.string());
        model->setProof(c.proofing);
        iccAnswer = c.answer;
        const auto runs = std::count(port.log.begin(), port.log.end(), "runModal PLICCV4Check");
        const auto outcome = print->requestPatternPrint(request());
        EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "runModal PLICCV4Check") - runs,
                  c.warned ? 1 : 0);
        EXPECT_EQ(calls.size() - before, c.printed ? 1u : 0u);
        EXPECT_EQ(outcome, c.printed ? pattern::PatternPrintOutcome::kPrinted
                                     : pattern::PatternPrintOutcome::kNotStarted);
        EXPECT_EQ(historyEntries() - entries, c.printed ? 1u : 0u);
    }
}

TEST_F(PatternPrintTest, AFailedPrintIsShownAndEnteredAsNotFinished) {
    struct Case {
        const char* what;
        std::uint8_t hostType;
        std::function<void()> arrange;
        std::string message;
        bool coreCalled;
    };
    // The first four cases fail through the core's answer, the last two before the core is
    // reached. All of them must end in one alert and one history entry.
    const Case cases[] = {
        {"core error, image editor", kImageEditor,
         [&] { coreAnswer = plugin_error_codes::kErrColorProcessing; }, "MESS_ERR_TONARA", true},
        {"core error, photo application", kPhotoApplication,
         [&] { coreAnswer = plugin_error_codes::kErrColorProcessing; }, "MESS_ERR_TONARA", true},
        {"printer stopped answering, image editor", kImageEditor,
         [&] { coreAnswer = plugin_error_codes::kErrPrinterNotAnswering; },
         "MESS_PRINTING_ERROR_NO_ANSWER", true},
        {"connection lost, photo application", kPhotoApplication,
         [&] { coreAnswer = plugin_error_codes::kErrPrinterConnectionLost; },
         "MESS_PRINTING_ERROR_CONNECTION_LOST", true},
        {"no print-common values", kImageEditor, [&] { model->setPrinterID(1); },
         "MESS_NOT_FIND_FILE", false},
        {"no host record", kImageEditor, [&] { model->setExportImageData(nullptr, {}); },
         "MESS_PRINTING_ERROR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the case a fresh model, as earlier cases change the printer or drop the host
        // record, and the check for exactly one entry needs an empty history. SetUp does not reset
        // the core's answer, the calls or the alerts, so that follows here. The host type and the
        // case's own changes must come after it, or it would undo them.
        SetUp();
        coreAnswer = 0;
        calls.clear();
        port.alerts.clear();
        model->setCallApplicationType(c.hostType);
        c.arrange();
        EXPECT_EQ(print->requestPatternPrint(request()), pattern::PatternPrintOutcome::kFailed);
        EXPECT_EQ(calls.size(), c.coreCalled ? 1u : 0u);
        ASSERT_EQ(port.alerts.size(), 1u);
        EXPECT_EQ(port.alerts.front().message, c.message);
        ASSERT_EQ(historyEntries(), 1u);
        EXPECT_EQ(newestEntry().PrintFinish, 0);
        EXPECT_EQ(newestEntry().CommentString, "HIST_PATTERN_PRINT_COMMENT");
        EXPECT_EQ(model->captionComment(), "User comment");
    }
}

TEST_F(PatternPrintTest, AMonochromePrintOfAnotherToneCellMakesThePresetCustom) {
    struct Case {
        std::int32_t colorMode;
        std::int32_t grayX;
        std::int32_t expectedPreset;
    };
    // In mode 2, moving X from 0 to 3 turns preset 1 into 4, while leaving X at 0 keeps preset 1.
    // In mode 1 the same move to 3 changes nothing.
    const Case cases[] = {{2, 3, 4}, {2, 0, 1}, {1, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour mode " << c.colorMode << ", X " << c.grayX);
        model->setColorMode(c.colorMode);
        model->setGrayX(0);
        model->setGrayY(0);
        model->setGrayPreset(1);
        // Taken while the tone point is still 0/0. Built after setGrayX, the request would hold
        // the clicked point as its opening value and no change could be seen.
        const auto opening = request();
        model->setGrayX(c.grayX);  // the clicked cell's tone point
        print->requestPatternPrint(opening);
        EXPECT_EQ(model->getGrayPreset(), c.expectedPreset);
    }
}

}  // namespace
