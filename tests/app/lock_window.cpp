// Test program for the screen lock under Xvfb: a maximised main window that reports clicks
// on standard output, and the lock run modally over it as the hub runs it. Prints "unlocked"
// when the lock is opened; the window then takes clicks again until the test ends it.

#include "GuiSettingsFile.h"
#include "SaveLog.h"
#include "WidgetLock.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SaveLog::instance()->start();
    loadGuiSettings();

    QPushButton window(QStringLiteral("Moravel main window"));
    window.setWindowTitle(QStringLiteral("Moravel"));
    QObject::connect(&window, &QPushButton::clicked, [] {
        std::printf("main clicked\n");
        std::fflush(stdout);
    });
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();

    QTimer::singleShot(300, [&] {
        auto *lock = new WidgetLock();
        lock->setWindowTitle(QStringLiteral("Moravel lock"));
        std::printf("locked\n");
        std::fflush(stdout);
        lock->exec();
        delete lock;
        std::printf("unlocked\n");
        std::fflush(stdout);
    });
    return app.exec();
}
