#include "TipDialogRef.h"

#include <QObject>
#include <QPointer>

#include <mutex>

namespace {
std::mutex g_mutex;
QPointer<QObject> g_dialog; // guards g_target: null once the target's object is gone
TipTarget *g_target = nullptr;
} // namespace

void setTipDialog(TipTarget *dialog)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_target = dialog;
    g_dialog = dialog ? dialog->TipObject() : nullptr;
}

QObject *tipDialog()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_dialog.data();
}

bool showTip(const QString &text)
{
    // The lock is held while the signal is emitted, so the dialog cannot be unregistered
    // (and deleted by its owner) in between; the dialog delivers the text queued.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_dialog || !g_target)
        return false;
    g_target->EmitShowTip(text);
    return true;
}
