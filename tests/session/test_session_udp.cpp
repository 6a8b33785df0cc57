// The kind-1 session end to end against the camera simulator, its lifecycle and start/stop
// cycles with every producer at work.

#include "CalibrationBlock.h"
#include "CamSim.h"
#include "FaceCameraApi.h"
#include "FakeSessionDecoder.h"
#include "GlobalMtAlarm.h"
#include "Kind1Session.h"
#include "LogCapture.h"
#include "PyranoThread.h"
#include "RealInfoPacket.h"
#include "SessionTestSupport.h"
#include "SeqVideoFile.h"
#include "StreamStats.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QFile>
#include <QProcess>
#include <QThreadPool>
#include <QtEndian>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using SessionTest::freeUdpPort;
using SessionTest::Kind1Session;
using SessionTest::shortTiming;
using SessionTest::waitFor;

QList<QJsonObject> recordsOf(const QString &path, const QString &link, const QString &kind)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : CamSim::records(path))
        if (r.value("link").toString() == link && r.value("kind").toString() == kind)
            out << r;
    return out;
}

class FakeFaceCamera : public FaceCameraApi
{
public:
    QStringList calls;
    void Login() override { calls << "login"; }
    void SetVideoTile(SessionDecoder *d) override { calls << (d ? "tile" : "no tile"); }
    void CloseDevice() override { calls << "close"; }
};

class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

