// "AlarmOut.bin": byte equality with PyQt5's QDataStream both ways, damaged files, the copy
// kept of a damaged file, and the atomic owner-only write.

#include "AlarmOutParams.h"
#include "FilePermissionsEnforced.h"
#include "LogCapture.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Checks the file format from both sides: bytes made by the writer are compared with those of a
// PyQt5 script, and hand-built bytes, whole or broken, are fed to the reader. The helpers header()
// and entryBytes() compose such input piece by piece, so a case can cut or falsify exactly one
// part. Tests that go through the disk create a TempAppDir first, because the write and read calls
// take no path. They also share the process-wide map, so each one sets its content before relying
// on it.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT needs a void function and leaves only this helper, not the calling test. The bytes
// are flushed when f is destroyed, so a reader that runs after the return sees them all.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// PyQt5 writes the two entries in the order the file keeps them, or reads a file back as
// one text line per field.
const char *kPy = R"(
import sys
from PyQt5.QtCore import QFile, QIODevice, QDataStream
f = QFile(sys.argv[2])
if sys.argv[1] == "write":
    f.open(QIODevice.WriteOnly)
    s = QDataStream(f)
    s.writeQString("AlarmOutFlag")
    s.writeInt32(2)
    for e in (("192.168.1.100", 1, "10.0.0.9", "admin", "pa:ss\u5bc6"), ("192.168.1.20", 0, "", "", "")):
        s.writeQString(e[0]); s.writeInt32(e[1]); s.writeQString(e[2]); s.writeQString(e[3]); s.writeQString(e[4])
else:
    f.open(QIODevice.ReadOnly)
    s = QDataStream(f)
    print(s.readQString())
    n = s.readInt32()
    print(n)
    for _ in range(n):
        print("|".join([s.readQString(), str(s.readInt32()), s.readQString(), s.readQString(), s.readQString()]))
    print("status", s.status(), "end", s.atEnd())
)";

// With "-c" Python puts the first extra argument in sys.argv[1], which the script takes as its
// mode. On success *out holds the trimmed standard output, so splitting it at line breaks gives no
// empty last line; on failure it holds the error text for the test's message.
bool runPy(const QStringList &args, QString *out)
{
    QProcess py;
    py.start(MORAVEL_PYTHON, QStringList{"-c", kPy} + args);
    if (!py.waitForFinished(60000) || py.exitCode() != 0) {
        *out = QString::fromUtf8(py.readAllStandardError());
        return false;
    }
    *out = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    return true;
}

// Clears first, because the map passed in is the shared one and may hold entries of an earlier
// test. The text order follows from the first differing character: "192.168.1.1..." sorts before
// "192.168.1.2...".
void fillTwoEntries(QMap<QString, AlarmOutEntry> &map)
{
    map.clear();
    // Inserted 20 first: the file orders by text, so 100 comes first.
    map.insert("192.168.1.20", AlarmOutEntry{false, "", "", ""});
    // The three escaped bytes are the UTF-8 form of U+5BC6, the same character the script writes,
    // so the comparison covers text outside ASCII too.
    map.insert("192.168.1.100", AlarmOutEntry{true, "10.0.0.9", "admin", QString::fromUtf8("pa:ss\xe5\xaf\x86")});
}

// QDataStream writes big-endian by default and a QString as a byte count followed by UTF-16 units.
// With the usual marker the header is 4 + 24 + 4 = 32 bytes, which the cuts in the damaged cases
// count on.
QByteArray header(qint32 count, const QString &marker = QStringLiteral("AlarmOutFlag"))
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << marker << count;
    return b;
}

// The flag is a full 32-bit integer here, not a bool, so a test can store values other than 0 and
// 1. User and password are fixed, as the cases vary only the other fields.
QByteArray entryBytes(const QString &camera, qint32 enabled, const QString &device)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << camera << enabled << device << QStringLiteral("u") << QStringLiteral("p");
    return b;
}

} // namespace

