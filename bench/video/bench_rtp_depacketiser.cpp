// Throughput of the H.264 depacketiser and the ring on one core: a recorded 10-second
// 1080p25 RTP stream (single NAL units, FU-A, STAP-A) is pushed datagram by datagram and
// read out in 32 KiB chunks as the play thread does. "realtime_x" is how many times
// faster than real time the stream goes through.
#include "RtpRingBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr double kStreamSeconds = 10.0;

const std::vector<std::vector<uint8_t>> &recording()
{
    static std::vector<std::vector<uint8_t>> packets = [] {
        // In the temporary folder, never in the build tree.
        const char *tmp = std::getenv("TMPDIR");
        const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/moravel-bench-data";
        const std::string path = dir + "/rtp-1080p-10s.rtp";
        struct stat st{};
        if (stat(path.c_str(), &st) != 0 || st.st_size == 0) {
            mkdir(dir.c_str(), 0755);
            const std::string cmd = std::string(MORAVEL_PYTHON) + " " + MORAVEL_SOURCE_DIR +
                                    "/tests/sim/rtp_sender.py --seconds 10 --fps 25 --width 1920 --height 1080"
                                    " --bitrate 8000 --slices 4 --aggregate zero-latency --rtp-out " + path + ".tmp"
                                    " && mv " + path + ".tmp " + path;
            if (std::system(cmd.c_str()) != 0)
                std::fprintf(stderr, "could not record the stream: %s\n", cmd.c_str());
        }
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::vector<uint8_t>> out;
        size_t at = 0;  // RFC 4571: 16-bit length, then the datagram
        while (at + 2 <= bytes.size()) {
            const size_t n = (static_cast<size_t>(bytes[at]) << 8) | bytes[at + 1];
            at += 2;
            if (at + n > bytes.size())
                break;
            out.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
            at += n;
        }
        return out;
    }();
    return packets;
}

void BM_DepacketiseIntoRing(benchmark::State &state)
{
    const auto &packets = recording();
    if (packets.empty()) {
        state.SkipWithError("no recorded stream");
        return;
    }
    auto ring = std::make_unique<RtpRingBuffer>();
    std::vector<uint8_t> chunk(32768);
    int64_t datagramBytes = 0;
    for (const auto &p : packets)
        datagramBytes += static_cast<int64_t>(p.size());
    int64_t out = 0;
    for (auto _ : state) {
        ring->Reset();
        for (const auto &p : packets) {
            ring->PushRtpPacket(p.data(), static_cast<int>(p.size()));
            while (ring->BufferedBytes() >= 32768)
                out += ring->Read(chunk.data(), 32768);
        }
        while (int n = ring->Read(chunk.data(), 32768))
            out += n;
        benchmark::DoNotOptimize(chunk.data());
    }
    if (ring->DroppedWrites() != 0)
        state.SkipWithError("ring dropped data");
    state.SetBytesProcessed(datagramBytes * state.iterations());
    state.counters["datagrams"] = static_cast<double>(packets.size());
    state.counters["annexb_bytes_per_run"] = static_cast<double>(out) / static_cast<double>(state.iterations());
    state.counters["realtime_x"] =
        benchmark::Counter(kStreamSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DepacketiseIntoRing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
