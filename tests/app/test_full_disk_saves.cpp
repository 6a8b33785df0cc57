// Every file the program keeps, saved again on a file system that is full or fills during the
// save: the old file stays byte for byte, no temporary file is left, the failure is logged
// once, and once space is back the file reads whole and the next save goes through.
// The file system is a small tmpfs mounted in a mount namespace of the test's own (root).

#include "AlarmOutParams.h"
#include "CDeviceData.h"
#include "CredentialStore.h"
#include "DebugExeParams.h"
#include "DeviceConfigFile.h"
#include "DeviceListFile.h"
#include "GlobalMtAlarm.h"
#include "GuiSettingsFile.h"
#include "LogCapture.h"
#include "PresetMarkers.h"
#include "ProgramSettings.h"
#include "ReportGraphicsScene.h"
#include "ReportRepFile.h"
#include "SecretProtector.h"
#include "SystemConfig.h"
#include "WIM_Control.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <functional>
#include <tuple>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Before main, while the process has one thread: the tmpfs mounts below then live and die
// with this process and nothing else on the machine sees them.
const bool g_ownMounts = [] {
    // The || stops at the first failure, so a process without root never calls unshare. False from
    // here makes SetUp skip the tests.
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0)
        return false;
    // A new mount namespace starts with the propagation settings of the old one. Marking the whole
    // tree private, recursively from the root, keeps the later tmpfs mounts from spreading back to
    // the rest of the machine.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();

