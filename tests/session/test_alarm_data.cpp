// "AlarmData.bin": the global alarms of all cameras, read back by PyQt5's QDataStream,
// the reader's handling of empty, truncated and damaged files, and a damaged file kept
// aside as "AlarmData.bin.bad" before the next save.

#include "GlobalMtAlarm.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace {

// A file that is missing or cannot be opened gives the same empty array as an empty file, so the
// tests that must tell these apart ask QFile::exists as well.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fatal assertion needs a function returning void, and it leaves only this helper: the calling
// test goes on after a failed open. The file is closed when f goes out of scope, so the bytes can
// be read back once the call returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// PyQt5 reads the file the way any QDataStream would: one text line per field.
const char *kPyReader = R"(
import sys
from PyQt5.QtCore import QFile, QIODevice, QDataStream
f = QFile(sys.argv[1])
f.open(QIODevice.ReadOnly)
s = QDataStream(f)
print(s.readQString())
n = s.readInt32()
print(n)
for _ in range(n):
    print(s.readQString(), s.readInt32(), repr(s.readDouble()), repr(s.readDouble()))
print("status", s.status())
)";

} // namespace

TEST(AlarmData, TwoCamerasReadBackThroughPyQt5)
{
    TempAppDir app;
    // The map is shared by the whole process, so entries left by an earlier test would otherwise
    // be saved too and change the count.
    GlobalMtAlarmMap().clear();
    GlobalMtAlarmMap().insert("192.0.2.3", GlobalMtAlarm{2, 40.0, -5.0});
    GlobalMtAlarmMap().insert("192.0.2.20", GlobalMtAlarm{1, 35.5, 10.25});
    writeAlarmData();
    const QString path = app.file("AlarmData.bin");
    ASSERT_EQ(path, alarmDataFilePath());

    QProcess py;
    // With "-c" the script text takes the place of a script file, so the path arrives as
    // sys.argv[1].
    py.start(MORAVEL_PYTHON, {"-c", kPyReader, path});
    ASSERT_TRUE(py.waitForFinished(60000)) << "not within 60 s";
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).trimmed().split('\n');
    // Ascending key order compares texts: "192.0.2.20" before "192.0.2.3".
    EXPECT_EQ(lines, (QStringList{"alarm", "2", "192.0.2.20 1 35.5 10.25", "192.0.2.3 2 40.0 -5.0", "status 0"}));

    // Marker length 10, "alarm" in UTF-16BE, count 2, then the first IP, its mode and 35.5.
    const QByteArray bytes = fileBytes(path);
    // 18 bytes are the whole header: 4 for the length, 10 for the five UTF-16 letters and 4 for
    // the count.
    EXPECT_EQ(bytes.left(18).toHex(), QByteArray("0000000a0061006c00610072006d00000002"));
    const int highAt = 18 + 4 + 2 * 10 + 4;
    EXPECT_EQ(bytes.mid(highAt, 8).toHex(' '), QByteArray("40 41 c0 00 00 00 00 00"));
}

