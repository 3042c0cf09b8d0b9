// The test's hook in the layout plug-in's GIMP process: before the layout dialog it starts a
// scripted user on the plug-in's Qt event loop with the steps STRATOLINE_GIMP_TEST_LAYOUT names
// (layout_steps.h), watches for the layout window's first paint and, until then, at every turn of
// the event loop (which the plug-in gives one after each host step of its preview), GIMP's
// images; after it, it writes what the user came to into the file
// STRATOLINE_GIMP_TEST_LAYOUT_REPORT (a later run in the same GIMP into the next run's report
// beside it, hook_support.h).
#include <libgimp/gimp.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hook_support.h"
#include "layout_steps.h"
#include "process_clock.h"
#include "scripted_user.h"

namespace {

using journey::ScriptedUser;

// How long the dialog stands before its screenshot, so that the preview is drawn.
constexpr std::chrono::seconds kLayoutSettling{3};
constexpr char kPreviewView[] = "_previewArea";
constexpr double kNanosecondsPerSecond = 1e9;

// Notes the layout window's first paint.
class FirstPaint : public QObject {
  public:
    std::int64_t painted = 0;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (painted == 0 && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window()->objectName() == layoutsteps::kLayoutWindow) {
            painted = hooktest::nowNanoseconds();
        }
        return false;
    }
};

// Notes the largest image GIMP holds beside those it held at the start, at every turn of the event
// loop until the layout window shows; in a process that GIMP did not start as its plug-in (the
// stand-in host's) it notes nothing.
class ImageWatch : public QObject {
  public:
    ImageWatch() {
        if (gimp_get_progname() == nullptr) {
            return;
        }
        before_ = images();
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start(0);
    }

    int largestWidth = 0;
    int largestHeight = 0;

  private:
    static std::vector<gint32> images() {
        gint count = 0;
        gint32* listed = gimp_image_list(&count);
        std::vector<gint32> all(listed, listed + count);
        g_free(listed);
        return all;
    }

    void look() {
        if (journey::shownWindow(layoutsteps::kLayoutWindow) != nullptr) {
            timer_.stop();
            return;
        }
        for (const gint32 image : images()) {
            const int width = gimp_image_width(image);
            const int height = gimp_image_height(image);
            if (std::find(before_.begin(), before_.end(), image) == before_.end() &&
                std::int64_t{width} * height > std::int64_t{largestWidth} * largestHeight) {
                largestWidth = width;
                largestHeight = height;
            }
        }
    }

    std::vector<gint32> before_;
    QTimer timer_;
};

std::unique_ptr<ScriptedUser> layoutUser;
std::unique_ptr<FirstPaint> firstPaint;
std::unique_ptr<ImageWatch> imageWatch;
std::vector<std::string> answeredAlerts;
std::vector<std::string> answeredInformatives;
// The names the steps point at, kept for the process.
std::deque<std::string> names;

const char* kept(std::string name) {
    return names.emplace_back(std::move(name)).c_str();
}

ScriptedUser::Step answerAlert() {
    return {"an alert", [] { return journey::shownAlert() != nullptr; },
            [] {
                auto* alert = qobject_cast<QMessageBox*>(journey::shownAlert());
                answeredAlerts.push_back(journey::alertText(alert));
                answeredInformatives.push_back(alert->informativeText().toStdString());
                journey::clickLater(alert->defaultButton());
            }};
}

ScriptedUser::Step screenshot(const char* window, const std::string& file) {
    const auto shownSince = std::make_shared<std::chrono::steady_clock::time_point>();
    return {std::string("the window ") + window + " standing",
            [window, shownSince] {
                QWidget* shown = journey::shownWindow(window);
                if (shown == nullptr || !journey::onTop(shown)) {
                    return false;
                }
                const auto now = std::chrono::steady_clock::now();
                if (*shownSince == std::chrono::steady_clock::time_point{}) {
                    *shownSince = now;
                }
                return now - *shownSince >= kLayoutSettling;
            },
            [file] {
                QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file));
            }};
}

