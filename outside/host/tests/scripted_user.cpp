// The scripted person at the dialog.
#include "scripted_user.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace journey {

namespace {

constexpr std::chrono::milliseconds kTick{20};
constexpr char kAlert[] = "alert";

}  // namespace

QWidget* shownWindow(const char* window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String(window)) {
            return widget;
        }
    }
    return nullptr;
}

QAbstractButton* shownButton(const char* window, const char* button) {
    QWidget* shown = shownWindow(window);
    auto* found = shown != nullptr ? shown->findChild<QAbstractButton*>(button) : nullptr;
    return found != nullptr && found->isEnabled() && found->isVisible() ? found : nullptr;
}

QWidget* shownAlert() {
    return shownWindow(kAlert);
}

std::string alertText(QWidget* alert) {
    const auto* box = qobject_cast<QMessageBox*>(alert);
    return box != nullptr ? box->text().toStdString() : std::string();
}

void clickLater(QAbstractButton* button) {
    const QPointer<QAbstractButton> target(button);
    QMetaObject::invokeMethod(
        qApp,
        [target] {
            if (target != nullptr) {
                QTest::mouseClick(target, Qt::LeftButton);
            }
        },
        Qt::QueuedConnection);
}

ScriptedUser::ScriptedUser(std::vector<Step> steps, std::chrono::milliseconds patience)
    : steps_(std::move(steps)), patience_(patience), lastStep_(std::chrono::steady_clock::now()) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(kTick);
}

void ScriptedUser::tick() {
    if (gaveUp_) {
        giveUp();
        return;
    }
    if (done()) {
        timer_.stop();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const Step& step = steps_[next_];
    if (step.ready()) {
        step.act();
        ++next_;
        lastStep_ = now;
        return;
    }
    if (auto* alert = qobject_cast<QMessageBox*>(shownAlert());
        alert != nullptr && alert->defaultButton() != nullptr) {
        // Answered once: the click is queued, and the alert stays up until it is taken.
        if (answeredAlert_ != alert) {
            answeredAlert_ = alert;
            unexpectedAlerts_.push_back(alertText(alert));
            clickLater(alert->defaultButton());
        }
        return;
    }
    if (now - lastStep_ > patience_) {
        gaveUp_ = true;
        giveUp();
    }
}

// Closes every shown window, again on every tick, until the dialog's run has ended.
void ScriptedUser::giveUp() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
}

}  // namespace journey
