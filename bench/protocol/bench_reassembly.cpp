// Reassembly throughput: a stream of 640 x 480 raw frames (614,400 bytes each) cut into
// 2,048-byte transfer frames, pushed in reads of the given size, popping after each push.
#include "LittleEndian.h"
#include "ReplyFrameAssembler.h"

#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Builds a stream of eight raw frames once in memory and feeds it to a single assembler in reads
// of the benchmark's argument. Reads need not line up with transfer frames, so the assembler has
// to carry partial data from one push to the next. The message count at the end shows whether each
// frame came out.
constexpr size_t kRawFrame = 640 * 480 * 2;
constexpr size_t kFramesPerStream = 8;

std::vector<uint8_t> rawFrameStream()
{
    std::vector<uint8_t> stream;
    const size_t piece = TRANS_FRAME_HEADER::kMaxTransFrame - TRANS_FRAME_HEADER::kSize;
    const uint32_t total = uint32_t((kRawFrame + piece - 1) / piece);
    for (size_t f = 0; f < kFramesPerStream; ++f) {
        for (uint32_t i = 0; i < total; ++i) {
            const size_t offset = i * piece;
            // The last piece carries only what is left of the frame, so its transfer frame can be
            // shorter.
            const size_t n = std::min(piece, kRawFrame - offset);
            TRANS_FRAME_HEADER h{};
            std::memcpy(&h.tag, TRANS_FRAME_HEADER::kTag, 4);
            h.replyCode = 1;
            h.headerSize = TRANS_FRAME_HEADER::kSize;
            h.uTransFrameSize = uint32_t(TRANS_FRAME_HEADER::kSize + n);
            h.uDataFrameSize = uint32_t(kRawFrame);
            h.uDataFrameTotal = total;
            h.uDataFrameCurr = i + 1;
            h.uDataInFrameOffset = uint32_t(offset);
            const size_t at = stream.size();
            stream.resize(at + TRANS_FRAME_HEADER::kSize + n);
            h.toBytes(stream.data() + at);
            // Adding f makes the content differ from one raw frame to the next.
            for (size_t k = 0; k < n; ++k)
                stream[at + TRANS_FRAME_HEADER::kSize + k] = uint8_t((offset + k) * 7 + f);
        }
    }
    return stream;
}

void BM_ReassembleRawFrames(benchmark::State &state)
{
    const size_t readSize = size_t(state.range(0));
    static const std::vector<uint8_t> stream = rawFrameStream();
    // Lives across all iterations, so leftovers of one pass would run into the next.
    ReplyFrameAssembler assembler;
    if (assembler.init() != 0) {
        state.SkipWithError("init failed");
        return;
    }
    std::unique_ptr<uint8_t[]> out(new uint8_t[TRANS_FRAME_HEADER::kMaxMessage]);
    size_t messages = 0;
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += readSize) {
            const size_t n = std::min(readSize, stream.size() - at);
            assembler.push(stream.data() + at, long(n));
            uint32_t length = 0, code = 0;
            // Pops until the result is negative, because one push may complete no message or
            // several: a 1 MiB read can hold the end of one 614,400-byte frame and the whole of
            // the next.
            while (assembler.pop(out.get(), &length, &code) >= 0)
                ++messages;
        }
        benchmark::DoNotOptimize(out.get()[0]);
    }
    // Eight messages are due per pass, so 10 iterations must give 80.
    if (messages != state.iterations() * kFramesPerStream)
        state.SkipWithError("lost messages");
    state.SetBytesProcessed(int64_t(state.iterations() * stream.size()));
    state.counters["raw_frames/s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
}

} // namespace

// 2,048-byte reads (command channel), 64 KiB and 1 MiB reads (data links).
BENCHMARK(BM_ReassembleRawFrames)->Arg(2048)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
