#include "MainWindowFactory.h"

#include "PlaceholderMainWindow.h"

#include <QMetaObject>
#include <QWidget>

QWidget *MainWindowFactory::createMainWindow()
{
    return new PlaceholderMainWindow();
}

void MainWindowFactory::playHistoryDevice(QWidget *mainWindow)
{
    if (mainWindow)
        QMetaObject::invokeMethod(mainWindow, "slot_playHistoryDevice");
}

void MainWindowFactory::stopHubForExit(QWidget *mainWindow)
{
    if (auto *window = qobject_cast<PlaceholderMainWindow *>(mainWindow)) {
        window->closeAllVideoAndRememberHistory(false);
        window->closeOtherThread();
    }
}
