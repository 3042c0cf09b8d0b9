// The test's hook in the GIMP plug-in's process: before the print dialog it starts a scripted
// user on the plug-in's Qt event loop (the steps STRATOLINE_GIMP_TEST_STEPS names: "print" counts
// the images GIMP holds while the dialog stands open, presses Print, after running the command
// STRATOLINE_GIMP_TEST_BESIDE to its end when one is named, and closes the dialog once the print
// has ended; "background-print" does the same after switching printing in the background on in
// the environment settings, and "background-print-alert" the same with the alert that the print
// ends with read and answered; "screenshot" saves the screen with the
// dialog open to the file STRATOLINE_GIMP_TEST_SCREENSHOT, then closes the dialog); after it, it
// writes what the user came to and what the host information record held into the file
// STRATOLINE_GIMP_TEST_REPORT (a later run in the same GIMP into the next run's report beside it,
// hook_support.h), with the process's peak resident size, the image's name and the preview the
// host handed over.
#include <libgimp/gimp.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "cf/value.h"
#include "hook_report.h"
#include "hook_support.h"
#include "rastercore/common_info_table.h"
#include "scripted_user.h"
#include "support/process_status.h"

namespace {

using journey::ScriptedUser;

constexpr char kMainWindow[] = "PLMainUI";
constexpr char kProgressWindow[] = "PLProgress";
constexpr char kCloseCheck[] = "PLCloseCheck";
constexpr char kEnvironmentWindow[] = "PLEnvironmentSet";
// How long the dialog stands before its screenshot, so that the preview is drawn.
constexpr std::chrono::seconds kSettling{4};

// Notes that the print's progress window came up, however short it stood.
class ProgressWatch : public QObject {
  public:
    bool seen = false;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->objectName() == kProgressWindow) {
            seen = true;
        }
        return false;
    }
};

ProgressWatch* progressWatch = nullptr;
std::unique_ptr<ScriptedUser> user;
int imagesWhileOpen = -1;
std::string answeredAlert;

// The images GIMP holds, counted once the dialog is open.
ScriptedUser::Step countImages() {
    return {"the dialog open, with GIMP's images counted",
            [] { return journey::shownWindow(kMainWindow) != nullptr; },
            [] {
                gint count = 0;
                g_free(gimp_image_list(&count));
                imagesWhileOpen = count;
            }};
}

// The command named beside the dialog, run to its end once the dialog is open.
std::vector<ScriptedUser::Step> besideSteps() {
    if (hooktest::variable(hooktest::kBesideVariable).empty()) {
        return {};
    }
    return {{"the dialog open for the program beside it",
             [] { return journey::shownWindow(kMainWindow) != nullptr; },
             [] { std::system(hooktest::variable(hooktest::kBesideVariable).c_str()); }}};
}

std::vector<ScriptedUser::Step> printSteps(bool endsWithAlert) {
    std::vector<ScriptedUser::Step> steps = {countImages()};
    journey::append(steps, besideSteps());
    steps.push_back(journey::press(kMainWindow, "printButton"));
    if (endsWithAlert) {
        steps.push_back(journey::answerAlertReading(
            [](QWidget* alert) { answeredAlert = journey::windowText(alert); }));
    }
    journey::append(
        steps, {{"Close once the print has ended",
                 [] {
                     return progressWatch->seen &&
                            journey::shownWindow(kProgressWindow) == nullptr &&
                            journey::shownAlert() == nullptr &&
                            journey::shownButton(kMainWindow, "closeButton") != nullptr;
                 },
                 [] { journey::clickLater(journey::shownButton(kMainWindow, "closeButton")); }},
                journey::press(kCloseCheck, "okButton")});
    return steps;
}

// Printing in the background switched on, as a person does in the environment settings.
std::vector<ScriptedUser::Step> backgroundPrintSteps(bool endsWithAlert) {
    std::vector<ScriptedUser::Step> steps = {
        journey::press(kMainWindow, "environmentButton"),
        journey::switchOn(kEnvironmentWindow, "backgroundPrintChk"),
        journey::press(kEnvironmentWindow, "okButton")};
    journey::append(steps, printSteps(endsWithAlert));
    return steps;
}

std::vector<ScriptedUser::Step> screenshotSteps() {
    const auto shownSince = std::make_shared<std::chrono::steady_clock::time_point>();
    return {{"the dialog standing with its preview",
             [shownSince] {
                 QWidget* window = journey::shownWindow(kMainWindow);
                 if (window == nullptr || !journey::onTop(window)) {
                     return false;
                 }
                 const auto now = std::chrono::steady_clock::now();
                 if (*shownSince == std::chrono::steady_clock::time_point{}) {
                     *shownSince = now;
                 }
                 return now - *shownSince >= kSettling;
             },
             [] {
                 QScreen* screen = QGuiApplication::primaryScreen();
                 screen->grabWindow(0).save(
                     QString::fromStdString(hooktest::variable(hooktest::kScreenshotVariable)));
             }},
            journey::press(kMainWindow, "closeButton"),
            journey::press(kCloseCheck, "okButton")};
}

std::vector<ScriptedUser::Step> stepsNamed(const std::string& name) {
    if (name == hooktest::kScreenshotSteps) {
        return screenshotSteps();
    }
    if (name == hooktest::kBackgroundPrintSteps || name == hooktest::kBackgroundPrintAlertSteps) {
        return backgroundPrintSteps(name == hooktest::kBackgroundPrintAlertSteps);
    }
    return printSteps(false);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void stratolineTestBeforeDialog(
    CommonInfoTable*) {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "stratoline-print";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // kept for the process, as the plug-in keeps its own
    }
    progressWatch = new ProgressWatch;
    qApp->installEventFilter(progressWatch);
    user = std::make_unique<ScriptedUser>(
        stepsNamed(hooktest::variable(hooktest::kStepsVariable)),
        std::chrono::duration_cast<std::chrono::milliseconds>(hooktest::kPatience));
}

extern "C" __attribute__((visibility("default"))) void stratolineTestAfterDialog(
    CommonInfoTable* table) {
    hooktest::HookReport report;
    report.done = user->done();
    report.waitingFor = user->waitingFor();
    report.unexpectedAlerts = user->unexpectedAlerts();
    report.answeredAlert = answeredAlert;
    std::memcpy(report.selection, table->selection, sizeof report.selection);
    report.imageMode = table->imageMode;
    report.bitsPerChannel = table->bitsPerChannel;
    report.profileBytes = table->profile.byteCount;
    report.peakResidentKb = static_cast<long>(testsupport::statusKilobytes("VmHWM"));
    report.imagesWhileOpen = imagesWhileOpen;
    if (table->documentName != nullptr && table->documentName->isString()) {
        report.documentName = *table->documentName->string();
    }
    report.previewWidth = static_cast<std::uint32_t>(table->preview.width);
    report.previewHeight = static_cast<std::uint32_t>(table->preview.height);
    if (table->preview.data != nullptr) {
        const auto* bytes = static_cast<const std::uint8_t*>(table->preview.data);
        report.preview.assign(bytes, bytes + table->preview.size);
    }
    hooktest::writeReport(report,
                          hooktest::nextRunReport(hooktest::variable(hooktest::kReportVariable)));
    user.reset();
}
