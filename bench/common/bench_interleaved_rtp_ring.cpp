// Throughput of the interleaved-RTP ring: a stream of 1,400-byte RTP packets appended in
// TCP-sized pieces and taken out again, against a plain memcpy of the same bytes; and a
// stream of garbage, which the ring must scan byte by byte.
#include "InterleavedRtpRing.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

bool rtpRule(const uint8_t *h)
{
    return h && (h[0] >> 6) == 2 && (h[0] & 0x10) == 0 && (h[1] & 0x7F) == 96;
}

std::vector<char> packetStream(int packets)
{
    std::mt19937 rng(7);
    std::vector<char> s;
    for (int i = 0; i < packets; ++i) {
        const char head[4] = {'$', 0, char(1400 >> 8), char(1400 & 0xFF)};
        s.insert(s.end(), head, head + 4);
        std::vector<char> p(1400);
        for (auto &c : p)
            c = char(rng());
        p[0] = char(0x80);
        p[1] = 96;
        s.insert(s.end(), p.begin(), p.end());
    }
    return s;
}

void run(benchmark::State &state, const std::vector<char> &stream)
{
    auto ring = std::make_unique<InterleavedRtpRing>(rtpRule);
    std::vector<char> dest(InterleavedRtpRing::MaxPacket);
    const bool go = true;
    for (auto _ : state) {
        ring->clear();
        for (size_t pos = 0; pos < stream.size(); pos += 4096) {
            const int piece = int(std::min<size_t>(4096, stream.size() - pos));
            ring->append(stream.data() + pos, piece);
            int len = 0;
            while (ring->takePacket(dest.data(), &len, &go))
                benchmark::DoNotOptimize(dest.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

void BM_RingPackets(benchmark::State &state)
{
    run(state, packetStream(500));
}

void BM_RingGarbage(benchmark::State &state)
{
    std::mt19937 rng(9);
    std::vector<char> garbage(500 * 1404);
    for (auto &c : garbage)
        c = char(rng());
    run(state, garbage);
}

void BM_Memcpy(benchmark::State &state)
{
    const std::vector<char> stream = packetStream(500);
    std::vector<char> out(stream.size());
    for (auto _ : state) {
        std::memcpy(out.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

} // namespace

BENCHMARK(BM_RingPackets);
BENCHMARK(BM_RingGarbage);
BENCHMARK(BM_Memcpy);
BENCHMARK_MAIN();
