/*
 * Checks that DebugExeParams carries the program's global settings to and from debug.ini. A
 * typical test puts raw bytes in the file, calls load(), compares globals such as LogPort, changes
 * some, calls save() and examines the file. Saved files are also read from outside through
 * Python's configparser, so a form that only Qt understands would not pass. The globals outlive a
 * save, so round trips call reset() before the second load(); otherwise a load that did nothing
 * would seem to work. The last tests cover damaged values, refused access and interrupted writes,
 * where the bytes on disk must stay as they were.
 */
#include "SettingsTestSupport.h"

#include "DebugExeParams.h"
#include "FilePermissionsEnforced.h"
#include "UserTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <csignal>
#include <sys/resource.h>

namespace {

// Fixture of the debug.ini tests. It keeps no state of its own: the path is built anew from
// appFile() on each call, and the settings under test are globals.
class DebugIni : public SettingsTest
{
protected:
    QString iniFile() const { return appFile(QStringLiteral("debug.ini")); }

    // Reads our file with Python's configparser and prints "section/key=value" lines.
    QStringList pythonView()
    {
        // Setting optionxform to str keeps the case of the keys, which configparser otherwise
        // lowers, so LogPort would come back as logport. Without interpolation a percent sign in a
        // value is plain text, and strict=False accepts repeated groups and keys. configparser
        // skips a file it cannot open, so a missing debug.ini gives an empty list and not an
        // error.
        const QString script = QStringLiteral(
            "import configparser,sys\n"
            "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
            "c.optionxform = str\n"
            "c.read(sys.argv[1], encoding='utf-8')\n"
            "for s in c.sections():\n"
            "    for k, v in c.items(s):\n"
            "        print(s + '/' + k + '=' + v)\n");
        const ProcessResult r = runProcess(QStringLiteral(MORAVEL_PYTHON), {QStringLiteral("-c"), script, iniFile()});
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a list.
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        // The last print ends in a newline, which would give an empty entry at the end. A value
        // that held a newline itself would be spread over several entries.
        return QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(DebugIni, WithoutTheFileNothingIsReadOrWritten)
{
    // Both values differ from the built-in 9526 and true, so a load that fell back to the built-in
    // values would be noticed here.
    LogPort = 1;
    EnablePopup = false;
    DebugExeParams::load();
    EXPECT_EQ(LogPort, 1);
    EXPECT_FALSE(EnablePopup);

    // Changed settings give save() something to store, and still it must not create the file.
    // Tests that save therefore write a debug.ini first, if only an empty one.
    UseLast = true;
    PlayedDeviceHistory[0] = QStringLiteral("192.168.1.10");
    DebugExeParams::save();
    EXPECT_FALSE(QFileInfo::exists(iniFile()));
    // Folders are listed too, so a capture folder created on the way would fail the test just as a
    // stray file would.
    EXPECT_TRUE(QDir(appDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(DebugIni, BuiltInValues)
{
    // No load() comes before these checks: they show the values a test body starts with, on which
    // the later tests rely when they expect a missing key to give 9526, 30 or 1.
    EXPECT_EQ(LogPort, 9526);
    EXPECT_FLOAT_EQ(Virtual_Memory_Limit, 1.25f);
    EXPECT_EQ(Kxoi_P_Ip, QStringLiteral("239.255.255.255"));
    EXPECT_EQ(s_multiCastGroup_port_send, 20007);
    EXPECT_EQ(s_multiCastGroup_port_recv, 20008);
    EXPECT_EQ(AlarmCaptureTime, 30);
    EXPECT_TRUE(EnablePopup && EnableAlarmSound && wop_history);
    EXPECT_FALSE(EnableImageCapture || EnableImageRecord || UseLast || wop_pyranoControl || wop_ptz || wop_log);
    EXPECT_EQ(wop_SplitterType, 1);
    // The Windows default "D:/" becomes the folder "D" in the application folder.
    EXPECT_EQ(alarmCaptureDir, appDir() + QStringLiteral("/D/"));
}

TEST_F(DebugIni, FileWithOnlyDebugGroup)
{
    // Only two keys are present, and the groups Alarm and Layout are missing altogether. The
    // globals set next hold other values than the built-in ones, so the checks can tell "set to
    // the built-in value" from "left alone".
    writeBytes(iniFile(), "[Debug]\nLogPort=1234\nVirtual_Memory_Limit=2.5\n");
    EnablePopup = false;
    AlarmCaptureTime = 99;
    wop_SplitterType = 4;
    PlayedDeviceHistory[2] = QStringLiteral("stale");
    DebugExeParams::load();
    EXPECT_EQ(LogPort, 1234);
    EXPECT_FLOAT_EQ(Virtual_Memory_Limit, 2.5f); // a plain decimal text reads too
    EXPECT_TRUE(EnablePopup); // a missing key keeps the pop-up on
    EXPECT_EQ(AlarmCaptureTime, 30);
    EXPECT_EQ(wop_SplitterType, 1);
    EXPECT_EQ(alarmCaptureDir, appDir() + QStringLiteral("/D/"));
    // The size is checked as well because value(2) also gives an empty string for a key that is
    // not in the map. The entry must be there and be empty.
    EXPECT_EQ(PlayedDeviceHistory.size(), 4);
    EXPECT_TRUE(PlayedDeviceHistory.value(2).isEmpty());

    DebugExeParams::save();
    QStringList view = pythonView();
    // Both lists are sorted before they are compared, so the order of groups and keys in the file
    // does not matter, only their content.
    view.sort();
    // The complete content after one save, apart from the float. Keys that the file lacked are
    // added with their current values, the four entries of PlayedDeviceHistory become wop_wnd0 to
    // wop_wnd3, alarmCaptureDir is stored as imageDir, and an empty QByteArray is written by
    // QSettings as @ByteArray().
    QStringList expected{
        QStringLiteral("Debug/LogPort=1234"),
        QStringLiteral("Alarm/EnableImageCapture=false"),
        QStringLiteral("Alarm/AlarmCaptureTime=30"),
        QStringLiteral("Alarm/EnableImageRecord=false"),
        QStringLiteral("Alarm/imageDir=") + appDir() + QStringLiteral("/D/"),
        QStringLiteral("Alarm/EnableAlarmSound=true"),
        QStringLiteral("Alarm/EnablePopup=true"),
        QStringLiteral("Layout/UseLast=false"),
        QStringLiteral("Layout/wop_chartView=@ByteArray()"),
        QStringLiteral("Layout/wop_history=true"),
        QStringLiteral("Layout/wop_pyranoControl=false"),
        QStringLiteral("Layout/wop_ptz=false"),
        QStringLiteral("Layout/wop_log=false"),
        QStringLiteral("Layout/wop_SplitterType=1"),
        QStringLiteral("Layout/wop_wnd0="),
        QStringLiteral("Layout/wop_wnd1="),
        QStringLiteral("Layout/wop_wnd2="),
        QStringLiteral("Layout/wop_wnd3="),
    };
    // The float is kept in the settings library's serialised form.
    const QStringList vml = view.filter(QStringLiteral("Debug/Virtual_Memory_Limit="));
    // This has to stop the test on failure, since first() must not be called on an empty list.
    ASSERT_EQ(vml.size(), 1);
    EXPECT_TRUE(vml.first().startsWith(QStringLiteral("Debug/Virtual_Memory_Limit=@Variant(")));
    // The float's line holds serialised bytes, so only its beginning is compared and the line is
    // then taken out. The rest must match exactly, which means that one additional key written by
    // save() fails the test.
    view.removeAll(vml.first());
    expected.sort();
    EXPECT_EQ(view, expected);
    // The multicast settings belong to the group "Device Management", which save() must not add.
    // The path of the test folder is in the file too, as part of imageDir, so it must not contain
    // this word.
    EXPECT_FALSE(readBytes(iniFile()).contains("Device"));

    // And the float form reads back as the same value.
    Virtual_Memory_Limit = 0.0f;
    // The global was set to 0 just before, so 2.5 can only come from the serialised text in the
    // file.
    DebugExeParams::load();
    EXPECT_FLOAT_EQ(Virtual_Memory_Limit, 2.5f);
}

TEST_F(DebugIni, HandEditedAndUnknownKeysSurviveSaves)
{
    // QSettings writes a space in a group name as %20, so this header is the group "Device
    // Management". The groups and keys that the program does not know stand beside known ones to
    // show that a save rewrites neither.
    writeBytes(iniFile(),
               "[Device%20Management]\nKxoi-P-Ip=239.1.2.3\ns_multiCastGroup_port_send=30007\n"
               "s_multiCastGroup_port_recv=30008\n"
               "[Custom]\nanswer=42\n"
               "[Alarm]\nimageDir=/data/alarms/\nvendorKey=keep me\n");
    DebugExeParams::load();
    EXPECT_EQ(Kxoi_P_Ip, QStringLiteral("239.1.2.3"));
    EXPECT_EQ(s_multiCastGroup_port_send, 30007);
    EXPECT_EQ(s_multiCastGroup_port_recv, 30008);
    EXPECT_EQ(alarmCaptureDir, QStringLiteral("/data/alarms/"));

    Kxoi_P_Ip = QStringLiteral("239.9.9.9"); // in memory only: never written
    // Several saves in a row, because a value that is escaped once more at each save, or a key
    // that gets lost on rewriting, may show only after the second one.
    for (int i = 0; i < 3; ++i)
        DebugExeParams::save();
    QSettings ini(iniFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("/Device Management/Kxoi-P-Ip")).toString(), QStringLiteral("239.1.2.3"));
    EXPECT_EQ(ini.value(QStringLiteral("/Device Management/s_multiCastGroup_port_send")).toInt(), 30007);
    EXPECT_EQ(ini.value(QStringLiteral("/Custom/answer")).toInt(), 42);
    EXPECT_EQ(ini.value(QStringLiteral("/Alarm/vendorKey")).toString(), QStringLiteral("keep me"));
    EXPECT_EQ(ini.value(QStringLiteral("/Alarm/imageDir")).toString(), QStringLiteral("/data/alarms/"));

    const QStringList view = pythonView();
    EXPECT_TRUE(view.contains(QStringLiteral("Custom/answer=42")));
    // configparser does not undo the %20, so this shows the group header as it stands in the file,
    // still in the form it was written by hand.
    EXPECT_TRUE(view.contains(QStringLiteral("Device%20Management/Kxoi-P-Ip=239.1.2.3")));
}

TEST_F(DebugIni, ValuesRoundTrip)
{
    // An empty file is enough to make save() write; without any file it would do nothing and the
    // load below would find only built-in values.
    writeBytes(iniFile(), "");
    // Each value set from here on differs from its built-in one, so a key that is not saved or not
    // loaded shows up after the reset.
    LogPort = 7000;
    Virtual_Memory_Limit = 3.75f;
    EnableImageCapture = true;
    AlarmCaptureTime = 45;
    EnableImageRecord = true;
    EnablePopup = false;
    alarmCaptureDir = QStringLiteral("/var/alarm pictures/");
    EnableAlarmSound = false;
    UseLast = true;
    // The length must be given: 2 bytes, the 8 letters of "splitter" and 1 byte make 11. Without
    // it the array would end at the zero in front and be empty. Zero, control and high bytes are
    // what a saved window state may hold.
    wop_chartView = QByteArray("\x00\x01splitter\xff", 11);
    wop_history = false;
    wop_pyranoControl = true;
    wop_ptz = true;
    wop_log = true;
    wop_SplitterType = 3;
    PlayedDeviceHistory[1] = QStringLiteral("192.168.1.11");
    PlayedDeviceHistory[3] = QStringLiteral("10.0.0.3");
    // Has to exist before save() runs in order to catch what it logs.
    LogCapture log;
    DebugExeParams::save();
    EXPECT_TRUE(log.contains(QStringLiteral("192.168.1.11"))); // the window map goes to the debug stream

    DebugExeParams::reset();
    DebugExeParams::load();
    EXPECT_EQ(LogPort, 7000);
    EXPECT_FLOAT_EQ(Virtual_Memory_Limit, 3.75f);
    EXPECT_TRUE(EnableImageCapture && EnableImageRecord && UseLast && wop_pyranoControl && wop_ptz && wop_log);
    EXPECT_FALSE(EnablePopup || EnableAlarmSound || wop_history);
    EXPECT_EQ(AlarmCaptureTime, 45);
    EXPECT_EQ(alarmCaptureDir, QStringLiteral("/var/alarm pictures/"));
    EXPECT_EQ(wop_chartView, QByteArray("\x00\x01splitter\xff", 11));
    EXPECT_EQ(wop_SplitterType, 3);
    // Windows 0 and 2 were never set. They are stored as empty text and come back as entries of
    // the map; a null and an empty QString compare equal.
    const QMap<int, QString> expected{{0, QString()}, {1, QStringLiteral("192.168.1.11")}, {2, QString()},
                                      {3, QStringLiteral("10.0.0.3")}};
    EXPECT_EQ(PlayedDeviceHistory, expected);

    const QStringList view = pythonView();
    EXPECT_TRUE(view.contains(QStringLiteral("Layout/wop_wnd1=192.168.1.11")));
    EXPECT_TRUE(view.contains(QStringLiteral("Alarm/EnablePopup=false")));
    EXPECT_TRUE(view.contains(QStringLiteral("Debug/LogPort=7000")));
}

TEST_F(DebugIni, NonAsciiValuesAreUtf8AsConfigparserReadsThem)
{
    writeBytes(iniFile(), "[Custom]\nnote=\xE5\xA4\x87\xE6\xB3\xA8\n");
    DebugExeParams::load();
    alarmCaptureDir = appDir() + QStringLiteral("/热像/图片/");
    PlayedDeviceHistory[1] = QStringLiteral("摄像机");
    DebugExeParams::save();
    const QByteArray bytes = readBytes(iniFile());
    // Looks at the raw bytes, since QSettings without a codec would write such characters as \x
    // escapes, which configparser would take for plain text.
    EXPECT_TRUE(bytes.contains("\xE7\x83\xAD\xE5\x83\x8F/\xE5\x9B\xBE\xE7\x89\x87/"));

    // configparser reads the file as strict UTF-8.
    const QStringList view = pythonView();
    EXPECT_TRUE(view.contains(QStringLiteral("Alarm/imageDir=") + appDir() + QStringLiteral("/热像/图片/")));
    EXPECT_TRUE(view.contains(QStringLiteral("Layout/wop_wnd1=摄像机")));
    EXPECT_TRUE(view.contains(QStringLiteral("Custom/note=备注")));

    DebugExeParams::reset();
    DebugExeParams::load();
    // The same texts must also come back through the program's own reader, not just through
    // Python's.
    EXPECT_EQ(alarmCaptureDir, appDir() + QStringLiteral("/热像/图片/"));
    EXPECT_EQ(PlayedDeviceHistory.value(1), QStringLiteral("摄像机"));
}

TEST_F(DebugIni, CharactersOutsideTheBmpSurviveSaves)
{
    // Ours and a hand-written one; the file stays plain UTF-8 and reads back the same.
    writeBytes(iniFile(), "[Custom]\nnote=\xF0\xA0\x80\x80 \xE5\xA4\x87\xE6\xB3\xA8\n");
    DebugExeParams::load();
    // The first character after /data/ lies outside the 16-bit range, so a QString holds it as two
    // units. The file is saved twice so that the second save works on the output of the first.
    alarmCaptureDir = QStringLiteral("/data/𠀀热像/");
    for (int i = 0; i < 2; ++i)
        DebugExeParams::save();
    EXPECT_TRUE(UserTextFile::isValidUtf8(readBytes(iniFile())));
    DebugExeParams::reset();
    DebugExeParams::load();
    EXPECT_EQ(alarmCaptureDir, QStringLiteral("/data/𠀀热像/"));
    QSettings ini(iniFile(), QSettings::IniFormat);
    // The codec has to be set before the first value is read. Without one, Qt 5 takes raw bytes in
    // an INI file as Latin-1.
    ini.setIniCodec("UTF-8");
    EXPECT_EQ(ini.value(QStringLiteral("/Custom/note")).toString(), QStringLiteral("𠀀 备注"));
    // There in the settings class's own escapes, which configparser reads as text.
    EXPECT_EQ(pythonView().filter(QStringLiteral("Custom/note=")).size(), 1);
}

TEST_F(DebugIni, Gb18030FileFromWindowsLoadsAndIsSavedAsUtf8)
{
    // "[Alarm] imageDir=D:/热像/" and an unknown key "备注", in GB18030.
    const QByteArray gb18030("[Alarm]\r\nimageDir=D:/\xC8\xC8\xCF\xF1/\r\n"
                             "[Custom]\r\nnote=\xB1\xB8\xD7\xA2\r\n"
                             "[Layout]\r\nwop_wnd2=\xC9\xE3\xCF\xF1\xBB\xFA\r\n");
    writeBytes(iniFile(), gb18030);
    DebugExeParams::load();
    // A folder named in the file is taken as it stands, unlike the built-in "D:/", which becomes a
    // folder below appDir().
    EXPECT_EQ(alarmCaptureDir, QStringLiteral("D:/热像/"));
    EXPECT_EQ(PlayedDeviceHistory.value(2), QStringLiteral("摄像机"));

    // The file has no Debug group. Setting a port shows that the save adds to the converted file
    // and does not merely copy it.
    LogPort = 1234;
    DebugExeParams::save();
    const QStringList view = pythonView();
    EXPECT_TRUE(view.contains(QStringLiteral("Alarm/imageDir=D:/热像/")));
    EXPECT_TRUE(view.contains(QStringLiteral("Custom/note=备注")));
    EXPECT_TRUE(view.contains(QStringLiteral("Layout/wop_wnd2=摄像机")));
    EXPECT_TRUE(view.contains(QStringLiteral("Debug/LogPort=1234")));

    // A UTF-8 file with a byte order mark, as Windows editors write it, reads too.
    writeBytes(iniFile(), "\xEF\xBB\xBF[Alarm]\r\nimageDir=D:/\xE7\x83\xAD\xE5\x83\x8F/\r\n");
    // The byte order mark stands directly before the first group header, which must still be
    // recognised as [Alarm] for the folder to be found.
    DebugExeParams::reset();
    DebugExeParams::load();
    EXPECT_EQ(alarmCaptureDir, QStringLiteral("D:/热像/"));
}

TEST_F(DebugIni, DamagedVariantValuesAreNotDecoded)
{
    // Qt's stream reader behind "@Variant(" allocates by the count in the value: the first
    // file ended the program on reading and saving. Such a file is left unread and unwritten.
    static const char crashing[] = "[Debug]\nLogPort=1\nVirtual_Memory_Limit=@Variant(\\0\\0\\0\\\0"
                                   "18030\0\0\0\0x87@`\\0\\0)\n";
    // The size is taken from the array, less the closing zero, because the text has zero bytes in
    // it. The literal is split before 18030 for a similar reason: directly after \0 the digit 1
    // would be read as part of the octal escape, giving one byte \01.
    const QByteArray damaged(crashing, sizeof crashing - 1);
    // The same spelled with escapes of "@" (the character is the low 16 bits of the number),
    // another type than the float, and a float type id that goes on in hex digits.
    const QList<QByteArray> refused = {
        damaged,
        QByteArray(damaged).replace("=@Variant(", "=\\x40Variant("),
        QByteArray(damaged).replace("=@Variant(", "=\\x10040Variant("),
        QByteArray(damaged).replace("=@Variant(", "=\\100Variant("),
        "[Debug]\nLogPort=1\nwop=@Variant(\\0\\0\\0\\v\\xff\\xff\\xff\\xff)\n",
        "[Debug]\nLogPort=1\nVirtual_Memory_Limit=@Variant(\\0\\0\\0\\x87a)\n",
    };
    // The first four files open the value with the same character: \x40 is 64, the code of "@",
    // \x10040 has 0x0040 in its low 16 bits, and octal \100 is 64 too. A check for the plain text
    // "@Variant(" alone would let three of them through.
    for (const QByteArray &file : refused) {
        SCOPED_TRACE(file.toStdString());
        writeBytes(iniFile(), file);
        DebugExeParams::reset();
        LogCapture log;
        DebugExeParams::load();
        // The file says LogPort=1, which would be readable by itself. The built-in 9526 shows that
        // one damaged value makes load() refuse the whole file.
        EXPECT_EQ(LogPort, 9526);
        EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Reading debug.ini failed (damaged value): ")));
        // A changed setting, so that a save that did go ahead would alter the bytes compared
        // below.
        LogPort = 2;
        DebugExeParams::save();
        EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Writing debug.ini failed (damaged value kept): ")));
        EXPECT_EQ(readBytes(iniFile()), file);
    }

    // The float the program writes, and escaped backslashes before digits, read as before.
    writeBytes(iniFile(), "[Debug]\nLogPort=1\nVirtual_Memory_Limit=@Variant(\\0\\0\\0\\x87@`\\0\\0)\n"
                          "[Alarm]\nimageDir=D:\\\\100\\\\x40/\n");
    DebugExeParams::reset();
    DebugExeParams::load();
    EXPECT_EQ(LogPort, 1);
    // The four bytes after the type id are "@", "`", 0 and 0, that is 0x40600000, which are the
    // bits of the float 3.5.
    EXPECT_FLOAT_EQ(Virtual_Memory_Limit, 3.5f);
    // In the file each backslash is doubled, so \\100 means a backslash followed by 100 and not
    // the octal escape for "@". A check that missed the doubling would refuse this harmless path.
    EXPECT_EQ(alarmCaptureDir, QStringLiteral("D:\\100\\x40/"));
}

TEST_F(DebugIni, UnusableFileGivesALogLineNotACrash)
{
    // A folder where the file should be is not a file: nothing is read or written.
    ASSERT_TRUE(QDir().mkpath(iniFile()));
    DebugExeParams::load();
    DebugExeParams::save();
    EXPECT_TRUE(QFileInfo(iniFile()).isDir());
    EXPECT_EQ(LogPort, 9526);

    // A file whose folder refuses the replacement: the write fails with a log line.
    QDir(iniFile()).removeRecursively();
    writeBytes(iniFile(), "[Debug]\nLogPort=1\n");
    // Replacing a file needs write permission on its folder, so that is taken away; the execute
    // bit stays because without it the file could not be reached at all. The file is made
    // read-only next, so that writing into it directly fails too.
    QFile::setPermissions(appDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(iniFile(), QFileDevice::ReadOwner);
    LogCapture log;
    LogPort = 2;
    {
        const FilePermissionsEnforced enforced; // root too: the save runs on this thread
        EXPECT_TRUE(enforced.active());
        // The scope around the save ends before the permissions are put back, so the enforcement
        // covers just this one call.
        DebugExeParams::save();
    }
    // Gives the folder its write bit back, without which its content could not be removed after
    // the test.
    QFile::setPermissions(appDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Writing debug.ini failed")));
    EXPECT_EQ(readBytes(iniFile()), QByteArray("[Debug]\nLogPort=1\n"));
}

TEST_F(DebugIni, FailingWriteLeavesThePreviousFileIntact)
{
    QByteArray original("[Custom]\nnote=");
    // The 600 bytes make sure that the file to be saved is longer than the limit of 256 set below.
    // The note is an unknown key, which a save carries over, so the new file is that long too.
    original += QByteArray(600, 'x') + "\n[Debug]\nLogPort=1\n";
    writeBytes(iniFile(), original);

    // Let the kernel refuse every write beyond 256 bytes: the save fails midway.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error that the save can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. A process without special rights can raise it again up to
    // the hard limit, but could not raise a lowered hard limit.
    small.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    LogPort = 2;
    DebugExeParams::save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are put back before the checks, because they apply to the whole process
    // and so to any file the test run itself writes. The limit goes first, so that no write can
    // meet the old handler while it is still low.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Writing debug.ini failed")));
    EXPECT_EQ(readBytes(iniFile()), original);
    // A temporary file left over from the broken save would be listed here as a second name.
    EXPECT_EQ(QDir(appDir()).entryList(QDir::Files), QStringList{QStringLiteral("debug.ini")});
}
