// The Qt port's window frames and opacity. Qt's screen coordinates run downward from the top of the
// primary screen; the port's run upward from its bottom, so every rectangle is mirrored about the
// primary screen's height on the way in and out.
//
// A window's frame here is the window's own rectangle, what its contents fill: the title bar and
// borders around it are the window manager's, which puts them there only once the window is on the
// screen and says only then how large they are. A frame that counted them was larger once the
// window had been shown than the same window was given before: a size kept when a dialog closed
// opened the next one that much larger, 25 pixels taller each time under a common title bar.
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include "ui/qt_port.h"
#include "ui/qt_port_internal.h"

namespace ui {
namespace {

int primaryBottom() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary == nullptr ? 0 : primary->geometry().y() + primary->geometry().height();
}

Rect portRect(const QRect& rect) {
    return {static_cast<double>(rect.x()),
            static_cast<double>(primaryBottom() - (rect.y() + rect.height())),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

/// What the window manager's title bar and borders take on each side of the window; none before
/// the window manager has framed it.
QMargins decoration(const QWidget* widget) {
    const QRect frame = widget->frameGeometry();
    const QRect own = widget->geometry();
    return {own.left() - frame.left(), own.top() - frame.top(), frame.right() - own.right(),
            frame.bottom() - own.bottom()};
}

}  // namespace

Rect QtPort::windowFrame(std::string_view window) const {
    requireGuiThread("windowFrame");
    const QWidget* widget = windowWidget(window);
    return widget == nullptr ? Rect{} : portRect(widget->geometry());
}

Rect QtPort::screenVisibleFrame(std::string_view window) const {
    requireGuiThread("screenVisibleFrame");
    const QWidget* widget = windowWidget(window);
    const QScreen* screen = widget == nullptr ? nullptr : widget->screen();
    // What the window itself may take there, so that its title bar and borders fit too.
    return screen == nullptr
               ? Rect{}
               : portRect(screen->availableGeometry().marginsRemoved(decoration(widget)));
}

bool QtPort::isResizable(std::string_view window) const {
    requireGuiThread("isResizable");
    const QWidget* widget = windowWidget(window);
    return widget != nullptr && widget->minimumSize() != widget->maximumSize();
}

Size QtPort::minimumSize(std::string_view window) const {
    requireGuiThread("minimumSize");
    const QWidget* widget = windowWidget(window);
    if (widget == nullptr) {
        return {};
    }
    const QSize smallest = widget->minimumSize().expandedTo(widget->minimumSizeHint());
    return {static_cast<double>(smallest.width()), static_cast<double>(smallest.height())};
}

void QtPort::setWindowFrame(std::string_view window, Rect frame) {
    requireGuiThread("setWindowFrame");
    QWidget* widget = windowWidget(window);
    if (widget == nullptr) {
        return;
    }
    const int height = qRound(frame.height);
    widget->setGeometry(qRound(frame.x), primaryBottom() - (qRound(frame.y) + height),
                        qRound(frame.width), height);
}

void QtPort::setAlphaValue(std::string_view window, double alpha) {
    requireGuiThread("setAlphaValue");
    if (QWidget* widget = windowWidget(window)) {
        widget->setWindowOpacity(alpha);
    }
}

}  // namespace ui