TEST(SessionUdp, Kind1StreamEndToEnd)
{
    Kind1Session k;
    PyranoThread &session = k.session;
    const FakeSessionDecoder &decoder = k.decoder;
    const QTemporaryDir &dir = k.dir;
    const QString &rec = k.rec;
    const QString calibration = dir.filePath("calibration.bin");
    const QByteArray calibrationBytes = SessionTest::writeCalibrationBlock(calibration);
    ASSERT_FALSE(calibrationBytes.isEmpty());
    const QString jpeg = dir.filePath("frame.jpg");
    {
        QFile f(jpeg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, '\x42'));
    }
    ASSERT_NO_FATAL_FAILURE(k.startCamera({"--udp-raw", "20", "--udp-raw-rate", "25", "--udp-calibration", calibration,
                                           "--udp-realinfo", "3,2,1,5,2", "--udp-realinfo-count", "30",
                                           "--udp-realinfo-rate", "20", "--udp-mts", "1000", "--udp-mts", "65535",
                                           "--udp-mts", "300", "--udp-dump", dir.path(), "--udp-jpeg", jpeg}));

    StreamStats windowStats;
    session.SetPlayerContainer(&windowStats);
    std::atomic<int> published{0}, temperatures{0};
    std::atomic<float> lastMax{0};
    QObject::connect(&session, &PyranoThread::signal_UpdateTempObj2View, &session, [&] { ++published; },
                     Qt::DirectConnection);
    QObject::connect(&session, &PyranoThread::signalImgMaxMinTemper, &session,
                     [&](float mx, float) { lastMax = mx; ++temperatures; }, Qt::DirectConnection);
    LogCapture log("SESSION_ECHO");
    session.slot_Passfirewall(0); // port 0: nothing is sent
    ASSERT_NO_FATAL_FAILURE(k.connectSession());
    session.GetHaiSiTcpThead()->Send_RawDataSpeed(25, 0);

    // Objects handed over from the overlay go to the camera in order; deletions ascending.
    PointInfo point;
    point.index = 0;
    point.spot.stPt = {5, 6};
    LineInfo line;
    line.index = 1;
    line.line.StartPt = {1, 2};
    line.line.EndPt = {30, 40};
    session.SetMtObjects({point}, {line}, {});
    session.DeleteMtObjects({}, {}, {4, 3});

    ASSERT_TRUE(waitFor([&] { return !recordsOf(rec, "udp", "done").isEmpty(); }));
    const int sent = recordsOf(rec, "udp", "done").first().value("datagrams").toInt();
    waitFor([&] { return session.udpStats().datagrams >= uint64_t(sent); }, 20000);
    const PyranoThread::UdpStats stats = session.udpStats();
    EXPECT_LT(double(sent - int(stats.datagrams)), sent * 0.001) << stats.datagrams << " of " << sent;
    EXPECT_EQ(stats.foreignDatagrams, 0u);
    EXPECT_GT(stats.receiveBuffer, 0);
    EXPECT_TRUE(log.contains("receive buffer")) << log.joined().toStdString();

    // Raw frames: all counted, the last one stored.
    EXPECT_EQ(session.GetRawFrameCount(), 20);
    const QByteArray stored = session.GetStoredRawFrame();
    ASSERT_EQ(stored.size(), 614400);
    EXPECT_EQ(qFromLittleEndian<quint32>(stored.constData()), 19u);
    for (int i : {4, 1000, 614399})
        EXPECT_EQ(quint8(stored[i]), quint8((i * 131 + 1) & 0xFF)) << i;
    EXPECT_EQ(session.GetMtParamData(), calibrationBytes);

    // Every stored frame counts in the window's statistics.
    EXPECT_EQ(windowStats.streamFrameCount.load(), 20);
    EXPECT_EQ(windowStats.streamReceivedBytes.load(), 20.0f * 614400.0f);
    EXPECT_EQ(windowStats.streamWidth.load(), 640);
    EXPECT_EQ(windowStats.streamHeight.load(), 480);


    // The object table from the first packet, the temperatures of the last.
    const MtObjectCount n = session.GetObjectCount();
    EXPECT_TRUE(n.valid());
    EXPECT_EQ(n.points, 3);
    EXPECT_EQ(n.lines, 2);
    EXPECT_EQ(n.rects, 1);
    float t = 0;
    ASSERT_TRUE(session.GetDevicePointTemper(1, t));
    EXPECT_FLOAT_EQ(t, 20.5f + 1 + 0.25f * 29);
    EXPECT_EQ(published.load(), 1);
    EXPECT_EQ(temperatures.load(), 30);
    EXPECT_FLOAT_EQ(lastMax.load(), 55.5f);
    EXPECT_EQ(log.count("Construct Signal UpdateTempObj2View"), 1);
    EXPECT_TRUE(decoder.calls().contains("temp points 5"));
    EXPECT_TRUE(decoder.calls().contains("markers 2"));
    EXPECT_EQ(decoder.calls().count("jpeg 5000"), 1);

    // The firewall datagram goes once to the port the camera named, for each answer. On a
    // busy machine the channel may reconnect and drop its queued request; it is asked again.
    const auto rawSpeedRequests = [&] {
        int n = 0;
        for (const QJsonObject &r : recordsOf(rec, "command", "request"))
            n += qint64(r.value("code").toDouble()) == 0x80000013LL ? 1 : 0;
        return n;
    };
    for (int round = 0; round < 10 && recordsOf(rec, "udp-pass", "received").isEmpty(); ++round) {
        if (!waitFor([&] { return !recordsOf(rec, "udp-pass", "received").isEmpty(); }, 5000))
            session.GetHaiSiTcpThead()->Send_RawDataSpeed(25, 0);
    }
    QThread::msleep(50);
    const auto pass = recordsOf(rec, "udp-pass", "received");
    ASSERT_GE(pass.size(), 1);
    EXPECT_LE(pass.size(), rawSpeedRequests());
    for (const QJsonObject &p : pass)
        EXPECT_EQ(p.value("hex").toString(), QByteArray("qsqus jkx").toHex());

    const QList<int> objectCodes{10028, 10030, 10032};
    QList<QPair<int, int>> objectRequests; // code, object index
    for (const QJsonObject &r : recordsOf(rec, "command", "request"))
        if (objectCodes.contains(r.value("code").toInt()))
            objectRequests << qMakePair(r.value("code").toInt(),
                                        int(QByteArray::fromHex(r.value("payload").toString().toLatin1()).at(0)));
    EXPECT_EQ(objectRequests, (QList<QPair<int, int>>{{10028, 0}, {10032, 1}, {10030, 3}, {10030, 4}}));

    // The MTS chunks become <ip>-1.MTC .. -3.MTC, byte for byte what was sent.
    const QString mts = dir.filePath("mts");
    QDir().mkpath(mts);
    ASSERT_EQ(session.GetMtsCount(), 3);
    session.SaveMtsFile(mts);
    ASSERT_TRUE(waitFor([&] {
        return QFile::exists(mts + "/127.0.0.1-3.MTC") && QFile(mts + "/127.0.0.1-2.MTC").size() == 65535
            && QFile(mts + "/127.0.0.1-1.MTC").size() == 1000 && QFile(mts + "/127.0.0.1-3.MTC").size() == 300;
    }));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(QProcess::execute("cmp", {QString("%1/127.0.0.1-%2.MTC").arg(mts).arg(i),
                                           dir.filePath(QString("sent-%1.MTC").arg(i))}), 0) << i;
    EXPECT_EQ(session.GetMtsCount(), 0);
    EXPECT_TRUE(log.contains("Save Rec Files  3"));

    session.stopSession();
    EXPECT_FALSE(session.isRunning());
    EXPECT_TRUE(GlobalMtAlarmMap().contains("127.0.0.1"));
}

