#include "CaptureFileNames.h"
#include "DlgWarning.h"
#include "ProgramSettings.h"
#include "SeqStorage.h"
#include "SeqTestFiles.h"
#include "SeqVideoFile.h"
#include "SeqVideoThread.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace SeqTestFiles;

namespace {

// Log lines from every thread (the recorder logs on its own thread).
class Log
{
public:
    Log()
    {
        std::lock_guard<std::mutex> g(lock());
        lines().clear();
        m_previous = qInstallMessageHandler(&Log::handler);
    }
    ~Log() { qInstallMessageHandler(m_previous); }
    int count(const QString &part) const
    {
        std::lock_guard<std::mutex> g(lock());
        int n = 0;
        for (const QString &l : lines())
            n += l.contains(part) ? 1 : 0;
        return n;
    }

private:
    static std::mutex &lock()
    {
        static std::mutex m;
        return m;
    }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        std::lock_guard<std::mutex> g(lock());
        lines() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

template <typename F>
TestWait::Outcome waitFor(F done, int ms = 30000)
{
    return TestWait::withEventLoop(done, ms);
}

class SeqRecording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeTextSetting(defaultSeqPath, dir.path());
        SeqPacketSize = 1024;
        EnableSeqStorageQuota = false;
        EnableSeqOverwrite = false;
        SeqStorageQuota = 32;
        ProgramSettings::publish();
        SeqVideoThread::timing() = SeqVideoTiming{};
        SeqVideoThread::timing().createRetryMs = 20;
        // Every name in the same second: roll-overs must still get their own files.
        setCaptureClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
    void TearDown() override { setCaptureClock({}); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QStringList seqFiles() const { return QDir(dir.path()).entryList({"*.seq"}, QDir::Files, QDir::Name); }

    QTemporaryDir dir;
};

MT_IMG_INFO params(int k)
{
    MT_IMG_INFO info{};
    info.enColorRule = uint32_t(k % 9);
    info.stMtPara.Emissivity = float(k) / 1000.0f;
    info.stMtPara.BKTemper = float(k);
    info.stMtPara.ObjDistX10 = uint32_t(k);
    return info;
}

} // namespace

// 100 blocks of about 600 KiB at camera rate into 1 MiB files: two blocks per file, none lost,
// names unique within one second, and an independent struct walk agrees.
TEST_F(SeqRecording, RollsOverWithoutLosingBlocks)
{
    const QByteArray sample = block(640, 480, 3, "x");
    ASSERT_GT(sample.size(), 600 * 1024);
    ASSERT_LT(sample.size(), 1024 * 1024);
    SeqPacketSize = 1;
    ProgramSettings::publish();
    SeqVideoThread recorder;
    recorder.SetDeviceName("192.0.2.7");
    recorder.SetImageSize(640, 480);
    QStringList closed;
    std::mutex closedLock;
    QObject::connect(&recorder, &SeqVideoThread::signalAdd2History, &recorder,
                     [&](const QString &p) { std::lock_guard<std::mutex> g(closedLock); closed << p; },
                     Qt::DirectConnection);
    recorder.StartRecord(file("first.seq"));
    for (int i = 0; i < 100; ++i) {
        QByteArray b = sample;
        // The frame number in the raw data marks the block; the header parameters move on.
        b[1024] = char(i);
        recorder.SetMeasureParams(params(i + 1));
        ASSERT_TRUE(waitFor([&] { return recorder.WaitingBlocks() < SeqVideoThread::RingSlots - 1; }));
        recorder.PushFrame(b.constData(), b.size());
        QThread::msleep(20);
    }
    recorder.StopRecord();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(recorder.DroppedFrames(), 0u);

    ASSERT_EQ(closed.size(), 50);
    EXPECT_EQ(seqFiles().size(), 50);
    EXPECT_EQ(QSet<QString>(closed.begin(), closed.end()).size(), 50);
    // The first file has the name the recording was started with, the later ones new names.
    EXPECT_EQ(closed.first(), file("first.seq"));
    EXPECT_TRUE(seqFiles().contains("first.seq"));
    int total = 0, next = 0;
    for (const QString &path : closed) {
        SeqVideoFile f;
        ASSERT_TRUE(f.LoadFile(path)) << path.toStdString();
        EXPECT_EQ(f.Header().frameCount(), 2) << path.toStdString();
        EXPECT_EQ(f.Header().width(), 640);
        // The parameters reached the header as one set.
        const int k = f.Header().distance();
        EXPECT_FLOAT_EQ(f.Header().emissivity(), float(k) / 1000.0f);
        EXPECT_FLOAT_EQ(f.Header().reflected(), float(k));
        EXPECT_EQ(f.Header().palette(), k % 9);
        for (int i = 0; i < f.GetFrameCount(); ++i)
            EXPECT_EQ(uint8_t(f.FrameAt(i)->GetRawData()[0]), uint8_t(next++));
        total += f.GetFrameCount();
    }
    EXPECT_EQ(total, 100);

    QProcess py;
    py.start(MORAVEL_PYTHON, QStringList{MORAVEL_SOURCE_DIR "/tests/radiometry/check_seq_files.py"} + closed);
    ASSERT_TRUE(py.waitForFinished(60000)) << "not within 60 s";
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 50);
    for (const QString &line : out)
        EXPECT_TRUE(line.endsWith(" 2 2 end")) << line.toStdString();
}