// The layout window's preview view rendered as it is drawn, saved once the window shows.
ScriptedUser::Step savePreview(const std::string& file) {
    const auto view = [] {
        QWidget* window = journey::shownWindow(layoutsteps::kLayoutWindow);
        return window != nullptr ? window->findChild<QWidget*>(kPreviewView) : nullptr;
    };
    return {std::string("the preview of ") + layoutsteps::kLayoutWindow,
            [view] { return view() != nullptr; },
            [view, file] { view()->grab().save(QString::fromStdString(file), "PNG"); }};
}

// The steps of one entry of the script: the verb and its fields.
std::vector<ScriptedUser::Step> stepsOf(const std::vector<std::string>& fields) {
    const std::string& verb = fields.front();
    const auto field = [&](std::size_t index) {
        return kept(index < fields.size() ? fields[index] : std::string());
    };
    if (verb == layoutsteps::kChoose) {
        return journey::chooseFromPopUp(layoutsteps::kLayoutWindow, field(1),
                                        {journey::titled(field(2))});
    }
    if (verb == layoutsteps::kItem) {
        return journey::chooseFromPopUp(layoutsteps::kLayoutWindow, field(1),
                                        {journey::itemAt(std::atoi(field(2)))});
    }
    if (verb == layoutsteps::kSwitchOn) {
        return {journey::switchOn(layoutsteps::kLayoutWindow, field(1))};
    }
    if (verb == layoutsteps::kPress) {
        return {journey::press(field(1), field(2))};
    }
    if (verb == layoutsteps::kScreenshot) {
        return {screenshot(field(1), fields.size() > 2 ? fields[2] : std::string())};
    }
    if (verb == layoutsteps::kPreview) {
        return {savePreview(fields.size() > 1 ? fields[1] : std::string())};
    }
    return {answerAlert()};
}

std::vector<ScriptedUser::Step> scriptedSteps(const std::string& script) {
    std::vector<ScriptedUser::Step> steps;
    std::istringstream entries(script);
    for (std::string entry; std::getline(entries, entry, layoutsteps::kStepSeparator);) {
        std::vector<std::string> fields;
        std::istringstream parts(entry);
        for (std::string part; std::getline(parts, part, layoutsteps::kFieldSeparator);) {
            fields.push_back(part);
        }
        if (!fields.empty()) {
            journey::append(steps, stepsOf(fields));
        }
    }
    return steps;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void stratolineTestBeforeLayout() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "stratoline-layout";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // kept for the process, as the plug-in keeps its own
    }
    firstPaint = std::make_unique<FirstPaint>();
    qApp->installEventFilter(firstPaint.get());
    imageWatch = std::make_unique<ImageWatch>();
    layoutUser = std::make_unique<ScriptedUser>(
        scriptedSteps(hooktest::variable(layoutsteps::kStepsVariable)),
        std::chrono::duration_cast<std::chrono::milliseconds>(hooktest::kPatience));
}

extern "C" __attribute__((visibility("default"))) void stratolineTestAfterLayout() {
    layoutsteps::LayoutReport report;
    report.done = layoutUser->done();
    report.waitingFor = layoutUser->waitingFor();
    report.unexpectedAlerts = layoutUser->unexpectedAlerts();
    report.answeredAlerts = answeredAlerts;
    report.answeredInformatives = answeredInformatives;
    if (firstPaint->painted != 0) {
        report.shownSeconds = static_cast<double>(firstPaint->painted - hooktest::processStart()) /
                              kNanosecondsPerSecond;
    }
    report.largestCopyWidth = imageWatch->largestWidth;
    report.largestCopyHeight = imageWatch->largestHeight;
    imageWatch.reset();
    qApp->removeEventFilter(firstPaint.get());
    firstPaint.reset();
    layoutsteps::writeReport(
        report, hooktest::nextRunReport(hooktest::variable(layoutsteps::kReportVariable)));
    layoutUser.reset();
}
