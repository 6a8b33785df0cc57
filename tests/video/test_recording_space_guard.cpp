// The recorders' free-space guard on a fake provider (oldest first, the file being written
// kept, an undeletable file ends it) and the AVI recorder's reaction to a full disk or a
// folder it cannot write.
#include "FreeSpaceProvider.h"
#include "MediaProbe.h"
#include "ProgramSettings.h"
#include "RecordThread.h"
#include "RecordingTestSupport.h"
#include "RecordingSpaceGuard.h"
#include "RtpTestUtil.h"

#include <QDateTime>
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

// Three recordings, oldest first, plus the file being written (older still).
struct GuardFolder
{
    GuardFolder()
    {
        // Times run a minute apart from a day ago, in list order, which makes the file being
        // written the oldest: going by age alone would delete it first.
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        names = QStringList{"writing.avi", "old.avi", "middle.avi", "new.avi"};
        for (int i = 0; i < names.size(); ++i) {
            QFile f(dir.path() + "/" + names[i]);
            f.open(QIODevice::WriteOnly);
            f.write("x");
            // The data has to be written before the time is set; a write left until close would
            // move the modification time to now.
            f.flush();
            f.setFileTime(base.addSecs(60 * i), QFileDevice::FileModificationTime);
        }
        // It doesn't match the *.avi filter, so the guard must leave it in place in every case.
        QFile other(dir.path() + "/notes.txt");
        other.open(QIODevice::WriteOnly);
    }
    // Sorted by name, so the expected lists are alphabetical, not by age.
    QStringList left() const { return QDir(dir.path()).entryList({"*.avi"}, QDir::Files, QDir::Name); }
    QString path(const QString &n) const { return dir.path() + "/" + n; }
    QTemporaryDir dir;
    QStringList names;
};

struct GuardCase
{
    const char *name;
    // Free bytes as a function of how many files were removed so far; an empty optional means the
    // amount is unknown.
    std::function<std::optional<int64_t>(int)> answer;
    bool removable;
    bool result;
    QStringList left;
    int attempts;
};

class SpaceGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(SpaceGuard, RemovesOldestRecordingsUntilTwoGiBAreFree)
{
    const GuardCase c = GetParam();
    GuardFolder folder;
    FakeSpace space;
    space.answer = c.answer;
    if (!c.removable)
        space.remover = [](const QString &) { return false; };
    RecordingSpaceGuard guard(space);
    EXPECT_EQ(guard.Ensure(folder.dir.path(), "*.avi", {folder.path("writing.avi")}), c.result);
    EXPECT_EQ(folder.left(), c.left);
    EXPECT_EQ(space.attempts, c.attempts);
    EXPECT_TRUE(QFile::exists(folder.path("notes.txt")));
}

// OldestTwoGo starts at 1.5 GiB and gains 0.3 per removal: 1.8 is short of 2 and 2.1 is enough, so
// two files go. At a constant 1.5 all three are removed and the guard still fails, sparing the
// file being written. A failed delete stops it after one attempt, and unknown free space fails
// without touching a file.
INSTANTIATE_TEST_SUITE_P(
    AviRecorder, SpaceGuard,
    ::testing::Values(
        GuardCase{"EnoughSpace", [](int) { return 3 * kGiB; }, true, true,
                  {"middle.avi", "new.avi", "old.avi", "writing.avi"}, 0},
        GuardCase{"OldestTwoGo", [](int removed) { return 3 * kGiB / 2 + removed * 3 * kGiB / 10; }, true, true,
                  {"new.avi", "writing.avi"}, 2},
        GuardCase{"NothingLeftToRemove", [](int) { return 3 * kGiB / 2; }, true, false, {"writing.avi"}, 3},
        GuardCase{"UndeletableFileEndsTheGuard", [](int) { return 3 * kGiB / 2; }, false, false,
                  {"middle.avi", "new.avi", "old.avi", "writing.avi"}, 1},
        GuardCase{"FreeSpaceUnknown", [](int) { return std::optional<int64_t>(); }, true, false,
                  {"middle.avi", "new.avi", "old.avi", "writing.avi"}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AviRecorder, FullDiskEndsTheRecordingWithoutAFile)
{
    QTemporaryDir dir;
    // Declared before the recording, so it outlives the recorder that is given its address.
    FakeSpace space;
    // Stays below the 2 GiB limit, and the empty folder offers nothing to delete.
    space.answer = [](int) { return kGiB; };
    Recording r(dir.path() + "/full.avi");
    r.recorder.SetFreeSpaceProvider(&space);
    r.recorder.BeginRecord();
    ASSERT_TRUE(waitFor([&] { return !r.recorder.isRunning(); }, 10000));
    EXPECT_FALSE(r.recorder.IsRecording());
    EXPECT_TRUE(r.Announced().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(AviRecorder, UnwritableFolderIsNotAnnouncedAndEndsTheRecording)
{
    FakeSpace space;
    // Plenty of space, so the folder is the thing that ends this recording.
    space.answer = [](int) { return 100 * kGiB; };
    Recording r("/nonexistent-folder/sub/x.avi");
    r.recorder.SetFreeSpaceProvider(&space);
    r.recorder.BeginRecord();
    ASSERT_TRUE(waitFor([&] { return !r.recorder.isRunning(); }, 10000));
    EXPECT_FALSE(r.recorder.IsRecording());
    EXPECT_TRUE(r.Announced().isEmpty());
}

} // namespace
