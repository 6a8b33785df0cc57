// The AVI recorder: files of VideoPacketMinute minutes judged by ffprobe and ffmpeg, the
// overlay painted into the picture, the alarm time limit on an injected clock and the
// free-space guard on a fake provider.
#include "FreeSpaceProvider.h"
#include "MediaProbe.h"
#include "ProgramSettings.h"
#include "RecordThread.h"
#include "RecordingTestSupport.h"
#include "RecordingSpaceGuard.h"
#include "RtpTestUtil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <mutex>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// ffprobe gives nb_read_frames as a string, and only when called with -count_frames; a missing
// field becomes 0 here, so a probe without the option fails the counts instead of passing.
int readFrames(const QJsonObject &video)
{
    return video.value("nb_read_frames").toString().toInt();
}

TEST(AviRecorder, FilesOfOneMinuteAt25FpsEachAnnouncedWithItsOwnPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One minute at 25 pictures a second makes 1500 frames a file, the floor checked for the full
    // files below.
    VideoPacketMinute = 1;
    ProgramSettings::publish();
    FakeSpace space;
    // Plenty of free space for whichever file is asked about, so the space guard has no reason to
    // end the recording.
    space.answer = [](int) { return 100 * kGiB; };
    Recording r(dir.path() + "/alarm.avi");
    r.recorder.SetFreeSpaceProvider(&space);
    // Every file starts in the same second: the temporary names must still differ.
    const QDateTime fixed = QDateTime::currentDateTime();
    r.recorder.SetLocalTime([fixed] { return fixed; });
    r.recorder.SetVideoSize(320, 240);
    r.recorder.SetFps(0);  // recorded as 25
    r.recorder.BeginRecord();
    cv::Mat frame(240, 320, CV_8UC3, cv::Scalar(40, 90, 160));
    // Frames still queued when a file is full go into that file, so how many a file takes
    // depends on the machine's speed: push until two files are done, then 100 for the third.
    int pushed = 0;
    // The bound of 6000 is four files' worth of frames; without it a recorder that failed to begin
    // a new file would keep this loop running forever.
    while (r.Announced().size() < 2 && pushed < 6000) {
        r.Push(frame, 1);
        ++pushed;
    }
    ASSERT_EQ(r.Announced().size(), 2);
    r.Push(frame, 100);
    pushed += 100;
    // The totals below count every pushed frame, so the queue must be empty before the stop; what
    // a stop does with waiting frames then has no part in the result.
    ASSERT_TRUE(waitFor([&] { return r.recorder.QueuedFrameCount() == 0; }, 60000));
    r.recorder.StopRecord();
    EXPECT_EQ(r.recorder.DroppedFrames(), 0u);

    const QStringList files = r.Announced();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0], dir.path() + "/alarm.avi");
    EXPECT_EQ(files[1], dir.path() + "/alarm_1.avi");
    EXPECT_EQ(files[2], dir.path() + "/alarm_2.avi");
    int total = 0;
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        ASSERT_TRUE(QFile::exists(files[i]));
        const QJsonObject v = MediaProbe::Stream(MediaProbe::Probe(files[i], {"-count_frames"}), "video");
        EXPECT_EQ(v.value("codec_name").toString(), "msmpeg4v2");
        EXPECT_EQ(v.value("r_frame_rate").toString(), "25/1");
        EXPECT_EQ(v.value("width").toInt(), 320);
        EXPECT_EQ(v.value("height").toInt(), 240);
        // Only the first two files ran full. They may hold more than 1500 frames, as those still
        // queued at the change go into the old file; the third just holds the rest.
        if (i < 2) {
            EXPECT_GE(readFrames(v), 1500);
        }
        total += readFrames(v);
        EXPECT_EQ(MediaProbe::DecodeErrors(files[i]), QString());
    }
    // With no frame dropped, equal sums show that none was lost or written twice where one file
    // gives way to the next.
    EXPECT_EQ(total, pushed);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.avi"}, QDir::Files).size(), 3);
}

