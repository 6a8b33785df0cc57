// The kind-0 measurement loop against the camera simulator: requests over TCP to the
// simulator's measurement port, the measurement stream as fragment frames to the session's
// UDP port.

#include "CamSim.h"
#include "CommandCodes.h"
#include "DataBaseThread.h"
#include "FakeSessionDecoder.h"
#include "LogCapture.h"
#include "PyranoThread.h"
#include "SessionTestSupport.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <atomic>
#include <memory>

namespace {

using SessionTest::freeUdpPort;
using SessionTest::shortTiming;
using SessionTest::waitFor;

// A TCP port nobody listens on.
int closedTcpPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QList<QJsonObject> recordsOf(const QString &path, const QString &kind)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : CamSim::records(path))
        if (r.value("link").toString() == "measure" && r.value("kind").toString() == kind)
            out << r;
    return out;
}

QList<qint64> requestCodes(const QString &path)
{
    QList<qint64> out;
    for (const QJsonObject &r : recordsOf(path, "request"))
        out << qint64(r.value("code").toDouble());
    return out;
}

// The simulator's pattern bytes: byte i is (i x 131 + seed) mod 256.
QByteArray simPattern(int size, int seed = 7)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char(((i % 256) * 131 + seed) & 0xFF);
    return out;
}

QString sqlite(const QString &db, const QString &statement)
{
    QProcess p;
    p.start("sqlite3", {db, statement});
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TcpSessionTiming fastTcpTiming()
{
    TcpSessionTiming t;
    t.retryStepMs = 2;
    t.retrySteps = 5;
    t.requestPauseMs = 1;
    return t;
}

// A kind-0 session, its simulator and the simulator's record file.
struct Rig
{
    QTemporaryDir dir;
    QString record = dir.path() + "/rec.jsonl";
    FakeSessionDecoder decoder;
    PyranoThread session;
    CamSim sim;
    int udpPort = freeUdpPort();
    int measurePort = 0;

    Rig() { decoder.kind = 0; }

    bool startSim(const QStringList &extra)
    {
        QStringList args{"--no-command", "--measure-port", "0", "--record", record, "--mo-udp-port",
                         QString::number(udpPort)};
        if (!sim.start(args + extra))
            return false;
        measurePort = sim.waitLine("camsim measure port ").toInt();
        return measurePort > 0;
    }
    void startSession(int port = -1)
    {
        session.SetTiming(shortTiming());
        session.SetTcpTiming(fastTcpTiming());
        session.SetDecoder(&decoder);
        session.SetLocalUdpPort(udpPort);
        session.SetDeviceAddress("127.0.0.1", port < 0 ? measurePort : port);
        session.startSession();
    }
    int count(qint64 code) { return int(requestCodes(record).count(code)); }
};

TEST(TcpSession, FirstRequestsWarmUpAndProcessing)
{
    Rig rig;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "block:30,raw:1,cal:100:1,block:5", "--mo-udp-repeat"}));
    std::atomic<int> rulers{0}, published{0}, lastRule{-1};
    QObject::connect(&rig.session, &PyranoThread::signal_updateRulerIndex, [&](int rule) {
        lastRule = rule;
        ++rulers;
    });
    QObject::connect(&rig.session, &PyranoThread::signal_UpdateTempObj2View, [&] { ++published; });
    rig.startSession();
    ASSERT_TRUE(waitFor([&] { return rig.session.GetRawFrameCount() > 0 && published.load() > 0; }));

    // The first requests, in order: device information, then the queued DSP synchronisation,
    // local time, contrast and brightness 128.
    const QList<qint64> codes = requestCodes(rig.record);
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_EQ(codes.first(), qint64(COMMAND_GET_DEV_INFO));
    const int localTime = codes.indexOf(COMMAND_SET_LOCAL_TIME);
    const int contrast = codes.indexOf(COMMAND_SET_IMG_GAIN);
    const int brightness = codes.indexOf(COMMAND_SET_IMG_BRIGHT);
    EXPECT_GT(localTime, 0);
    EXPECT_GT(contrast, localTime);
    EXPECT_GT(brightness, contrast);
    for (const QJsonObject &r : recordsOf(rig.record, "request")) {
        const qint64 code = qint64(r.value("code").toDouble());
        if (code == COMMAND_SET_IMG_GAIN || code == COMMAND_SET_IMG_BRIGHT) {
            EXPECT_EQ(r.value("payload").toString(), "80000000");
        }
    }
    // Three announcement passes per connection (the queued synchronisation adds one or two).
    EXPECT_EQ(rig.count(COMMAND_REALTIME_OBJECT_MTINFO), 3);
    EXPECT_GE(rig.count(COMMAND_SYNC_DSP), 4);

    // Processing: the object table, image size, palette signal, raw frame in the image.
    const MtObjectCount count = rig.session.GetObjectCount();
    EXPECT_TRUE(count.valid());
    EXPECT_EQ(count.points, 2);
    EXPECT_EQ(count.lines, 1);
    EXPECT_EQ(count.rects, 1);
    int w = 0, h = 0;
    rig.session.GetImageSize(w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 24);
    EXPECT_EQ(lastRule.load(), 3);
    EXPECT_EQ(published.load(), 1);
    EXPECT_EQ(rig.session.GetStoredRawFrame(), simPattern(32 * 24 * 2));
    std::vector<MT_POINT> points;
    std::vector<MT_LINE> lines;
    std::vector<MT_RECT> rects;
    ASSERT_TRUE(rig.session.GetPublishedObjects(points, lines, rects));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[1].Temper, 21.0f);
    rig.session.stopSession();
    // The simulator records what it has read on its own time: wait for the save to land, then
    // it must be the last request (sent before the sockets closed).
    QList<qint64> recorded;
    ASSERT_TRUE(waitFor([&] {
        recorded = requestCodes(rig.record);
        return recorded.contains(qint64(COMMAND_SET_MT_PARA_SAVE));
    }, 30000)) << "the simulator did not record the save request within 30 s";
    EXPECT_EQ(recorded.last(), qint64(COMMAND_SET_MT_PARA_SAVE));
}