// Raw frames of the camera recorded into a ".seq" file while the stream runs: the frames
// stored once the picture is complete (size from the real-time information), in order.
TEST(SessionUdp, SeqRecordingOfTheRawStream)
{
    Kind1Session k;
    PyranoThread &session = k.session;
    const QTemporaryDir &dir = k.dir;
    const QString &rec = k.rec;
    const QString calibration = dir.filePath("calibration.bin");
    ASSERT_FALSE(SessionTest::writeCalibrationBlock(calibration).isEmpty());
    // Ten pictures a second (6 MB/s): the socket's 8 MiB buffer holds over a second of them, which
    // rides out the stalls of a receiver slowed by ThreadSanitizer on a busy machine.
    ASSERT_NO_FATAL_FAILURE(k.startCamera({"--udp-raw", "20", "--udp-raw-rate", "10", "--udp-calibration", calibration,
                                           "--udp-realinfo", "3,2,1,5,2", "--udp-realinfo-count", "5",
                                           "--udp-realinfo-rate", "20"}));

    StreamStats windowStats;
    session.SetPlayerContainer(&windowStats);
    const QString seqPath = dir.filePath("camera.seq");
    session.GetSeqRecorder()->setFileNamer([seqPath](const QString &) { return seqPath; });
    session.StartSeqRecording(dir.filePath("first.seq"));
    session.startSession();
    ASSERT_TRUE(waitFor([&] { return !recordsOf(rec, "udp", "done").isEmpty(); }));
    const int sent = recordsOf(rec, "udp", "done").first().value("datagrams").toInt();
    waitFor([&] { return session.udpStats().datagrams >= uint64_t(sent); }, 20000);
    ASSERT_TRUE(session.IsSeqRecording());
    session.StopSeqRecording();
    EXPECT_FALSE(session.IsSeqRecording());
    session.stopSession();

    // Every stored frame counted in the window's statistics.
    const int stored = session.GetRawFrameCount();
    EXPECT_GT(stored, 0);
    EXPECT_EQ(windowStats.streamFrameCount.load(), stored);
    EXPECT_EQ(windowStats.streamReceivedBytes.load(), float(stored) * 614400.0f);
    EXPECT_EQ(windowStats.streamWidth.load(), 640);

    SeqVideoFile file;
    ASSERT_TRUE(file.LoadFile(seqPath)); // the header keeps the size known at the start: none yet
    QFile f(seqPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray pattern = session.GetStoredRawFrame().mid(4); // every frame but its number
    QList<quint32> numbers; // each raw frame starts with its number
    for (int at = int(SeqFileHeader::Size); at + 1024 + 614400 <= bytes.size();
         at += int(qFromLittleEndian<quint32>(bytes.constData() + at + 12))) {
        numbers << qFromLittleEndian<quint32>(bytes.constData() + at + 1024);
        EXPECT_TRUE(bytes.mid(at + 1024 + 4, 614400 - 4) == pattern) << "frame " << numbers.last();
    }
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_EQ(numbers.size(), file.GetFrameCount());
    EXPECT_LE(uint64_t(numbers.size()) + session.GetSeqRecorder()->DroppedFrames(), uint64_t(stored));
    for (int i = 1; i < numbers.size(); ++i)
        EXPECT_GT(numbers[i], numbers[i - 1]) << "in order, none repeated";
    EXPECT_LE(numbers.last(), 19u);
}

TEST(SessionUdp, ForeignSendersAreDroppedAndCounted)
{
    FakeSessionDecoder decoder;
    PyranoThread session;
    session.SetTiming(shortTiming());
    session.SetDecoder(&decoder);
    session.SetDeviceAddress("192.0.2.1", 1); // the camera is elsewhere; nothing here is from it
    const int port = freeUdpPort();
    session.SetLocalUdpPort(port);
    session.startSession();
    QUdpSocket other;
    ASSERT_TRUE(waitFor([&] {
        other.writeDatagram(QByteArray(100, 'x'), QHostAddress::LocalHost, quint16(port));
        return session.udpStats().foreignDatagrams >= 3;
    }));
    EXPECT_EQ(session.udpStats().datagrams, 0u);
    session.stopSession();
}

TEST(SessionUdp, TemperatureStreamOffDiscardsDatagrams)
{
    // Two windows at once, each dropping what it reads into its own buffer (checked by the
    // ThreadSanitizer run).
    struct Window
    {
        FakeSessionDecoder decoder;
        PyranoThread session;
        int port = 0;
    };
    Window windows[2];
    for (Window &w : windows) {
        w.session.SetTiming(shortTiming());
        w.session.SetDecoder(&w.decoder);
        w.session.SetDeviceAddress("127.0.0.1", 1);
        w.port = freeUdpPort();
        w.session.SetLocalUdpPort(w.port);
        w.session.startSession();
    }
    // startSession switches the stream on; switch it off once the pass runs.
    for (Window &w : windows) {
        ASSERT_TRUE(waitFor([&] { return w.session.runningPasses() == 1; }));
        w.session.SetTempStreamEnabled(0);
    }
    QUdpSocket camera;
    ASSERT_TRUE(waitFor([&] {
        bool all = true;
        for (Window &w : windows) {
            camera.writeDatagram(QByteArray(64, 'x'), QHostAddress::LocalHost, quint16(w.port));
            all = all && w.session.udpStats().discarded >= 3;
        }
        return all;
    }));
    for (Window &w : windows) {
        EXPECT_EQ(w.session.udpStats().datagrams, 0u);
        EXPECT_EQ(w.session.GetRawFrameCount(), 0);
        w.session.stopSession();
    }
}

TEST(SessionUdp, FailedBindEndsTheSessionWithALogLine)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::Any), 0));
    FakeSessionDecoder decoder;
    PyranoThread session;
    session.SetTiming(shortTiming());
    session.SetDecoder(&decoder);
    session.SetDeviceAddress("127.0.0.1", 1);
    session.SetLocalUdpPort(holder.localPort());
    LogCapture log;
    session.startSession();
    ASSERT_TRUE(waitFor([&] { return session.isFinished(); }));
    EXPECT_TRUE(log.contains("cannot bind local port"));
    EXPECT_EQ(session.runningPasses(), 1);
    session.stopSession();
}

