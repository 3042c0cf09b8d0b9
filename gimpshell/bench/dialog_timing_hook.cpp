// The benchmark's hook in the GIMP plug-in's process: it notes when the dialog starts and ends
// reading the host's preview (through the host's callbacks, which it stands in front of), when the
// print dialog's main window is first painted and when its preview is first painted with the
// photo in it, then closes the dialog as a person does; after the dialog it appends the moments,
// the process's start and its peak resident size to the file STRATOLINE_GIMP_BENCH_REPORT
// (dialog_timing.h).
#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "dialog_timing.h"
#include "process_clock.h"
#include "rastercore/common_info_table.h"
#include "scripted_user.h"
#include "support/process_status.h"
#include "ui/drawing_view.h"

namespace {

using hooktest::nowNanoseconds;
using journey::ScriptedUser;

constexpr char kMainWindow[] = "PLMainUI";
constexpr char kPreviewView[] = "previewView";
constexpr char kCloseCheck[] = "PLCloseCheck";
constexpr std::chrono::seconds kPatience{120};

bool showsPicture(const ui::Drawing& drawing) {
    for (const ui::DrawOp& op : drawing.ops) {
        if (std::holds_alternative<ui::draw::Image>(op)) {
            return true;
        }
    }
    return false;
}

// Notes the first paint of the main window and the first paint of the preview with a picture.
class PaintWatch : public QObject {
  public:
    gimpbench::OpeningTimes times;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !object->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(object);
        if (times.windowShown == 0 && widget->window()->objectName() == kMainWindow) {
            times.windowShown = nowNanoseconds();
        }
        // The preview view is the plug-in's drawing view, built from the same header.
        if (times.previewDrawn == 0 && widget->objectName() == kPreviewView &&
            showsPicture(static_cast<ui::DrawingView*>(widget)->drawing())) {
            times.previewDrawn = nowNanoseconds();
        }
        return false;
    }
};

PaintWatch* watch = nullptr;
std::unique_ptr<ScriptedUser> user;

// The host's callbacks through which the dialog reads the preview; the hook's own stand in front
// of them.
HostPreviewReadProc hostReadPreview = nullptr;
HostDialogProc hostAfterPreview = nullptr;

std::int32_t timedReadPreview(CommonInfoTable* table, std::uint64_t* row, void* reference,
                              CommonInfoTable* record) {
    if (watch->times.previewReadStart == 0) {
        watch->times.previewReadStart = nowNanoseconds();
    }
    return hostReadPreview(table, row, reference, record);
}

std::int32_t timedAfterPreview(CommonInfoTable* table, void* reference, CommonInfoTable* record) {
    watch->times.previewReadEnd = nowNanoseconds();
    return hostAfterPreview != nullptr ? hostAfterPreview(table, reference, record) : 0;
}

std::vector<ScriptedUser::Step> closeOnceDrawn() {
    return {{"the preview drawn",
             [] {
                 return watch->times.previewDrawn != 0 &&
                        journey::shownButton(kMainWindow, "closeButton") != nullptr;
             },
             [] { journey::clickLater(journey::shownButton(kMainWindow, "closeButton")); }},
            journey::press(kCloseCheck, "okButton")};
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void stratolineTestBeforeDialog(
    CommonInfoTable* table) {
    const std::int64_t called = nowNanoseconds();
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "stratoline-print";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // kept for the process, as the plug-in keeps its own
    }
    watch = new PaintWatch;
    watch->times.processStart = hooktest::processStart();
    watch->times.dialogCall = called;
    qApp->installEventFilter(watch);
    if (table->readPreviewProc != nullptr) {
        hostReadPreview = std::exchange(table->readPreviewProc, &timedReadPreview);
        hostAfterPreview = std::exchange(table->afterPreviewProc, &timedAfterPreview);
    }
    user = std::make_unique<ScriptedUser>(
        closeOnceDrawn(), std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
}

extern "C" __attribute__((visibility("default"))) void stratolineTestAfterDialog(CommonInfoTable*) {
    watch->times.peakResidentKb = static_cast<long>(testsupport::statusKilobytes("VmHWM"));
    if (const char* report = std::getenv(gimpbench::kTimingReportVariable)) {
        gimpbench::appendTimes(watch->times, report);
    }
    qApp->removeEventFilter(watch);
    user.reset();
}