// Receives during the warm-up feed the client only: the 42nd receive is the first one
// processed.
TEST(TcpSession, FortyOneReceivesAreNotProcessed)
{
    for (int limit : {41, 42}) {
        SCOPED_TRACE(limit);
        Rig rig;
        ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "block:100", "--mo-udp-limit", QString::number(limit)}));
        rig.startSession();
        ASSERT_TRUE(waitFor([&] { return rig.session.tcpReceives() == limit; }));
        ASSERT_TRUE(waitFor([&] { return recordsOf(rig.record, "udp").size() == limit; }));
        if (limit == 42)
            ASSERT_TRUE(waitFor([&] { return rig.session.processedReplies() == 1; }));
        else
            EXPECT_EQ(rig.session.processedReplies(), 0);
        rig.session.stopSession();
    }
}

// Requests stored while the loop waits for the camera go out together on the first pass
// of the connection, in the loop's order; a virtual key of -1 sends nothing.
TEST(TcpSession, PendingRequestsInPassOrder)
{
    Rig rig;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "block:1"}));
    LogCapture log;
    rig.startSession(closedTcpPort());
    ASSERT_TRUE(waitFor([&] { return log.contains(" Mt Task In "); }));
    PyranoThread &s = rig.session;
    // Stored in an order different from the sending one.
    s.SetDistance(2.96f);
    s.SetEmissivity(0.95f);
    s.SetReflTemp(21.5f);
    s.slotSetTempRevise(0.5f);
    s.SetRelativeHumidity(1.2f); // out of range: dropped
    s.SetRelativeHumidity(0.455f);
    s.DoZero();
    s.SetAgcModeAndHistMaxMinTemper(1, 40.0f, 10.0f);
    s.SendVirtualKey(-1);
    const unsigned char account[64] = {'a', 'd', 'm'};
    s.Cmd_SetAccount(account);
    const unsigned char net[13] = {192, 0, 2, 5};
    s.Cmd_SaveNetInfo(net);
    s.Cmd_Reboot();
    s.SetColorRule(4);
    s.sendVideoFps(15);
    s.sendRawFps(2.5f);
    s.SetDeviceAddress("127.0.0.1", rig.measurePort);
    ASSERT_TRUE(waitFor([&] { return rig.count(COMMAND_HUMIDITY) > 0; }));

    const QList<qint64> expected{COMMAND_TRANS_ORIDATA, COMMAND_SET_VIDEO_FRAME_RATE, COMMAND_SET_COLORRULE,
                                 COMMAND_SET_IP_ADDR, COMMAND_SET_USER_PASSWORD, COMMAND_SET_REBOOT,
                                 COMMAND_DOZERO, COMMAND_AGC_MODE, COMMAND_SET_USER_TEMPER_REVISE,
                                 COMMAND_EMISSIVITY, COMMAND_BK_TEMPER, COMMAND_DISTANT, COMMAND_HUMIDITY};
    QList<qint64> seen;
    QMap<qint64, QString> payloads;
    for (const QJsonObject &r : recordsOf(rig.record, "request")) {
        const qint64 code = qint64(r.value("code").toDouble());
        if (expected.contains(code) && !seen.contains(code)) {
            seen << code;
            payloads[code] = r.value("payload").toString();
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(payloads[COMMAND_TRANS_ORIDATA], "19");       // 2.5 fps x 10
    EXPECT_EQ(payloads[COMMAND_SET_VIDEO_FRAME_RATE], "0f");
    EXPECT_EQ(payloads[COMMAND_SET_REBOOT], "01");
    EXPECT_EQ(payloads[COMMAND_DISTANT], "1e000000");        // 30 tenths
    EXPECT_EQ(payloads[COMMAND_HUMIDITY], "2e");             // 46 %
    EXPECT_EQ(rig.count(COMMAND_VIRTUAL_KEYBOARD), 0);
    EXPECT_EQ(rig.count(COMMAND_HUMIDITY), 1);
    rig.session.stopSession();
}

// The operator's object alarms wait for the loop and leave once each, in the camera's alarm
// numbering (interface modes 1, 3, 2 are the camera's 0, 2, 1).
TEST(TcpSession, ObjectAlarmsLeaveOnceInCameraNumbering)
{
    Rig rig;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "stream:2"}));
    rig.startSession();
    // The requests act on the camera's records, which the client holds from the second
    // processed reply on.
    ASSERT_TRUE(waitFor([&] { return rig.session.processedReplies() > 1; }));
    PyranoThread &s = rig.session;
    s.slot_AlarmPoint(0, 1, 50.0f, 10.0f);
    s.slot_AlarmLine(0, 3, 40.0f, 5.0f);
    s.slot_AlarmRect(0, 2, 70.0f, 20.0f);
    ASSERT_TRUE(waitFor([&] {
        return rig.count(COMMAND_SET_POINT_ALARM_INFO) > 0 && rig.count(COMMAND_SET_LINE_ALARM_INFO) > 0
            && rig.count(COMMAND_SET_RECT_ALARM_INFO) > 0;
    }));
    const QMap<qint64, QString> modes{{COMMAND_SET_POINT_ALARM_INFO, "0000000000"},
                                      {COMMAND_SET_LINE_ALARM_INFO, "0002000000"},
                                      {COMMAND_SET_RECT_ALARM_INFO, "0001000000"}};
    QMap<qint64, int> sent;
    for (const QJsonObject &r : recordsOf(rig.record, "request")) {
        const qint64 code = qint64(r.value("code").toDouble());
        if (!modes.contains(code))
            continue;
        ++sent[code];
        // Object index 0, then the alarm block with the mode first.
        EXPECT_TRUE(r.value("payload").toString().startsWith(modes[code])) << code;
    }
    for (auto it = modes.cbegin(); it != modes.cend(); ++it)
        EXPECT_EQ(sent.value(it.key()), 1) << it.key();
    EXPECT_FALSE(s.isAlarmRequestPending(PyranoThread::AlarmPointObject));
    EXPECT_FALSE(s.isAlarmRequestPending(PyranoThread::AlarmRectObject));
    rig.session.stopSession();
}