TEST(SessionLifecycle, Kind2OnlyLogsInTheFaceCamera)
{
    FakeSessionDecoder decoder;
    decoder.kind = 2;
    FakeFaceCamera face;
    PyranoThread session;
    session.SetDecoder(&decoder);
    session.SetFaceCamera(&face);
    session.startSession();
    EXPECT_EQ(face.calls, (QStringList{"login", "tile"}));
    EXPECT_FALSE(session.isRunning());
    session.stopSession();
    EXPECT_EQ(face.calls.last(), "close");
}

TEST(SessionLifecycle, StopEndsTheStartUpDelayEarly)
{
    FakeSessionDecoder decoder;
    PyranoThread session;
    SessionTiming t = shortTiming();
    t.startDelayStepMs = 10;
    t.startDelaySteps = 1000000; // hours: only a stop ends it
    session.SetTiming(t);
    session.SetDecoder(&decoder);
    session.SetDeviceAddress("127.0.0.1", 1);
    LogCapture log;
    session.startSession();
    session.startSession(); // a second start changes nothing
    ASSERT_TRUE(waitFor([&] { return log.contains("PyranoThread::run() Enter"); }));
    session.stopSession();
    EXPECT_FALSE(session.isRunning());
    EXPECT_EQ(log.count("PyranoThread::run() Enter"), 1);
    EXPECT_EQ(session.runningPasses(), 0);
    EXPECT_FALSE(session.GetHaiSiTcpThead()->isRunning());
}