TEST(AlarmData, ReadingCases)
{
    // The count is written as given, whatever entries are appended later, so a row can claim more
    // or fewer than it holds.
    auto header = [](qint32 count) {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out << QStringLiteral("alarm") << count;
        return b;
    };
    // The double parameters matter: a literal such as 50 is converted first and takes 8 bytes in
    // the stream, where an int would take 4.
    auto entry = [](const QString &ip, qint32 mode, double high, double low) {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out << ip << mode << high << low;
        return b;
    };
    // Each entry is 40 bytes: 4 + 16 for the text, 4 for the mode and 8 + 8 for the limits.
    // Cutting 5 off the 80 leaves the second entry with only 3 bytes of its low value.
    const QByteArray two = entry("10.0.0.1", 1, 50, 0) + entry("10.0.0.2", 2, 60, 5);
    QByteArray wrongMarker;
    {
        QDataStream out(&wrongMarker, QIODevice::WriteOnly);
        // The marker has the right length and differs only in its last letter, so the text itself
        // has to be compared for the row to pass.
        out << QStringLiteral("alarn") << qint32(1);
    }
    wrongMarker += entry("10.0.0.1", 1, 50, 0);
    struct Row
    {
        const char *name;
        QByteArray bytes;
        QStringList after; // "ip mode high" of the whole map, the earlier entry included
    };
    const Row rows[] = {
        {"count 0 loads nothing, keeps earlier entries", header(0) + two, {"9.9.9.9 1 70"}},
        {"two entries", header(2) + two, {"10.0.0.1 1 50", "10.0.0.2 2 60", "9.9.9.9 1 70"}},
        {"truncated inside the second: the first whole entry", header(2) + two.left(two.size() - 5),
         {"10.0.0.1 1 50", "9.9.9.9 1 70"}},
        {"count 0x7FFFFFFF stops at the end of the data", header(0x7FFFFFFF) + two,
         {"10.0.0.1 1 50", "10.0.0.2 2 60", "9.9.9.9 1 70"}},
        {"negative count", header(-3) + two, {"9.9.9.9 1 70"}},
        {"wrong marker", wrongMarker, {"9.9.9.9 1 70"}},
        {"empty file", QByteArray(), {"9.9.9.9 1 70"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TempAppDir app;
        GlobalMtAlarmMap().clear();
        // This entry is not in any of the files. Finding it afterwards shows that reading adds to
        // the map instead of replacing it, also when nothing could be loaded.
        GlobalMtAlarmMap().insert("9.9.9.9", GlobalMtAlarm{1, 70.0, 0.0});
        writeFile(alarmDataFilePath(), r.bytes);
        readAlarmData();
        QStringList after;
        for (auto it = GlobalMtAlarmMap().cbegin(); it != GlobalMtAlarmMap().cend(); ++it)
            after << QString("%1 %2 %3").arg(it.key()).arg(it->mode).arg(it->high);
        EXPECT_EQ(after, r.after);
    }
}

TEST(AlarmData, MissingFileLeavesTheMapAndWriteReadRoundTrips)
{
    TempAppDir app;
    GlobalMtAlarmMap().clear();
    GlobalMtAlarmMap().insert("192.0.2.1", GlobalMtAlarm{1, 30.5, 2.0});
    readAlarmData(); // no file yet
    EXPECT_EQ(GlobalMtAlarmMap().size(), 1);
    writeAlarmData();
    // Emptied between saving and reading, so the entry checked below can only have come from the
    // file.
    GlobalMtAlarmMap().clear();
    readAlarmData();
    ASSERT_EQ(GlobalMtAlarmMap().size(), 1);
    EXPECT_EQ(GlobalMtAlarmMap().value("192.0.2.1"), (GlobalMtAlarm{1, 30.5, 2.0}));
}

namespace {

QByteArray alarmHeader(const QString &marker, qint32 count)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << marker << count;
    return b;
}

QByteArray alarmEntry(const QString &ip, qint32 mode, double high, double low)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << ip << mode << high << low;
    return b;
}

// One line per entry in key order, without the low value, which a comparison of these rows
// therefore does not cover.
QStringList tableRows()
{
    QStringList rows;
    for (auto it = GlobalMtAlarmMap().cbegin(); it != GlobalMtAlarmMap().cend(); ++it)
        rows << QString("%1 %2 %3").arg(it.key()).arg(it->mode).arg(it->high);
    return rows;
}

} // namespace