TEST(AlarmOutFile, TwoEntriesEqualPyQt5BytesAndReadBackByIt)
{
    TempAppDir app;
    fillTwoEntries(AlarmOutMap());
    writeAlarmOutParams();
    const QString path = app.file("AlarmOut.bin");
    // Shows that the program's own path lies in the temporary folder; otherwise the comparisons
    // below would look at a file the write never touched.
    ASSERT_EQ(path, alarmOutFilePath());

    QString out;
    const QString pyPath = app.file("py.bin");
    ASSERT_TRUE(runPy({"write", pyPath}, &out)) << out.toStdString();
    // Compared as hex so that a mismatch prints readable text instead of raw bytes.
    EXPECT_EQ(fileBytes(path).toHex(), fileBytes(pyPath).toHex());

    ASSERT_TRUE(runPy({"read", path}, &out)) << out.toStdString();
    // "end True" shows that the script consumed the whole file, with no bytes left after the
    // second entry.
    EXPECT_EQ(out.split('\n'), (QStringList{"AlarmOutFlag", "2",
                                            QString::fromUtf8("192.168.1.100|1|10.0.0.9|admin|pa:ss\xe5\xaf\x86"),
                                            "192.168.1.20|0|||", "status 0 end True"}));

    // And the file PyQt5 made reads into the same map, the empty texts included.
    QMap<QString, AlarmOutEntry> back;
    EXPECT_EQ(readAlarmOutBytes(fileBytes(pyPath), back), AlarmOutReadResult::Whole);
    // An ASSERT, because operator[] below would silently create a default entry for a missing key.
    // QMap lists its keys sorted, so this says nothing about the order in the file.
    ASSERT_EQ(back.keys(), (QStringList{"192.168.1.100", "192.168.1.20"}));
    EXPECT_TRUE(back["192.168.1.100"].enabled);
    EXPECT_EQ(back["192.168.1.100"].password, QString::fromUtf8("pa:ss\xe5\xaf\x86"));
    EXPECT_FALSE(back["192.168.1.20"].enabled);
    EXPECT_TRUE(back["192.168.1.20"].userName.isEmpty());
}

TEST(AlarmOutFile, EmptyMapIsMarkerAndCountZero)
{
    TempAppDir app;
    AlarmOutMap().clear();
    writeAlarmOutParams();
    // The marker's byte count (24), its UTF-16BE code units, then a zero count.
    QByteArray expected = QByteArray::fromHex("00000018");
    for (char c : QByteArray("AlarmOutFlag"))
        expected += QByteArray(1, '\0') + c;
    expected += QByteArray(4, '\0');
    EXPECT_EQ(fileBytes(app.file("AlarmOut.bin")).toHex(), expected.toHex());
    // Inserted after the write, so the file still says zero entries while the map holds one.
    // Reading must therefore merge into the map instead of replacing it.
    AlarmOutMap().insert("keep", AlarmOutEntry{true, "d", "u", "p"});
    readAlarmOutParams();
    EXPECT_EQ(AlarmOutMap().keys(), QStringList{"keep"}); // entries the file does not name stay
    EXPECT_FALSE(QFile::exists(app.file("AlarmOut.bin.bad")));
}

// An entry enters the map only if all its fields could be read, and entries before the damage
// survive. A wrong marker is reported apart from later damage and yields no entries at all.
TEST(AlarmOutFile, DamagedFilesKeepOnlyWholeEntries)
{
    const QByteArray one = entryBytes("192.0.2.1", 1, "198.51.100.1");
    // The flag value 7 is deliberate; it is checked at the end of the loop.
    const QByteArray two = entryBytes("192.0.2.2", 7, "198.51.100.2");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        AlarmOutReadResult result;
        QStringList keys;
    };
    // The cuts follow the 32-byte header: 10 bytes end inside the marker text, while 28 bytes (4 +
    // 24) keep the marker whole and drop the count. Hence the first gives BadMarker and the second
    // Damaged. A text length of 3 cannot be right either, since UTF-16 units take two bytes each.
    const Case cases[] = {
        {"whole", header(2) + one + two, AlarmOutReadResult::Whole, {"192.0.2.1", "192.0.2.2"}},
        {"bad marker", header(2, "AlarmOutFlaG") + one + two, AlarmOutReadResult::BadMarker, {}},
        {"no marker", QByteArray(), AlarmOutReadResult::BadMarker, {}},
        {"marker cut", header(2).left(10), AlarmOutReadResult::BadMarker, {}},
        {"no count", header(2).left(28), AlarmOutReadResult::Damaged, {}},
        {"second entry cut", header(2) + one + two.left(two.size() - 1), AlarmOutReadResult::Damaged, {"192.0.2.1"}},
        {"count above data", header(0x7FFFFFFF) + one, AlarmOutReadResult::Damaged, {"192.0.2.1"}},
        {"negative count", header(-5) + one, AlarmOutReadResult::Damaged, {}},
        {"text longer than data", header(1) + QByteArray::fromHex("7ffffff0") + "ab", AlarmOutReadResult::Damaged, {}},
        {"odd text length", header(1) + QByteArray::fromHex("00000003") + "abc", AlarmOutReadResult::Damaged, {}},
        {"bytes after the last entry", header(1) + one + "x", AlarmOutReadResult::Damaged, {"192.0.2.1"}},
    };
    for (const Case &c : cases) {
        QMap<QString, AlarmOutEntry> map;
        EXPECT_EQ(readAlarmOutBytes(c.bytes, map), c.result) << c.name;
        EXPECT_EQ(map.keys(), c.keys) << c.name;
        if (map.contains("192.0.2.2")) {
            EXPECT_TRUE(map["192.0.2.2"].enabled) << c.name; // any value but 0 is on
        }
    }
}

