#include "TipDialogRef.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <mutex>

namespace {
std::mutex g_mutex;
QPointer<QObject> g_dialog;
} // namespace

void setTipDialog(QObject *dialog)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_dialog = dialog;
}

QObject *tipDialog()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_dialog.data();
}

bool showTip(const QString &text)
{
    // The lock is held while the signal is emitted, so the dialog cannot be unregistered
    // (and deleted by its owner) in between; its own connection delivers the text queued.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_dialog)
        return false;
    return QMetaObject::invokeMethod(g_dialog.data(), "signalShowTip", Qt::DirectConnection, Q_ARG(QString, text));
}
