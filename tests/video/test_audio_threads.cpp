// RTP audio receiver and player: the greeting datagram, the sender check, GStreamer A-law
// sound reaching the output in whole periods, the Qt Multimedia output (on ALSA's null
// device, set up by the test's environment), and clean start/stop.
#include "AudioOutputDevice.h"
#include "RtpAudioPackets.h"
#include "RtpAudioPlayThread.h"
#include "RtpAudioRecvThread.h"
#include "QtAudioOutput.h"
#include "RtpTestUtil.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::vector<QByteArray> receiveFor(QUdpSocket &s, int ms, std::vector<quint16> *ports = nullptr)
{
    std::vector<QByteArray> out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (!s.hasPendingDatagrams() && !s.waitForReadyRead(10))
            continue;
        QByteArray d(static_cast<int>(s.pendingDatagramSize()), 0);
        quint16 port = 0;
        s.readDatagram(d.data(), d.size(), nullptr, &port);
        out.push_back(d);
        if (ports)
            ports->push_back(port);
    }
    return out;
}

// Records what the player writes; shared with the test across the output's lifetime.
// (A standard mutex: ThreadSanitizer cannot follow QMutex's waits inside Qt.)
struct CaptureState
{
    std::mutex lock;
    std::vector<int> writes;
    QByteArray data;
    int period = 640;
    bool failOpen = false;
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
};

class CaptureOutput : public AudioOutputDevice
{
public:
    explicit CaptureOutput(std::shared_ptr<CaptureState> s) : state(std::move(s)) {}
    int Open(int sampleRate, int channels) override
    {
        ++state->opens;
        return state->failOpen || sampleRate != 8000 || channels != 1 ? 0 : state->period;
    }
    int BytesFree() const override { return 4 * state->period; }
    void Write(const char *bytes, int n) override
    {
        std::lock_guard<std::mutex> l(state->lock);
        state->writes.push_back(n);
        state->data.append(bytes, n);
    }
    void Close() override { ++state->closes; }

private:
    std::shared_ptr<CaptureState> state;
};

AudioOutputFactory captureFactory(const std::shared_ptr<CaptureState> &s)
{
    return [s] { return std::make_unique<CaptureOutput>(s); };
}

// A QAudioOutput and its back end's timers need a thread Qt started, as the player's is.
void runOnQThread(const std::function<void()> &body)
{
    std::unique_ptr<QThread> thread(QThread::create(body));
    thread->start();
    ASSERT_TRUE(thread->wait(10000)) << "not within 10 s";
}

int threadCount()
{
    return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(camera.bind(QHostAddress(QHostAddress::LocalHost), 0));
        serverPort = camera.localPort();
        recv.SetLocalPort(freeUdpPort());
        recv.SetServerAddress("127.0.0.1");
        recv.SetAudioPackets(&queue);
        player.SetAudioPackets(&queue);
        player.SetDeviceIp("127.0.0.1");
    }
    void TearDown() override
    {
        recv.StopAudio();
        player.StopPlay();
    }
    RtpAudioPackets queue;
    RtpAudioRecvThread recv;
    RtpAudioPlayThread player;
    QUdpSocket camera;
    quint16 serverPort = 0;
};

TEST_F(AudioTest, GreetingOncePerRunFromLocalPortAndNotWhilePortUnknown)
{
    recv.BeginAudio();
    EXPECT_TRUE(receiveFor(camera, 200).empty());
    recv.SetServerPorts(serverPort, serverPort + 1);  // learned while running
    std::vector<quint16> ports;
    auto got = receiveFor(camera, 300, &ports);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], QByteArray("hello Kxoio Audio"));
    EXPECT_EQ(got[0].size(), 17);
    recv.StopAudio();
    EXPECT_FALSE(recv.isRunning());
    // A new run greets again, once.
    recv.BeginAudio();
    ports.clear();
    got = receiveFor(camera, 300, &ports);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], QByteArray("hello Kxoio Audio"));
}

TEST_F(AudioTest, GreetingComesFromTheBoundLocalPort)
{
    const quint16 local = freeUdpPort();
    recv.SetLocalPort(local);
    recv.SetServerPorts(serverPort, serverPort + 1);
    recv.BeginAudio();
    std::vector<quint16> ports;
    const auto got = receiveFor(camera, 300, &ports);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(ports[0], local);
}

