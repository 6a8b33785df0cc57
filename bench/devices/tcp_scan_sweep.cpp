// One "Tcp-Scan" sweep of the /24 of the address given, as the device page runs it; prints
// the hosts found and the wall time. Run by tcp_scan_bench.py inside a test namespace.
#include "WDM_Control.h"
#include "WidgetDeviceManagement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tcp_scan_sweep ADDRESS PORT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    WDM_Control control;
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(&control, &WDM_Control::onlineSearchFinished, &loop, &QEventLoop::quit);
    control.ScanOnlineDevice(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), 554, 8080);
    if (control.isSearching()) // the probe runs in the background until its end signal
        loop.exec();
    const qint64 ms = timer.elapsed();
    std::printf("found");
    for (const QString &ip : control.onlineDevices().keys())
        std::printf(" %s", qPrintable(ip));
    std::printf("\nms %lld\n", static_cast<long long>(ms));
    return 0;
}
