// Lines per second through the log writer's message handler, from one and from eight
// threads contending for the one lock, each line flushed to disk; compared with one plain
// write(2) of a line of the same size, the floor of a flushed line.
#include "DebugOutput.h"
#include "SaveLog.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char kMessage[] = "Reruvere-VID: PyranoThread 192.168.1.64 got measurement record 0x5a, 96 items";

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_HandlerLine(benchmark::State &state)
{
    if (state.thread_index() == 0) {
        DebugOutput::setHook([](const QByteArray &) {});
        SaveLog *log = SaveLog::instance();
        log->setPath(folder().path());
        log->setName(QStringLiteral("bench"));
        log->setCleaner([](const OldFileCleaner::Job &) {});
        log->start();
    }
    for (auto _ : state)
        qDebug("%s", kMessage);
    if (state.thread_index() == 0) {
        SaveLog::instance()->stop();
        DebugOutput::setHook({});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandlerLine)->Threads(1)->Threads(8)->UseRealTime();

void BM_PlainWrite(benchmark::State &state)
{
    const QByteArray file = QFile::encodeName(folder().path() + QStringLiteral("/plain.csv"));
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const QByteArray line = QByteArray("[2024-03-05 10:00:00],") + kMessage + "\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(::write(fd, line.constData(), static_cast<size_t>(line.size())));
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainWrite);

} // namespace

BENCHMARK_MAIN();
