// The GUI thread's longest stall while the device page searches by ONVIF (WS-Discovery) for 20
// simulated cameras and then adds them all with their ONVIF details; one camera answers the
// discovery but never answers an ONVIF request. A 5 ms heartbeat timer on the GUI thread
// measures it: the largest gap between two of its ticks. The cameras live in a network
// namespace of their own, the page in a second one (root).
//
//   onvif_search_stall [ROUNDS]
#include "NetnsPair.h"
#include "OnvifSim.h"
#include "WDM_Control.h"
#include "WidgetDeviceManagement.h"

#include "DUZ_SDK_Onvif.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCameras = 20;

bool enterNamespace(const QString &netns)
{
    const int fd = ::open(("/run/netns/" + netns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return ok;
}

// Ticks every 5 ms and keeps the largest gap between two ticks.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestNs = std::max(m_longestNs, now - m_lastNs);
            m_lastNs = now;
        });
    }
    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_lastNs = 0;
        m_timer.start();
    }
    // The longest gap so far, the time since the last tick included.
    double stopMs()
    {
        m_timer.stop();
        m_longestNs = std::max(m_longestNs, m_clock.nsecsElapsed() - m_lastNs);
        return m_longestNs / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

// Runs one operation of the controller to its end: an operation that signals its end is
// waited for on the event loop; one that has no such signal has ended when it returns.
template <typename Start>
void runToEnd(WDM_Control *control, const char *endSignal, Start start)
{
    QEventLoop loop;
    const bool signalled = control->metaObject()->indexOfSignal(endSignal) >= 0;
    if (signalled)
        QObject::connect(control, (QByteArray("2") + endSignal).constData(), &loop, SLOT(quit()));
    start();
    if (signalled)
        loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (::geteuid() != 0) {
        std::printf("skipped: the cameras' network namespace needs root\n");
        return 0;
    }
    auto netPair = std::make_unique<NetnsPair>("mvbs", "mbs");
    NetnsPair &net = *netPair;
    if (!net.ready) {
        std::fprintf(stderr, "namespace set-up failed: %s\n", qPrintable(net.failedStep));
        return 1;
    }
    const QString cameraLink = "mbsc" + QString::number(::getpid());
    std::vector<std::unique_ptr<OnvifSim>> cameras;
    for (int i = 0; i < kCameras; ++i) {
        const std::string address = "192.0.2." + std::to_string(10 + i);
        std::system(QString("ip -n %1 addr add %2/24 dev %3 >/dev/null 2>&1")
                        .arg(net.camera, QString::fromStdString(address), cameraLink)
                        .toLocal8Bit()
                        .constData());
        cameras.push_back(std::make_unique<OnvifSim>(address, true, net.camera.toStdString()));
        if (!cameras.back()->started()) {
            std::fprintf(stderr, "camera %s did not start\n", address.c_str());
            return 1;
        }
    }
    // The last camera is found, but holds every ONVIF request unanswered.
    cameras.back()->configure(R"({"faults": {"GetCapabilities": "delay:600", "GetProfiles": "delay:600",
        "GetStreamUri": "delay:600", "GetScopes": "delay:600"}})");
    if (!enterNamespace(net.client)) {
        std::fprintf(stderr, "cannot enter the client namespace\n");
        return 1;
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    DUZ_Onvif_Ini();
    auto page = std::make_unique<WidgetDeviceManagement>();
    WDM_Control *control = page->wdmControl();
    Heartbeat heartbeat;

    double searchWorst = 0;
    int found = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer wall;
        wall.start();
        heartbeat.start();
        runToEnd(control, "onlineSearchFinished()", [&] { control->refreshOnlineDevice_onvif_self("0.0.0.0"); });
        const double stall = heartbeat.stopMs();
        found = control->onlineDevices().size();
        searchWorst = std::max(searchWorst, stall);
        std::printf("search %d: longest stall %.1f ms, %d cameras found, %lld ms\n", r + 1, stall, found,
                    static_cast<long long>(wall.elapsed()));
    }

    QElapsedTimer wall;
    wall.start();
    heartbeat.start();
    runToEnd(control, "onvifDetailsFinished()", [&] {
        control->addOnlineDevicesWithOnvif(control->onlineDevices().keys(), "admin", "admin123");
    });
    const double detailsStall = heartbeat.stopMs();
    std::printf("details: longest stall %.1f ms, %d of %d cameras added, %lld ms\n", detailsStall,
                static_cast<int>(control->managedDevices().size()), found, static_cast<long long>(wall.elapsed()));
    std::printf("longest stall %.1f ms (target 100 ms)\n", std::max(searchWorst, detailsStall));
    page.reset();
    cameras.clear();
    netPair.reset();
    // The silent camera's calls may still be under way; the process ends without waiting.
    std::fflush(stdout);
    std::_Exit(0);
}