TEST(AlarmOutFile, DamagedFileIsKeptBesideTheNextSave)
{
    TempAppDir app;
    // The count promises three entries but only one whole entry follows, so the reader must
    // salvage one and report damage.
    const QByteArray damaged = header(3) + entryBytes("192.0.2.1", 1, "198.51.100.1") + "\x00\x00";
    writeFile(app.file("AlarmOut.bin"), damaged);
    AlarmOutMap().clear();
    {
        LogCapture log;
        readAlarmOutParams();
        EXPECT_TRUE(log.contains("Reruvere-VID: AlarmOut.bin is damaged")) << log.joined().toStdString();
        EXPECT_TRUE(log.contains("kept as AlarmOut.bin.bad"));
    }
    EXPECT_EQ(AlarmOutMap().keys(), QStringList{"192.0.2.1"});
    // The copy must exist right after reading, before a save has had the chance to replace the
    // damaged original.
    EXPECT_EQ(fileBytes(app.file("AlarmOut.bin.bad")), damaged);
    // Qt reports the current user's rights in the User bits besides the Owner bits, so those are
    // masked out before comparing.
    EXPECT_EQ(QFile::permissions(app.file("AlarmOut.bin.bad")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeAlarmOutParams();
    EXPECT_EQ(fileBytes(app.file("AlarmOut.bin.bad")), damaged);
    QMap<QString, AlarmOutEntry> back;
    // The save holds just the salvaged entry, with a count that fits it, so the new file reads as
    // whole.
    EXPECT_EQ(readAlarmOutBytes(fileBytes(app.file("AlarmOut.bin")), back), AlarmOutReadResult::Whole);
    EXPECT_EQ(back.keys(), QStringList{"192.0.2.1"});
}

TEST(AlarmOutFile, WriteIsAtomicAndOwnerOnly)
{
    TempAppDir app;
    fillTwoEntries(AlarmOutMap());
    writeFile(app.file("AlarmOut.bin"), "old");
    // Group and others get read access first, so the check below proves that the write narrows the
    // rights instead of inheriting them from the old file.
    QFile::setPermissions(app.file("AlarmOut.bin"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadOther | QFileDevice::ReadGroup);
    writeAlarmOutParams();
    EXPECT_EQ(fileBytes(app.file("AlarmOut.bin")), alarmOutBytes(AlarmOutMap()));
    EXPECT_EQ(QFile::permissions(app.file("AlarmOut.bin")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(app.path()).entryList(QDir::Files), QStringList{"AlarmOut.bin"}); // no temporary left

    // A folder that refuses the write keeps the old file whole and says so.
    FilePermissionsEnforced enforced;
    // Needed because a privileged user could write into the folder despite its mode. The checks
    // above have already run by then.
    if (!enforced.active())
        GTEST_SKIP() << "cannot drop the capability that overrides file permissions";
    const QByteArray before = fileBytes(app.file("AlarmOut.bin"));
    QFile::setPermissions(app.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Makes the new content differ from the file on disk; otherwise a write that did succeed would
    // leave equal bytes and go unnoticed.
    AlarmOutMap().insert("192.0.2.9", AlarmOutEntry{});
    LogCapture log;
    writeAlarmOutParams();
    // Given back before the checks, since without write access nothing in the folder can be
    // created or removed.
    QFile::setPermissions(app.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(log.contains("Reruvere-VID: Cannot write AlarmOut.bin")) << log.joined().toStdString();
    EXPECT_EQ(fileBytes(app.file("AlarmOut.bin")), before);
}
