// Raw frames through a TCP data link (receive, reassemble, hand to the owner) next to socat
// moving the same byte stream to /dev/null over loopback. Both read the stream from socat
// sending a file, so the sender's cost is the same on both sides.
#include "ChannelOwnerSession.h"
#include "HaiSiTcpThead.h"
#include "LittleEndian.h"
#include "MutiDataThread.h"
#include "TransFrameHeader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// Writes one temporary file of 200 frames cut into headed pieces, then times two receivers of it.
// Each iteration starts a new socat sender that connects to the receiver's loopback port, which
// belongs either to the data link in this process or to a second socat. The link's time ends when
// the owner's counter reaches 200, the other when the receiving socat exits. Both set manual
// times, so building the file and the teardown are not counted.
constexpr size_t kRawFrame = 640 * 480 * 2;
constexpr int kFrames = 200;

struct Stream
{
    // Removes the directory and the file when the static Stream is destroyed at exit, so the path
    // holds for all iterations.
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
    Stream()
    {
        path = dir.filePath("raw.stream");
        std::vector<uint8_t> out;
        const size_t piece = TRANS_FRAME_HEADER::kMaxTransFrame - TRANS_FRAME_HEADER::kSize;
        // Rounds up so that the remainder gets a piece of its own: with pieces of 2,000 bytes,
        // 614,400 would give 308, the last holding 400.
        const uint32_t total = uint32_t((kRawFrame + piece - 1) / piece);
        std::vector<uint8_t> frame(kRawFrame);
        for (size_t i = 0; i < kRawFrame; ++i)
            frame[i] = uint8_t(i * 131);
        for (int f = 0; f < kFrames; ++f) {
            for (uint32_t i = 0; i < total; ++i) {
                const size_t offset = i * piece;
                const size_t n = std::min(piece, kRawFrame - offset);
                uint8_t h[TRANS_FRAME_HEADER::kSize] = {};
                std::memcpy(h, TRANS_FRAME_HEADER::kTag, 4);
                // These ten words follow the tag at offsets 4 to 40. The piece number counts from
                // 1 and the byte offset from 0, so the first piece carries 1 and 0.
                const uint32_t words[] = {1, 0, 0, uint32_t(TRANS_FRAME_HEADER::kSize),
                                          uint32_t(TRANS_FRAME_HEADER::kSize + n), 0, uint32_t(kRawFrame),
                                          total, i + 1, uint32_t(offset)};
                for (int w = 0; w < 10; ++w)
                    LittleEndian::putU32(h + 4 + 4 * w, words[w]);
                out.insert(out.end(), h, h + sizeof h);
                out.insert(out.end(), frame.begin() + long(offset), frame.begin() + long(offset + n));
            }
        }
        FILE *fp = std::fopen(path.toLocal8Bit().constData(), "wb");
        std::fwrite(out.data(), 1, out.size(), fp);
        std::fclose(fp);
        bytes = qint64(out.size());
    }
};

Stream &stream()
{
    static Stream s;
    return s;
}

// The benchmark thread only sleeps and polls the count, so deliveries come from another thread and
// the counter has to be atomic.
struct CountingOwner : ChannelOwnerSession
{
    explicit CountingOwner(HaiSiTcpThead *c) : channel(c) {}
    void buildMeasureObjects(uint32_t, const char *, int) override { count.fetch_add(1); }
    void processEventPacket(const char *, int) override {}
    HaiSiTcpThead *GetHaiSiTcpThead() override { return channel; }
    HaiSiTcpThead *channel;
    std::atomic<int> count{0};
};

// Drops Qt's messages; once installed it stays in place for the rest of the process.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Retries the connection up to 200 times, 10 ms apart, so the sender may start before the receiver
// listens.
QStringList sender(int port)
{
    return {"-u", "OPEN:" + stream().path,
            QString("TCP:127.0.0.1:%1,retry=200,interval=0.01").arg(port)};
}

// Binding to port 0 lets the kernel pick a free port, which getsockname reads back. Closing the
// socket frees the number for the receiving socat.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

void BM_DataLinkTcp(benchmark::State &state)
{
    qInstallMessageHandler(quiet);
    stream();
    for (auto _ : state) {
        HaiSiTcpThead channel;
        channel.setHostAddress("127.0.0.1");
        // Declared before the link and so destroyed after it, which keeps the link's owner pointer
        // valid.
        CountingOwner owner(&channel);
        MutiDataThread link;
        link.setOwner(&owner);
        link.setLinkType(MutiDataThread::DATA_LINK_RAW_FRAME);
        link.startLink();
        while (!link.listening())
            QThread::msleep(1);
        QProcess socat;
        QElapsedTimer timer;
        timer.start();
        socat.start("socat", sender(link.port()));
        // Also ends if the link stops early, and the count check below then reports the loss. The
        // polling step can add about 200 us to the time.
        while (owner.count.load() < kFrames && link.isRunning())
            QThread::usleep(200);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        socat.waitForFinished(60000);
        link.stopLink();
        if (owner.count.load() != kFrames)
            state.SkipWithError("frames lost");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream().bytes);
}

void BM_SocatToDevNull(benchmark::State &state)
{
    stream();
    for (auto _ : state) {
        const int port = freePort();
        QProcess sink;
        sink.start("socat", {"-u", QString("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr").arg(port), "OPEN:/dev/null"});
        sink.waitForStarted();
        QProcess socat;
        QElapsedTimer timer;
        timer.start();
        socat.start("socat", sender(port));
        sink.waitForFinished(60000);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        socat.waitForFinished(60000);
        if (sink.exitCode() != 0)
            state.SkipWithError("socat failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream().bytes);
}

} // namespace

BENCHMARK(BM_DataLinkTcp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SocatToDevNull)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
