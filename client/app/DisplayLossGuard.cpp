#include "DisplayLossGuard.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace {

QtMessageHandler g_next = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_next)
        g_next(type, context, message);
    if (!DisplayLossGuard::isDisplayLoss(message))
        return;
    // Straight to the log: a message raised inside the handler would bypass it.
    if (g_next)
        g_next(QtInfoMsg, context, QStringLiteral("Reruvere-VID: The display is gone: ending without teardown"));
    _exit(1);
}

} // namespace

namespace DisplayLossGuard {

void install()
{
    g_next = qInstallMessageHandler(onMessage);
}

bool isDisplayLoss(const QString &message)
{
    // "The X11 connection broke (error 1). Did the X11 server die?" from the event reader and
    // "The X11 connection broke: I/O error (code 1)" from the Xlib I/O error handler.
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

} // namespace DisplayLossGuard
