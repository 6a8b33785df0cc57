// Wall time of one alarm-output switch against lighttpd on loopback (port 80 in a network
// namespace of its own, as the devices use): with the Digest exchange (two requests), and
// without login; beside it curl's Digest PUT of the same body, timed by curl itself
// (time_total, without its process start). A switch is expected to take well under 100 ms.
#include "HttpAlarmOutCmd.h"
#include "LighttpdDevice.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void BM_SwitchDigest(benchmark::State &state)
{
    HttpAlarmOutCmd cmd;
    for (auto _ : state)
        if (!cmd.SendAlarmOutCmd("127.0.0.1", "admin", "pw", true))
            state.SkipWithError("switch refused");
}
BENCHMARK(BM_SwitchDigest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitchNoLogin(benchmark::State &state)
{
    HttpAlarmOutTiming timing;
    timing.port = 8081;
    HttpAlarmOutCmd cmd;
    cmd.setTiming(timing);
    for (auto _ : state)
        if (!cmd.SendAlarmOutCmd("127.0.0.1", "admin", "pw", true))
            state.SkipWithError("switch refused");
}
BENCHMARK(BM_SwitchNoLogin)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlDigest(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess curl;
        curl.start("curl", {"-s", "-o", "/dev/null", "-w", "%{http_code} %{time_total}", "--digest", "-u", "admin:pw",
                            "-X", "PUT", "--data-binary", HttpAlarmOutCmd::triggerBody(true),
                            "http://127.0.0.1/ISAPI/System/IO/outputs/1/trigger"});
        curl.waitForFinished(30000);
        const QList<QByteArray> out = curl.readAllStandardOutput().split(' ');
        if (out.size() != 2 || out[0] != "200") {
            state.SkipWithError("curl refused");
            break;
        }
        state.SetIterationTime(out[1].toDouble());
    }
}
BENCHMARK(BM_CurlDigest)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QString why;
    if (!LighttpdDevice::enterOwnNetwork(&why)) {
        std::fprintf(stderr, "bench_alarmout: %s\n", qPrintable(why));
        return 1;
    }
    LighttpdDevice device;
    if (!device.ready) {
        std::fprintf(stderr, "bench_alarmout: lighttpd did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    device.stop();
    return 0;
}
