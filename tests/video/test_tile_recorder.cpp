// The tile recorder: recordings switched from the tile, read back with ffprobe; the frame
// budget; files that cannot be opened; start and stop on an idle or running recorder.
#include "TileTestSupport.h"

#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace TileTest;

namespace {

// Callers put work into the predicate itself, a grab or a burst of PushImage calls, so each poll
// also drives the recorder and is not a mere check.
TestWait::Outcome waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    return TestWait::withEventLoop(done, timeoutMs);
}

// The first video stream as ffprobe reports it, frames counted.
QJsonObject probe(const QString &path)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,r_frame_rate,width,height,nb_read_frames", "-of", "json", path});
    if (!p.waitForFinished(60000))
        return {};
    // A missing stream, or output that is not JSON, also ends as an empty object here, so a broken
    // recording shows up as wrong values in the caller. The frame count arrives as a string, hence
    // the toString().toInt() at the callers.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("streams").toArray().at(0).toObject();
}

// Collects history signals from any thread.
struct History
{
    // Runs on whichever thread delivers the signal, so the list is touched only under the lock.
    // get() returns a copy, which callers can compare without holding it.
    void add(const QString &p)
    {
        std::lock_guard<std::mutex> l(m);
        paths << p;
    }
    QStringList get()
    {
        std::lock_guard<std::mutex> l(m);
        return paths;
    }
    std::mutex m;
    QStringList paths;
};

class TileRecorder : public ::testing::Test
{
protected:
    // The settings are globals that tests overwrite: FrameBudgetEndsTheRecording leaves
    // VideoPacketMinute at -3. Resetting before each test keeps one from inheriting another's
    // values.
    void SetUp() override { resetProgramSettings(); }
    TempAppDir appDir;
    QTemporaryDir dir;
};

TEST_F(TileRecorder, SwitchRecordTwiceMakesAnAviFfprobeReads)
{
    OpenglWidgetEx tile;
    History history;
    // No connection type is given, so a signal raised on another thread is queued to the tile's
    // thread and needs a running event loop. That is why the path is waited for further down and
    // not read right after the stop.
    QObject::connect(&tile, &OpenglWidgetEx::signalAdd2History, &tile, [&](const QString &p) { history.add(p); });
    const std::vector<uint8_t> rgb = solid(320, 240, QColor(60, 60, 60));
    tile.resize(320, 240);
    tile.SetRgbFrame(rgb.data(), 1, 320, 240);
    QImage img = tile.grab().toImage();
    EXPECT_FALSE(tile.IsRecording());
    // Pixel (25, 25) is where the recording mark is looked for. It must be plain grey first, or
    // white there would prove nothing later.
    EXPECT_EQ(px(img, 25, 25).rgb(), QColor(60, 60, 60).rgb());

    const QString path = dir.filePath("tile.avi");
    // SwitchRecord is a toggle: this call starts the recording and the same call below stops it.
    tile.SwitchRecord(path);
    int taken = 0, markedWhenTaken = 0, markedWhenNot = 0;
    // Each poll paints once and then asks IsRecording() whether that paint was taken. Paints
    // before the recorder is ready are counted apart: with three early paints and five taken ones,
    // taken and markedWhenTaken end at 5 and markedWhenNot stays 0.
    ASSERT_TRUE(waitFor([&] {
        img = tile.grab().toImage();
        const bool marked = px(img, 25, 25).rgb() == QColor(255, 255, 255).rgb();
        if (tile.IsRecording()) {
            ++taken;
            markedWhenTaken += marked;
        } else {
            markedWhenNot += marked;
        }
        return taken >= 5;
    }));
    EXPECT_EQ(markedWhenTaken, taken);
    EXPECT_EQ(markedWhenNot, 0);
    tile.SwitchRecord(path);
    // Checked with no wait in between: the recorder must have ended by the time the second
    // SwitchRecord returns.
    EXPECT_FALSE(tile.Recorder().isRunning());
    ASSERT_TRUE(waitFor([&] { return !history.get().isEmpty(); }));
    EXPECT_EQ(history.get(), QStringList({path}));

    const QJsonObject s = probe(path);
    EXPECT_EQ(s.value("codec_name").toString(), "msmpeg4v2");
    EXPECT_EQ(s.value("r_frame_rate").toString(), "25/1");
    EXPECT_EQ(s.value("width").toInt(), 320);
    EXPECT_EQ(s.value("height").toInt(), 240);
    EXPECT_GE(s.value("nb_read_frames").toString().toInt(), 1);

    // The next paint after the stop is not taken and carries no mark.
    img = tile.grab().toImage();
    EXPECT_FALSE(tile.IsRecording());
    EXPECT_EQ(px(img, 25, 25).rgb(), QColor(60, 60, 60).rgb());
}