// The pass waits on its socket in long slices: data, a request and a stop each end the wait,
// so nothing waits for the slice (an hour here) to run out.
TEST(SessionLifecycle, LongReceiveSliceStillReactsToDataRequestsAndStop)
{
    FakeSessionDecoder decoder;
    PyranoThread session;
    SessionTiming t = shortTiming();
    t.receiveWaitMs = 3600 * 1000;
    session.SetTiming(t);
    session.SetDecoder(&decoder);
    session.SetDeviceAddress("127.0.0.1", 1);
    const int port = freeUdpPort();
    session.SetLocalUdpPort(port);
    QUdpSocket camera;
    ASSERT_TRUE(camera.bind(QHostAddress(QHostAddress::LocalHost), 0));
    LogCapture log;
    session.startSession();
    ASSERT_TRUE(waitFor([&] { return session.runningPasses() == 1; }));
    ASSERT_TRUE(waitFor([&] {
        camera.writeDatagram(QByteArray(64, 'x'), QHostAddress::LocalHost, quint16(port));
        return session.udpStats().datagrams >= 3;
    }));
    session.SaveMtsFile(QDir::tempPath()); // nothing queued: the pass only reports it
    ASSERT_TRUE(waitFor([&] { return log.contains("Save Rec Files  0"); }));
    session.slot_Passfirewall(camera.localPort());
    ASSERT_TRUE(waitFor([&] { return camera.hasPendingDatagrams(); }));
    EXPECT_EQ(camera.receiveDatagram().data(), QByteArray("qsqus jkx"));
    session.stopSession();
    EXPECT_FALSE(session.isRunning());
}

// The stop in its three steps: the request returns while the thread still ends, the wait
// (here on a thread of its own) ends it, and only the finish, on the GUI thread, keeps the
// camera's global alarm rule and lets a start asked for meanwhile follow; a stop asked for
// again before the finish cancels that start.
TEST(SessionLifecycle, StopInStepsAndAStartMeanwhile)
{
    struct Case
    {
        const char *name;
        bool startMeanwhile;
        bool stopAgain;
    };
    const Case cases[] = {
        {"nothing else", false, false},
        {"a start meanwhile follows the finish", true, false},
        {"a start meanwhile, cancelled by a second stop", true, true},
    };
    const QString ip = QStringLiteral("127.0.0.1");
    const GlobalMtAlarm rule{2, 70.0, 5.0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSessionDecoder decoder;
        PyranoThread session;
        session.SetTiming(shortTiming());
        session.SetDecoder(&decoder);
        session.SetDeviceAddress(ip, 1);
        session.SetLocalUdpPort(freeUdpPort());
        LogCapture log;
        GlobalMtAlarmMap().insert(ip, rule);
        session.startSession();
        ASSERT_TRUE(waitFor([&] { return session.runningPasses() == 1; })) << "the session did not run";
        GlobalMtAlarmMap().insert(ip, GlobalMtAlarm{});

        EXPECT_TRUE(session.requestStop()) << "nothing left to wait for while the thread ran";
        EXPECT_TRUE(session.isStopping());
        if (c.startMeanwhile)
            session.startSession();
        int stops = 1;
        if (c.stopAgain) {
            session.requestStop();
            ++stops;
        }
        bool ended = false;
        std::thread waiter([&] { ended = session.waitForStop(); });
        waiter.join();
        EXPECT_TRUE(ended);
        EXPECT_FALSE(session.isRunning());
        EXPECT_FALSE(session.GetHaiSiTcpThead()->isRunning());
        EXPECT_EQ(GlobalMtAlarmMap().value(ip), GlobalMtAlarm{}) << "the rule was kept before the finish";
        EXPECT_EQ(log.count("PyranoThread::run() Enter"), 1) << "a start did not wait for the finish";
        for (int i = 0; i < stops; ++i)
            session.finishStop();
        EXPECT_FALSE(session.isStopping());
        EXPECT_EQ(GlobalMtAlarmMap().value(ip), rule) << "the finish did not keep the rule";
        const bool follows = c.startMeanwhile && !c.stopAgain;
        EXPECT_EQ(session.isRunning() || session.sessionStarted(), follows);
        if (follows) {
            EXPECT_TRUE(waitFor([&] { return log.count("PyranoThread::run() Enter") == 2; }))
                << "the start did not follow the finish";
        }
        session.stopSession();
        EXPECT_FALSE(session.isRunning());
    }
    GlobalMtAlarmMap().remove(ip);
}

