#include "JpgPlusImg.h"
#include "LogLines.h"
#include "PictureFileWriter.h"
#include "PictureFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace PictureFixture;

namespace {

const QString FailedLine = QStringLiteral("Reruvere-VID: Saving picture failed, previous file kept: ");

void makePicture(JpgPlusImg &p, const QString &note)
{
    fill(p, 96, 72, rampFrame(96, 72, 15, 45), calibrationBlock());
    p.SetPalette(3);
    p.SetMtObjects({spot(0, 10, 20)}, {line(0, 5, 60, 90, 60)}, {box(0, 20, 10, 60, 50)});
    p.SetNote(note);
}

class PictureFileWriterTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    void TearDown() override { PictureFileWriter::instance().waitForAll(); }
};

} // namespace

TEST_F(PictureFileWriterTest, LoadWaitsForAWriteStillOnItsWay)
{
    // The writer's thread is held in the open of a pipe standing where a queued file's
    // ".tmp" goes; a save queued behind it cannot reach the disk until the pipe is read.
    const QString gate = path("gate.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(gate + ".tmp").constData(), 0600), 0);
    LogLines log;
    std::shared_future<bool> gateWrite = PictureFileWriter::instance().write(gate, QByteArray("held"));

    JpgPlusImg a;
    makePicture(a, QStringLiteral("the new one"));
    const QString file = path("late.jpg");
    std::shared_future<bool> written;
    ASSERT_TRUE(a.Save(file, true, &written)); // returns with the write queued
    EXPECT_FALSE(QFile::exists(file));

    std::future<QString> loaded = std::async(std::launch::async, [file] {
        JpgPlusImg b;
        return b.Load(file, false, nullptr) ? b.GetNote() : QStringLiteral("no picture");
    });
    // Open the gate: read the pipe to its end (a pipe cannot be flushed to disk, so that
    // write fails, is logged and removes the pipe).
    QFile pipe(gate + ".tmp");
    ASSERT_TRUE(pipe.open(QIODevice::ReadOnly));
    EXPECT_EQ(pipe.readAll(), QByteArray("held"));
    pipe.close();
    EXPECT_FALSE(gateWrite.get());
    EXPECT_EQ(log.count(FailedLine + gate), 1);

    EXPECT_EQ(loaded.get(), QStringLiteral("the new one"));
    EXPECT_TRUE(written.get());
    EXPECT_FALSE(QFile::exists(gate + ".tmp"));
    EXPECT_FALSE(QFile::exists(file + ".tmp"));
}

TEST_F(PictureFileWriterTest, SavesToOnePathLandInTheirOrder)
{
    JpgPlusImg a;
    makePicture(a, QString());
    const QString file = path("order.jpg");
    std::vector<std::shared_future<bool>> writes;
    for (const char *note : {"first", "second", "third"}) {
        a.SetNote(QString::fromLatin1(note));
        std::shared_future<bool> written;
        ASSERT_TRUE(a.Save(file, true, &written));
        writes.push_back(written);
    }
    JpgPlusImg b;
    ASSERT_TRUE(b.Load(file, false, nullptr));
    EXPECT_EQ(b.GetNote(), QStringLiteral("third"));
    for (auto &w : writes)
        EXPECT_TRUE(w.get());
}

TEST_F(PictureFileWriterTest, FailedWritesAreReportedAndKeepTheOldFile)
{
    LogLines log;
    const QString kept = path("kept.jpg");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The ".tmp" companion is a folder: the write cannot even start.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kept.jpg.tmp")));
    EXPECT_FALSE(PictureFileWriter::instance().write(kept, QByteArray("new")).get());
    EXPECT_EQ(log.count(FailedLine + kept), 1);
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));

}

TEST_F(PictureFileWriterTest, PicturesSavedFromManyThreadsLoadWhole)
{
    // Each thread saves and reloads its own picture, round after round; every load finds
    // the last save of its thread complete.
    constexpr int Threads = 4;
    constexpr int Rounds = 6;
    std::vector<std::future<QStringList>> results;
    for (int t = 0; t < Threads; ++t) {
        results.push_back(std::async(std::launch::async, [this, t] {
            QStringList wrong;
            JpgPlusImg p;
            makePicture(p, QString());
            const QString file = path(QStringLiteral("thread%1.jpg").arg(t));
            for (int r = 0; r < Rounds; ++r) {
                const QString note = QStringLiteral("thread %1 round %2").arg(t).arg(r);
                p.SetNote(note);
                if (!p.Save(file, r % 2 == 0)) {
                    wrong << note + QStringLiteral(": not saved");
                    continue;
                }
                JpgPlusImg back;
                if (!back.Load(file, false, nullptr) || back.GetNote() != note || back.GetRawLength() != p.GetRawLength())
                    wrong << note + QStringLiteral(": loaded ") + back.GetNote();
            }
            return wrong;
        }));
    }
    for (auto &r : results) {
        const QStringList wrong = r.get();
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    }
}