// The side panel's recording is stamped with the rate its window's pictures come at, which
// the window hands over; without one it falls back to 25.
TEST_F(TileRecorder, SwitchRecordStampsTheRateItIsGiven)
{
    struct Row
    {
        int given;
        const char *stamped;
    };
    // Each row gets its own tile and its own file name, so no rate can carry over. The 0 stands
    // for a window that has no rate to give.
    for (const Row &row : {Row{15, "15/1"}, Row{30, "30/1"}, Row{0, "25/1"}}) {
        SCOPED_TRACE(row.given);
        OpenglWidgetEx tile;
        const std::vector<uint8_t> rgb = solid(320, 240, QColor(60, 60, 60));
        tile.resize(320, 240);
        tile.SetRgbFrame(rgb.data(), 1, 320, 240);
        tile.grab();
        const QString path = dir.filePath(QStringLiteral("rate-%1.avi").arg(row.given));
        tile.SwitchRecord(path, row.given);
        int taken = 0;
        ASSERT_TRUE(waitFor([&] {
            tile.grab();
            taken += tile.IsRecording();
            return taken >= 3;
        }));
        // The stopping call passes no rate, yet the file must still carry the one given at the
        // start.
        tile.SwitchRecord(path);
        EXPECT_EQ(probe(path).value("r_frame_rate").toString(), row.stamped);
    }
}

// Feeds pictures as fast as the recorder takes them until it ends by itself.
int feedUntilEnd(RecordQImage &rec, const QImage &picture)
{
    // Only pictures for which PushImage returns true are counted, so the result is the number the
    // recorder accepted. If it has not ended after 120 s, the count so far is returned.
    int taken = 0;
    waitFor([&] {
        for (int i = 0; i < 50; ++i)
            taken += rec.PushImage(picture);
        // The flag is read only after a burst of 50, so pushes may still reach a recorder that has
        // ended. They must be refused, or the count would come out too high.
        return !rec.IsRunFlagSet();
    }, 120000);
    return taken;
}

TEST_F(TileRecorder, FrameBudgetEndsTheRecording)
{
    struct Row
    {
        int minutes;
        int pictures;
    };
    // One minute at 25 pictures a second is 1 x 60 x 25 = 1500, and the recorder takes one more,
    // 1501. Zero and negative minutes still let exactly one picture through.
    for (const Row row : {Row{1, 1501}, Row{0, 1}, Row{-3, 1}}) {
        SCOPED_TRACE(row.minutes);
        VideoPacketMinute = row.minutes;
        ProgramSettings::publish();
        RecordQImage rec;
        History history;
        // A direct connection runs the slot on the emitting thread, so the path is in the list
        // without any event loop and can be checked as soon as Stop() returns.
        QObject::connect(&rec, &RecordQImage::signalAdd2History, &rec, [&](const QString &p) { history.add(p); },
                         Qt::DirectConnection);
        const QString path = dir.filePath(QString("budget%1.avi").arg(row.minutes));
        rec.Setup(path, QSize(64, 48), 25);
        rec.Start();
        QImage picture(64, 48, QImage::Format_RGB888);
        picture.fill(QColor(10, 200, 30));
        EXPECT_EQ(feedUntilEnd(rec, picture), row.pictures);
        EXPECT_FALSE(rec.PushImage(picture));
        rec.Stop();
        EXPECT_EQ(history.get(), QStringList({path}));
        // The file must hold as many frames as pushes were accepted: a picture once taken may not
        // get lost on its way to the file.
        EXPECT_EQ(probe(path).value("nb_read_frames").toString().toInt(), row.pictures);
    }
}

TEST_F(TileRecorder, AFileThatCannotBeOpenedGivesNoSignal)
{
    LogCapture log;
    RecordQImage rec;
    History history;
    QObject::connect(&rec, &RecordQImage::signalAdd2History, &rec, [&](const QString &p) { history.add(p); },
                     Qt::DirectConnection);
    // The folder does not exist in the temporary directory, so the file cannot be created and the
    // run has to end without a Stop().
    rec.Setup(dir.filePath("missing/folder/x.avi"), QSize(64, 48), 25);
    rec.Start();
    ASSERT_TRUE(waitFor([&] { return !rec.IsRunFlagSet(); }));
    // Stop() is called here on a recorder that has already ended by itself, and has to return all
    // the same.
    rec.Stop();
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::red);
    EXPECT_FALSE(rec.PushImage(picture));
    EXPECT_TRUE(history.get().isEmpty());
    // Leave without Ready shows that the run came to its end but never got as far as an open file.
    EXPECT_TRUE(log.contains("Reruvere-VID: Leave Record qImage"));
    EXPECT_FALSE(log.contains("Reruvere-VID: Ready Record qImage"));
}

TEST_F(TileRecorder, StartTwiceStartsOneThreadAndStopWithoutPicturesStillAnnounces)
{
    LogCapture log;
    RecordQImage idle;
    idle.Stop(); // idle: returns at once

    RecordQImage rec;
    History history;
    QObject::connect(&rec, &RecordQImage::signalAdd2History, &rec, [&](const QString &p) { history.add(p); },
                     Qt::DirectConnection);
    const QString path = dir.filePath("empty.avi");
    rec.Setup(path, QSize(64, 48), 25);
    rec.Start();
    // The second Start() meets a running recorder. The single Enter line counted below shows that
    // it began no second run.
    rec.Start();
    // Stopping before the Ready line could end the run before the file is open, and the
    // announcement checked below would then depend on timing.
    ASSERT_TRUE(waitFor([&] { return log.contains("Reruvere-VID: Ready Record qImage"); }));
    rec.Stop();
    EXPECT_EQ(log.count("Reruvere-VID: Enter Record qImage"), 1);
    EXPECT_EQ(history.get(), QStringList({path}));
    EXPECT_TRUE(log.contains("Reruvere-VID: Ready Record qImage " + path));
}

} // namespace