TEST(SessionLifecycle, SdCardOpensOnlyAValidIpv4Address)
{
    UrlSink sink;
    QDesktopServices::setUrlHandler("ftp", &sink, "open");
    PyranoThread session;
    const struct
    {
        const char *ip;
        const char *url;
    } cases[] = {{"192.0.2.9", "ftp://192.0.2.9/"}, {"192.0.2.9/x", nullptr}, {"", nullptr},
                 {"host.example", nullptr}, {"1.2.3.4@evil", nullptr}};
    for (auto c : cases) {
        sink.urls.clear();
        session.SetDeviceAddress(c.ip, 1);
        session.slot_GoToSdCard();
        if (c.url) {
            ASSERT_EQ(sink.urls.size(), 1) << c.ip;
            EXPECT_EQ(sink.urls[0].toString(), QString(c.url));
        } else {
            EXPECT_TRUE(sink.urls.isEmpty()) << c.ip;
        }
    }
    QDesktopServices::unsetUrlHandler("ftp");
}

// Start/stop cycles while the camera streams, a data-link-like thread dispatches and the
// GUI side reads: ThreadSanitizer must find nothing.
TEST(SessionLifecycle, StartStopCyclesWithEveryProducer)
{
    QTemporaryDir dir;
    CamSim sim;
    const int port = sim.startCommand({"--udp-raw", "40", "--udp-raw-rate", "200", "--udp-realinfo", "3,2,1,5,2",
                                       "--udp-realinfo-count", "40", "--udp-realinfo-rate", "200",
                                       "--udp-mts", "500"});
    ASSERT_GT(port, 0);
    FakeSessionDecoder decoder;
    PyranoThread session;
    session.SetTiming(shortTiming());
    session.SetDecoder(&decoder);
    session.SetDeviceAddress("127.0.0.1", port);
    session.SetLocalUdpPort(freeUdpPort());
    std::atomic<bool> stop{false};
    const QByteArray packet = RealInfoPacket().build();
    const QByteArray raw(614400, '\x03');
    std::thread link([&] {
        while (!stop.load()) {
            session.buildMeasureObjects(4, packet.constData(), packet.size());
            session.buildMeasureObjects(1, raw.constData(), raw.size());
            session.buildMeasureObjects(3, raw.constData(), 100);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 50; ++i) {
        session.startSession();
        waitFor([&] { return session.runningPasses() > i || !session.isRunning(); }, 20000);
        session.slot_Passfirewall(9);
        session.SaveMtsFile(dir.path());
        MT_IMG_INFO info;
        session.GetImgInfo(&info);
        std::vector<MT_POINT> p;
        std::vector<MT_LINE> l;
        std::vector<MT_RECT> r;
        session.GetPublishedObjects(p, l, r);
        QCoreApplication::processEvents();
        session.stopSession();
    }
    stop = true;
    link.join();
    EXPECT_EQ(session.runningPasses(), 50);
    QThreadPool::globalInstance()->waitForDone();
}

#include "test_session_udp.moc"
