// Channel library benchmarks.
//  - TempFrame/Table vs TempFrame/Exact: one 640 x 480 frame through the 131-entry table
//    (the stream paths) and through one library call per pixel (read code 18).
//  - RawFrame/AllCallbacks: one 640 x 480 raw frame through the reply table with every
//    picture and temperature callback; the counter x50fps is the frame rate over 50 fps.
//  - TcpLink/AllCallbacks: frames a data-server link delivers from the camera simulator per
//    second with every callback, as a multiple of 50 fps (the simulator paces at most 127).
#include "ChannelData.h"
#include "ChannelDispatch.h"
#include "ChannelTestSupport.h"
#include "MtBlockPresets.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>

namespace {

struct Fed
{
    CHANNEL_CONTEXT *ch = DUZ_ChannelCreate();
    GrayConverter conv;
    std::vector<uint8_t> frame = std::vector<uint8_t>(614400);
    Fed()
    {
        ChannelSetLogHook([](const char *) {});
        const std::vector<uint8_t> block = MtBlockPresets::make("a-realistic");
        ChannelDispatch(ch, block.data(), block.size(), 2, conv);
        for (size_t i = 0; i < 640 * 480; ++i) {
            const int16_t g = int16_t(-3000 + int((i * 7919) % 13001));
            std::memcpy(frame.data() + 2 * i, &g, 2);
        }
    }
    ~Fed() { DUZ_ChannelDestory(ch); }
};

void nopRaw(CHANNEL_CONTEXT *, const uint16_t *, int32_t, int32_t, int32_t) {}
void nopPicture(CHANNEL_CONTEXT *, const uint8_t *, int32_t, int32_t, int32_t) {}
std::atomic<long> g_infrared{0};
void countInfrared(CHANNEL_CONTEXT *, const uint8_t *, int32_t, const float *, const uint16_t *, int32_t, int32_t)
{
    ++g_infrared;
}

void everyCallback(CHANNEL_CONTEXT *ch)
{
    DUZ_ChannelSetOpt(ch, 4, reinterpret_cast<void *>(&nopRaw));
    DUZ_ChannelSetOpt(ch, 5, reinterpret_cast<void *>(&nopPicture));
    DUZ_ChannelSetOpt(ch, 6, reinterpret_cast<void *>(&nopPicture));
    DUZ_ChannelSetOpt(ch, 23, reinterpret_cast<void *>(&countInfrared));
}

void TempFrame_Table(benchmark::State &state)
{
    Fed f;
    ChannelDispatch(f.ch, f.frame.data(), f.frame.size(), 1, f.conv);
    for (auto _ : state) {
        BuildTempTable(f.ch);
        benchmark::DoNotOptimize(TempFrameFromTable(f.ch));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 640 * 480);
}
BENCHMARK(TempFrame_Table)->Unit(benchmark::kMillisecond);

void TempFrame_Exact(benchmark::State &state)
{
    Fed f;
    ChannelDispatch(f.ch, f.frame.data(), f.frame.size(), 1, f.conv);
    for (auto _ : state)
        benchmark::DoNotOptimize(TempFrameExact(f.ch));
    state.SetItemsProcessed(int64_t(state.iterations()) * 640 * 480);
}
BENCHMARK(TempFrame_Exact)->Unit(benchmark::kMillisecond);

void RawFrame_AllCallbacks(benchmark::State &state)
{
    Fed f;
    everyCallback(f.ch);
    for (auto _ : state)
        ChannelDispatch(f.ch, f.frame.data(), f.frame.size(), 1, f.conv);
    state.counters["x50fps"] = benchmark::Counter(double(state.iterations()) / 50.0, benchmark::Counter::kIsRate);
}
BENCHMARK(RawFrame_AllCallbacks)->Unit(benchmark::kMillisecond)->UseRealTime();

std::atomic<long> g_frames{0};
void countRaw(CHANNEL_CONTEXT *, const uint16_t *, int32_t, int32_t, int32_t) { ++g_frames; }

void TcpLink_AllCallbacks(benchmark::State &state)
{
    SimChannel s;
    if (!s.start({"--device-info", "caps=0x84"})) {
        state.SkipWithError("camera simulator did not start");
        return;
    }
    everyCallback(s.ch);
    DUZ_ChannelSetOpt(s.ch, 4, reinterpret_cast<void *>(&countRaw));
    const std::vector<uint8_t> block = MtBlockPresets::make("a-realistic");
    GrayConverter conv;
    ChannelDispatch(s.ch, block.data(), block.size(), 2, conv);
    CHANNEL_OPEN_PARAM p = SimChannel::param(s.port, 2, 10, 1);
    p.linkStart[1] = CHANNEL_LINK_START{1, 1, 127, 0, 0};
    if (DUZ_ChannelOpen(s.ch, &p) != 1) {
        state.SkipWithError("no connection");
        return;
    }
    waitFor([] { return g_frames > 5; });
    for (auto _ : state) {
        const long before = g_frames;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        state.counters["x50fps"] = double(g_frames - before) / 2.0 / 50.0;
    }
}
BENCHMARK(TcpLink_AllCallbacks)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
