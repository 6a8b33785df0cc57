// Live-view controller: commands to every window reach the camera simulator only for the
// windows the Part names, and the pair correction sends window 0's camera its ratio.
#include "CamSim.h"
#include "ControllerPageSupport.h"
#include "ProgramSettings.h"
#include "QGraphicsSceneDraw.h"

#include <QApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

using namespace ControllerTest;

namespace {

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

constexpr uint32_t kReboot = 0x8000000Cu;
constexpr uint32_t kDspSenseRectRatio = 10116;

QList<QJsonObject> requests(const QString &path, uint32_t code) { return CamSim::commandRequests(path, code); }

struct CameraFixture : PageFixture
{
    QTemporaryDir dir;
    CamSim sims[3];
    QString records[3];

    void SetUp() override
    {
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        PageFixture::SetUp();
        WOP_control::DeviceMap map;
        for (int i = 0; i < 4; ++i) {
            const QString ip = QStringLiteral("127.0.0.%1").arg(11 + i);
            PtrDeviceData d = device(ip, port());
            if (i < 3) {
                records[i] = dir.filePath(QStringLiteral("cam%1.jsonl").arg(i));
                const int command = sims[i].startCommand(LiveviewTest::camsimArgs(records[i], 0, {"--host", ip}));
                ASSERT_GT(command, 0);
                d->setCommandPort(command);
            }
            map.insert(ip, d);
        }
        control->setManagedDevices(map);
        for (int i = 0; i < 4; ++i) {
            ctl(i)->rtspClient().SetTiming(LiveviewTest::fastRtspTiming());
            ctl(i)->pyranoThread()->SetTiming(SessionTest::shortTiming());
        }
        // Windows 0 to 2 play cameras with a command link, window 3 a stream-only camera.
        for (int i = 0; i < 4; ++i)
            control->playDeviceToWnd(QStringLiteral("127.0.0.%1").arg(11 + i), i);
        ASSERT_TRUE(LiveviewTest::waitFor([&] {
            return ctl(0)->isCommandChannelCamera() && ctl(1)->isCommandChannelCamera()
                && ctl(2)->isCommandChannelCamera();
        }));
    }
};

TEST_F(CameraFixture, RebootAllReachesRunningConnectedCamerasOnly)
{
    // Window 2's camera link runs, but its window reports it as not connected.
    ctl(0)->connected = true;
    ctl(1)->connected = true;
    control->slot_RebootAll();
    ASSERT_TRUE(LiveviewTest::waitFor([&] {
        return requests(records[0], kReboot).size() == 1 && requests(records[1], kReboot).size() == 1;
    }));
    LiveviewTest::spin(300); // negative check: no reboot reaches window 2's camera meanwhile
    EXPECT_TRUE(requests(records[2], kReboot).isEmpty());
    // Window 1 reported as not connected: the controller leaves it out.
    ctl(1)->connected = false;
    control->slot_RebootAll();
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return requests(records[0], kReboot).size() == 2; }));
    LiveviewTest::spin(300); // negative check: no second reboot reaches window 1's camera meanwhile
    EXPECT_EQ(requests(records[1], kReboot).size(), 1);
}

TEST_F(CameraFixture, CorrectionSendsWindowZerosCameraItsRatio)
{
    page->resize(1600, 1000);
    page->show();
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
        RtpDecodeh264 *d = ctl(i)->decoder();
        const int w = i % 2 ? 1280 : 640, h = i % 2 ? 960 : 480;
        ASSERT_TRUE(LiveviewTest::waitFor([&] {
            d->ApplyFrameSize(w, h);
            LiveviewTest::spin(50); // poll interval: a play thread's decoder reset may undo the size
            return d->FrameWidth() == w;
        }));
    }
    // The operator's two spots in every window. A camera's first object table rebuilds a
    // window's scene when it arrives, so the spots are placed again until all four windows
    // hold them; nothing runs between that check and the correction.
    const auto placeSpots = [&] {
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            QPoint p1, p2;
            if (ctl(i)->spotPairImagePos(p1, p2))
                continue;
            all = false;
            QGraphicsSceneDraw *scene = ctl(i)->overlayScene();
            scene->deleteAllItem();
            scene->AddPointInfo(0, i % 2 ? 50 : 40, i % 2 ? 45 : 30);
            scene->AddPointInfo(1, i % 2 ? 260 : 200, i % 2 ? 180 : 150);
        }
        return all;
    };
    ASSERT_TRUE(LiveviewTest::waitFor(placeSpots));
    QPoint a1, a2, b1, b2;
    ASSERT_TRUE(ctl(0)->spotPairImagePos(a1, a2));
    ASSERT_TRUE(ctl(1)->spotPairSensorPos(b1, b2, 8192, 8192));
    s_wnd3Enable = false;
    control->slot_CorrectPos();
    EXPECT_TRUE(s_wnd3Enable); // the second pair was corrected too ...
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return requests(records[0], kDspSenseRectRatio).size() == 1; }));
    const QByteArray p = QByteArray::fromHex(requests(records[0], kDspSenseRectRatio).first().value("payload").toString().toLatin1());
    ASSERT_EQ(p.size(), 16);
    float v[4];
    for (int k = 0; k < 4; ++k) {
        const quint32 bits = qFromLittleEndian<quint32>(p.constData() + 4 * k);
        std::memcpy(&v[k], &bits, 4);
    }
    const double sx = double(b2.x() - b1.x()) / (a2.x() - a1.x());
    const double sy = double(b2.y() - b1.y()) / (a2.y() - a1.y());
    EXPECT_FLOAT_EQ(v[0], float(sx));
    EXPECT_FLOAT_EQ(v[1], float(b1.x() - sx * a1.x()));
    EXPECT_FLOAT_EQ(v[2], float(sy));
    EXPECT_FLOAT_EQ(v[3], float(b1.y() - sy * a1.y()));
    LiveviewTest::spin(300); // negative check: windows 1 and 2 send no ratio meanwhile
    EXPECT_TRUE(requests(records[1], kDspSenseRectRatio).isEmpty());
    EXPECT_TRUE(requests(records[2], kDspSenseRectRatio).isEmpty()); // ... but sends nothing
}

} // namespace