// Object changes act on the camera's records held by the client: deletions first, in
// ascending order, a point to (0,0) and a line or box to (0,0)-(1,1), switched off; then
// the lists, switched on when the low 16 bits of the flag are 1.
TEST(TcpSession, ObjectDeletionsAndLists)
{
    Rig rig;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "stream:2"}));
    rig.startSession();
    // The TCP client takes the camera's records at each receive, before the reply is
    // processed: from the second processed reply on it holds them.
    ASSERT_TRUE(waitFor([&] { return rig.session.processedReplies() > 1; }));
    PointInfo p;
    p.index = 0;
    p.spot.stPt = MtXY{5, 6};
    p.spot.CtrlFlag = 0x10001; // low half 1: on
    LineInfo l;
    l.index = 0;
    l.line.StartPt = MtXY{7, 8};
    l.line.EndPt = MtXY{9, 10};
    l.line.CtrlFlag = 2; // off
    LogCapture log;
    rig.session.DeleteMtObjects({1, 0}, {0}, {0});
    rig.session.SetMtObjects({p}, {l}, {});
    ASSERT_TRUE(waitFor([&] { return rig.count(COMMAND_SET_LINE_POSITION) == 2; }))
        << rig.count(COMMAND_SET_POINT_POSITION) << " " << rig.count(COMMAND_SET_RECT_POSITION) << " "
        << log.joined().toStdString();
    QStringList seen;
    for (const QJsonObject &r : recordsOf(rig.record, "request")) {
        const qint64 code = qint64(r.value("code").toDouble());
        const QString payload = r.value("payload").toString();
        // index, then CtrlFlag (4 bytes) and the first position (x, y)
        if (code == COMMAND_SET_POINT_POSITION || code == COMMAND_SET_LINE_POSITION || code == COMMAND_SET_RECT_POSITION)
            seen << QString("%1 %2").arg(code).arg(payload.left(2 + 8 + 8 + (code == COMMAND_SET_POINT_POSITION ? 0 : 8)));
    }
    const QString point = QString::number(COMMAND_SET_POINT_POSITION), line = QString::number(COMMAND_SET_LINE_POSITION),
                  rect = QString::number(COMMAND_SET_RECT_POSITION);
    EXPECT_EQ(seen, (QStringList{point + " 00" "00000000" "00000000", point + " 01" "00000000" "00000000",
                                 line + " 00" "00000000" "00000000" "01000100", rect + " 00" "00000000" "00000000" "01000100",
                                 point + " 00" "01000000" "05000600", line + " 00" "00000000" "07000800" "09000a00"}));
    rig.session.stopSession();
}

