// RTP receiver thread on loopback: the firewall-opening datagram, the sender check, bind
// failure, statistics and the MP4 recorder hand-over.
#include "RtpPacketRecorder.h"
#include "RtpRingBuffer.h"
#include "RtpTestUtil.h"
#include "RtpThread.h"
#include "StreamStats.h"

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Received
{
    QByteArray data;
    QHostAddress from;
    quint16 port = 0;
};

// Every datagram that reaches the socket within the given time.
std::vector<Received> receiveFor(QUdpSocket &s, int ms)
{
    std::vector<Received> out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (!s.hasPendingDatagrams() && !s.waitForReadyRead(10))
            continue;
        Received r;
        r.data.resize(static_cast<int>(s.pendingDatagramSize()));
        s.readDatagram(r.data.data(), r.data.size(), &r.from, &r.port);
        out.push_back(r);
    }
    return out;
}

class FakeRecorder : public RtpPacketRecorder
{
public:
    bool IsRecording() const override
    {
        ++recordingAsked;
        return recording;
    }
    bool IsRecorderRunning() const override { return running; }
    void FeedVideoPacket(const char *, int length) override { videoBytes += length; }
    void FeedAudioPacket(const char *, int length) override { audioBytes += length; }
    void StopRecord() override { ++stops; }
    std::atomic<bool> recording{false};
    std::atomic<bool> running{false};
    std::atomic<int> videoBytes{0};
    std::atomic<int> audioBytes{0};
    std::atomic<int> stops{0};
    mutable std::atomic<int> recordingAsked{0}; // the receiver asks once a datagram, after the ring
};

class RtpThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(camera.bind(QHostAddress(QHostAddress::LocalHost), 0));
        serverPort = camera.localPort();
        thread.localPort = freeUdpPort();
        thread.SetRingBuffer(ring.get());
        thread.SetServerAddress("127.0.0.1");
        thread.SetDeviceIp("127.0.0.1");
        QObject::connect(&thread, &RtpThread::rtpThreadReady, [this] { ++ready; });
    }

    void start()
    {
        thread.BeginRTP();
        ASSERT_TRUE(waitFor([this] { return ready.load() > 0; }));
    }

    void sendFrom(QUdpSocket &s, const Bytes &d)
    {
        s.writeDatagram(reinterpret_cast<const char *>(d.data()), static_cast<qint64>(d.size()),
                        QHostAddress(QHostAddress::LocalHost), thread.localPort);
    }

    std::unique_ptr<RtpRingBuffer> ring = std::make_unique<RtpRingBuffer>();
    RtpThread thread;
    QUdpSocket camera;
    quint16 serverPort = 0;
    std::atomic<int> ready{0};
};

TEST_F(RtpThreadTest, HelloSentOncePerRequestFromBoundPortAndNotWhilePortUnknown)
{
    start();
    EXPECT_TRUE(receiveFor(camera, 150).empty());
    thread.slot_Passfirewall(0, 0);
    EXPECT_TRUE(receiveFor(camera, 150).empty());

    thread.slot_Passfirewall(serverPort, serverPort + 1);
    auto got = receiveFor(camera, 300);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, QByteArray("hello Kxoio"));
    EXPECT_EQ(got[0].data.size(), 11);
    EXPECT_EQ(got[0].port, thread.localPort);

    thread.slot_Passfirewall(serverPort, serverPort + 1);
    got = receiveFor(camera, 300);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, QByteArray("hello Kxoio"));
    thread.StopRTP();
    EXPECT_FALSE(thread.isRunning());
}

TEST_F(RtpThreadTest, RequestBeforeStartIsDropped)
{
    thread.slot_Passfirewall(serverPort, serverPort + 1);
    start();
    EXPECT_TRUE(receiveFor(camera, 300).empty());
    thread.StopRTP();
}

