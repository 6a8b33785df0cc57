// The camera threads while there is nothing to receive: each sleeps (next to no context
// switches), a datagram, connection, ring write or RTSP server's close after the quiet is
// handled at once, and a stop ends the sleep at once although every time-out is far away.
#include "ChannelOwnerSession.h"
#include "HaiSiTcpThead.h"
#include "MutiDataThread.h"
#include "RtpAudioPackets.h"
#include "RtpAudioRecvThread.h"
#include "RtpPlayThread.h"
#include "RtpRingBuffer.h"
#include "RtpTestUtil.h"
#include "RtpThread.h"
#include "RtspScriptedServer.h"
#include "RtspThread.h"
#include "TempAppDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kFar = 60000;          // every time-out of a sleeping thread
constexpr int kStopBoundMs = 500;    // a stop, far below any of them
constexpr int kPromptMs = 200;       // data after the quiet
constexpr int kMostSwitches = 3;     // context switches of a sleeping thread in a second
const char kCamera[] = "127.0.0.2";  // the camera; the test sends from 127.0.0.1

// Voluntary and involuntary context switches of this process's thread named `name`; -1 when
// there is none.
long long switchesOf(const QString &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || QString::fromLatin1(comm.readAll()).trimmed() != name)
            continue;
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
            return -1;
        long long sum = 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches") || line.startsWith("nonvoluntary_ctxt_switches"))
                sum += line.split(':').value(1).trimmed().toLongLong();
        return sum;
    }
    return -1;
}

// True once the thread named `name` has not switched for 100 ms: it sleeps in a long wait.
bool stillFor100ms(const QString &name)
{
    const long long before = switchesOf(name);
    std::this_thread::sleep_for(100ms);
    return before >= 0 && switchesOf(name) == before;
}

struct Owner : ChannelOwnerSession
{
    explicit Owner(HaiSiTcpThead *c) : channel(c) {}
    void processEventPacket(const char *, int) override {}
    HaiSiTcpThead *GetHaiSiTcpThead() override { return channel; }
    HaiSiTcpThead *channel;
};

void sendDatagram(quint16 port)
{
    QUdpSocket s;
    ASSERT_TRUE(s.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    ASSERT_EQ(s.writeDatagram("quiet over", QHostAddress(QStringLiteral("127.0.0.1")), port), 10);
}

// The scripted RTSP server on a thread of its own: this test runs no event loop.
class ServerOnThread
{
public:
    ServerOnThread()
    {
        m_thread.start();
        m_context->moveToThread(&m_thread);
        run([this] { server = std::make_unique<RtspScriptedServer>(); });
    }
    ~ServerOnThread()
    {
        run([this] { server.reset(); });
        m_context->deleteLater();
        m_thread.quit();
        m_thread.wait();
    }
    // Runs `f` on the server's thread and returns when it has (told under a std::mutex, which
    // ThreadSanitizer sees, unlike Qt's own hand-back).
    void run(const std::function<void()> &f)
    {
        bool done = false;
        QMetaObject::invokeMethod(m_context, [&] {
            f();
            const std::lock_guard<std::mutex> lock(m_mutex);
            done = true;
            m_done.notify_all();
        }, Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return done; });
    }

    std::unique_ptr<RtspScriptedServer> server;

private:
    QThread m_thread;
    QObject *m_context = new QObject;
    std::mutex m_mutex;
    std::condition_variable m_done;
};

// One thread under test: how it starts, when it is asleep, what ends its quiet (if any) and
// how that shows, and its stop.
struct Sleeper
{
    QString name;  // its thread's name, at most 15 characters
    std::function<void()> start;
    std::function<bool()> asleep;
    std::function<void()> stop;
    std::function<void()> poke;  // empty: nothing but a stop ends its sleep
    std::function<bool()> handled;
};

class IdleThreads : public ::testing::Test
{
protected:
    void SetUp() override { channel.setHostAddress(kCamera); }

    DataLinkTiming farLink() const
    {
        DataLinkTiming t;
        t.idleWaitMs = kFar;
        t.acceptTimeoutMs = kFar;
        return t;
    }