// Frames of the command queue go out one per pass, all of them, in queue order.
TEST(TcpSession, CommandQueueDrainsInOrder)
{
    Rig rig;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "block:1"}));
    rig.startSession();
    ASSERT_TRUE(waitFor([&] { return rig.count(COMMAND_SET_IMG_BRIGHT) > 0; }));
    for (int i = 1; i <= 6; ++i)
        rig.session.SetStallIndex(i);
    ASSERT_TRUE(waitFor([&] { return rig.count(COMMAND_SET_MT_STALL) == 6; }));
    QStringList stalls;
    for (const QJsonObject &r : recordsOf(rig.record, "request"))
        if (qint64(r.value("code").toDouble()) == COMMAND_SET_MT_STALL)
            stalls << r.value("payload").toString();
    EXPECT_EQ(stalls, (QStringList{"01", "02", "03", "04", "05", "06"}));
    rig.session.stopSession();
}

// The camera closes the link: the session asks for a reconnection, drops what was pending
// and starts over with the first requests on a new connection.
TEST(TcpSession, LostLinkReconnectsWithFirstRequests)
{
    Rig rig;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "block:1", "--mo-close-once",
                              QString::number(COMMAND_SET_IMG_BRIGHT)}));
    std::atomic<int> reconnects{0};
    QObject::connect(&rig.session, &PyranoThread::signal_requestReconnectDevice_Mt, [&] { ++reconnects; });
    rig.startSession();
    // The camera's close may reach the session after it is connected again, which costs one
    // more reconnection on a loaded machine.
    ASSERT_TRUE(waitFor([&] { return recordsOf(rig.record, "connect").size() >= 2 && rig.count(COMMAND_SET_IMG_BRIGHT) >= 2; }));
    EXPECT_GE(reconnects.load(), 1);
    EXPECT_EQ(rig.count(COMMAND_GET_DEV_INFO) >= 2, true);
    ASSERT_TRUE(waitFor([&] { return rig.count(COMMAND_REALTIME_OBJECT_MTINFO) >= 6; }));
    rig.session.stopSession();
    // At most three announcement passes per connection; the first one had all three.
    QList<int> announcements;
    for (const QJsonObject &r : CamSim::records(rig.record)) {
        if (r.value("kind").toString() == "connect")
            announcements << 0;
        else if (!announcements.isEmpty() && r.value("kind").toString() == "request"
                 && qint64(r.value("code").toDouble()) == COMMAND_REALTIME_OBJECT_MTINFO)
            ++announcements.last();
    }
    ASSERT_GE(announcements.size(), 2);
    EXPECT_EQ(announcements.first(), 3);
    for (int a : announcements)
        EXPECT_LE(a, 3);
    // The second connection begins with the device-information request again.
    const QList<QJsonObject> all = CamSim::records(rig.record);
    int connects = 0;
    bool firstAfter = false;
    for (const QJsonObject &r : all) {
        if (r.value("kind").toString() == "connect")
            ++connects;
        else if (connects == 2 && r.value("kind").toString() == "request") {
            firstAfter = qint64(r.value("code").toDouble()) == COMMAND_GET_DEV_INFO;
            break;
        }
    }
    EXPECT_TRUE(firstAfter);
    rig.session.stopSession();
}

