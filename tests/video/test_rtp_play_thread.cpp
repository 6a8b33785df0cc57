// Play thread against a recording decoder: the calls it makes, the bytes it hands over,
// the hide-after-silence rule and the choice of frame source.
#include "ProgramSettings.h"
#include "RtpDecodeh264.h"
#include "RtpPlaySession.h"
#include "RtpPlayThread.h"
#include "RtpRingBuffer.h"
#include "RtpTestUtil.h"


#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

class RecordingDecoder : public RtpDecodeh264
{
public:
    void PrepareSdlOutput() override { note("PrepareSdlOutput"); }
    void DestroySdlWindow() override { note("DestroySdlWindow"); }
    void ShowVideo() override { ++shows; }
    void HideVideo() override { note("HideVideo"); }
    void ResizeSdlWindow(int w, int h) override { note(QString("Resize %1x%2").arg(w).arg(h)); }
    void OpenDecoder() override { note("OpenDecoder"); }
    void CloseDecoder() override { note("CloseDecoder"); }
    void OpenHiDecoder() override { note("OpenHiDecoder"); }
    void CloseHiDecoder() override { note("CloseHiDecoder"); }
    int decodeFrame(const uint8_t *bytes, int length) override
    {
        take(bytes, length, false);
        return failDispatch.load() ? 1 : 0;
    }
    void decodeFFmpeg(const uint8_t *bytes, int length) override { take(bytes, length, true); }
    void SetRawStreamMode(bool on) override { rawStream = on; if (on) sawRawStream = true; }
    bool IsRawStreamMode() const override { return rawStream; }
    void SetExternalFrameMode(bool on) override { external = on; if (on) sawExternal = true; }
    bool IsExternalFrameMode() const override { return external; }
    void SetRawAgcMode(bool on) override { rawAgc = on; if (on) sawRawAgc = true; }
    bool IsRawAgcMode() const override { return rawAgc; }
    void DestoryAttachImg() override { note("DestoryAttachImg"); }

    QStringList calls() const { std::lock_guard<std::mutex> l(lock); return callList; }
    Bytes bytes() const { std::lock_guard<std::mutex> l(lock); return received; }
    int dispatchCalls() const { std::lock_guard<std::mutex> l(lock); return viaDispatch; }
    int ffmpegCalls() const { std::lock_guard<std::mutex> l(lock); return viaFFmpeg; }
    int largestChunk() const { std::lock_guard<std::mutex> l(lock); return largest; }

    std::atomic<int> shows{0};
    std::atomic<bool> failDispatch{false};
    std::atomic<bool> rawStream{false}, external{false}, rawAgc{false};
    std::atomic<bool> sawRawStream{false}, sawExternal{false}, sawRawAgc{false};

private:
    void note(const QString &c) { std::lock_guard<std::mutex> l(lock); callList << c; }
    void take(const uint8_t *b, int n, bool ffmpeg)
    {
        std::lock_guard<std::mutex> l(lock);
        received.insert(received.end(), b, b + n);
        largest = std::max(largest, n);
        ++(ffmpeg ? viaFFmpeg : viaDispatch);
    }
    mutable std::mutex lock;  // std::mutex: visible to ThreadSanitizer
    QStringList callList;
    Bytes received;
    int viaDispatch = 0;
    int viaFFmpeg = 0;
    int largest = 0;
};

// Hands the play thread whatever flags the test has put in. They are not locked, so they must be
// set before BeginPlay.
class FakeSession : public RtpPlaySession
{
public:
    PlaySourceFlags GetPlaySourceFlags() const override { return flags; }
    PlaySourceFlags flags;
};

// The term i * 7 alone repeats every 256 bytes; adding i >> 9 shifts the values every 512 bytes.
// Byte 0 is 0 but byte 32768 is 64, so two swapped or repeated 32 KiB chunks show up in the
// comparison.
Bytes pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    return b;
}

class PlayThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        play.SetRingBuffer(ring.get());
        play.SetDecoder(&decoder);
        play.SetDeviceIp("192.0.2.10");
        RtpPlayTiming t;
        // Keeps the silence tests short: the video counts as silent after 100 ms.
        t.hideAfterMs = 100;
        play.SetTiming(t);
        // These lambdas run in whichever thread emits the signal, so the counters they change are
        // atomic.
        QObject::connect(&play, &RtpPlayThread::rtpPlayThreadReady, [this] { ++readies; });
        QObject::connect(&play, &RtpPlayThread::showRealVideo, [this](bool on) { (on ? shownTrue : shownFalse)++; });
    }
    void TearDown() override
    {
        // Stops the thread before the settings change under it. The operator's switch is global
        // and would leak into the next test, so it is turned off and published again.
        play.StopPlay();
        ::enablePlaySettings = false;
        ProgramSettings::publish();
    }

    std::unique_ptr<RtpRingBuffer> ring = std::make_unique<RtpRingBuffer>();
    RecordingDecoder decoder;
    FakeSession session;
    // Declared after the ring, decoder and session it points to, so it is destroyed before them.
    RtpPlayThread play;
    std::atomic<int> readies{0}, shownTrue{0}, shownFalse{0};
};