// A stop asked without waiting returns while the run still finishes its file (held here in
// its announcement); a begin meanwhile records the next file once that run has ended, on the
// event loop of the recorder's thread; a stop before that cancels the begin.
TEST(AviRecorder, StopWithoutWaitingAndABeginWhileTheRunEnds)
{
    struct Case
    {
        const char *name;
        bool stopAgainBeforeTheEnd;
    };
    for (const Case &c : {Case{"begun again", false}, Case{"begun and stopped again before the end", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        FakeSpace space;
        space.answer = [](int) { return 100 * kGiB; };
        Recording r(dir.path() + "/clip.avi");
        // Counts announcements and tells the test thread when the first run has reached its own;
        // atomic because the run's thread raises it.
        std::atomic<int> announcing{0};
        // Direct, so the slot runs in the thread that emits the signal and its sleep holds up the
        // run itself. A queued call would run in the test thread and let the run end at once.
        QObject::connect(
            &r.recorder, &RecordThread::signalAdd2History, &r.recorder,
            [&](const QString &) {
                // fetch_add returns the count before the addition, so only the first announcement
                // sees 0 and sleeps; the second file is announced without delay.
                if (announcing.fetch_add(1) == 0)
                    QThread::msleep(300);
            },
            Qt::DirectConnection);
        r.recorder.SetFreeSpaceProvider(&space);
        r.recorder.SetVideoSize(320, 240);
        r.recorder.SetFps(25);
        r.recorder.BeginRecord();
        const cv::Mat frame(240, 320, CV_8UC3, cv::Scalar(40, 90, 160));
        r.Push(frame, 25);
        ASSERT_TRUE(waitFor([&] { return r.recorder.QueuedFrameCount() == 0; }, 60000));
        // The time covers the stop, the wait for the announcement and the begin. The run is held
        // for 300 ms, so a stop or begin that waited for its end could not stay under the 250 ms
        // checked below.
        QElapsedTimer call;
        call.start();
        r.recorder.RequestStop();
        EXPECT_FALSE(r.recorder.IsRecording());
        // From here the run sits in its 300 ms sleep, which makes sure that the begin comes while
        // the old run is still alive.
        ASSERT_TRUE(waitFor([&] { return announcing.load() == 1; }, 60000)) << "the first file was not announced";
        r.recorder.BeginRecord();
        EXPECT_LT(call.elapsed(), 250) << "the stop or the begin waited for the run";
        EXPECT_TRUE(r.recorder.isRunning()) << "the run ended before the begin came";
        EXPECT_FALSE(r.recorder.IsRecording()) << "the begin did not wait for the run to end";
        if (c.stopAgainBeforeTheEnd)
            r.recorder.RequestStop();
        // The postponed begin arrives as an event for this thread, so each poll handles pending
        // events before it looks at the condition; merely sleeping could leave the begin
        // undelivered.
        const auto pumped = [&](auto done) {
            return waitFor(
                [&] {
                    QCoreApplication::processEvents();
                    return done();
                },
                60000);
        };
        if (c.stopAgainBeforeTheEnd) {
            ASSERT_TRUE(pumped([&] { return r.recorder.isFinished(); })) << "the run did not end within 60 s";
            // Handles once more what the end of the run may have posted, so that a begin which was
            // not cancelled would show in the next check.
            QCoreApplication::processEvents();
            EXPECT_FALSE(r.recorder.IsRecording()) << "a cancelled begin still recorded";
            EXPECT_EQ(r.Announced().size(), 1);
            continue;
        }
        // Waits for the open writer, which belongs to the second run; the next 25 frames are thus
        // meant for the second file.
        ASSERT_TRUE(pumped([&] { return r.recorder.IsWriterOpen(); })) << "the begin did not follow within 60 s";
        r.Push(frame, 25);
        ASSERT_TRUE(waitFor([&] { return r.recorder.QueuedFrameCount() == 0; }, 60000));
        r.recorder.StopRecord();
        const QStringList files = r.Announced();
        ASSERT_EQ(files.size(), 2);
        for (const QString &file : files) {
            SCOPED_TRACE(file.toStdString());
            const QJsonObject v = MediaProbe::Stream(MediaProbe::Probe(file, {"-count_frames"}), "video");
            // 25 in each file: neither batch lost a frame or spilled into the other's file.
            EXPECT_EQ(readFrames(v), 25);
        }
    }
}

// Luma of the first decoded frame, row by row.
QByteArray firstFrameGray(const QString &path, int w, int h)
{
    QProcess ff;
    ff.start("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    ff.waitForFinished(60000);
    const QByteArray out = ff.readAllStandardOutput();
    // Gray has one byte a pixel, so a whole 640 x 480 picture is 307200 bytes. Any other length,
    // as when ffmpeg fails or cannot start, becomes an empty array, which the caller checks before
    // it indexes.
    return out.size() == w * h ? out : QByteArray();
}

// One way of recording the same spot: the size its coordinates refer to, whether the overlay is
// on, and whether the cross must then be seen.
struct OverlayCase
{
    const char *name;
    int measureW, measureH;
    bool enabled;
    bool crossVisible;
};

class AviOverlay : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(AviOverlay, SpotCrossInTheRecordedPicture)
{
    const OverlayCase c = GetParam();
    QTemporaryDir dir;
    VideoPacketMinute = 1;
    ProgramSettings::publish();
    FakeSpace space;
    space.answer = [](int) { return 100 * kGiB; };
    Recording r(dir.path() + "/spot.avi");
    r.recorder.SetFreeSpaceProvider(&space);
    r.recorder.SetVideoSize(640, 480);
    // The spot's coordinates refer to this size and are scaled to the video: 192 * 640 / 384 = 320
    // and 144 * 480 / 288 = 240. With -1 x -1 there is no scale, and no cross is expected even
    // with the overlay on.
    r.recorder.SetMeasureImageSize(c.measureW, c.measureH);
    r.recorder.SetOverlayEnabled(c.enabled);
    r.recorder.SetFps(25);
    PointInfo spot;
    spot.index = 0;
    spot.colour = QColor(255, 255, 255);
    spot.spot.stPt = {192, 144};  // (320, 240) in the 640 x 480 picture
    spot.spot.Temper = 36.6f;
    r.recorder.SetMarkerInfo({spot}, {}, {});
    r.recorder.BeginRecord();
    r.Push(cv::Mat(480, 640, CV_8UC3, cv::Scalar(0, 0, 0)), 10);
    ASSERT_TRUE(waitFor([&] { return r.recorder.QueuedFrameCount() == 0; }, 30000));
    r.recorder.StopRecord();
    ASSERT_EQ(r.Announced().size(), 1);

    const QByteArray gray = firstFrameGray(r.Announced()[0], 640, 480);
    ASSERT_FALSE(gray.isEmpty());
    // QByteArray holds char, which may be signed; without the cast a luma above 127 could read as
    // negative.
    auto at = [&](int x, int y) { return static_cast<uint8_t>(gray[y * 640 + x]); };
    int cross = 0;
    // Nine places on each arm give 18 samples, the centre counted twice. Their mean tolerates
    // single pixels changed by the lossy codec, and the gap between the limits 20 and 60 keeps the
    // two outcomes apart.
    for (int d = -4; d <= 4; ++d)
        cross += at(320 + d, 240) + at(320, 240 + d);
    cross /= 18;
    // A place far from the spot must stay dark, so a picture that is bright all over cannot pass
    // for a cross.
    EXPECT_LT(at(100, 400), 20);
    if (c.crossVisible) {
        EXPECT_GT(cross, 60);
    } else {
        EXPECT_LT(cross, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(AviRecorder, AviOverlay,
                         ::testing::Values(OverlayCase{"Painted", 384, 288, true, true},
                                           OverlayCase{"Disabled", 384, 288, false, false},
                                           OverlayCase{"MeasureSizeUnknown", -1, -1, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Works without a running thread: DrawOverlay is called directly on a picture. Video and measure
// size are equal, so marker coordinates are picture coordinates.
TEST(AviRecorder, OverlaySlotsFollowTheLatestListsAndIgnoreIndicesBeyondNine)
{
    RecordThread r;
    r.SetVideoSize(384, 288);
    r.SetMeasureImageSize(384, 288);
    auto spotAt = [](int index, uint16_t x) {
        PointInfo p;
        p.index = index;
        p.colour = QColor(255, 255, 255);
        p.spot.stPt = {x, 200};
        return p;
    };
    // Paints on a fresh black picture each time, so only the present lists count, and looks 3
    // pixels beside the centre, on the cross's horizontal arm. The markers are white, so one
    // colour channel is enough.
    auto lit = [&](int x) {
        cv::Mat f(288, 384, CV_8UC3, cv::Scalar(0, 0, 0));
        r.DrawOverlay(f);
        return f.at<cv::Vec3b>(200, x)[0] > 128;
    };
    // Index 10 lies beyond the slots 0 to 9 and is skipped; the entry after it is still painted,
    // so one bad index does not end the list.
    r.SetMarkerInfo({spotAt(0, 50), spotAt(10, 150), spotAt(3, 250)}, {}, {});
    EXPECT_TRUE(lit(50 + 3));
    EXPECT_FALSE(lit(150 + 3));
    EXPECT_TRUE(lit(250 + 3));
    r.SetMarkerInfo({spotAt(3, 250)}, {}, {});  // index 0 gone from the list
    EXPECT_FALSE(lit(50 + 3));
    EXPECT_TRUE(lit(250 + 3));
    // Odd widths (rows not a multiple of 4 bytes) are painted where they belong.
    cv::Mat odd(288, 382, CV_8UC3, cv::Scalar(0, 0, 0));
    // A row takes 382 * 3 = 1146 bytes, two short of a multiple of 4. Painting with padded rows
    // would slip 2 bytes a row, about 133 pixels by row 200. The spot of index 3 is still set, and
    // both of its arms are checked.
    r.SetVideoSize(382, 288);
    r.SetMeasureImageSize(382, 288);
    r.DrawOverlay(odd);
    EXPECT_GT(odd.at<cv::Vec3b>(200, 253)[0], 128);
    EXPECT_GT(odd.at<cv::Vec3b>(203, 250)[0], 128);
}

struct LimitCase
{
    const char *name;
    int rearmAfter;  // seconds after which the limit is set to 10 again; -1 never
    int stopsAfter;  // elapsed seconds after which the recording has ended
};

class AviTimeLimit : public ::testing::TestWithParam<LimitCase> {};

// Moves the injected clock second by second and follows the countdown. A limit of 10 reaches 0
// after ten steps and the recording ends with the eleventh; set to 10 again after step 5, it ends
// at 5 + 11 = 16.
TEST_P(AviTimeLimit, EndsAfterLimitPlusOneSecond)
{
    const LimitCase c = GetParam();
    QTemporaryDir dir;
    VideoPacketMinute = 1;
    ProgramSettings::publish();
    FakeSpace space;
    space.answer = [](int) { return 100 * kGiB; };
    // Atomic, as the recorder may read the clock in its own thread while the test moves it.
    std::atomic<int64_t> now{1000000};
    Recording r(dir.path() + "/limit.avi");
    r.recorder.SetFreeSpaceProvider(&space);
    r.recorder.SetClock([&now] { return now.load(); });
    r.recorder.SetVideoSize(160, 120);
    r.recorder.SetFps(25);
    r.recorder.SetRecordSeconds(10);
    r.recorder.BeginRecord();
    // The clock stands still until the writer is open, so no counted second falls into the start.
    ASSERT_TRUE(waitFor([&] { return r.recorder.IsWriterOpen(); }, 10000));
    r.Push(cv::Mat(120, 160, CV_8UC3, cv::Scalar(0, 0, 0)), 3);
    int expected = 10;
    for (int second = 1; second <= c.stopsAfter; ++second) {
        ASSERT_TRUE(r.recorder.IsRecording()) << second;
        // 1001 ms is just past a second, so a step counts whether the limit is compared with > or
        // >=. Over 16 steps the excess is only 16 ms, too little to add a second.
        now += 1001;
        --expected;
        // At the last step expected is -1, a value the countdown need not show; the end itself is
        // checked after the loop.
        if (expected >= 0) {
            // Waiting for each value lets the recorder notice every step singly; otherwise several
            // could pass between two of its looks at the clock.
            ASSERT_TRUE(waitFor([&] { return r.recorder.RecordSeconds() == expected; }, 10000)) << second;
        }
        if (second == c.rearmAfter) {
            r.recorder.SetRecordSeconds(10);
            expected = 10;
        }
    }
    // No stop is called: the recorder must end by itself. The thread's end is awaited too, so that
    // the announcement is complete when it is read.
    ASSERT_TRUE(waitFor([&] { return !r.recorder.IsRecording() && !r.recorder.isRunning(); }, 10000));
    EXPECT_EQ(r.Announced(), QStringList{dir.path() + "/limit.avi"});
}

INSTANTIATE_TEST_SUITE_P(AviRecorder, AviTimeLimit,
                         ::testing::Values(LimitCase{"TenSeconds", -1, 11}, LimitCase{"Prolonged", 5, 16}),
                         [](const auto &info) { return std::string(info.param.name); });

// Replaces the marker lists from a second thread as fast as it can while the recorder paints them;
// the file must still decode and no valid frame may be lost.
TEST(AviRecorder, OverlayListsChangeWhileFramesAreRecorded)
{
    QTemporaryDir dir;
    VideoPacketMinute = 1;
    ProgramSettings::publish();
    FakeSpace space;
    space.answer = [](int) { return 100 * kGiB; };
    Recording r(dir.path() + "/busy.avi");
    r.recorder.SetFreeSpaceProvider(&space);
    r.recorder.SetVideoSize(160, 120);
    r.recorder.SetMeasureImageSize(160, 120);
    r.recorder.SetOverlayEnabled(true);
    r.recorder.SetFps(25);
    r.recorder.BeginRecord();
    std::atomic<bool> done{false};
    std::thread gui([&] {
        for (int i = 0; !done.load(); ++i) {
            PointInfo p;
            // Runs through 0 to 11, so indices beyond the last slot, 9, turn up during recording
            // as well.
            p.index = i % 12;
            p.colour = QColor(255, i % 255, 0);
            p.spot.stPt = {static_cast<uint16_t>(i % 150), 60};
            LineInfo l;
            l.index = (i + 3) % 10;
            r.recorder.SetMarkerInfo({p}, {l}, {});
        }
    });
    r.Push(cv::Mat(120, 160, CV_8UC3, cv::Scalar(0, 0, 0)), 200);
    // A frame of another size is refused, not written.
    r.recorder.PushFrame(cv::Mat(100, 100, CV_8UC3));
    ASSERT_TRUE(waitFor([&] { return r.recorder.QueuedFrameCount() == 0; }, 30000));
    done = true;
    gui.join();
    r.recorder.StopRecord();
    // The one dropped frame is the 100 x 100 one; all 200 of the right size were taken.
    EXPECT_EQ(r.recorder.DroppedFrames(), 1u);
    ASSERT_EQ(r.Announced().size(), 1);
    EXPECT_EQ(MediaProbe::DecodeErrors(r.Announced()[0]), QString());
}

} // namespace
