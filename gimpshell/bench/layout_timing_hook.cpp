// The canvas-wrap benchmark's hook in the layout plug-in's GIMP process: it notes when the shell
// calls the layout plug-in and when the layout dialog is first painted, with GIMP's peak resident
// size then (GIMP is the process's parent), then cancels the dialog as a person does; after the
// dialog it appends the moments, the process's start and the peaks of both processes to the file
// STRATOLINE_GIMP_LAYOUT_BENCH_REPORT (layout_timing.h).
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "layout_timing.h"
#include "process_clock.h"
#include "scripted_user.h"
#include "support/process_status.h"

namespace {

using journey::ScriptedUser;

constexpr char kLayoutWindow[] = "Resource";
constexpr char kCancelButton[] = "_CancelBtn";
constexpr std::chrono::seconds kLayoutPatience{120};

// Notes the layout dialog's first paint.
class LayoutPaintWatch : public QObject {
  public:
    gimpbench::LayoutOpeningTimes times;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (times.dialogShown == 0 && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window()->objectName() == kLayoutWindow) {
            times.dialogShown = hooktest::nowNanoseconds();
            times.gimpPeakKb = static_cast<std::int64_t>(
                testsupport::statusKilobytes("VmHWM", std::to_string(::getppid())));
        }
        return false;
    }
};

LayoutPaintWatch* layoutWatch = nullptr;
std::unique_ptr<ScriptedUser> canceller;

std::vector<ScriptedUser::Step> cancelOncePainted() {
    return {{"the layout dialog painted",
             [] {
                 return layoutWatch->times.dialogShown != 0 &&
                        journey::shownButton(kLayoutWindow, kCancelButton) != nullptr;
             },
             [] { journey::clickLater(journey::shownButton(kLayoutWindow, kCancelButton)); }}};
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void stratolineTestBeforeLayout() {
    const std::int64_t called = hooktest::nowNanoseconds();
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "stratoline-layout";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // kept for the process, as the plug-in keeps its own
    }
    layoutWatch = new LayoutPaintWatch;
    layoutWatch->times.processStart = hooktest::processStart();
    layoutWatch->times.layoutCall = called;
    qApp->installEventFilter(layoutWatch);
    canceller = std::make_unique<ScriptedUser>(
        cancelOncePainted(),
        std::chrono::duration_cast<std::chrono::milliseconds>(kLayoutPatience));
}

extern "C" __attribute__((visibility("default"))) void stratolineTestAfterLayout() {
    if (const char* report = std::getenv(gimpbench::kLayoutReportVariable)) {
        layoutWatch->times.peakKb =
            static_cast<std::int64_t>(testsupport::statusKilobytes("VmHWM"));
        gimpbench::appendTimes(layoutWatch->times, report);
    }
    qApp->removeEventFilter(layoutWatch);
    canceller.reset();
}