// The session's UDP port is taken: the failed bind is logged, requests still go out,
// nothing is received.
TEST(TcpSession, BusyUdpPortOnlySends)
{
    Rig rig;
    // Held from the moment it is chosen: a port freed and taken again could meanwhile go
    // to another test running beside this one.
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    rig.udpPort = holder.localPort();
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "stream:2"}));
    LogCapture log;
    rig.startSession();
    ASSERT_TRUE(waitFor([&] { return rig.count(COMMAND_SET_IMG_BRIGHT) > 0; }));
    EXPECT_TRUE(log.contains("cannot bind UDP port"));
    rig.session.stopSession();
    EXPECT_EQ(rig.session.tcpReceives(), 0);
}

// Special debug mode opens no socket and only reports the port.
TEST(TcpSession, SpecialDebugOpensNoSocket)
{
    Rig rig;
    ASSERT_TRUE(rig.startSim({}));
    QStringList messages;
    QObject::connect(&rig.session, &PyranoThread::logMsg, &rig.session, [&](const QString &m) { messages << m; }); // queued to this thread
    LogCapture log;
    rig.session.SetSpecialDebug(true);
    rig.startSession();
    ASSERT_TRUE(waitFor([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages.first(), "SpecialDebug" + QString::number(rig.udpPort));
    EXPECT_TRUE(log.contains("Start Special Debug"));
    rig.session.stopSession();
    EXPECT_TRUE(recordsOf(rig.record, "connect").isEmpty());
    EXPECT_EQ(messages.size(), 1);
}

// A stop while the loop waits to retry a failed connection ends it at once: with hours of
// retry steps only an early exit can end it.
TEST(TcpSession, StopDuringRetryWait)
{
    Rig rig;
    TcpSessionTiming t = fastTcpTiming();
    t.retryStepMs = 20;
    t.retrySteps = 1000000;
    LogCapture log;
    rig.session.SetTiming(shortTiming());
    rig.session.SetTcpTiming(t);
    rig.session.SetDecoder(&rig.decoder);
    rig.session.SetDeviceAddress("127.0.0.1", closedTcpPort());
    rig.session.startSession();
    ASSERT_TRUE(waitFor([&] { return log.contains(" Mt Task In "); }));
    rig.session.stopSession();
    EXPECT_FALSE(rig.session.isRunning());
    EXPECT_TRUE(log.contains(" Mt Task out "));
}

// 40 chunks waiting in the client's 40 slots become 40 files equal to what the camera sent;
// a save with none waiting writes nothing.
TEST(TcpSession, MtsSaveWritesEveryChunk)
{
    Rig rig;
    QTemporaryDir out, none;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "block:25,mts:3000:40,stream:2", "--mo-mts-dir", rig.dir.path()}));
    rig.startSession();
    ASSERT_TRUE(waitFor([&] { return rig.session.tcpReceives() >= 25 * 2 + 40 * 4 && rig.session.processedReplies() > 0; }));
    rig.session.SaveMtsFile(out.path() + "/");
    ASSERT_TRUE(waitFor([&] { return QDir(out.path()).entryList(QDir::Files).size() == 40; }));
    rig.session.stopSession(); // joins the writers
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        QFile written(out.path() + QString("/127.0.0.1-%1.MTC").arg(n));
        QFile sent(rig.dir.path() + QString("/chunk-%1.bin").arg(n));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), sent.readAll());
    }
}