// A file that can't be opened gives the same empty array as an empty file, so the test asserts
// that the old bytes are not empty before it compares against them.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tmpfs of 1 MiB that can be filled up to the last page, or to all but `freePages` pages.
class SmallTmpfs
{
public:
    SmallTmpfs()
    {
        m_mounted = m_dir.isValid()
                    && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=1m,mode=0700") == 0;
    }
    ~SmallTmpfs()
    {
        // The destructor body runs before m_dir is destroyed, so the tmpfs is off the folder by
        // the time QTemporaryDir removes it. MNT_DETACH lets the unmount succeed even while a file
        // on it is still open.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    // Fills the file system, then gives back `freePages` pages.
    void fill(int freePages)
    {
        // The old file has to exist before this call, because nothing more can be written
        // afterwards. The ASSERT_ macros return from fill alone, not from the test that called it.
        const QByteArray filler = QFile::encodeName(fillerPath());
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        static const char chunk[4096] = {};
        off_t size = 0;
        for (;;) {
            // A write near the end may be short, so size adds up what was really taken, and the
            // loop ends on the first write that takes nothing.
            const ssize_t n = ::write(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            size += n;
        }
        if (freePages > 0) {
            // Cutting the filler's tail frees whole pages: a filler of 1048576 bytes with
            // freePages 1 shrinks to 1044480, which leaves 4096 bytes for the save. The
            // conditional keeps the new length from going negative.
            ASSERT_EQ(::ftruncate(fd, size > freePages * 4096 ? size - freePages * 4096 : 0), 0);
        }
        ::close(fd);
        // A tiny write still fails when full, so the fill really took the last page.
        if (freePages == 0) {
            // Creating an empty file takes an inode and no data page, so the open is expected to
            // work on a full tmpfs and the one-byte write is what must fail. The probe is removed
            // again so that it doesn't show up in names().
            const int probe = ::open(QFile::encodeName(path() + "/probe").constData(), O_WRONLY | O_CREAT, 0600);
            ASSERT_GE(probe, 0);
            EXPECT_LT(::write(probe, "x", 1), 1) << "the tmpfs still takes data after the fill";
            ::close(probe);
            ::unlink(QFile::encodeName(path() + "/probe").constData());
        }
    }
    void release() { QFile::remove(fillerPath()); }

    // The names in the folder and below it, the filler left out.
    QStringList names() const
    {
        QStringList out;
        // Looks in the top folder and in Xml, and no deeper. Hidden files are included so that a
        // temporary file with a leading dot is noticed too. Top-level names come out as
        // "/gui.json", the others as "Xml/presetMarkers.xml".
        for (const QString &sub : {QString(), QStringLiteral("Xml")})
            for (const QString &n : QDir(path() + "/" + sub).entryList(QDir::Files | QDir::Hidden))
                if (n != QLatin1String(".filler"))
                    out << sub + "/" + n;
        // Sorted so that the lists from before and after the save can be compared directly.
        out.sort();
        return out;
    }

private:
    QString fillerPath() const { return path() + QStringLiteral("/.filler"); }
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// One kept file: how to give it contents (small for the old file, large enough to need more
// than a page for the new one), how to save it through the program's own writer, and how the
// program reads it back (true when it reads whole with the small contents).
struct KeptFile
{
    // Also the key by which writeOld picks its branch and the source of the test's name, so a
    // rename here has to be followed there.
    const char *name; // the file under the application folder
    // Changes the program's state in memory and leaves the disk alone, so it can run while the
    // disk is full. It is empty for entries whose save builds its own large contents.
    std::function<void(bool large)> setContents;
    // Gets the full path. Writers that take no path have to end up in the same folder through
    // MORAVEL_APP_DIR, which SetUp points at the tmpfs.
    std::function<void(const QString &file)> save;
    // For files kept in global state this overwrites that state with what was read, so new
    // contents must be set again before the next save.
    std::function<bool(const QString &file)> readsOld;
    // False drops the one-page case for this file, since a save that fits in the free page would
    // not fail.
    bool growsPastOnePage = true;
};

QString longText(bool large, const char *small)
{
    // 6000 ASCII characters are more than one page of 4096 bytes, so with one page free the save
    // runs out of space partway.
    return large ? QString(6000, QLatin1Char('x')) : QString::fromLatin1(small);
}

QMap<QString, PtrDeviceData> g_devices;
// Set by writeOld and compared when report.rep is read back.
int g_oldReportPages = 0;
SecretProtector &secrets()
{
    // Both objects live as long as the process, so text protected by one save can be unprotected
    // by a later load. The key file sits in a folder of its own outside the small tmpfs, so
    // filling that doesn't touch it.
    static QTemporaryDir dir;
    static SecretProtector protector(dir.path() + QStringLiteral("/secret.key"));
    return protector;
}

std::vector<KeptFile> keptFiles()
{
    // A file's position in this list is the first test parameter. Building the list runs none of
    // the functions, so cases() and the test namer can call it without touching the disk.
    std::vector<KeptFile> files;
    files.push_back({"gui.json", [](bool large) { writeTextSetting(LockUsername, longText(large, "operator")); },
                     [](const QString &) { saveGuiSettings(); },
                     [](const QString &) {
                         // Blanked first, so that a load that reads nothing can't pass on the
                         // value still in memory.
                         writeTextSetting(LockUsername, QString());
                         loadGuiSettings();
                         return readTextSetting(LockUsername) == QLatin1String("operator");
                     }});
    files.push_back({"debug.ini",
                     [](bool large) { PlayedDeviceHistory[0] = longText(large, "192.0.2.7"); },
                     [](const QString &) { DebugExeParams::save(); },
                     [](const QString &) {
                         PlayedDeviceHistory.clear();
                         DebugExeParams::load();
                         return PlayedDeviceHistory.value(0) == QLatin1String("192.0.2.7");
                     }});
    files.push_back({"config",
                     [](bool large) {
                         g_devices.clear();
                         for (int i = 0; i < (large ? 60 : 2); ++i) {
                             auto d = PtrDeviceData::create();
                             d->ip = QStringLiteral("192.0.2.%1").arg(i + 1);
                             d->deviceName = QStringLiteral("camera %1").arg(i + 1);
                             g_devices.insert(d->ip, d);
                         }
                     },
                     [](const QString &file) { DeviceListFile::save(file, g_devices, secrets()); },
                     [](const QString &file) {
                         // Loads into a map of its own, so g_devices stays as it was.
                         QMap<QString, PtrDeviceData> read;
                         DeviceListFile::load(file, read, secrets());
                         return read.size() == 2 && read.contains(QStringLiteral("192.0.2.2"))
                                && read.value(QStringLiteral("192.0.2.2"))->deviceName == QLatin1String("camera 2");
                     }});
    files.push_back({"AlarmData.bin",
                     [](bool large) {
                         GlobalMtAlarmMap().clear();
                         for (int i = 0; i < (large ? 300 : 2); ++i)
                             GlobalMtAlarmMap().insert(QStringLiteral("192.0.2.%1").arg(i), GlobalMtAlarm{1, 40.0 + i, -5.0});
                     },
                     [](const QString &) { writeAlarmData(); },
                     [](const QString &) {
                         GlobalMtAlarmMap().clear();
                         readAlarmData();
                         return GlobalMtAlarmMap().size() == 2
                                && GlobalMtAlarmMap().value(QStringLiteral("192.0.2.1")).high == 41.0;
                     }});
    files.push_back({"AlarmOut.bin",
                     [](bool large) {
                         AlarmOutMap().clear();
                         for (int i = 0; i < (large ? 300 : 2); ++i)
                             AlarmOutMap().insert(QStringLiteral("192.0.2.%1").arg(i),
                                                  AlarmOutEntry{true, QStringLiteral("198.51.100.%1").arg(i), "admin", "pw"});
                     },
                     [](const QString &) { writeAlarmOutParams(); },
                     [](const QString &) {
                         AlarmOutMap().clear();
                         readAlarmOutParams();
                         return AlarmOutMap().size() == 2
                                && AlarmOutMap().value(QStringLiteral("192.0.2.1")).deviceIp == QLatin1String("198.51.100.1");
                     }});
    files.push_back({"Xml/presetMarkers.xml",
                     [](bool large) {
                         s_presetMarkersMap.clear();
                         for (int i = 0; i < (large ? 200 : 1); ++i) {
                             PointInfo p;
                             p.index = 1;
                             p.spot.stPt.x = 10;
                             p.spot.stPt.y = 20;
                             s_presetMarkersMap[QStringLiteral("192.0.2.%1").arg(i)][1].vecPointInfo.push_back(p);
                         }
                     },
                     [](const QString &) { SystemConfig::savePresetMarkers(); },
                     [](const QString &) {
                         s_presetMarkersMap.clear();
                         SystemConfig::loadPresetMarkers();
                         return s_presetMarkersMap.size() == 1
                                && s_presetMarkersMap.value(QStringLiteral("192.0.2.0")).value(1).vecPointInfo.size() == 1;
                     }});
    files.push_back({"Intelligentmonitoring.json",
                     [](bool) {},
                     [](const QString &file) {
                         // The large contents: a long database name.
                         WIM_Control wim(file);
                         // Starts from the object's present settings and changes the database name
                         // alone.
                         DataBaseSettings s = wim.GetDataBaseSettings();
                         s.databaseName = longText(true, "");
                         wim.SetDataBaseSettings(s);
                         wim.saveMonitoringJson();
                     },
                     [](const QString &file) {
                         WIM_Control wim(file);
                         wim.loadMonitoringJson();
                         return wim.GetDataBaseSettings().databaseName == QLatin1String("monitoring");
                     }});
    files.push_back({"credentials.json", [](bool) {},
                     [](const QString &file) {
                         // The store reaches the shared protector through these two functions, so
                         // a new store object can read what an earlier one wrote.
                         CredentialStore store(file, [](const QString &p) { return secrets().protect(p); },
                                               [](const QString &t, QString *p) { return secrets().unprotect(t, p); });
                         // Uses the same key as writeOld, so a save that goes through replaces the
                         // old secret.
                         store.store(QStringLiteral("radar"), longText(true, ""));
                     },
                     [](const QString &file) {
                         CredentialStore store(file, [](const QString &p) { return secrets().protect(p); },
                                               [](const QString &t, QString *p) { return secrets().unprotect(t, p); });
                         QString secret;
                         return store.lookup(QStringLiteral("radar"), &secret) && secret == QLatin1String("qvtz4807");
                     }});
    files.push_back({"report.rep", [](bool) {},
                     [](const QString &file) {
                         ReportGraphicsScene scene;
                         scene.AddPage();
                         scene.AddTextItem(scene.Page(0), QRectF(50, 50, 300, 100), longText(true, ""));
                         ReportRepFile::Save(scene, file, 0);
                     },
                     [](const QString &file) {
                         ReportGraphicsScene scene;
                         int pageSize = -1;
                         return ReportRepFile::Load(scene, file, &pageSize) && scene.PageCount() == g_oldReportPages;
                     }});
    files.push_back({"report.pdf", [](bool) {},
                     [](const QString &file) {
                         // A real export of three pages stands against the old file, a short text
                         // stub that starts with "%PDF-1.4 old".
                         ReportGraphicsScene scene;
                         for (int i = 0; i < 3; ++i)
                             scene.AddPage();
                         scene.ExportPdf(file);
                     },
                     [](const QString &file) { return bytesOf(file).startsWith("%PDF-1.4 old"); }});
    files.push_back({"camera.cfg", [](bool) {},
                     [](const QString &file) {
                         // Its caller, the maintenance page, logs the reason it gets.
                         DEVICE_INFO record;
                         // Filled with a byte other than the 0x11 of the old file. Both have the
                         // same length, so the contents are what tells a successful save from the
                         // old file.
                         std::fill(std::begin(record.bytes), std::end(record.bytes), uint8_t(0x5a));
                         QString error;
                         // This writer hands its error back to the caller, and the test expects at
                         // least one log line, so the caller's logging is repeated here.
                         if (!DeviceConfigFile::save(file, record, &error))
                             qWarning().noquote() << "camera.cfg not written:" << error;
                     },
                     [](const QString &file) { return bytesOf(file) == QByteArray(int(DEVICE_INFO::kSize), '\x11'); },
                     false});
    return files;
}

// The old contents of the files whose writer makes them from the program's state in place:
// the rest are given their old bytes directly.
void writeOld(const KeptFile &kept, const QString &file)
{
    // A failed ASSERT_ below ends writeOld alone. The test then stops on its own check that the
    // old bytes are not empty.
    const QString name = QString::fromLatin1(kept.name);
    if (name == QLatin1String("Intelligentmonitoring.json")) {
        WIM_Control wim(file);
        DataBaseSettings s;
        s.databaseName = QStringLiteral("monitoring");
        wim.SetDataBaseSettings(s);
        wim.saveMonitoringJson();
    } else if (name == QLatin1String("credentials.json")) {
        CredentialStore store(file, [](const QString &p) { return secrets().protect(p); },
                              [](const QString &t, QString *p) { return secrets().unprotect(t, p); });
        store.store(QStringLiteral("radar"), QStringLiteral("qvtz4807"));
    } else if (name == QLatin1String("report.rep")) {
        ReportGraphicsScene scene;
        scene.AddPage();
        g_oldReportPages = scene.PageCount();
        ReportRepFile::Save(scene, file, 0);
    } else if (name == QLatin1String("report.pdf")) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 old report\n");
    } else if (name == QLatin1String("camera.cfg")) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(int(DEVICE_INFO::kSize), '\x11'));
    } else {
        if (name == QLatin1String("debug.ini")) { // only an existing file is written
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Layout]\r\nUseLast=false\r\n");
        }
        // The remaining files get their small contents through the program's own writer, which is
        // what readsOld expects to find.
        kept.setContents(false);
        kept.save(file);
    }
}

