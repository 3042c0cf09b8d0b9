#include "layout_ui_qt_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "layout_windows.h"
#include "qt/settle_events.h"
#include "settings/layout_folders.h"
#include "suites/suite_holders.h"
#include "ui/popup_button.h"

namespace layout::qttest {
namespace {

constexpr int kPhotoWidth = 900;
constexpr int kPhotoHeight = 600;
constexpr double kPhotoResolution = 150.0;
constexpr const char* kPrintMenuTitle = "ZelSL-7440 Print Plug-In...";
constexpr int kPollMilliseconds = 5;
// What a field keeps free around its text (its frame and margins).
constexpr int kFieldTextInset = 8;

// A landscape: a sky that lightens towards the horizon, a sun, green hills and a red house, so
// that the wrapped sides show where they come from.
std::vector<layouthost::Rgba> landscape() {
    std::vector<layouthost::Rgba> pixels(kPhotoWidth * kPhotoHeight);
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            // The crest swings between rows 320 and 440. Rows count downwards, so a pixel belongs
            // to the hill when y is greater; later tests overwrite earlier ones, which puts the
            // house in front of the hill.
            const double hill = 380 + 60 * std::sin(x / 90.0);
            // Goes from 0 at the top to 120 at the bottom; row 300 gives 60, so the sky there is
            // red 130, green 160.
            const auto shade = static_cast<uint8_t>(std::lround(120.0 * y / kPhotoHeight));
            layouthost::Rgba pixel{static_cast<uint8_t>(70 + shade),
                                   static_cast<uint8_t>(130 + shade / 2), 230, layouthost::kOpaque};
            if (std::hypot(x - 700.0, y - 120.0) < 60) {
                pixel = {250, 210, 60, layouthost::kOpaque};
            }
            if (y > hill) {
                pixel = {60, static_cast<uint8_t>(150 - (y - 380) / 4), 70, layouthost::kOpaque};
            }
            if (x >= 180 && x < 300 && y >= 330 && y < 430) {
                pixel = {190, 50, 40, layouthost::kOpaque};
            }
            pixels[static_cast<std::size_t>(y) * kPhotoWidth + x] = pixel;
        }
    }
    return pixels;
}

std::shared_ptr<const cf::Bundle> builtBundle() {
    return std::shared_ptr<const cf::Bundle>(cf::Bundle::open(LAYOUT_BUNDLE).release());
}

}  // namespace

LayoutDialogOnQt::LayoutDialogOnQt()
    : preferences("XDG_CONFIG_HOME", folder.path().c_str()),
      temporary("TMPDIR", folder.path().c_str()),
      language("LANGUAGE", "en"),
      executor(application, host.registry()),
      bundle(builtBundle()),
      strings(bundle),
      port(strings, bundle->resourcesPath()),
      context{port, strings, bundle->path(), bundle->version()} {
    layout_windows::registerLayoutWindows();
    std::filesystem::create_directories(layoutSharedFolder());
    // 900 by 600 pixels at 150 per inch make a print of 6 by 4 inches.
    application.open("Landscape.png", kPhotoWidth, kPhotoHeight, landscape()).resolution =
        kPhotoResolution;
    application.registerExportPlugIn({"File", "Export"}, kPrintMenuTitle,
                                     [](const layouthost::Document&) { return HostError{0}; });
    host.setExecutor(&executor);
    sSPBasic = host.basicSuite();
    dialog = std::make_unique<LayoutUI_v200>(context);
}

LayoutDialogOnQt::~LayoutDialogOnQt() {
    // The dialog goes first, then the calls it left queued run, and only then are the suites
    // released and the basic suite pointer cleared. Members are destroyed after this body, so the
    // host outlives all of it.
    dialog.reset();
    settle(0);
    PIUSuitesRelease();
    sSPBasic = nullptr;
}

void LayoutDialogOnQt::run(const std::function<void(QWidget* window)>& act) {
    // Polls, because the window comes up inside the modal run, after the wait window's session.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, act] {
        QWidget* window = port.windowWidget(LayoutUI_v200::kWindow);
        if (window == nullptr || QApplication::activeModalWidget() != window) {
            return;
        }
        // Stopped before settle(), which runs timers too and could otherwise enter this handler
        // again and call act twice.
        timer->stop();
        timer->deleteLater();
        settle();
        act(window);
        // Reached even when an ASSERT fails directly in act, because that returns from act alone.
        port.stopModal(LayoutUI_v200::kWindow, 0);
    });
    // Must start before show(), which does not return until the modal run ends.
    timer->start(kPollMilliseconds);
    dialog->show();
}

void LayoutDialogOnQt::settle(int milliseconds) {
    ::qttest::settleEvents(milliseconds);
}

void LayoutDialogOnQt::choose(const char* popUp, int index) {
    // With the mouse from the pop-up's menu, so that the dialog's own action answers the choice.
    auto* button = port.windowWidget(LayoutUI_v200::kWindow)->findChild<ui::PopUpButton*>(popUp);
    ASSERT_NE(button, nullptr) << popUp;
    QMenu* menu = button->openMenu();
    ASSERT_LT(index, menu->actions().size()) << popUp;
    QAction* item = menu->actions().at(index);
    // The click needs a place in the menu, so it goes to the middle of the item's rectangle.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    settle();
    EXPECT_EQ(button->selected(), index) << popUp;
}

void expectNumbersShownWhole(QWidget* window) {
    for (const char* name : {LayoutUI_v200::kCanvasEdgeStr, LayoutUI_v200::kCanvasBleedStr}) {
        auto* field = window->findChild<QLineEdit*>(name);
        ASSERT_NE(field, nullptr) << name;
        const int textWidth = field->fontMetrics().horizontalAdvance(field->text());
        EXPECT_LE(textWidth, field->contentsRect().width() - kFieldTextInset) << name;
    }
}

}  // namespace layout::qttest
