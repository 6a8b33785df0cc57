// The decoder object's picture hooks while pictures are decoded on another thread:
// snapshots written on the decoder's own thread pool (read back by ImageMagick's identify) and the
// source-frame holder that feeds the event dialog.
#include "DecoderFakes.h"
#include "H264TestStreams.h"
#include "RtpDecodeh264.h"
#include "TipDialogRef.h"
#include "TipTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

// Qt and GDAL (loaded by OpenCV's image codecs) are not built for ThreadSanitizer, so it
// cannot see the locks of the global thread pool's queue and teardown (reports whose stack
// runs through Qt Core's own frames) nor GDAL's start-up lock order. Our hand-overs use
// std::mutex and atomics, which it sees.
extern "C" const char *__tsan_default_suppressions()
{
    return "race:libQt5Core.so.5\n"
           "deadlock:CPLAcquireMutex\n"
           "deadlock:CPLCreateOrAcquireMutexEx\n";
}

namespace {

using namespace H264TestStreams;

QString streamDir()
{
    const QString dir = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(dir);
    return dir;
}

QString identify(const QString &path)
{
    QProcess p;
    p.start("identify", {"-format", "%m %wx%h", path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The tips shown, from whichever thread showed them.
class TipSink : public QObject, public TipTarget
{
public:
    TipSink() { setTipDialog(this); }
    ~TipSink() override { setTipDialog(nullptr); }
    QObject *TipObject() override { return this; }
    void EmitShowTip(const QString &text) override
    {
        std::lock_guard<std::mutex> l(m_lock);
        m_texts << text;
    }
    QStringList texts()
    {
        std::lock_guard<std::mutex> l(m_lock);
        return m_texts;
    }

private:
    std::mutex m_lock;
    QStringList m_texts;
};

class HookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        const QString path = make(streamDir(), 320, 240, 30, {"-bf", "0"}, &error);
        ASSERT_FALSE(path.isEmpty()) << error.toStdString();
        stream = readAll(path);
        pictures = pictureOffsets(stream);
        ASSERT_EQ(pictures.size(), 30u);
        decoder.SetOpenglWidget(&tile);
        decoder.SetVideoSize(640, 480);
        decoder.SetDeviceKind(0);
        decoder.OpenHiDecoder();
        decoder.OpenDecoder();
        QObject::connect(&decoder, &RtpDecodeh264::signalAdd2History, &decoder,
                         [this](const QString &p) {
                             std::lock_guard<std::mutex> l(lock);
                             history << p;
                         },
                         Qt::DirectConnection);
    }
    void TearDown() override { decoder.WaitForSnapshots(-1); }

    // Decodes pictures [from, to) on a thread of its own, as the play thread does.
    void decodeOnThread(int from, int to)
    {
        std::thread t([this, from, to] {
            const int begin = from == 0 ? 0 : pictures[static_cast<size_t>(from)] + 16;
            const int end = pictures[static_cast<size_t>(to)] + 16;
            decoder.decodeFrame(reinterpret_cast<const uint8_t *>(stream.constData()) + begin, end - begin);
        });
        t.join();
    }
    QStringList historyLines()
    {
        std::lock_guard<std::mutex> l(lock);
        return history;
    }

    QByteArray stream;
    std::vector<int> pictures;
    FakeTile tile;
    RtpDecodeh264 decoder;
    std::mutex lock;
    QStringList history;
};

TEST_F(HookTest, SnapshotIsWrittenAtThePathAsGivenAndAnnouncedAfterwards)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    decodeOnThread(0, 2);
    const QString path = dir.path() + "/shots/192.0.2.10-20240101_120000.jpg";
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/shots"));
    TipSink tips;
    decoder.SetSnapshotPath(path);
    decoder.RequestSnapshot();
    decoder.RequestSnapshot();  // a second request before the next picture: one file
    decodeOnThread(2, 5);
    ASSERT_TRUE(decoder.WaitForSnapshots(60000)) << "not within 60 s";
    EXPECT_EQ(historyLines(), QStringList({path}));
    EXPECT_TRUE(tips.texts().isEmpty()); // the new file in the history says enough
    EXPECT_EQ(identify(path), "JPEG 320x240");
    EXPECT_EQ(QDir(dir.path() + "/shots").entryList(QDir::Files), QStringList({"192.0.2.10-20240101_120000.jpg"}));
    EXPECT_FALSE(decoder.IsSnapshotRequested());
}

TEST_F(HookTest, FailedSnapshotIsNotAnnounced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    decodeOnThread(0, 2);
    int at = 2;
    TipSink tips;
    QStringList expected;
    for (const QString &path : {dir.path() + "/missing/a.jpg", dir.path() + "/noextension", dir.path() + "/a.unknownformat"}) {
        decoder.SetSnapshotPath(path);
        decoder.RequestSnapshot();
        decodeOnThread(at, at + 1);
        ++at;
        ASSERT_TRUE(decoder.WaitForSnapshots(60000)) << "not within 60 s";
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
        expected << "Save failed: " + QDir::toNativeSeparators(path);
        EXPECT_EQ(tips.texts(), expected); // the operator is told which file is missing
    }
    EXPECT_TRUE(historyLines().isEmpty());
}

TEST_F(HookTest, PathChangedWhileTheJobRunsDoesNotReachIt)
{
    // The requester sets path and flag on its thread while the picture thread takes them:
    // each job writes where the path pointed when its picture was taken.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    decodeOnThread(0, 1);
    std::atomic<bool> stop{false};
    std::thread requester([&] {
        int i = 0;
        while (!stop.load()) {
            decoder.SetSnapshotPath(QString("%1/s%2.png").arg(dir.path()).arg(i++ % 4));
            decoder.RequestSnapshot();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int p = 1; p + 1 < 30; ++p)
        decodeOnThread(p, p + 1);
    stop = true;
    requester.join();
    ASSERT_TRUE(decoder.WaitForSnapshots(60000)) << "not within 60 s";
    const QStringList written = historyLines();
    EXPECT_FALSE(written.isEmpty());
    for (const QString &p : written)
        EXPECT_EQ(identify(p), "PNG 320x240") << p.toStdString();
}

TEST_F(HookTest, SourceFrameHolderIsFilledOnlyWhileTheEventDialogIsOpen)
{
    FakeSession session;
    decoder.SetPyranoThread(&session);
    SourceFrameHolder *holder = decoder.GetSourceFrame();
    decodeOnThread(0, 3);
    cv::Mat m;
    holder->CopyMat(m);
    EXPECT_TRUE(m.empty());  // dialog never opened

    EventDialogRecord record;
    decoder.SetEventDialogFactory([&] {
        return std::make_unique<FakeEventDialog>(&record, [&] {
            // While the dialog is open the next picture fills the holder, and the 40 ms
            // refresh hands it to the dialog.
            decodeOnThread(3, 4);
            QImage img;
            holder->CopyImage(img);
            EXPECT_EQ(img.size(), QSize(320, 240));
            EXPECT_EQ(img.format(), QImage::Format_RGB888);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (record.backgrounds.empty() && std::chrono::steady_clock::now() < deadline)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
    });
    decoder.slot_ShowDlg_Event();
    EXPECT_EQ(record.opened, 1);
    EXPECT_EQ(record.videoSize, QSize(320, 240));
    EXPECT_EQ(session.analysisRequests.load(), 1);
    ASSERT_FALSE(record.backgrounds.empty());
    EXPECT_EQ(record.backgrounds.front(), QSize(320, 240));

    // The next tick after closing turns the holder off; later pictures leave it alone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (holder->IsEnabled() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(holder->IsEnabled());
    cv::Mat before, after;
    holder->CopyMat(before);
    tile.keepLast = true;
    decodeOnThread(4, 8);
    holder->CopyMat(after);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(cv::norm(before, after, cv::NORM_INF), 0.0);
    const std::vector<uint8_t> shown = tile.lastFrame();
    ASSERT_EQ(shown.size(), after.total() * 3);
    EXPECT_NE(std::memcmp(shown.data(), after.data, shown.size()), 0);  // the tile moved on
}

TEST_F(HookTest, EventDialogAnswersLaterAndGoesWithItsWindow)
{
    FakeSession session;
    EventDialogRecord record;
    record.closeAfterwards = false;
    auto factory = [&] { return std::make_unique<FakeEventDialog>(&record, nullptr); };

    // Open, left open: the slot returns; a second request opens no second dialog.
    decoder.SetPyranoThread(&session);
    decoder.SetEventDialogFactory(factory);
    decoder.slot_ShowDlg_Event();
    decoder.slot_ShowDlg_Event();
    EXPECT_EQ(record.opened, 1);
    EXPECT_TRUE(decoder.GetSourceFrame()->IsEnabled());
    // Closed by the operator: let go once the answer has returned, and it opens again.
    ASSERT_TRUE(record.close());
    EXPECT_EQ(record.destroyed, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (record.destroyed == 0 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(record.destroyed, 1);
    decoder.slot_ShowDlg_Event();
    EXPECT_EQ(record.opened, 2);
    ASSERT_TRUE(record.close());

    // A window that goes while its dialog is open takes the dialog along; the operator's
    // later answer has nothing left to reach.
    EventDialogRecord gone;
    gone.closeAfterwards = false;
    auto window = std::make_unique<RtpDecodeh264>();
    window->SetPyranoThread(&session);
    window->SetEventDialogFactory([&] { return std::make_unique<FakeEventDialog>(&gone, nullptr); });
    window->slot_ShowDlg_Event();
    ASSERT_EQ(gone.opened, 1);
    window.reset();
    EXPECT_EQ(gone.destroyed, 1);
    EXPECT_FALSE(gone.close());
    QCoreApplication::processEvents();
}

TEST_F(HookTest, SnapshotsDoNotWaitForTheSharedThreadPool)
{
    // Every thread of the shared pool is busy until the snapshot is on disk: the decoder's
    // own pool writes it regardless.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::atomic<bool> release{false};
    QThreadPool *shared = QThreadPool::globalInstance();
    for (int i = 0; i < shared->maxThreadCount(); ++i)
        shared->start([&release] {
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    decodeOnThread(0, 2);
    const QString path = dir.path() + "/busy.png";
    decoder.SetSnapshotPath(path);
    decoder.RequestSnapshot();
    decodeOnThread(2, 3);
    const bool written = decoder.WaitForSnapshots(60000);
    release = true;
    shared->waitForDone();
    ASSERT_TRUE(written);
    EXPECT_EQ(historyLines(), QStringList({path}));
    EXPECT_EQ(identify(path), "PNG 320x240");
}

} // namespace