TEST(AlarmData, FileThatDoesNotReadWholeIsKeptAsideBeforeTheNextSave)
{
    const QByteArray two = alarmEntry("10.0.0.1", 1, 50, 0) + alarmEntry("10.0.0.2", 2, 60, 5);
    struct Row
    {
        const char *name;
        QByteArray bytes;
        // True when the bytes are not used up exactly by the marker, the count and that many
        // entries. Count 1 before two entries reads without trouble but leaves 40 bytes over, so
        // that file is kept aside too.
        bool keptAside;
    };
    const Row rows[] = {
        {"whole", alarmHeader("alarm", 2) + two, false},
        {"whole and empty table", alarmHeader("alarm", 0), false},
        {"truncated inside the second entry", alarmHeader("alarm", 2) + two.left(two.size() - 5), true},
        {"count larger than the entries", alarmHeader("alarm", 3) + two, true},
        {"bytes after the last entry", alarmHeader("alarm", 1) + two, true},
        {"negative count", alarmHeader("alarm", -3) + two, true},
        {"wrong marker", alarmHeader("alarn", 2) + two, true},
        {"empty file", QByteArray(), true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TempAppDir app;
        GlobalMtAlarmMap().clear();
        const QString path = alarmDataFilePath();
        writeFile(path, r.bytes);
        readAlarmData();
        // The saved table is now what the file yielded plus this entry, for instance three entries
        // for the "whole" row and one for the wrong marker.
        GlobalMtAlarmMap().insert("192.0.2.9", GlobalMtAlarm{1, 70.0, 0.0});  // an edit before exit
        writeAlarmData();
        EXPECT_EQ(QFile::exists(path + ".bad"), r.keptAside);
        if (r.keptAside) {
            EXPECT_EQ(fileBytes(path + ".bad"), r.bytes);
        }
        // The new file holds the table and reads whole.
        QMap<QString, GlobalMtAlarm> back;
        // Stays empty when the bytes read whole, which is checked besides the return value.
        QString damage;
        EXPECT_TRUE(readAlarmDataBytes(fileBytes(path), back, &damage));
        EXPECT_EQ(damage, QString());
        EXPECT_EQ(back, GlobalMtAlarmMap());
        // A second save keeps the copy as it is.
        writeAlarmData();
        EXPECT_EQ(QFile::exists(path + ".bad"), r.keptAside);
    }
}

TEST(AlarmData, HugeFileWithEntriesKeepsThemAndIsMovedAside)
{
    TempAppDir app;
    GlobalMtAlarmMap().clear();
    const QString path = alarmDataFilePath();
    writeFile(path, alarmHeader("alarm", 2) + alarmEntry("10.0.0.1", 1, 50, 0) + alarmEntry("10.0.0.2", 2, 60, 5));
    // 4 GiB, sparse: the entries, then nothing but holes.
    const qint64 size = 4LL * 1024 * 1024 * 1024;
    // Extending the file this way writes no data, and the added range reads as zeros. The two
    // entries satisfy the count before the holes begin, so the rest is merely surplus after the
    // last entry.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
    readAlarmData();
    EXPECT_EQ(tableRows(), (QStringList{"10.0.0.1 1 50", "10.0.0.2 2 60"}));
    EXPECT_FALSE(QFile::exists(path + ".bad"));  // nothing is moved before a save
    writeAlarmData();
    // Only the size is compared, because reading the copy back would need 4 GiB of memory.
    EXPECT_EQ(QFileInfo(path + ".bad").size(), size);
    GlobalMtAlarmMap().clear();
    readAlarmData();
    EXPECT_EQ(tableRows(), (QStringList{"10.0.0.1 1 50", "10.0.0.2 2 60"}));
}

TEST(AlarmData, UnreadableFileIsKeptAside)
{
    // A folder of that name cannot be read as a file, whoever runs the test.
    TempAppDir app;
    GlobalMtAlarmMap().clear();
    const QString path = alarmDataFilePath();
    // Creating the inner folder makes the data path itself a folder, and one that is not empty.
    // Finding "inside" under the ".bad" name later shows that it was moved with its contents.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    readAlarmData();
    EXPECT_TRUE(GlobalMtAlarmMap().isEmpty());
    GlobalMtAlarmMap().insert("192.0.2.9", GlobalMtAlarm{1, 70.0, 0.0});
    writeAlarmData();
    EXPECT_TRUE(QFileInfo(path + ".bad/inside").isDir());
    QMap<QString, GlobalMtAlarm> back;
    EXPECT_TRUE(readAlarmDataBytes(fileBytes(path), back));
    EXPECT_EQ(back, GlobalMtAlarmMap());
}
