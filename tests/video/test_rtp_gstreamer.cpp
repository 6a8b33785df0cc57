// A 10-second GStreamer H.264 stream (single NAL units, FU-A fragments, STAP-A aggregates,
// multi-slice pictures) over UDP loopback through the receiver, the depacketiser and the
// ring. What a reader takes out of the ring must decode with ffmpeg without error, frame
// for frame the same as the elementary stream GStreamer sent.
#include "RtpRingBuffer.h"
#include "RtpTestUtil.h"
#include "RtpThread.h"
#include "WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs three live streams side by side, each from an external sender process through an RtpThread
// into a ring, while a reader thread collects what comes out. Receiver::start brings up the
// receiving thread, then the reader, then the sender; Receiver::finish waits for the end of the
// stream, stops them in turn and saves the collected bytes. The test then decodes both the sent
// and the collected file with ffmpeg and compares them frame by frame. The collected bytes are
// shared between the reader and the waiting test under a mutex.
struct StreamConfig
{
    const char *aggregate;
    int slices;
    int mtu;
};

struct Decoded
{
    QStringList md5;  // one line per frame: stream, dts, pts, duration, size, md5
    QString errors;
};

// Errors go to standard error because of "-v error", so an empty errors string goes with a clean
// decode. Should ffmpeg not start, both the errors and the frame list stay empty, and the frame
// count check in the test fails.
Decoded framemd5(const QString &path)
{
    QProcess ff;
    ff.start("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "framemd5", "-"});
    ff.waitForFinished(120000);
    Decoded d;
    d.errors = QString::fromUtf8(ff.readAllStandardError());
    // Lines starting with # are the framemd5 header, not frames.
    for (const QString &line : QString::fromUtf8(ff.readAllStandardOutput()).split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            d.md5 << line;
    return d;
}

class Receiver
{
public:
    explicit Receiver(const StreamConfig &c) : config(c)
    {
        thread.localPort = freeUdpPort();
        serverPort = freeUdpPort();
        thread.SetRingBuffer(ring.get());
        thread.SetServerAddress("127.0.0.1");
        // The lambda has no receiver object, so it runs directly in the thread that emits the
        // signal; that is why ready is atomic.
        QObject::connect(&thread, &RtpThread::rtpThreadReady, [this] { ready = true; });
    }

    bool start(const QString &dir)
    {
        thread.BeginRTP();
        // Waits at most 300 × 10 ms = 3 s for the receiving thread, since datagrams sent before it
        // is ready would be lost.
        for (int i = 0; i < 300 && !ready.load(); ++i)
            std::this_thread::sleep_for(10ms);
        if (!ready.load())
            return false;
        // The sender below binds to this same serverPort, so the thread knows the port before the
        // first datagram arrives.
        thread.slot_Passfirewall(serverPort, serverPort + 1);
        reader = std::thread([this] {
            std::vector<uint8_t> chunk(32768);
            // After the stop flag is set the loop still runs until the ring is empty, so bytes
            // written just before the stop are not left behind.
            while (!stopReading.load() || ring->BufferedBytes() > 0) {
                const int n = ring->Read(chunk.data(), static_cast<int>(chunk.size()));
                if (n > 0) {
                    std::lock_guard<std::mutex> hold(takenLock);
                    taken.append(reinterpret_cast<const char *>(chunk.data()), n);
                }
                else
                    std::this_thread::sleep_for(1ms);
            }
        });
        // The aggregate mode is part of the file name because the three receivers share one
        // directory.
        sourcePath = dir + QString("/source-%1.h264").arg(config.aggregate);
        ringPath = dir + QString("/ring-%1.h264").arg(config.aggregate);
        sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sender.start(MORAVEL_PYTHON,
                     {QString(MORAVEL_SOURCE_DIR) + "/tests/sim/rtp_sender.py", "--live", "--seconds", "10",
                      "--port", QString::number(thread.localPort), "--bind-port", QString::number(serverPort),
                      "--aggregate", config.aggregate, "--slices", QString::number(config.slices), "--mtu",
                      QString::number(config.mtu), "--es-out", sourcePath});
        return sender.waitForStarted(10000);
    }

    bool finish()
    {
        const bool ok = sender.waitForFinished(60000) && sender.exitCode() == 0;
        // The last datagrams may still be on their way through the receiver and the ring: the
        // stream is complete once the reader took the end of the last picture that was sent.
        QFile source(sourcePath);
        // The last 16 bytes of the sent stream serve as the end mark. If the file cannot be read
        // the mark is empty, and the check fails at once instead of matching any data.
        const QByteArray lastBytes = source.open(QIODevice::ReadOnly) ? source.readAll().right(16) : QByteArray();
        EXPECT_TRUE(!lastBytes.isEmpty() && TestWait::withoutEventLoop(
                                                [&] {
                                                    std::lock_guard<std::mutex> hold(takenLock);
                                                    return taken.endsWith(lastBytes);
                                                },
                                                20000))
            << "the end of the last picture sent was not out of the ring within 20 s";
        // The order matters: the writer stops first, then the reader is told to drain and is
        // joined. After the join no other thread touches the collected bytes, so they are written
        // to the file without the lock.
        thread.StopRTP();
        stopReading = true;
        if (reader.joinable())
            reader.join();
        QFile f(ringPath);
        return ok && f.open(QIODevice::WriteOnly) && f.write(taken) == taken.size();
    }

    StreamConfig config;
    // Declared before the thread that uses it, so it is destroyed after it.
    std::unique_ptr<RtpRingBuffer> ring = std::make_unique<RtpRingBuffer>();
    RtpThread thread;
    quint16 serverPort = 0;
    std::atomic<bool> ready{false};
    std::atomic<bool> stopReading{false};
    std::thread reader;
    std::mutex takenLock;
    QByteArray taken;
    QProcess sender;
    QString sourcePath;
    QString ringPath;
};

TEST(RtpGStreamer, TenSecondStreamDecodesLikeTheSource)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The three runs go side by side, one receiver each.
    const StreamConfig configs[] = {{"none", 1, 1400}, {"zero-latency", 4, 1400}, {"max-stap", 4, 600}};
    // Held by pointer because the lambdas capture this and the mutex and atomics cannot be moved;
    // each Receiver has to stay at its address while the vector grows.
    std::vector<std::unique_ptr<Receiver>> receivers;
    for (const StreamConfig &c : configs) {
        receivers.push_back(std::make_unique<Receiver>(c));
        ASSERT_TRUE(receivers.back()->start(dir.path())) << c.aggregate;
    }
    for (auto &r : receivers) {
        SCOPED_TRACE(r->config.aggregate);
        ASSERT_TRUE(r->finish());
        // Losses are checked before decoding, so a failure here points at the ring or the receiver
        // and not at the decoder.
        EXPECT_EQ(r->ring->DroppedWrites(), 0u);
        EXPECT_EQ(r->ring->DroppedFragments(), 0u);
        EXPECT_EQ(r->thread.ForeignDatagrams(), 0u);

        const Decoded source = framemd5(r->sourcePath);
        const Decoded received = framemd5(r->ringPath);
        ASSERT_TRUE(source.errors.isEmpty()) << source.errors.toStdString();
        // 250 frames in 10 seconds is 25 per second. The fixed count keeps two equally short or
        // empty decodes from passing as a match.
        EXPECT_EQ(source.md5.size(), 250);
        EXPECT_TRUE(received.errors.isEmpty()) << received.errors.toStdString();
        EXPECT_EQ(received.md5.size(), source.md5.size());
        EXPECT_EQ(received.md5, source.md5);
    }
}

} // namespace
