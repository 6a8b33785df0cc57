// Saves one screenshot of each device-management dialog as PNG into the given folder
// (default: the build folder's "screenshots"), for a look by eye. Run under xvfb-run; not
// part of ctest. The DHCP dialog is shown without starting its server.
#include "DialogDevcieManaged.h"
#include "DialogDhcp.h"
#include "WindowShown.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

static void save(QWidget *w, const QString &dir, const char *name)
{
    w->show();
    const QString path = dir + "/" + name + ".png";
    if (!TestWait::exposedAndPainted(w, path))
        return;
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MORAVEL_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    QTemporaryDir settings; // the DHCP library keeps its files there, not beside itself
    ::setenv("DUZ_DHCP_DIR", settings.path().toLocal8Bit().constData(), 1);

    DialogDevcieManaged managed;
    save(&managed, dir, "DialogDevcieManaged");

    DialogDhcp dhcp;
    save(&dhcp, dir, "DialogDhcp");
    return 0;
}
