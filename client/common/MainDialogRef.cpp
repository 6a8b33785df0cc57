#include "MainDialogRef.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> &reference()
{
    static QPointer<QWidget> window;
    return window;
}
}

void setMainDialog(QWidget *mainWindow)
{
    reference() = mainWindow;
}

QWidget *mainDialog()
{
    return reference().data();
}