// The write-behind requests (after every block, every few blocks, never) leave the file's
// bytes as they are: the same blocks give the same file.
TEST_F(SeqRecording, WriteBehindKeepsTheFileBytes)
{
    const QByteArray sample = block(640, 480, 3, "x");
    QByteArray expected;
    for (const int64_t step : {int64_t(0), int64_t(1), int64_t(2) << 20, int64_t(64) << 20}) {
        SeqVideoThread::timing().writeBehindBytes = step;
        const QString path = file(QStringLiteral("wb-%1.seq").arg(step));
        {
            SeqVideoThread recorder;
            recorder.SetDeviceName("192.0.2.7");
            recorder.SetImageSize(640, 480);
            recorder.SetMeasureParams(params(3));
            recorder.StartRecord(path);
            for (int i = 0; i < 12; ++i) {
                QByteArray b = sample;
                b[1024] = char(i);
                ASSERT_TRUE(waitFor([&] { return recorder.WaitingBlocks() < SeqVideoThread::RingSlots - 1; }));
                recorder.PushFrame(b.constData(), b.size());
            }
            recorder.StopRecord();
            EXPECT_EQ(recorder.DroppedFrames(), 0u);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << step;
        const QByteArray bytes = f.readAll();
        SeqVideoFile seq;
        ASSERT_TRUE(seq.LoadFile(path)) << step;
        EXPECT_EQ(seq.GetFrameCount(), 12) << step;
        if (expected.isEmpty())
            expected = bytes;
        EXPECT_TRUE(bytes == expected) << "write-behind step " << step;
    }
}

// With the writer held up the ring fills: later blocks are dropped, counted and logged once,
// never written over a waiting block; recording resumes when the writer catches up.
TEST_F(SeqRecording, FullRingDropsNewBlocks)
{
    Log log;
    std::atomic<bool> hold{true};
    SeqVideoThread recorder;
    recorder.setPassHook([&] {
        while (hold.load())
            QThread::msleep(1);
    });
    recorder.StartRecord(file("first.seq"));
    QByteArray b = block(64, 48, 1, "x");
    for (int i = 0; i < 30; ++i) {
        b[1024] = char(i);
        recorder.PushFrame(b.constData(), b.size());
    }
    EXPECT_EQ(recorder.DroppedFrames(), 6u);
    EXPECT_EQ(recorder.WaitingBlocks(), SeqVideoThread::RingSlots - 1);
    EXPECT_EQ(log.count("Sequence ring full"), 1);
    hold.store(false);
    ASSERT_TRUE(waitFor([&] { return recorder.WaitingBlocks() == 0; }));
    for (int i = 100; i < 105; ++i) {
        b[1024] = char(i);
        recorder.PushFrame(b.constData(), b.size());
    }
    EXPECT_EQ(log.count("resumed after 6 dropped"), 1);
    recorder.StopRecord();
    const QStringList files = seqFiles();
    ASSERT_EQ(files.size(), 1);
    SeqVideoFile f;
    ASSERT_TRUE(f.LoadFile(file(files.first())));
    ASSERT_EQ(f.GetFrameCount(), 29);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(uint8_t(f.FrameAt(i)->GetRawData()[0]), uint8_t(i < 24 ? i : 100 + i - 24));
    // Ignored before a start and after the end.
    recorder.PushFrame(b.constData(), b.size());
    EXPECT_EQ(recorder.WaitingBlocks(), 0);
}

TEST_F(SeqRecording, Quota)
{
    struct Case
    {
        const char *name;
        bool overwrite;
        int64_t over; // bytes above the quota
        bool records;
        QStringList left; // ".seq" files left besides the new one
    };
    const std::vector<Case> cases = {
        {"overwrite, 1 byte over", true, 1, true, {"20200101_000000_b.seq"}},
        {"overwrite, at the quota", true, 0, true, {"20200101_000000_a.seq", "20200101_000000_b.seq"}},
        {"no overwrite, at the quota", false, 0, true, {"20200101_000000_a.seq", "20200101_000000_b.seq"}},
        {"no overwrite, 1 byte over", false, 1, false, {"20200101_000000_a.seq", "20200101_000000_b.seq"}},
    };
    for (const Case &c : cases) {
        QTemporaryDir d;
        writeTextSetting(defaultSeqPath, d.path());
        EnableSeqStorageQuota = true;
        EnableSeqOverwrite = c.overwrite;
        SeqStorageQuota = 1;
        ProgramSettings::publish();
        const QByteArray old = sequence(header(1), {block(16, 8, 1, "old")});
        ASSERT_TRUE(writeFile(d.filePath("20200101_000000_b.seq"), old));
        ASSERT_TRUE(writeFile(d.filePath("20200101_000000_a.seq"), old));
        // Other files count towards the quota but are never deleted (a sparse filler).
        const int64_t filler = (int64_t(1) << 30) + c.over - 2 * old.size();
        ASSERT_TRUE(writeSparse(d.filePath("other.bin"), filler, {}));
        ASSERT_EQ(GetDirFileSize(d.path()), uint64_t((int64_t(1) << 30) + c.over));

        Log log;
        SeqVideoThread recorder;
        QSignalSpy warning(&recorder, &SeqVideoThread::signal_ProcessWarning);
        int dialogs = 0;
        QString dialogText;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *w = qobject_cast<DlgWarning *>(QApplication::activeModalWidget())) {
                dialogText = w->findChild<QLabel *>("_labelWarningText")->text();
                ++dialogs;
                w->reject();
            }
        });
        closer.start(5);
        recorder.StartRecord(d.filePath("first.seq"));
        QByteArray b = block(16, 8, 1, "new");
        recorder.PushFrame(b.constData(), b.size());
        if (!c.records) {
            ASSERT_TRUE(waitFor([&] { return !recorder.IsRecording() && dialogs == 1; })) << c.name;
        }
        recorder.StopRecord();
        QCoreApplication::processEvents();

        QStringList left = QDir(d.path()).entryList({"*.seq"}, QDir::Files, QDir::Name);
        // The recording's first file has the name it was started with.
        const QStringList fresh = QDir(d.path()).entryList({"first.seq"}, QDir::Files, QDir::Name);
        EXPECT_EQ(fresh.size(), c.records ? 1 : 0) << c.name;
        for (const QString &n : fresh)
            left.removeAll(n);
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_TRUE(QFileInfo::exists(d.filePath("other.bin"))) << c.name;
        EXPECT_EQ(warning.count(), c.records ? 0 : 1) << c.name;
        if (!c.records) {
            EXPECT_EQ(warning.at(0).at(0).toInt(), 1);
            EXPECT_EQ(dialogText, "SEQ storage quota is full");
        }
    }
}

