#include "SettingsTestSupport.h"

#include "CaptureFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <thread>
#include <vector>

namespace {

const QDateTime kMoment(QDate(2024, 3, 5), QTime(14, 7, 9));

class CaptureNames : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        setCaptureClock([this] { return m_now; });
    }
    void TearDown() override
    {
        setCaptureClock({});
        SettingsTest::TearDown();
    }
    QString dir(const QString &relative)
    {
        const QString path = appFile(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QDateTime m_now = kMoment;
};

void touch(const QString &path)
{
    writeBytes(path, "x");
}

} // namespace

TEST_F(CaptureNames, NamesFollowFolderPrefixTimeAndExtension)
{
    // Folder settings that do not exist: the names are pure text.
    defaultImgPath = QStringLiteral("D:/Pics/");
    defaultVideoPath = QStringLiteral("D:/Video");
    defaultSeqPath = QStringLiteral("E:/Seq");
    AlarmLogDir = QStringLiteral("//server/share");
    const struct {
        QString (*build)(const QString &);
        QString argument;
        const char *expected;
    } cases[] = {
        {[](const QString &) { return snapshotFileName(); }, {}, "D:/Pics/20240305_140709.jpg"},
        {captureFileName, QStringLiteral("192.168.1.10-"), "D:/Pics/192.168.1.10-20240305_140709.jpg"},
        {[](const QString &) { return aviFileName(); }, {}, "D:/Video/20240305_140709.avi"},
        {[](const QString &) { return mp4FileName(); }, {}, "D:/Video/20240305_140709.mp4"},
        {recordBaseName, QStringLiteral("cam-"), "D:/Video/cam-20240305_140709"},
        {seqFileName, QStringLiteral("1"), "E:/Seq/20240305_140709_1.seq"},
        {alarmPictureFileName, QStringLiteral("10.0.0.1-"), "/server/share/10.0.0.1-20240305_140709.jpg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.build(c.argument), QString::fromUtf8(c.expected));

    defaultSeqPath = QStringLiteral("E:\\Seq\\");
    EXPECT_EQ(seqFileName(QStringLiteral("1")), QStringLiteral("E:\\Seq\\20240305_140709_1.seq"));
    defaultSeqPath = QStringLiteral("E:/Seq/");
    EXPECT_EQ(seqFileName(QStringLiteral("2")), QStringLiteral("E:/Seq/20240305_140709_2.seq"));
    // An empty folder setting names the root, as the text says; loading the settings
    // always fills the storage folders, so this only happens when nothing was loaded.
    AlarmLogDir.clear();
    EXPECT_EQ(alarmPictureFileName(QStringLiteral("a-")), QStringLiteral("/a-20240305_140709.jpg"));
}

TEST_F(CaptureNames, DayFolderVariantsCreateTheDayFolder)
{
    const QString pics = dir(QStringLiteral("pics"));
    const QString videos = dir(QStringLiteral("videos"));
    defaultImgPath = pics + QLatin1Char('/');
    defaultVideoPath = videos;
    EXPECT_EQ(captureFileNameByDay(QStringLiteral("192.168.1.10-")),
              pics + QStringLiteral("/20240305/192.168.1.10-20240305_140709.jpg"));
    EXPECT_TRUE(QFileInfo(pics + QStringLiteral("/20240305")).isDir());
    EXPECT_EQ(aviFileNameByDay(QStringLiteral("p-")), videos + QStringLiteral("/20240305/p-20240305_140709.avi"));
    EXPECT_TRUE(QFileInfo(videos + QStringLiteral("/20240305")).isDir());

    // One level only: a storage folder that does not exist is not created.
    defaultImgPath = appFile(QStringLiteral("missing/pics"));
    LogCapture log;
    EXPECT_EQ(captureFileNameByDay(QString()), appFile(QStringLiteral("missing/pics/20240305/20240305_140709.jpg")));
    EXPECT_FALSE(QFileInfo::exists(appFile(QStringLiteral("missing"))));
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Cannot create day folder")));

    // The day and the time come from one clock reading.
    m_now = QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59));
    defaultImgPath = pics;
    EXPECT_EQ(captureFileNameByDay(QString()), pics + QStringLiteral("/20240305/20240305_235959.jpg"));
}