TEST_F(AudioTest, SoundFromOtherSendersIsDropped)
{
    const quint16 local = freeUdpPort();
    recv.SetLocalPort(local);
    recv.SetServerPorts(serverPort, serverPort + 1);
    recv.BeginAudio();
    ASSERT_EQ(receiveFor(camera, 300).size(), 1u);  // bound and greeted
    QUdpSocket otherPort;
    ASSERT_TRUE(otherPort.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QUdpSocket otherHost;
    const bool haveOtherHost = otherHost.bind(QHostAddress("127.0.0.2"), 0);
    const Bytes d = rtp(false, 97, 1, repeat(0xD5, 160));
    auto send = [&](QUdpSocket &s) {
        s.writeDatagram(reinterpret_cast<const char *>(d.data()), static_cast<qint64>(d.size()),
                        QHostAddress(QHostAddress::LocalHost), local);
    };
    send(otherPort);
    if (haveOtherHost)
        send(otherHost);
    send(camera);
    ASSERT_TRUE(waitFor([&] { return queue.BufferedBytes() == 320; }));
    ASSERT_TRUE(waitFor([&] { return recv.ForeignDatagrams() == (haveOtherHost ? 2u : 1u); }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(queue.BufferedBytes(), 320);
}

TEST_F(AudioTest, GStreamerSoundReachesTheOutputInWholePeriods)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto state = std::make_shared<CaptureState>();
    player.SetAudioOutputFactory(captureFactory(state));
    const quint16 local = freeUdpPort();
    recv.SetLocalPort(local);
    recv.SetServerPorts(serverPort, serverPort + 1);
    recv.BeginAudio();
    player.BeginPlay();
    // The greeting shows the receiver is bound; then the sender takes over the camera's port.
    ASSERT_EQ(receiveFor(camera, 300).size(), 1u);
    camera.close();

    const QString alaw = dir.filePath("sent.alaw");
    QProcess sender;
    sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sender.start(MORAVEL_PYTHON, {QString(MORAVEL_SOURCE_DIR) + "/tests/sim/rtp_sender.py", "--kind", "audio",
                                  "--live", "--seconds", "3", "--port", QString::number(local), "--bind-port",
                                  QString::number(serverPort), "--es-out", alaw});
    ASSERT_TRUE(sender.waitForFinished(30000)) << "not within 30 s";
    ASSERT_EQ(sender.exitCode(), 0);
    QFile f(alaw);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray codes = f.readAll();
    ASSERT_EQ(codes.size(), 3 * 8000);
    const int total = codes.size() * 2;
    const int whole = total / state->period * state->period;
    ASSERT_TRUE(waitFor([&] { std::lock_guard<std::mutex> l(state->lock); return state->data.size() == whole; }, 5000));
    recv.StopAudio();
    player.StopPlay();

    std::lock_guard<std::mutex> l(state->lock);
    for (int n : state->writes)
        ASSERT_EQ(n, state->period);
    EXPECT_EQ(recv.ForeignDatagrams(), 0u);
    for (int i = 0; i < whole / 2; ++i) {
        const auto s = static_cast<int16_t>(static_cast<uint8_t>(state->data[2 * i]) |
                                            (static_cast<uint8_t>(state->data[2 * i + 1]) << 8));
        ASSERT_EQ(s, RtpAudioPackets::DecodeAlaw(static_cast<uint8_t>(codes[i]))) << "sample " << i;
    }
    EXPECT_EQ(state->opens.load(), 1);
    EXPECT_EQ(state->closes.load(), 1);
}

TEST_F(AudioTest, TenStartStopCyclesLeaveNoThreadRunning)
{
    // Default Qt Multimedia output on ALSA's null device (set in the test's environment).
    int expectedPeriod = 0;
    runOnQThread([&] {
        QtAudioOutput probe;
        expectedPeriod = probe.Open(8000, 1);
    });
    ASSERT_GT(expectedPeriod, 0);
    recv.SetServerPorts(serverPort, serverPort + 1);
    auto cycle = [&] {
        recv.BeginAudio();
        player.BeginPlay();
        std::this_thread::sleep_for(20ms);
        recv.StopAudio();
        player.StopPlay();
        EXPECT_FALSE(recv.isRunning());
        EXPECT_FALSE(player.isRunning());
    };
    cycle();  // warm-up: libraries may keep helper threads of their own
    const int baseline = threadCount();
    LogCapture log;
    for (int i = 0; i < 10; ++i)
        cycle();
    // Threads end asynchronously after their join returns in the kernel's view; give the
    // count a moment to settle under a loaded machine.
    EXPECT_TRUE(waitFor([&] { return threadCount() <= baseline; }, 2000)) << threadCount() << " > " << baseline;
    EXPECT_EQ(log.lines().filter("Enter RtpAudioPlayThread").size(), 10);
    EXPECT_EQ(log.lines().filter("Leave RtpAudioPlayThread").size(), 10);
    EXPECT_EQ(log.lines().filter("RtpAudioRecvThread Task Out :").size(), 10);
    EXPECT_EQ(log.lines().filter(QString("Reruvere-VID: Audio periodSize %1").arg(expectedPeriod)).size(), 10);
}

TEST_F(AudioTest, StopRightAfterBeginAlwaysReturns)
{
    // No pause between the calls: the stop often comes before the thread has begun.
    player.SetAudioOutputFactory(captureFactory(std::make_shared<CaptureState>()));
    recv.SetServerPorts(serverPort, serverPort + 1);
    const struct
    {
        const char *name;
        std::function<void()> sequence;
    } cases[] = {
        {"receiver begin, stop", [&] { recv.BeginAudio(); recv.StopAudio(); }},
        {"player begin, stop", [&] { player.BeginPlay(); player.StopPlay(); }},
        {"both begin, both stop", [&] { recv.BeginAudio(); player.BeginPlay(); recv.StopAudio(); player.StopPlay(); }},
        {"begin twice, stop", [&] { recv.BeginAudio(); recv.BeginAudio(); player.BeginPlay(); player.BeginPlay();
                                     player.StopPlay(); recv.StopAudio(); }},
        {"begin, stop twice", [&] { player.BeginPlay(); player.StopPlay(); player.StopPlay(); }},
    };
    for (const auto &c : cases) {
        // A stop that never returns would hold the test forever: the rounds run beside it.
        auto rounds = std::async(std::launch::async, [&] {
            for (int i = 0; i < 100; ++i) {
                c.sequence();
                if (recv.isRunning() || player.isRunning())
                    return false;
            }
            return true;
        });
        if (rounds.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            std::fprintf(stderr, "%s: a stop did not return\n", c.name);
            std::_Exit(1);
        }
        EXPECT_TRUE(rounds.get()) << c.name << ": a thread still ran after its stop";
    }
}

TEST_F(AudioTest, PlayerWithoutOutputEndsByItself)
{
    auto state = std::make_shared<CaptureState>();
    state->failOpen = true;
    player.SetAudioOutputFactory(captureFactory(state));
    LogCapture log;
    player.BeginPlay();
    ASSERT_TRUE(player.wait(30000)) << "not within 30 s";
    EXPECT_TRUE(log.contains("Reruvere-VID: Audio periodSize 0"));
    EXPECT_TRUE(log.contains("Leave RtpAudioPlayThread"));
    player.BeginPlay();  // may start again
    ASSERT_TRUE(player.wait(30000)) << "not within 30 s";
    EXPECT_EQ(state->opens.load(), 2);
}

TEST_F(AudioTest, ReceiverWithoutQueueOrPortEndsByItself)
{
    RtpAudioRecvThread noQueue;
    noQueue.SetLocalPort(freeUdpPort());
    noQueue.BeginAudio();
    EXPECT_TRUE(noQueue.wait(30000)) << "not within 30 s";
    QUdpSocket occupier;
    ASSERT_TRUE(occupier.bind(QHostAddress(QHostAddress::Any), 0));
    recv.SetLocalPort(occupier.localPort());
    recv.BeginAudio();
    EXPECT_TRUE(recv.wait(30000)) << "not within 30 s";
}

void checkQtOutput()
{
    const QAudioFormat format = QtAudioOutput::PcmFormat(8000, 1);
    EXPECT_EQ(format.sampleSize(), 16);
    EXPECT_EQ(format.codec(), "audio/pcm");
    EXPECT_EQ(format.byteOrder(), QAudioFormat::LittleEndian);
    EXPECT_EQ(format.sampleType(), QAudioFormat::SignedInt);
    ASSERT_FALSE(QtAudioOutput::ChooseDevice(format).isNull());

    QtAudioOutput out;
    const int period = out.Open(8000, 1);
    ASSERT_GT(period, 0);
    EXPECT_EQ(period % 2, 0);  // whole 16-bit samples
    const int room = out.BytesFree();
    ASSERT_GE(room, period);
    const QByteArray silence(period, 0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(waitFor([&] { return out.BytesFree() >= period; }, 3000));
        out.Write(silence.constData(), period);
    }
    // The device plays what it was given and has its whole room again.
    EXPECT_TRUE(waitFor([&] { return out.BytesFree() == room; }, 3000));
    out.Close();
    EXPECT_EQ(out.BytesFree(), 0);
    // It opens again after closing.
    EXPECT_EQ(out.Open(8000, 1), period);
}

TEST(QtAudio, DefaultOutputTakesTheFormatAndPlaysWholePeriods)
{
    runOnQThread([] { checkQtOutput(); });
}

} // namespace