TEST_F(RtpThreadTest, DatagramsFromOtherSendersThanTheCameraAreDropped)
{
    start();
    QUdpSocket otherPort;
    ASSERT_TRUE(otherPort.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QUdpSocket otherHost;
    const bool haveOtherHost = otherHost.bind(QHostAddress("127.0.0.2"), 0);

    const Bytes slice = rtp(true, 96, 1, {0x41, 0x9A});  // 6 ring bytes
    // Before the camera's port is known its address alone is checked.
    sendFrom(otherPort, slice);
    ASSERT_TRUE(waitFor([&] { return ring->BufferedBytes() == 6; }));
    if (haveOtherHost) {
        sendFrom(otherHost, slice);
        ASSERT_TRUE(waitFor([&] { return thread.ForeignDatagrams() == 1; }));
    }
    thread.slot_Passfirewall(serverPort, serverPort + 1);
    receiveFor(camera, 100);  // the hello
    const uint64_t foreignBefore = thread.ForeignDatagrams();
    sendFrom(otherPort, slice);
    if (haveOtherHost)
        sendFrom(otherHost, slice);
    sendFrom(camera, slice);
    ASSERT_TRUE(waitFor([&] { return ring->BufferedBytes() == 12; }));
    ASSERT_TRUE(waitFor([&] { return thread.ForeignDatagrams() == foreignBefore + (haveOtherHost ? 2 : 1); }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ring->BufferedBytes(), 12);
    thread.StopRTP();
}

TEST_F(RtpThreadTest, BindFailureEndsAtOnceWithoutReady)
{
    QUdpSocket occupier;
    ASSERT_TRUE(occupier.bind(QHostAddress(QHostAddress::Any), 0));
    thread.localPort = occupier.localPort();
    std::vector<int> failedPorts;
    QObject::connect(&thread, &RtpThread::rtpBindFailed, [&](int port) { failedPorts.push_back(port); });
    LogCapture log;
    thread.BeginRTP();
    ASSERT_TRUE(thread.wait(30000)) << "not within 30 s";
    EXPECT_EQ(ready.load(), 0);
    EXPECT_TRUE(log.contains("Rtp Task In :"));
    EXPECT_TRUE(log.contains("Rtp Task Out "));
    EXPECT_EQ(log.lines().filter("Rtp cannot bind local port " + QString::number(occupier.localPort())).size(), 1);
    EXPECT_EQ(failedPorts, std::vector<int>{occupier.localPort()});
    // A later start tries again.
    thread.localPort = freeUdpPort();
    start();
    thread.StopRTP();
    EXPECT_EQ(failedPorts.size(), 1u);
}

TEST_F(RtpThreadTest, StartStopStartAfterTheThreadEndedByItself)
{
    // The body ends by itself on a failed bind and is held a moment on its way out (the
    // report is delivered on its thread): the stop that follows joins it, or the next start
    // does, and that start binds and sends.
    QUdpSocket occupier;
    ASSERT_TRUE(occupier.bind(QHostAddress(QHostAddress::Any), 0));
    std::atomic<int> failures{0};
    QObject::connect(&thread, &RtpThread::rtpBindFailed, [&](int) {
        ++failures;
        std::this_thread::sleep_for(200ms);
    });
    for (const bool stopInBetween : {true, false}) {
        SCOPED_TRACE(stopInBetween ? "stop in between" : "start again at once");
        ready = 0;
        const int failed = failures.load();
        thread.localPort = occupier.localPort();
        thread.BeginRTP();
        ASSERT_TRUE(waitFor([&] { return failures.load() > failed; }));
        if (stopInBetween) {
            thread.StopRTP();
            EXPECT_TRUE(thread.isFinished());
        }
        thread.localPort = freeUdpPort();
        start();
        thread.slot_Passfirewall(serverPort, serverPort + 1);
        const std::vector<Received> got = receiveFor(camera, 300);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].port, thread.localPort);
        thread.StopRTP();
        EXPECT_TRUE(thread.isFinished());
    }
}

TEST_F(RtpThreadTest, BeginTwiceStartsOneThread)
{
    LogCapture log;
    thread.BeginRTP();
    thread.BeginRTP();
    ASSERT_TRUE(waitFor([this] { return ready.load() > 0; }));
    thread.StopRTP();
    EXPECT_EQ(log.lines().filter("Reruvere-VID: RtpThread::BeginRTP----").size(), 1);
    EXPECT_EQ(ready.load(), 1);
}

TEST_F(RtpThreadTest, StatisticsRecorderAndSuspension)
{
    StreamStats stats;
    stats.suspended = true;
    FakeRecorder recorder;
    thread.SetTrafficCounter(&stats);
    thread.SetMp4Recorder(&recorder);
    thread.slot_Passfirewall(0, 0);
    start();
    const Bytes slice = rtp(true, 96, 1, {0x41, 0x9A});
    sendFrom(camera, slice);
    // The first datagram is handled to its end once the receiver has asked the recorder.
    ASSERT_TRUE(waitFor([&] { return recorder.recordingAsked.load() == 1; }))
        << "the first datagram did not reach the recorder check within 3 s";
    EXPECT_EQ(ring->BufferedBytes(), 6);
    EXPECT_EQ(stats.videoReceivedBytes, 0.0f);   // suspended: not counted, still in the ring
    EXPECT_EQ(recorder.videoBytes.load(), 0);    // not recording

    recorder.recording = true;
    recorder.running = true;
    stats.suspended = false;
    sendFrom(camera, slice);
    ASSERT_TRUE(waitFor([&] { return recorder.videoBytes.load() >= 14; }))
        << "the second datagram did not reach the recorder within 3 s";
    EXPECT_EQ(recorder.videoBytes.load(), 14);
    EXPECT_EQ(stats.videoReceivedBytes, 14.0f);
    thread.StopRTP();
    EXPECT_EQ(recorder.stops.load(), 1);
    thread.SetMp4Recorder(nullptr);  // the recorder dies before the fixture's thread
    thread.SetTrafficCounter(nullptr);
}

TEST(RtpThreadIdle, StopOnNeverStartedThreadStopsRecorder)
{
    FakeRecorder recorder;
    RtpThread thread;
    thread.SetMp4Recorder(&recorder);
    thread.StopRTP();
    EXPECT_EQ(recorder.stops.load(), 1);
    EXPECT_EQ(thread.localPort, 10000);
}

} // namespace