TEST(TcpSession, MtsSaveWithNoChunkOnlyLowersTheRequest)
{
    Rig rig;
    QTemporaryDir none;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "stream:2"}));
    LogCapture log;
    rig.startSession();
    ASSERT_TRUE(waitFor([&] { return rig.session.processedReplies() > 0; }));
    const int before = rig.session.processedReplies();
    rig.session.SaveMtsFile(none.path());
    ASSERT_TRUE(waitFor([&] { return rig.session.processedReplies() > before + 2; }));
    rig.session.stopSession();
    EXPECT_TRUE(QDir(none.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(log.contains("Get Mts File"));
}

// With saving on, every enabled object's values of a processed reply reach the store.
TEST(TcpSession, ObjectValuesReachTheDataFlowStore)
{
    TempAppDir app;
    DataBaseThread store;
    store.startStore();
    Rig rig;
    ASSERT_TRUE(rig.startSim({"--mo-udp-plan", "stream:2"}));
    rig.session.SetDataFlowStore(&store);
    rig.session.SetAutoSaveDataFlow(true);
    rig.startSession();
    const QString db = app.file("kxoiData.db");
    ASSERT_TRUE(waitFor([&] { return sqlite(db, "select count(*) from DataFlow").toInt() >= 31; }));
    rig.session.stopSession();
    store.stopStore();
    EXPECT_EQ(sqlite(db, "select count(distinct ip) from DataFlow"), "1");
    EXPECT_EQ(sqlite(db, "select ip from DataFlow limit 1"), "127.0.0.1");
    // Spot 1 at 21 degrees, lines and boxes with their own maximum, minimum and average.
    EXPECT_EQ(sqlite(db, "select distinct max||','||min||','||avg from DataFlow where flagType=0 and flagIndex=1"),
              "21.0,21.0,21.0");
    EXPECT_EQ(sqlite(db, "select distinct round(max,2)||','||min from DataFlow where flagType=1"), "36.26,30.0");
    EXPECT_EQ(sqlite(db, "select count(distinct flagType) from DataFlow"), "3");
}

} // namespace