struct Case
{
    // Becomes the end of the test name, so it may hold letters, digits and underscores only.
    const char *what;
    int freePages; // 0: full before the save; 1: one page left, which the save fills
};

// The position here is the second test parameter, and cases() loops over exactly two entries, so a
// third one needs that loop changed as well.
const Case kCases[] = {{"Full", 0}, {"FillsDuringTheSave", 1}};

class FullDiskSave : public ::testing::TestWithParam<std::tuple<int, int>>
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs.
        if (!g_ownMounts)
            GTEST_SKIP() << "needs root for a tmpfs in a mount namespace of its own";
        ASSERT_TRUE(m_fs.mounted()) << "the tmpfs did not mount";
        m_previous = qgetenv("MORAVEL_APP_DIR");
        qputenv("MORAVEL_APP_DIR", QFile::encodeName(m_fs.path()));
        // The folder for presetMarkers.xml is made while there is still space.
        ASSERT_TRUE(QDir(m_fs.path()).mkpath(QStringLiteral("Xml")));
    }
    void TearDown() override
    {
        // After a skip the variable was never changed and m_previous was never filled, so there is
        // nothing to put back.
        if (g_ownMounts)
            qputenv("MORAVEL_APP_DIR", m_previous);
    }
    // Mounted when the fixture is constructed, so every test starts on an empty file system of its
    // own.
    SmallTmpfs m_fs;
    QByteArray m_previous;
};