TEST_F(CaptureNames, TwoCapturesInTheSameSecondGetDifferentPaths)
{
    const QString pics = dir(QStringLiteral("pics"));
    const QString videos = dir(QStringLiteral("videos"));
    defaultImgPath = pics;
    defaultVideoPath = videos;

    const QString first = snapshotFileName();
    const QString second = snapshotFileName(); // e.g. another video window, same second
    EXPECT_EQ(first, pics + QStringLiteral("/20240305_140709.jpg"));
    EXPECT_EQ(second, pics + QStringLiteral("/20240305_140709_1.jpg"));
    EXPECT_EQ(snapshotFileName(), pics + QStringLiteral("/20240305_140709_2.jpg"));

    // A file already on disk (from an earlier run) is never overwritten.
    touch(videos + QStringLiteral("/20240305_140709.mp4"));
    EXPECT_EQ(mp4FileName(), videos + QStringLiteral("/20240305_140709_1.mp4"));
    touch(videos + QStringLiteral("/cam-20240305_140709.avi"));
    EXPECT_EQ(recordBaseName(QStringLiteral("cam-")), videos + QStringLiteral("/cam-20240305_140709_1"));

    // The next second starts afresh.
    m_now = kMoment.addSecs(1);
    EXPECT_EQ(snapshotFileName(), pics + QStringLiteral("/20240305_140710.jpg"));
}

TEST_F(CaptureNames, ConcurrentCallersNeverShareAPath)
{
    defaultImgPath = dir(QStringLiteral("pics"));
    constexpr int Threads = 8;
    constexpr int PerThread = 50;
    std::vector<QStringList> names(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&names, t] {
            for (int i = 0; i < PerThread; ++i)
                names[t] << captureFileName(QStringLiteral("cam-"));
        });
    }
    for (auto &w : workers)
        w.join();
    QSet<QString> all;
    for (const QStringList &list : names)
        for (const QString &n : list)
            all.insert(n);
    EXPECT_EQ(all.size(), Threads * PerThread);
}

TEST_F(CaptureNames, OldPictureDayFoldersAreDeleted)
{
    const QString pics = dir(QStringLiteral("pics"));
    const QString videos = dir(QStringLiteral("videos"));
    defaultImgPath = pics;
    defaultVideoPath = videos;
    const QString outside = dir(QStringLiteral("outside"));
    touch(outside + QStringLiteral("/keep.txt"));

    auto dayFolder = [&](const QString &root, int daysAgo) {
        return root + QLatin1Char('/') + kMoment.addDays(-daysAgo).toString(QStringLiteral("yyyyMMdd"));
    };
    auto makeDays = [&] {
        for (int k : {0, 6, 7, 50, 100, 101}) {
            QDir().mkpath(dayFolder(pics, k) + QStringLiteral("/sub"));
            touch(dayFolder(pics, k) + QStringLiteral("/sub/a.jpg"));
        }
        QDir().mkpath(dayFolder(videos, 50));
        touch(pics + QStringLiteral("/loose.jpg"));
        QFile::link(outside, dayFolder(pics, 7) + QStringLiteral("/link"));
    };
    auto remaining = [&] {
        QList<int> left;
        for (int k : {0, 6, 7, 50, 100, 101})
            if (QFileInfo(dayFolder(pics, k)).isDir())
                left << k;
        return left;
    };

    const struct {
        int days;
        QList<int> left;
    } cases[] = {
        {7, {0, 6, 101}},
        {0, {0, 6, 7, 50, 100, 101}},
        {101, {0, 6, 7, 50, 100, 101}},
        {100, {0, 6, 7, 50, 101}},
        {1, {0, 101}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.days);
        makeDays();
        DeletePicturesDays = c.days;
        LogCapture log;
        deleteOldPictureDirs();
        EXPECT_EQ(remaining(), c.left);
        EXPECT_TRUE(QFileInfo(pics + QStringLiteral("/loose.jpg")).isFile());
        EXPECT_TRUE(QFileInfo(dayFolder(videos, 50)).isDir());
        EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/keep.txt")).isFile()); // links are not followed
        if (c.days == 7) {
            EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Try to Delete OldPicDir ") + dayFolder(pics, 50)));
            EXPECT_EQ(log.lines().filter(QStringLiteral("Reruvere-VID: Finish Delete OldPicDir true")).size(), 3);
        }
    }
}

TEST_F(CaptureNames, FolderChangedOnTheGuiThreadWhileWorkersBuildNames)
{
    const QString a = dir(QStringLiteral("a"));
    const QString b = dir(QStringLiteral("b"));
    writeTextSetting(defaultImgPath, a);
    ProgramSettings::publish();
    std::vector<QStringList> names(4);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&names, t] {
            for (int i = 0; i < 100; ++i)
                names[t] << snapshotFileName();
        });
    }
    for (int i = 0; i < 200; ++i) {
        writeTextSetting(defaultImgPath, i % 2 ? a : b);
        ProgramSettings::publish();
    }
    for (auto &w : workers)
        w.join();
    for (const QStringList &list : names)
        for (const QString &n : list)
            EXPECT_TRUE(n.startsWith(a + QLatin1Char('/')) || n.startsWith(b + QLatin1Char('/'))) << n.toStdString();
}
