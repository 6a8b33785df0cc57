// The command channel against the camera simulator on loopback: the greeting with its exact
// requests and payloads (correction table included), heart-beats on their grid, giving up a
// silent camera, breaks and reconnects, stopping during the back-off.
#include "ChannelTestSupport.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"

#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ChannelTest;

namespace {

QString f32hex(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(bits >> (8 * i));
    return QString::fromLatin1(b.toHex());
}

QString u16hex(uint16_t v)
{
    QByteArray b(2, 0);
    b[0] = char(v & 0xFF);
    b[1] = char(v >> 8);
    return QString::fromLatin1(b.toHex());
}

// The alarm block of the greeting: type 0, flag 0x30, T as both limits, the rest 0.
QString alarmHex(float t)
{
    return "00000000" "30000000" + f32hex(t) + f32hex(t) + "0000000000000000";
}

struct Fixture
{
    TempAppDir appDir;
    QTemporaryDir dir;
    CamSim sim;
    LogCapture log;
    QString record() const { return dir.filePath("record.jsonl"); }
    int start(QStringList args)
    {
        args << "--record" << record();
        return sim.startCommand(args);
    }
};

ChannelTiming fastTiming(int heartBeatMs)
{
    ChannelTiming t;
    t.heartBeatMs = heartBeatMs;
    t.connectTimeoutMs = 1000;
    t.retryPauseSteps = 5;
    t.retryStepMs = 10;
    return t;
}

// Requests of connection `index` other than heart-beats, as "code:payload".
QStringList greetingOf(const QList<SimEvent> &events, int index = 0)
{
    QStringList out;
    for (const SimEvent &e : requestsOfConnection(events, index))
        if (e.code != 0x80000103u)
            out << QString("%1:%2").arg(e.code, 0, 16).arg(e.payload);
    return out;
}

int heartBeatsOf(const QList<SimEvent> &events, int index)
{
    int n = 0;
    for (const SimEvent &e : requestsOfConnection(events, index))
        n += e.code == 0x80000103u;
    return n;
}

class ChannelLink : public ::testing::Test
{
protected:
    void TearDown() override { resetProgramSettings(); }
};

} // namespace

