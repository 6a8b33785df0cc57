#pragma once

#include "TipTarget.h"

#include <QString>

class QObject;

// The program's one tip dialog, while it exists: `main` registers it when it creates the
// dialog and clears it before deleting it. Any thread shows a tip through the dialog's
// EmitShowTip (its signalShowTip(QString)), which the dialog delivers queued to the GUI
// thread; with no dialog registered nothing is shown.
void setTipDialog(TipTarget *dialog);
QObject *tipDialog();
// Hands `text` to the registered dialog; false when none is registered.
bool showTip(const QString &text);
