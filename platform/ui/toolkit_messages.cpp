/*
 * Routes Qt's messages into syslog through an installed handler, which formats each one with Qt's
 * own message pattern and picks the priority from its type.
 */
#include "ui/toolkit_messages.h"

#include <syslog.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace ui {
namespace {

int logPriority(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return LOG_DEBUG;
        case QtInfoMsg:
            return LOG_INFO;
        case QtWarningMsg:
            return LOG_WARNING;
        case QtCriticalMsg:
            return LOG_ERR;
        case QtFatalMsg:
            return LOG_CRIT;
    }
    return LOG_WARNING;
}

void toTheLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray text = qFormatLogMessage(type, context, message).toUtf8();
    ::syslog(logPriority(type), "%s", text.constData());
    // Qt ends the process after the handler returns from a fatal message, so the reason is printed
    // here while it still can be.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", text.constData());
    }
}

}  // namespace

void sendToolkitMessagesToTheLog() {
    qInstallMessageHandler(toTheLog);
}

}  // namespace ui
