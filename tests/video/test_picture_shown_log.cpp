// The trace the start-up and live-view benchmarks read: its lines, each tile's count at
// most once a second, words that stay one word, and a file that cannot be opened.
#include "PictureShownLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

std::string tileWord(const void *tile)
{
    char b[32];
    std::snprintf(b, sizeof b, "%p", tile);
    return b;
}

TEST(PictureShownLog, WritesPlaysFirstPicturesAndACountASecond)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("pictures.log");
    int64_t now = 5000;
    const int a = 0, b = 0;
    const std::string ta = tileWord(&a), tb = tileWord(&b);
    struct Step
    {
        int64_t at;
        const void *tile; // null: a play of `host`
        uint64_t shown;
        bool first;
        const char *host;
        std::string expected; // the lines it adds
    };
    const std::vector<Step> steps = {
        {5000, nullptr, 0, false, "127.0.0.1", "play 5000 127.0.0.1\n"},
        {5040, &a, 1, true, nullptr, "first 5040 " + ta + "\ncount 5040 " + ta + " 1\n"},
        {5080, &a, 2, false, nullptr, ""},
        {5090, &b, 1, true, nullptr, "first 5090 " + tb + "\ncount 5090 " + tb + " 1\n"},
        {6039, &a, 26, false, nullptr, ""},
        {6040, &a, 27, false, nullptr, "count 6040 " + ta + " 27\n"},
        {6050, &a, 28, true, nullptr, "first 6050 " + ta + "\n"},
        {6100, nullptr, 0, false, "cam era\n2;rm", "play 6100 cam_era_2_rm\n"},
        {6200, nullptr, 0, false, "", "play 6200 -\n"},
    };
    std::string expected;
    {
        PictureShownLog log(path, [&] { return now; });
        ASSERT_TRUE(log.IsOpen());
        for (const Step &s : steps) {
            now = s.at;
            if (s.tile)
                log.NoteShown(s.tile, s.shown, s.first);
            else
                log.NotePlay(QString::fromUtf8(s.host));
            expected += s.expected;
            // Each line is in the file at once: the benchmark reads it while the client runs.
            EXPECT_EQ(readAll(path), expected) << "after the step at " << s.at;
        }
    }
    PictureShownLog again(path, [] { return int64_t(7000); });
    again.NotePlay(QStringLiteral("10.0.0.9"));
    EXPECT_EQ(readAll(path), expected + "play 7000 10.0.0.9\n") << "a second log appends";
}

TEST(PictureShownLog, AFileThatCannotBeOpenedWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &path : {dir.filePath("missing/folder/pictures.log"), dir.path(), QString()}) {
        SCOPED_TRACE(path.toStdString());
        PictureShownLog log(path);
        EXPECT_FALSE(log.IsOpen());
        const int tile = 0;
        log.NotePlay(QStringLiteral("127.0.0.1"));
        log.NoteShown(&tile, 1, true);
    }
    EXPECT_EQ(PictureShownLog::Global(), nullptr) << "off without MORAVEL_PICTURE_LOG";
}

} // namespace
