// Sustained sequence recording of 640 x 480 measurement blocks next to dd writing the same
// amount to the same folder with "bs=1M conv=fsync". Both end with the data on disk: the
// recorder's files are fsynced after the stop, as dd does with conv=fsync. Four cameras at
// 50 frames per second need about 124 MB/s. Each iteration of BM_SeqRecording runs dd
// right before the recorder in the same folder and reports "vs_dd", the recorder's rate over
// dd's over all iterations, so both meet the same disk state.
#include "CaptureFileNames.h"
#include "JpgPlusImg.h"
#include "PictureFixture.h"
#include "ProgramSettings.h"
#include "SeqVideoThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Blocks = 200; // about 124 MB per run

QString benchFolder()
{
    // The temporary folder by default (never the build tree); MORAVEL_BENCH_DIR picks another
    // (e.g. the recording disk).
    const QByteArray env = qgetenv("MORAVEL_BENCH_DIR");
    return env.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(env);
}

QByteArray block640()
{
    JpgPlusImg picture;
    PictureFixture::fill(picture, 640, 480, PictureFixture::rampFrame(640, 480, 20.0f, 40.0f),
                         PictureFixture::calibrationBlock());
    MT_IMG_INFO info = picture.GetImageParams();
    info.stResolution[RESOLUTION_TYPE_DIGITAL].x = 640;
    info.stResolution[RESOLUTION_TYPE_DIGITAL].y = 480;
    picture.SetImageParams(info);
    int length = 0;
    const uint8_t *bytes = picture.BuildMeasureBlock(&length, nullptr);
    return QByteArray(reinterpret_cast<const char *>(bytes), length);
}

void fsyncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int64_t ddMebibytes() { return (int64_t(Blocks) * block640().size() + 1048575) / 1048576; }

// Seconds dd takes to write mib MiB to out with conv=fsync, or -1 when it failed.
double ddSeconds(const QString &out, int64_t mib)
{
    const auto start = std::chrono::steady_clock::now();
    QProcess dd;
    dd.start(QStringLiteral("dd"), {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + out, QStringLiteral("bs=1M"),
                                    QStringLiteral("count=%1").arg(mib), QStringLiteral("conv=fsync")});
    const bool ok = dd.waitForFinished(120000) && dd.exitStatus() == QProcess::NormalExit && dd.exitCode() == 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QFile::remove(out);
    return ok ? seconds : -1.0;
}

void BM_SeqRecording(benchmark::State &state)
{
    const QByteArray block = block640();
    QTemporaryDir dir(benchFolder() + QStringLiteral("/seqbench-XXXXXX"));
    writeTextSetting(defaultSeqPath, dir.path());
    SeqPacketSize = 1024;
    EnableSeqStorageQuota = false;
    ProgramSettings::publish();
    // Argument: the recorder's write-behind step in MiB (0: none, the writer before it).
    const int64_t defaultWriteBehind = SeqVideoThread::timing().writeBehindBytes;
    SeqVideoThread::timing().writeBehindBytes = state.range(0) << 20;
    const int64_t mib = ddMebibytes();
    double ddRate = 0.0;  // bytes per second, summed over iterations
    double seqRate = 0.0;
    int64_t iteration = 0;
    const auto runDd = [&] {
        const double dd = ddSeconds(dir.filePath(QStringLiteral("dd.bin")), mib);
        if (dd < 0)
            state.SkipWithError("dd failed");
        ddRate += double(mib) * 1048576.0 / dd;
    };
    for (auto _ : state) {
        // dd before the recorder in even iterations, after it in odd ones: neither side
        // always meets the disk the other has just left.
        const bool ddFirst = iteration++ % 2 == 0;
        if (ddFirst) {
            state.PauseTiming();
            runDd();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        SeqVideoThread recorder;
        QStringList files;
        QObject::connect(&recorder, &SeqVideoThread::signalAdd2History, &recorder,
                         [&](const QString &p) { files << p; }, Qt::DirectConnection);
        recorder.StartRecord(dir.filePath(QStringLiteral("first.seq")));
        for (int i = 0; i < Blocks; ++i) {
            // The camera never waits; here the producer waits for a free slot so that the
            // writer's sustained rate is what is measured.
            while (recorder.WaitingBlocks() >= SeqVideoThread::RingSlots - 1)
                QThread::usleep(100);
            recorder.PushFrame(block.constData(), block.size());
        }
        recorder.StopRecord();
        for (const QString &f : files)
            fsyncFile(f);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        seqRate += double(Blocks) * double(block.size()) / seconds;
        for (const QString &f : files)
            QFile::remove(f);
        if (!ddFirst) {
            state.PauseTiming();
            runDd();
            state.ResumeTiming();
        }
        if (recorder.DroppedFrames() != 0)
            state.SkipWithError("blocks dropped");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Blocks * block.size());
    state.counters["block_bytes"] = block.size();
    if (ddRate > 0)
        state.counters["vs_dd"] = seqRate / ddRate;
    SeqVideoThread::timing().writeBehindBytes = defaultWriteBehind;
}
BENCHMARK(BM_SeqRecording)->ArgName("write_behind_mib")->Arg(8)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DdSameAmount(benchmark::State &state)
{
    const int64_t mib = ddMebibytes();
    QTemporaryDir dir(benchFolder() + QStringLiteral("/seqbench-XXXXXX"));
    for (auto _ : state) {
        const double seconds = ddSeconds(dir.filePath(QStringLiteral("dd.bin")), mib);
        if (seconds < 0)
            state.SkipWithError("dd failed");
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * mib * 1048576);
}
BENCHMARK(BM_DdSameAmount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