TEST_P(FullDiskSave, TheOldFileStaysWholeAndReadsBackOnceSpaceIsBack)
{
    const KeptFile kept = keptFiles().at(size_t(std::get<0>(GetParam())));
    const Case &c = kCases[std::get<1>(GetParam())];
    const QString file = m_fs.path() + QLatin1Char('/') + QString::fromLatin1(kept.name);
    writeOld(kept, file);
    const QByteArray old = bytesOf(file);
    ASSERT_FALSE(old.isEmpty());
    // Shows that the read-back check works at all, so a failure after the save can be put down to
    // the save.
    ASSERT_TRUE(kept.readsOld(file)) << "the old file does not read back before the test";
    // Taken after writeOld, so files that the first save leaves beside the old one are not counted
    // as leftovers.
    const QStringList before = m_fs.names();

    m_fs.fill(c.freePages);
    kept.setContents(true);
    {
        // Covers the failing save alone, so messages from writing the old file don't count.
        LogCapture log;
        kept.save(file);
        EXPECT_GE(log.lines().size(), 1) << "a failed save says so";
    }
    EXPECT_EQ(bytesOf(file), old) << "the save replaced the old file";
    EXPECT_EQ(m_fs.names(), before) << "a temporary file was left behind";

    m_fs.release();
    EXPECT_TRUE(kept.readsOld(file)) << "the old file does not read back whole";
    // readsOld has just put the small contents back into memory. Without this call the save would
    // write the old contents again and the comparison below could fail.
    kept.setContents(true);
    kept.save(file);
    EXPECT_NE(bytesOf(file), old) << "with space back the save goes through";
}

// Every file on a full disk; those whose new contents need more than a page also on a disk
// with one page left.
std::vector<std::tuple<int, int>> cases()
{
    std::vector<std::tuple<int, int>> out;
    const std::vector<KeptFile> files = keptFiles();
    // Camera.cfg is the one entry that doesn't grow past a page, so the 11 files give 11 full-disk
    // tests and 10 with one page left, 21 in all.
    for (int f = 0; f < int(files.size()); ++f)
        for (int c = 0; c < 2; ++c)
            if (kCases[c].freePages == 0 || files[size_t(f)].growsPastOnePage)
                out.emplace_back(f, c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Disk, FullDiskSave, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: "gui.json" with the first case becomes "gui_json_Full". Two
                             // files whose names differ only in punctuation would collide.
                             std::string name = keptFiles().at(size_t(std::get<0>(info.param))).name;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + "_" + kCases[std::get<1>(info.param)].what;
                         });

} // namespace