TEST_F(SeqRecording, QuotaWarningOpensOnceAndGoesWithTheRecorder)
{
    const auto openWarnings = [] {
        QList<DlgWarning *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<DlgWarning *>(w))
                if (d->isVisible())
                    found << d;
        return found;
    };
    auto recorder = std::make_unique<SeqVideoThread>();
    emit recorder->signal_ProcessWarning(1);
    emit recorder->signal_ProcessWarning(1); // while it is open: no second one
    QCoreApplication::processEvents();
    ASSERT_EQ(openWarnings().size(), 1);
    QPointer<DlgWarning> open = openWarnings().first();
    EXPECT_EQ(open->findChild<QLabel *>("_labelWarningText")->text(), "SEQ storage quota is full");
    // Closed, it goes; the next warning opens again.
    open->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    emit recorder->signal_ProcessWarning(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(openWarnings().size(), 1);
    open = openWarnings().first();
    // A recorder that goes while its warning is open takes it along.
    recorder.reset();
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(openWarnings().isEmpty());
}

TEST_F(SeqRecording, MissingFolderAndUncreatableFile)
{
    {
        Log log;
        SeqVideoThread recorder;
        QSignalSpy warning(&recorder, &SeqVideoThread::signal_ProcessWarning);
        recorder.StartRecord(file("gone/first.seq"));
        ASSERT_TRUE(waitFor([&] { return !recorder.IsRecording() && recorder.isFinished(); }));
        EXPECT_EQ(log.count("Sequence Task Error: Directory does not exist! " + file("gone/first.seq")), 1);
        EXPECT_EQ(warning.count(), 0);
    }
    Log log;
    SeqVideoThread recorder;
    recorder.setFileNamer([&](const QString &) { return file("no/such/folder.seq"); });
    QElapsedTimer elapsed;
    elapsed.start();
    recorder.StartRecord(file("first.seq"));
    ASSERT_TRUE(waitFor([&] { return log.count("Sequence File Open Failed") >= 3; }));
    recorder.StopRecord();
    const qint64 ms = elapsed.elapsed();
    const int attempts = log.count("Sequence File Open Failed");
    // Paced: never more attempts than retry pauses fit in the time taken.
    EXPECT_LE(attempts, ms / SeqVideoThread::timing().createRetryMs + 1);
    EXPECT_TRUE(seqFiles().isEmpty());
}

TEST(SeqRecorderSetters, PaletteAndStart)
{
    SeqVideoThread recorder;
    recorder.SetPalette(4);
    recorder.SetPalette(9);
    EXPECT_EQ(recorder.HeaderCopy().palette(), 4);
    MT_IMG_INFO info{};
    info.enColorRule = 12;
    recorder.SetMeasureParams(info);
    EXPECT_EQ(recorder.HeaderCopy().palette(), 12);
    QByteArray b(2000, 'x');
    recorder.PushFrame(b.constData(), b.size());
    EXPECT_EQ(recorder.WaitingBlocks(), 0);
}