    TempAppDir appDir;
    HaiSiTcpThead channel;  // not running: the links' stream requests are only queued
    Owner owner{&channel};
};

TEST_F(IdleThreads, SleepUntilDataOrAStop)
{
    RtpRingBuffer ring;
    RtpPlayThread playRing, playBare;
    RtpThread rtp;
    RtpAudioPackets sound;
    RtpAudioRecvThread audio;
    MutiDataThread udpLink, tcpLink;
    RtspThread rtsp, ffmpeg, rtspPlay;
    ServerOnThread rtspServer;
    const quint16 rtpPort = freeUdpPort();
    quint16 audioPort = freeUdpPort();
    while (audioPort == rtpPort)
        audioPort = freeUdpPort();

    RtpPlayTiming playTiming;
    playTiming.idleWaitMs = kFar;
    playTiming.hideAfterMs = kFar;

    // A port that refuses: bound, never listening.
    QTcpServer refusing;
    ASSERT_TRUE(refusing.listen(QHostAddress(QStringLiteral("127.0.0.1"))));
    const quint16 refusedPort = refusing.serverPort();
    refusing.close();
    RtspTiming rtspTiming;
    rtspTiming.connectWaitMs = 1000;
    rtspTiming.connectFailSleepMs = kFar;
    rtspTiming.connectFailSleepTurns = 1;
    rtspTiming.ffmpegRetryPauseMs = kFar;
    rtspTiming.ffmpegSocketTimeoutUs = 1000000;
    auto startRtsp = [&](RtspThread &t, int mode, quint16 port, const RtspTiming &timing) {
        PtrDeviceData device = PtrDeviceData::create();
        device->setStreamMode(mode);
        ConnectParams p;
        p.host = QStringLiteral("127.0.0.1");
        p.rtspPort = port;
        p.streamUrl = QStringLiteral("rtsp://127.0.0.1:%1/mainstream").arg(port);
        p.device = device;
        t.SetConnectParams(p);
        t.SetTiming(timing);
        t.BeginRTSP();
    };
    // Playing: the keep-alive is far away (the server's 60 s time-out halved is 30 s).
    RtspTiming playTimingRtsp;
    playTimingRtsp.keepAliveMs = kFar;

    const std::vector<Sleeper> rows = {
        {"idle-play-ring",
         [&] {
             playRing.setObjectName("idle-play-ring");
             playRing.SetRingBuffer(&ring);
             playRing.SetTiming(playTiming);
             playRing.BeginPlay();
         },
         [&] { return playRing.isRunning(); }, [&] { playRing.StopPlay(); },
         [&] {
             const Bytes b = repeat(0x5A, 1000);
             ring.Write(b.data(), 1000);
         },
         [&] { return ring.BufferedBytes() == 0; }},
        {"idle-play-bare",
         [&] {
             playBare.setObjectName("idle-play-bare");
             playBare.SetTiming(playTiming);
             playBare.BeginPlay();
         },
         [&] { return playBare.isRunning(); }, [&] { playBare.StopPlay(); }, nullptr, nullptr},
        {"idle-rtp",
         [&] {
             rtp.setObjectName("idle-rtp");
             rtp.localPort = rtpPort;
             rtp.SetServerAddress(kCamera);
             rtp.BeginRTP();
         },
         [&] { return udpPortBound(rtpPort); }, [&] { rtp.StopRTP(); }, [&] { sendDatagram(rtpPort); },
         [&] { return rtp.ForeignDatagrams() == 1; }},
        {"idle-audio",
         [&] {
             audio.setObjectName("idle-audio");
             audio.SetLocalPort(audioPort);
             audio.SetServerAddress(kCamera);
             audio.SetAudioPackets(&sound);
             audio.BeginAudio();
         },
         [&] { return udpPortBound(audioPort); }, [&] { audio.StopAudio(); }, [&] { sendDatagram(audioPort); },
         [&] { return audio.ForeignDatagrams() == 1; }},
        {"idle-udp-link",
         [&] {
             udpLink.setObjectName("idle-udp-link");
             udpLink.setTiming(farLink());
             udpLink.setOwner(&owner);
             udpLink.setLinkType(MutiDataThread::DATA_LINK_TEMPERATURE);
             udpLink.setTcpMode(false);
             udpLink.startLink();
         },
         [&] { return udpLink.listening(); }, [&] { udpLink.stopLink(); },
         [&] { sendDatagram(udpLink.port()); }, [&] { return udpLink.foreignDatagrams() == 1; }},
        {"idle-tcp-link",
         [&] {
             tcpLink.setObjectName("idle-tcp-link");
             tcpLink.setTiming(farLink());
             tcpLink.setOwner(&owner);
             tcpLink.setLinkType(MutiDataThread::DATA_LINK_JPEG);
             tcpLink.startLink();
         },
         [&] { return tcpLink.listening(); }, [&] { tcpLink.stopLink(); },
         [&] {
             QTcpSocket s;
             s.connectToHost(QStringLiteral("127.0.0.1"), tcpLink.port());
             ASSERT_TRUE(s.waitForConnected(2000)) << "not within 2 s";
             ASSERT_TRUE(waitFor([&] { return tcpLink.refusedConnections() == 1; }, kPromptMs));
         },
         [&] { return tcpLink.refusedConnections() == 1; }},
        {"idle-rtsp",
         [&] {
             rtsp.setObjectName("idle-rtsp");
             startRtsp(rtsp, 0, refusedPort, rtspTiming);
         },
         [&] { return stillFor100ms("idle-rtsp"); }, [&] { rtsp.StopRTSP(); }, nullptr, nullptr},
        {"idle-ffmpeg",
         [&] {
             ffmpeg.setObjectName("idle-ffmpeg");
             startRtsp(ffmpeg, 2, refusedPort, rtspTiming);
         },
         [&] { return stillFor100ms("idle-ffmpeg"); }, [&] { ffmpeg.StopRTSP(); }, nullptr, nullptr},
        // The server's close is what comes on the connection: the thread leaves playing.
        {"idle-rtsp-play",
         [&] {
             rtspPlay.setObjectName("idle-rtsp-play");
             startRtsp(rtspPlay, 0, rtspServer.server->port(), playTimingRtsp);
         },
         [&] { return rtspPlay.IsPlaying(); }, [&] { rtspPlay.StopRTSP(); },
         [&] { rtspServer.run([&] { rtspServer.server->closeConnections(); }); },
         [&] { return !rtspPlay.IsPlaying(); }},
    };

    for (const Sleeper &s : rows)
        s.start();
    for (const Sleeper &s : rows) {
        SCOPED_TRACE(s.name.toStdString());
        ASSERT_TRUE(waitFor(s.asleep, 20000));
    }
    // Past the first steps of each wait: every thread asleep, not switched for 100 ms.
    for (const Sleeper &s : rows) {
        SCOPED_TRACE(s.name.toStdString());
        ASSERT_TRUE(waitFor([&] { return stillFor100ms(s.name); }, 20000)) << "its thread not still for 100 ms within 20 s";
    }

    std::vector<long long> before;
    for (const Sleeper &s : rows)
        before.push_back(switchesOf(s.name));
    std::this_thread::sleep_for(1s);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name.toStdString());
        ASSERT_GE(before[i], 0) << "no thread of that name";
        EXPECT_LE(switchesOf(rows[i].name) - before[i], kMostSwitches) << "it polls instead of sleeping";
    }

    for (const Sleeper &s : rows) {
        if (!s.poke)
            continue;
        SCOPED_TRACE(s.name.toStdString());
        s.poke();
        EXPECT_TRUE(waitFor(s.handled, kPromptMs)) << "handled only after its sleep ran out";
    }

    for (const Sleeper &s : rows) {
        SCOPED_TRACE(s.name.toStdString());
        QElapsedTimer timer;
        timer.start();
        s.stop();
        EXPECT_LT(timer.elapsed(), kStopBoundMs);
    }
    EXPECT_FALSE(playRing.isRunning() || playBare.isRunning() || rtp.isRunning() || audio.isRunning() || udpLink.isRunning()
                 || tcpLink.isRunning() || rtsp.isRunning() || ffmpeg.isRunning() || rtspPlay.isRunning());
}

} // namespace