TEST_F(ChannelLink, GreetingAndCorrectionTables)
{
    struct Case
    {
        const char *name;
        bool aiMt;
        const char *file; // nullptr: no "td.tdp"
        QString table;    // expected payload of 20016, empty: none sent
        QStringList logs; // exact lines expected
    };
    QString sixteen;
    QByteArray twenty;
    for (int i = 0; i < 20; ++i) {
        twenty += QByteArray::number(i) + ".5," + QByteArray::number(-i) + "\n";
        if (i < 16)
            sixteen += f32hex(i + 0.5f) + f32hex(float(-i));
    }
    const QString three = f32hex(1.5f) + f32hex(2.5f) + f32hex(-3.f) + f32hex(4.f) + f32hex(5.25f) + f32hex(6.f);
    const std::vector<Case> cases = {
        {"three valid lines", true, "1.5,2.5\n-3,4\n  5.25, 6", three,
         {"Reruvere-VID: find camera data, ready save...", "Reruvere-VID: save camera data  3"}},
        {"trailing newline", true, "1.5,2.5\n-3,4\n  5.25, 6\n", three, {"Reruvere-VID: save camera data  3"}},
        {"text after the numbers", true, "1.5,2.5 degrees\n-3,4;x\n5.25,6", three, {"Reruvere-VID: save camera data  3"}},
        {"twenty lines", true, twenty.constData(), sixteen, {"Reruvere-VID: save camera data  16"}},
        {"empty middle line", true, "1,2\n\n3,4\n", QString(),
         {"Reruvere-VID: find incorrect camera data line: 1", "Reruvere-VID: not save camera data  1 0"}},
        {"blank before the comma", true, "1.0 ,2.0\n", QString(),
         {"Reruvere-VID: find incorrect camera data line: 0", "Reruvere-VID: not save camera data  0 0"}},
        {"semicolon", true, "1;2\n", QString(), {"Reruvere-VID: find incorrect camera data line: 0"}},
        {"second number missing", true, "1,2\n3,x\n", QString(), {"Reruvere-VID: find incorrect camera data line: 1"}},
        {"empty file", true, "", QString(), {"Reruvere-VID: not save camera data  0 1"}},
        {"no file", true, nullptr, QString(), {}},
        {"correction off", false, "1.5,2.5\n", QString(), {"Reruvere-VID:  EnableCorrectTable  false"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.file) {
            QFile file(f.appDir.file("td.tdp"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        AiMt = c.aiMt;
        HighTemp = 36.6;
        ProgramSettings::publish(); // as the GUI thread does after a change
        const int port = f.start({});
        ASSERT_GT(port, 0);
        HaiSiTcpThead channel;
        channel.setTiming(fastTiming(60));
        channel.setDeviceAddress("127.0.0.1", port);
        channel.setLocalUdpPort(40123);
        // Queued while no connection exists: dropped when the connection is made.
        channel.Send_GetDeviceInfo();
        channel.startThread();
        // The first heart-beat leaves after every greeting frame.
        ASSERT_TRUE(waitFor([&] { return heartBeatsOf(simEvents(f.record()), 0) >= 1; }, 5000));
        channel.stopThread();

        QStringList expected = {
            "80000012:" + u16hex(40123), "80000038:", "8000000f:", "2769:", "2736:" + alarmHex(36.6f),
            QString("4e2e:") + (c.aiMt ? "01" : "00"),
        };
        if (!c.table.isEmpty())
            expected << "4e30:" + c.table;
        EXPECT_EQ(greetingOf(simEvents(f.record())), expected);
        const QStringList lines = f.log.lines();
        for (const QString &l : c.logs)
            EXPECT_TRUE(lines.contains(l)) << l.toStdString();
        if (!c.file) {
            EXPECT_EQ(f.log.count("camera data"), 0);
        }
    }
}

TEST_F(ChannelLink, HeartBeatsOnTheirGridAndUnlogged)
{
    Fixture f;
    const int port = f.start({});
    ASSERT_GT(port, 0);
    HaiSiTcpThead channel;
    channel.setTiming(fastTiming(40));
    channel.setDeviceAddress("127.0.0.1", port);
    QElapsedTimer running;
    running.start();
    channel.startThread();
    ASSERT_TRUE(waitFor([&] { return heartBeatsOf(simEvents(f.record()), 0) >= 12; }, 5000));
    channel.stopThread();
    const qint64 ranMs = running.elapsed();

    QList<double> times;
    for (const SimEvent &e : requestsOfConnection(simEvents(f.record()), 0))
        if (e.code == 0x80000103u) {
            EXPECT_EQ(e.payload, "");
            times << e.t;
        }
    ASSERT_GE(times.size(), 12);
    // Never two beats at once: beats at least 40 ms apart fit the time the channel ran at
    // most once per 40 ms. (The simulator's read times are no measure of the gaps: one late
    // read makes the next gap look short however the beats were sent.)
    EXPECT_LE(times.size() - 1, ranMs / 40) << ranMs << " ms";
    // On the grid and not on a multiple of it, with room for a loaded machine.
    const double mean = (times.last() - times.first()) / (times.size() - 1);
    EXPECT_LT(mean, 0.075);
    // Heart-beats go out without a send line; the greeting frames each log one.
    EXPECT_EQ(f.log.count("Cmd=0x80000103"), 0);
    EXPECT_TRUE(f.log.lines().contains("Reruvere-VID: Send CmdPacket len=10 Cmd=0x8000000f CmdType=COMMAND_GET_DEVICE_INFO"));
    EXPECT_TRUE(f.log.lines().contains("Reruvere-VID: Send CmdPacket len=11 Cmd=0x4e2e CmdType="));
    EXPECT_TRUE(f.log.lines().contains("Reruvere-VID:  haisiSocketTcp.close() --------------------"));
}

TEST_F(ChannelLink, SilentCameraIsGivenUpAtTheThirtyFirstHeartBeat)
{
    Fixture f;
    const int port = f.start({"--fault", "silence"});
    ASSERT_GT(port, 0);
    HaiSiTcpThead channel;
    channel.setTiming(fastTiming(10)); // miss limit stays 30
    channel.setDeviceAddress("127.0.0.1", port);
    SignalLog spy(channel);
    channel.startThread();
    ASSERT_TRUE(waitFor([&] { return connections(simEvents(f.record())) >= 2; }, 10000));
    channel.stopThread();

    EXPECT_EQ(f.log.count("Reruvere-VID: HaiTcpThead Heart Break Error!"), 1 + (connections(simEvents(f.record())) > 2));
    // 30 heart-beats written; the 31st is the one that finds the counter exhausted.
    EXPECT_EQ(heartBeatsOf(simEvents(f.record()), 0), 30);
    EXPECT_GE(spy.count("EnableMutiDataThread(false)"), 1);
    EXPECT_GE(spy.count("SuccessConnect"), 2);
}

TEST_F(ChannelLink, OneReplyResetsTheMissCounter)
{
    Fixture f;
    // Only the 10th heart-beat of each connection is answered (0x1102).
    const int port = f.start({"--heartbeat", "10"});
    ASSERT_GT(port, 0);
    HaiSiTcpThead channel;
    channel.setTiming(fastTiming(25));
    channel.setDeviceAddress("127.0.0.1", port);
    channel.startThread();
    ASSERT_TRUE(waitFor([&] { return connections(simEvents(f.record())) >= 2; }, 15000));
    channel.stopThread();
    EXPECT_EQ(heartBeatsOf(simEvents(f.record()), 0), 40);
    EXPECT_GE(f.log.count("Reruvere-VID: HaiTcpThead Heart Break Error!"), 1);
}

TEST_F(ChannelLink, ClosedSocketBreaksAndReconnects)
{
    Fixture f;
    const int port = f.start({"--fault", "disconnect"});
    ASSERT_GT(port, 0);
    HaiSiTcpThead channel;
    channel.setTiming(fastTiming(1000));
    channel.setDeviceAddress("127.0.0.1", port);
    SignalLog spy(channel);
    channel.startThread();
    ASSERT_TRUE(waitFor([&] { return connections(simEvents(f.record())) >= 3; }, 10000));
    channel.stopThread();
    EXPECT_GE(f.log.count("Reruvere-VID: HaiTcpThead Tcp Break!"), 2);
    EXPECT_EQ(f.log.count("Heart Break"), 0);
    const QStringList names = spy.names();
    ASSERT_GE(names.size(), 4);
    EXPECT_EQ(names[0], "SuccessConnect");
    EXPECT_EQ(names[1], "EnableMutiDataThread(false)");
    EXPECT_EQ(names[2], "SuccessConnect");
    // Every connection greets afresh.
    EXPECT_EQ(requestsOfConnection(simEvents(f.record()), 1).value(0).code, 0x80000012u);
}

TEST_F(ChannelLink, StopDuringTheBackOffReturnsPromptly)
{
    // A port nobody listens on: every attempt is refused at once, then the 2 s pause runs.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len), 0);
    ::close(fd);

    LogCapture log;
    HaiSiTcpThead channel; // default timing: 100 steps of 20 ms
    EXPECT_EQ(channel.timing().retryPauseSteps * channel.timing().retryStepMs, 2000);
    // A pause of a minute in the same 20 ms steps: a stop that waited for it would show.
    ChannelTiming t = channel.timing();
    t.retryPauseSteps = 3000;
    channel.setTiming(t);
    channel.setDeviceAddress("127.0.0.1", ntohs(a.sin_port));
    SignalLog spy(channel);
    channel.startThread();
    ASSERT_TRUE(waitFor([&] { return log.count("HaiTcpThead Thread Ready Connect") >= 1; }, 5000));
    // Time for the refusal to come back, so that the stop finds the thread in its pause (the
    // refused attempt shows in no log line or state; a stop before it only tests less).
    QThread::msleep(300);
    QElapsedTimer timer;
    timer.start();
    channel.stopThread();
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_FALSE(channel.isRunning());
    EXPECT_EQ(log.count("HaiTcpThead Thread Ready Connect"), 1);
    EXPECT_TRUE(spy.names().isEmpty()) << spy.names().join(",").toStdString();
    EXPECT_EQ(log.count("HaiTcpThead Out"), 1);
}

TEST_F(ChannelLink, ReconnectsAfterAConnectTimeOut)
{
    // A listener whose accept queue is full: new connection attempts get no answer, so the
    // channel's attempt times out. Then the queue is emptied and the next attempt succeeds.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len), 0);
    std::vector<int> fillers;
    bool full = false;
    for (int i = 0; i < 8 && !full; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
        pollfd p{s, POLLOUT, 0};
        full = ::poll(&p, 1, 200) == 0;
        fillers.push_back(s);
    }
    if (!full) {
        for (int s : fillers)
            ::close(s);
        ::close(listener);
        GTEST_SKIP() << "the loopback listener never stopped answering; a connect time-out cannot be made here";
    }

    LogCapture log;
    HaiSiTcpThead channel;
    ChannelTiming t = fastTiming(1000);
    t.connectTimeoutMs = 200;
    channel.setTiming(t);
    channel.setDeviceAddress("127.0.0.1", ntohs(a.sin_port));
    SignalLog spy(channel);
    channel.startThread();
    ASSERT_TRUE(waitFor([&] { return log.count("HaiTcpThead Thread Ready Connect") >= 2; }, 5000));
    EXPECT_EQ(spy.count("SuccessConnect"), 0);
    // Empty the accept queue and keep accepting.
    for (int s : fillers)
        ::close(s);
    int accepted = -1;
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000 && received.size() < 10) {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            const int s = ::accept(listener, nullptr, nullptr);
            if (s >= 0) {
                if (accepted >= 0)
                    ::close(accepted);
                accepted = s;
            }
        }
        if (accepted >= 0) {
            char buf[256];
            pollfd q{accepted, POLLIN, 0};
            if (::poll(&q, 1, 20) > 0) {
                const ssize_t n = ::read(accepted, buf, sizeof buf);
                if (n > 0)
                    received.append(buf, int(n));
            }
        }
    }
    EXPECT_TRUE(waitFor([&] { return spy.count("SuccessConnect") >= 1; }, 2000));
    channel.stopThread();
    if (accepted >= 0)
        ::close(accepted);
    ::close(listener);
    // The first frame of the new connection is the greeting's UDP-port request.
    ASSERT_GE(received.size(), 10);
    EXPECT_EQ(uint8_t(received[0]), 0xFF);
    EXPECT_EQ(received.mid(4, 4), QByteArray::fromHex("12000080"));
}

TEST_F(ChannelLink, WrittenRawBytesReachTheCameraAndStopHeartBeats)
{
    Fixture f;
    const int port = f.start({});
    ASSERT_GT(port, 0);
    HaiSiTcpThead channel;
    channel.setTiming(fastTiming(20));
    channel.setDeviceAddress("127.0.0.1", port);
    channel.startThread();
    ASSERT_TRUE(waitFor([&] { return heartBeatsOf(simEvents(f.record()), 0) >= 2; }, 5000));
    EXPECT_TRUE(channel.heartBeatEnabled());
    channel.writeRawData("\x01\x02\x03", 3);
    ASSERT_TRUE(waitFor([&] { return !channel.heartBeatEnabled(); }, 2000));
    const int before = heartBeatsOf(simEvents(f.record()), 0);
    QThread::msleep(150);
    channel.stopThread();
    const QList<SimEvent> events = simEvents(f.record());
    EXPECT_LE(heartBeatsOf(events, 0), before + 1);
    bool sawRaw = false;
    for (const QJsonObject &o : CamSim::records(f.record()))
        sawRaw |= o.value("kind").toString() == "garbage" && o.value("hex").toString() == "010203";
    EXPECT_TRUE(sawRaw);
}

// The connected link waits on its event loop, not on a poll: a stop and a queued request
// end the wait at once however far the next heart-beat is, and a gap between frames holds.
TEST_F(ChannelLink, StopAndQueuedRequestsWakeTheLinkAtOnce)
{
    struct Case
    {
        const char *name;
        int sendGapMs;
        int frames;
    };
    for (const Case &c : {Case{"no gap", 0, 20}, Case{"50 ms between frames", 50, 5}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const int port = f.start({"--fault", "silence"});
        ASSERT_GT(port, 0);
        HaiSiTcpThead channel;
        ChannelTiming t = fastTiming(60000); // no heart-beat while the test runs
        t.sendGapMs = c.sendGapMs;
        channel.setTiming(t);
        channel.setDeviceAddress("127.0.0.1", port);
        SignalLog spy(channel);
        channel.startThread();
        auto zeros = [&] {
            int n = 0;
            for (const SimEvent &e : requestsOfConnection(simEvents(f.record()), 0))
                n += e.code == 10009;
            return n;
        };
        // The greeting has left (its last frame is the correction switch).
        ASSERT_TRUE(waitFor([&] {
            for (const SimEvent &e : requestsOfConnection(simEvents(f.record()), 0))
                if (e.code == 20014)
                    return true;
            return false;
        }, 10000));
        QElapsedTimer sent;
        sent.start();
        for (int i = 0; i < c.frames; ++i)
            channel.Send_DoZero();
        ASSERT_TRUE(waitFor([&] { return zeros() == c.frames; }, 10000)) << zeros();
        // Each frame after the first waited its gap; the camera reads them no sooner.
        EXPECT_GE(sent.elapsed(), qint64(c.frames - 1) * c.sendGapMs);
        QElapsedTimer stopping;
        stopping.start();
        channel.stopThread();
        EXPECT_LT(stopping.elapsed(), 1000);
        EXPECT_FALSE(channel.isRunning());
        EXPECT_EQ(spy.count("EnableMutiDataThread(false)"), 1);
    }
}
