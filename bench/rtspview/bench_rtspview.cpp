// The RTSP player library's play path and snapshot encoder, side by side with their peers:
// - the play thread's work on a 1080p25 stream (10 s): 4096-byte chunks into the decoder,
//   enhancement, YUV to RGB, last-picture copy; against `ffmpeg -threads 1 -i s.h264
//   -pix_fmt bgr24 -f null -`. Both report "cpu_s" (CPU seconds per 10 s of stream); the play
//   path also "vs_ffmpeg", its CPU over the command's (measured first; the target is <= 2).
// - a snapshot of a 1080p picture against `cjpeg -sample 1x1 -quality 50` on the same
//   picture; both report "ms" per picture.
#include "Hi264Dec.h"
#include "JpegEncoder.h"
#include "YuvToRgb.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char **environ;

namespace {
constexpr int kFrames = 250;
// The benchmark's data lives in the temporary folder, never in the build tree.
const std::string kDir = std::string(std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                         "/moravel-bench-data";
const std::string kStream = kDir + "/h264-1080p-10s.h264";
const std::string kPicture = kDir + "/rtspview-1080p.ppm";

// Runs a command; gives its CPU seconds (user + system) and wall seconds.
bool runMeasured(const std::vector<std::string> &args, double *cpu, double *wall)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    *cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double cpuNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const std::vector<uint8_t> &stream()
{
    static const std::vector<uint8_t> bytes = [] {
        struct stat st;
        if (stat(kStream.c_str(), &st) != 0) {
            double cpu, wall;
            runMeasured({"mkdir", "-p", kDir}, &cpu, &wall);
            runMeasured({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                         "testsrc2=size=1920x1080:rate=25", "-frames:v", std::to_string(kFrames), "-c:v", "libx264",
                         "-b:v", "8M", "-pix_fmt", "yuv420p", "-f", "h264", kStream + ".tmp"},
                        &cpu, &wall);
            std::rename((kStream + ".tmp").c_str(), kStream.c_str());
        }
        std::ifstream in(kStream, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

double ffmpegCpu = 0.0;

void BM_FfmpegBgr24OneThread(benchmark::State &state)
{
    stream();
    double cpuTotal = 0;
    for (auto _ : state) {
        double cpu = 0, wall = 0;
        if (!runMeasured({"ffmpeg", "-nostdin", "-loglevel", "error", "-threads", "1", "-i", kStream, "-pix_fmt",
                          "bgr24", "-f", "null", "-"},
                         &cpu, &wall))
            state.SkipWithError("ffmpeg failed");
        state.SetIterationTime(cpu);
        cpuTotal += cpu;
    }
    ffmpegCpu = cpuTotal / double(state.iterations());
    state.counters["cpu_s"] = ffmpegCpu;
}
BENCHMARK(BM_FfmpegBgr24OneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The play thread's work per chunk, as it does it, without its 1 ms pauses.
void BM_PlayPath1080p(benchmark::State &state)
{
    const std::vector<uint8_t> &bytes = stream();
    std::vector<uint8_t> rgb, last;
    int64_t pictures = 0;
    double cpuTotal = 0;
    for (auto _ : state) {
        const double c0 = cpuNow();
        Hi264DecAttributes attributes{0, 0, 120, 68, 16, 48, nullptr, 0};
        Hi264DecHandle decoder = Hi264DecCreate(&attributes);
        for (size_t at = 0; at < bytes.size(); at += 4096) {
            const uint32_t n = uint32_t(std::min<size_t>(4096, bytes.size() - at));
            Hi264DecPicture picture{};
            int result = Hi264DecFrame(decoder, bytes.data() + at, n, 0, &picture, 0);
            while (result != HI264DEC_NO_PICTURE && result != HI264DEC_NEED_MORE) {
                if (result == HI264DEC_OK) {
                    ++pictures;
                    Hi264DecImageEnhance(decoder, &picture, 50);
                    const int w = int(picture.width), h = int(picture.height);
                    rgb.resize(size_t(w) * h * 3);
                    yuvToRgb(picture.y, picture.u, picture.v, int(picture.lumaStride), int(picture.chromaStride), w,
                             h, false, rgb.data());
                    last.swap(rgb); // the play thread's hand-over to the last picture
                    benchmark::DoNotOptimize(last.data());
                } else if (result < HI264DEC_NEED_MORE) {
                    break;
                }
                result = Hi264DecFrame(decoder, nullptr, 0, 0, &picture, 0);
            }
        }
        Hi264DecDestroy(decoder);
        const double cpu = cpuNow() - c0;
        state.SetIterationTime(cpu);
        cpuTotal += cpu;
    }
    const double perRun = cpuTotal / double(state.iterations());
    state.counters["cpu_s"] = perRun;
    state.counters["pictures_per_run"] = double(pictures) / double(state.iterations());
    if (ffmpegCpu > 0)
        state.counters["vs_ffmpeg"] = perRun / ffmpegCpu;
}
BENCHMARK(BM_PlayPath1080p)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One decoded 1080p picture, as the play thread keeps it (blue first), and as a PPM for cjpeg.
const std::vector<uint8_t> &picture()
{
    static const std::vector<uint8_t> bgr = [] {
        const std::vector<uint8_t> &bytes = stream();
        Hi264DecAttributes attributes{0, 0, 120, 68, 16, 48, nullptr, 0};
        Hi264DecHandle decoder = Hi264DecCreate(&attributes);
        std::vector<uint8_t> out;
        for (size_t at = 0; at < bytes.size() && out.empty(); at += 4096) {
            Hi264DecPicture p{};
            int r = Hi264DecFrame(decoder, bytes.data() + at, uint32_t(std::min<size_t>(4096, bytes.size() - at)), 0,
                                  &p, 0);
            if (r == HI264DEC_OK) {
                out.resize(size_t(p.width) * p.height * 3);
                yuvToRgb(p.y, p.u, p.v, int(p.lumaStride), int(p.chromaStride), int(p.width), int(p.height), false,
                         out.data());
            }
        }
        Hi264DecDestroy(decoder);
        std::ofstream ppm(kPicture, std::ios::binary);
        ppm << "P6\n1920 1080\n255\n";
        for (size_t i = 0; i < out.size(); i += 3) {
            const char px[3] = {char(out[i + 2]), char(out[i + 1]), char(out[i])};
            ppm.write(px, 3);
        }
        return out;
    }();
    return bgr;
}

void BM_CjpegSample1x1(benchmark::State &state)
{
    picture();
    for (auto _ : state) {
        double cpu = 0, wall = 0;
        if (!runMeasured({"cjpeg", "-sample", "1x1", "-quality", "50", "-outfile", kDir + "/rtspview-cjpeg.jpg",
                          kPicture},
                         &cpu, &wall))
            state.SkipWithError("cjpeg failed");
        state.SetIterationTime(wall);
    }
}
BENCHMARK(BM_CjpegSample1x1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Snapshot1080p(benchmark::State &state)
{
    const std::vector<uint8_t> &bgr = picture();
    std::vector<uint8_t> out(size_t(JpegEncoder::bound(1920, 1080)));
    JpegEncoder encoder;
    long bytes = 0;
    for (auto _ : state)
        bytes = encoder.encode(out.data(), bgr.data(), 1920, 1080, false);
    state.counters["jpeg_bytes"] = double(bytes);
}
BENCHMARK(BM_Snapshot1080p)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