// The exact list also proves that the second BeginPlay and the second StopPlay reach the decoder
// with nothing: either would add entries to it.
TEST_F(PlayThreadTest, StartAndStopCallTheDecoderInOrder)
{
    play.BeginPlay();
    play.BeginPlay();  // no effect while playing
    ASSERT_TRUE(waitFor([this] { return readies.load() == 1 && shownTrue.load() == 1; }));
    play.StopPlay();
    play.StopPlay();  // idle: nothing
    // Read without waiting, so the hide signal has to be out by the time StopPlay returns.
    EXPECT_EQ(shownFalse.load(), 1);
    EXPECT_EQ(decoder.calls(), QStringList({"PrepareSdlOutput", "HideVideo", "OpenHiDecoder", "CloseDecoder",
                                            "OpenDecoder", "CloseDecoder", "HideVideo", "DestroySdlWindow",
                                            "CloseHiDecoder", "DestoryAttachImg"}));
    EXPECT_FALSE(play.isRunning());
    EXPECT_FALSE(decoder.rawStream || decoder.external || decoder.rawAgc);
}

TEST_F(PlayThreadTest, RingBytesReachTheDecoderWholeInChunksOf32KiB)
{
    const Bytes data = pattern(300000);
    play.BeginPlay();
    size_t at = 0;
    while (at < data.size()) {  // a producer that keeps writing while the thread reads
        const int n = static_cast<int>(std::min<size_t>(50000, data.size() - at));
        // The position moves on only after an accepted write. A refused one is tried again with
        // the same bytes, so a full ring delays the producer but leaves no gap in the data.
        if (ring->Write(data.data() + at, n))
            at += static_cast<size_t>(n);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(waitFor([&] { return decoder.bytes().size() == data.size(); }));
    EXPECT_EQ(decoder.bytes(), data);
    // 300000 bytes at no more than 32768 each need at least ten calls.
    EXPECT_LE(decoder.largestChunk(), RtpPlayThread::kChunkSize);
    EXPECT_GT(decoder.shows.load(), 0);
    EXPECT_TRUE(play.IsVideoShown());
}

TEST_F(PlayThreadTest, SilenceHidesOnceAndDataShowsAgain)
{
    LogCapture log;
    play.BeginPlay();
    const Bytes data = pattern(1000);
    ring->Write(data.data(), 1000);
    ASSERT_TRUE(waitFor([this] { return play.IsVideoShown(); }));
    ASSERT_TRUE(waitFor([this] { return !play.IsVideoShown(); }));
    // Three times the hide limit passes here, so a thread that hid the video again on each timeout
    // would log more than one pair of lines.
    std::this_thread::sleep_for(300ms);  // more silence: no second hide
    EXPECT_EQ(log.lines().filter("Reruvere-VID: HideGPUWindow Ready ").size(), 1);
    EXPECT_EQ(log.lines().filter("Reruvere-VID: HideGPUWindow finish ").size(), 1);
    ring->Write(data.data(), 1000);
    ASSERT_TRUE(waitFor([this] { return play.IsVideoShown(); }));
}

TEST_F(PlayThreadTest, DispatcherErrorSwitchesToFFmpegForTheRestOfTheRun)
{
    // The recorder returns 1 from decodeFrame but still keeps the bytes it was given.
    decoder.failDispatch = true;
    play.BeginPlay();
    const Bytes data = pattern(100000);
    for (int i = 0; i < 3; ++i) {
        ring->Write(data.data(), 10000);
        // An empty ring before the next write makes each 10000-byte block a separate read. The
        // ring empties before the decoder has been called, hence the short pause and the final
        // wait on the byte count.
        ASSERT_TRUE(waitFor([&] { return ring->BufferedBytes() == 0; }));
        std::this_thread::sleep_for(5ms);
    }
    // Exactly 3 × 10000 bytes: the chunk the dispatcher refused is counted once, so it is not
    // passed to FFmpeg a second time.
    ASSERT_TRUE(waitFor([&] { return decoder.bytes().size() == 30000; }));
    EXPECT_EQ(decoder.dispatchCalls(), 1);
    EXPECT_GE(decoder.ffmpegCalls(), 2);
}

// One row gives the inputs of the choice (device type, model, session, operator's switch, session
// flags) and the outcome: either the ring is read or exactly one of the three modes is switched
// on.
struct SourceCase
{
    const char *name;
    int deviceType;
    const char *model;
    bool withSession;
    bool enableSettings;
    PlaySourceFlags flags;
    bool readsRing;
    bool rawStream, external, rawAgc;
};

class PlaySource : public PlayThreadTest, public ::testing::WithParamInterface<SourceCase>
{
};

TEST_P(PlaySource, PicksTheFrameSource)
{
    const SourceCase &c = GetParam();
    play.SetDeviceType(c.deviceType);
    play.SetDeviceModel(c.model);
    if (c.withSession)
        play.SetPyranoThread(&session);
    session.flags = c.flags;
    ::enablePlaySettings = c.enableSettings; // the operator's switch, as the program publishes it
    // The switch has to be published before BeginPlay for this run to see it.
    ProgramSettings::publish();
    const Bytes data = pattern(5000);
    // The ring is filled in each case. When another source is picked, these 5000 bytes must still
    // be there at the end, which shows that the thread left the ring alone.
    ring->Write(data.data(), 5000);
    play.BeginPlay();
    if (c.readsRing) {
        ASSERT_TRUE(waitFor([&] { return decoder.bytes().size() == 5000; }));
    } else {
        // Every other source is switched on by the thread: wait for that, not for a time.
        EXPECT_TRUE(waitFor([&] {
            return decoder.sawRawStream.load() == c.rawStream && decoder.sawExternal.load() == c.external
                && decoder.sawRawAgc.load() == c.rawAgc;
        }, 10000));
    }
    EXPECT_EQ(ring->BufferedBytes(), c.readsRing ? 0 : 5000);
    EXPECT_EQ(decoder.sawRawStream.load(), c.rawStream);
    EXPECT_EQ(decoder.sawExternal.load(), c.external);
    EXPECT_EQ(decoder.sawRawAgc.load(), c.rawAgc);
    play.StopPlay();
    // Stopping clears the modes themselves; the sticky flags checked above keep their values.
    EXPECT_FALSE(decoder.rawStream || decoder.external || decoder.rawAgc);
}

const PlaySourceFlags kRtsp{true, false, false};
const PlaySourceFlags kJpeg{false, true, false};
const PlaySourceFlags kRaw{false, true, true};

// Device type 7 needs a session for raw mode and works with the switch off. The model counts only
// when the type is unset (-1): IR-50X gives raw there, but with type 3 the ring is read. For type
// 1 the session flags matter only with the switch on; then the third flag wins over the second,
// and the first wins over both and keeps the ring as source.
INSTANTIATE_TEST_SUITE_P(Table, PlaySource, ::testing::Values(
    SourceCase{"type7_with_session_raw", 7, "", true, false, kRtsp, false, true, false, false},
    SourceCase{"type7_without_session_reads_rtp", 7, "", false, false, kRtsp, true, false, false, false},
    SourceCase{"unset_type_model_50_raw", -1, "IR-50X", true, false, kRtsp, false, true, false, false},
    SourceCase{"unset_type_other_model_rtp", -1, "IR-640", true, false, kRtsp, true, false, false, false},
    SourceCase{"type3_model_50_rtp", 3, "IR-50X", true, false, kRtsp, true, false, false, false},
    SourceCase{"settings_on_jpeg", 1, "", true, true, kJpeg, false, false, true, false},
    SourceCase{"settings_on_raw_frames_win", 1, "", true, true, kRaw, false, false, false, true},
    SourceCase{"settings_off_ignores_session", 1, "", true, false, kJpeg, true, false, false, false},
    SourceCase{"settings_on_rtsp_shown", 1, "", true, true, PlaySourceFlags{true, true, true}, true, false, false, false}),
    [](const ::testing::TestParamInfo<SourceCase> &info) { return std::string(info.param.name); });

// Without a decoder the bytes are read and discarded, so the ring cannot fill up behind the
// thread. Without a ring the thread only has to start and stop cleanly.
TEST(PlayThreadBare, NoDecoderStillDrainsTheRingAndNoRingOnlySleeps)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    const Bytes data = pattern(70000);
    ring->Write(data.data(), 70000);
    RtpPlayThread play;
    play.SetRingBuffer(ring.get());
    play.BeginPlay();
    EXPECT_TRUE(waitFor([&] { return ring->BufferedBytes() == 0; }));
    play.StopPlay();
    RtpPlayThread idle;
    idle.BeginPlay();
    std::this_thread::sleep_for(20ms);
    idle.StopPlay();
    EXPECT_FALSE(idle.isRunning());
}

TEST(PlayThreadSignals, FrameRateIsRelayedFromTheDecoder)
{
    RecordingDecoder decoder;
    RtpPlayThread play;
    play.SetDecoder(&decoder);
    play.SetDecoder(&decoder);  // once only
    // The sum reveals a double connection: had the second SetDecoder connected again, one signal
    // of 25 would give 50.
    int relayed = 0;
    QObject::connect(&play, &RtpPlayThread::fpsChanged, [&](int fps) { relayed += fps; });
    emit decoder.fpsChanged(25);
    EXPECT_EQ(relayed, 25);
}

} // namespace
