// Close-all on the live-view page, four windows at once, measured by the GUI thread's event
// loop: a 5 ms timer records the longest gap between its ticks around the close. Case
// "idle": nothing plays. Case "hanging": each window plays a camera on an address whose
// packets go nowhere (a link inside the tool's own network namespace), so the
// RTSP client and the command channel sit in their connect waits when the close comes.
//
//   bench_close_all [rounds]        (root: needs a network namespace)
#include "CDeviceData.h"
#include "DeviceChannel.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WOP_control.h"
#include "WidgetOnlinePreview.h"
#include "WidgetOnlinePreview_Main.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"
#include "PyranoThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

bool enterBlackholeNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    // The far end of the pair has no address and another hardware address than the one the
    // cameras are pinned to: every packet to them is sent and silently dropped.
    return std::system("ip link set lo up && ip link add bh0 type veth peer name bh1 && "
                       "ip addr add 192.0.2.1/24 dev bh0 && ip link set bh0 up && ip link set bh1 up && "
                       "for i in 10 11 12 13; do ip neigh add 192.0.2.$i lladdr 02:00:00:00:00:99 dev bh0; done")
           == 0;
}

PtrDeviceData hangingDevice(const QString &ip)
{
    auto d = PtrDeviceData::create();
    d->ip = ip;
    d->modelName = QStringLiteral("TC640");
    d->userName = QStringLiteral("admin");
    d->password = QStringLiteral("pw");
    d->setCommandPort(20001);
    auto ch = PtrDeviceChannel::create();
    ch->streamUrl = QStringLiteral("rtsp://%1:554/mainstream").arg(ip);
    d->channels.append(ch);
    return d;
}

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <typename Pred>
bool spinUntil(Pred pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Longest gap between the heart-beat's ticks while close-all runs inside the event loop,
// and how long the close call itself took.
struct Stall
{
    qint64 longestGapMs = 0;
    qint64 closeCallMs = 0;
};

Stall measureCloseAll(WOP_control *control)
{
    Stall s;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer heartBeat;
    heartBeat.setTimerType(Qt::PreciseTimer);
    heartBeat.setInterval(5);
    QObject::connect(&heartBeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        s.longestGapMs = std::max(s.longestGapMs, now - last);
        last = now;
    });
    spin(50);
    last = clock.elapsed();
    heartBeat.start();
    QTimer::singleShot(100, [&] {
        QElapsedTimer call;
        call.start();
        control->CloseAllVideo();
        s.closeCallMs = call.elapsed();
    });
    spin(600);
    heartBeat.stop();
    return s;
}

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (!enterBlackholeNetwork()) {
        std::fprintf(stderr, "bench_close_all: needs a network namespace of its own (root)\n");
        return 77;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    qputenv("MORAVEL_APP_DIR", appDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    auto page = std::make_unique<WidgetOnlinePreview>();
    WOP_control *control = page->wopControl();
    WidgetOnlinePreview_multiVideo *grid = page->mainLayout()->videoGrid();
    grid->ChangeGridLayout(1);
    WOP_control::DeviceMap map;
    QStringList ips;
    for (int i = 0; i < 4; ++i) {
        ips << QStringLiteral("192.0.2.%1").arg(10 + i);
        map.insert(ips.last(), hangingDevice(ips.last()));
    }
    control->setManagedDevices(map);
    auto controller = [&](int i) {
        return dynamic_cast<WOP_Control_videoPlayerContainer *>(grid->GetVideo(i)->controller());
    };

    std::vector<qint64> idleGaps, idleCalls, hangGaps, hangCalls;
    for (int r = 0; r < rounds; ++r) {
        // Idle: four windows with nothing to stop.
        const Stall idle = measureCloseAll(control);
        idleGaps.push_back(idle.longestGapMs);
        idleCalls.push_back(idle.closeCallMs);

        // Hanging: all four in their connect waits when the close comes.
        for (int i = 0; i < 4; ++i)
            control->playDeviceToWnd(ips[i], i);
        const bool waiting = spinUntil(
            [&] {
                for (int i = 0; i < 4; ++i) {
                    WOP_Control_videoPlayerContainer *k = controller(i);
                    if (!k || !k->isStreamStarted() || !k->isSessionRunning()
                        || !k->pyranoThread()->GetHaiSiTcpThead()->isRunning())
                        return false;
                }
                return true;
            },
            20000);
        if (!waiting) {
            std::fprintf(stderr, "bench_close_all: the windows never reached their connect waits\n");
            return 1;
        }
        spin(300);
        const Stall hang = measureCloseAll(control);
        hangGaps.push_back(hang.longestGapMs);
        hangCalls.push_back(hang.closeCallMs);
        std::printf("round %d: idle gap %lld ms (close %lld ms), hanging gap %lld ms (close %lld ms)\n", r + 1,
                    (long long)idle.longestGapMs, (long long)idle.closeCallMs, (long long)hang.longestGapMs,
                    (long long)hang.closeCallMs);
    }
    const qint64 idleMedian = median(idleGaps);
    const qint64 hangMedian = median(hangGaps);
    std::printf("close-all, longest GUI-thread gap, median of %d: idle %lld ms, hanging cameras %lld ms, "
                "difference %lld ms (target: within 100 ms)\n",
                rounds, (long long)idleMedian, (long long)hangMedian, (long long)(hangMedian - idleMedian));
    std::printf("worst round: idle %lld ms, hanging %lld ms\n", (long long)*std::max_element(idleGaps.begin(), idleGaps.end()),
                (long long)*std::max_element(hangGaps.begin(), hangGaps.end()));
    control->CloseAlllVideo_AndRememberHistory();
    page.reset();
    return 0;
}
