/*
 * Checks how saveGuiSettings() turns the program's global settings into gui.json and how
 * loadGuiSettings() brings them back. Tests set globals or write a file, run one or both functions
 * and compare the globals, the raw bytes or what the external tool jq reads. The globals keep
 * their values between calls, so resetProgramSettings() stands between a save and a load wherever
 * the load has to prove itself. setEverySetting() supplies the values for the full comparisons,
 * and a table of small JSON texts covers missing, null and mistyped members. The rest deals with
 * folders, file permissions, encodings, damaged files, failing writes and the log.
 */
#include "SettingsTestSupport.h"

#include "CaptureFileNames.h"
#include "GuiSettingsFile.h"
#include "ProgramSettings.h"
#include "UiTextTable.h"
#include "UserTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Fixture of the gui.json tests. Its helpers only build paths and prepare files below the
// application folder; the settings themselves are globals.
class GuiSettings : public SettingsTest
{
protected:
    QString guiFile() const { return appFile(QStringLiteral("gui.json")); }
    // The library folder that a first start is expected to create, and below which the storage
    // folders fall back when the file names none that can be used.
    QString libRoot() const { return appDir() + QStringLiteral("/LibDir"); }
    void writeGui(const QByteArray &json) { writeBytes(guiFile(), json); }
    // Creates the folder and returns its full path. Tests need real folders because a load drops
    // library entries and storage folders that do not exist.
    QString makeDir(const QString &relative)
    {
        const QString path = appFile(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
};

// Every leaf of a JSON file as "path=value" lines, as jq sees it.
QStringList jqLeaves(const QString &file)
{
    // tostream emits a pair of path and value for each leaf and a path alone when an array or
    // object closes; the length test keeps the pairs. Array positions become text, and tojson
    // leaves the quotes on strings, so 2 and "2" stay different: {"Lock":{"Username":"operator"}}
    // gives Lock/Username="operator". The delimiter jq( is needed because the filter contains a
    // bracket followed by a quote, which would end a plain raw string.
    const ProcessResult r = runProcess(QStringLiteral("jq"),
        {QStringLiteral("-r"),
         QStringLiteral(R"jq(tostream | select(length == 2) | "\(.[0] | map(tostring) | join("/"))=\(.[1] | tojson)")jq"),
         file});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The stream follows the order of the file. Sorting leaves the order out of this comparison,
    // and the caller must sort its expected lines as well.
    lines.sort();
    return lines;
}

// Sets every setting of the file to a value other than its built-in one; the folders it
// names exist so a load keeps them.
void setEverySetting(const QString &app)
{
    // The folder LibDir, also named in LibraryDirs below, is not created here, yet the round-trip
    // test expects it back as the second entry.
    QDir().mkpath(app + QStringLiteral("/lib one"));
    QDir().mkpath(app + QStringLiteral("/pics"));
    QDir().mkpath(app + QStringLiteral("/videos"));
    QDir().mkpath(app + QStringLiteral("/seqs"));
    // Korean is saved under its name but not restored: the round-trip test expects English after
    // the load.
    s_LanguageType = Lan_Korean;
    TempUnit = 2;
    DistanceUnit = 1;
    LockUsername = QStringLiteral("operator");
    LockPassword = QStringLiteral("s3cret");
    LibraryDirs = QStringList{app + QStringLiteral("/lib one"), app + QStringLiteral("/LibDir")};
    VideoPacketMinute = 15;
    SeqPacketFrame = 500;
    SeqPacketSize = 2048;
    defaultImgPath = app + QStringLiteral("/pics");
    defaultVideoPath = app + QStringLiteral("/videos");
    defaultSeqPath = app + QStringLiteral("/seqs");
    EnableSeqStorageQuota = true;
    EnableSeqOverwrite = true;
    SeqStorageQuota = 64;
    captureMode = 1;
    recordingMode = 2;
    DeletePicturesDays = 14;
    EnableDeletePicturesDays = false;
    ReportPageSize = 2;
    ReportUseLogo = false;
    ReportUseHeader = false;
    ReportUseFooter = false;
    ReportLogo = QStringLiteral("logo.png");
    ReportHeader = QStringLiteral("Header text");
    ReportFooter = QStringLiteral("Footer text");
    HighTempIndication = false;
    LowTempIndication = false;
    // The fractions used here, such as 38.5 and 37.25, are exact in binary. They can be compared
    // with EXPECT_EQ and appear in the JSON without rounding digits.
    FirstTemp = 38.5;
    SecondTemp = 37.25;
    HighTemp = 36.5;
    ColorFirstAlarm = 1;
    ColorSecondAlarm = 2;
    ColorThreeAlarm = 3;
    CbCaptureAlarmType = 1;
    CbVoiceAlarmType = 2;
    CbIOAlarmType = 1;
    EnableIOAlarm = true;
    AbnormalTemp = 43.5;
    ScreenshotInterval = 20;
    EnableCaptureAlarm = true;
    AiMt = false;
    // The eight factors of wnd1 and wnd3 all differ from each other, and so do the four point
    // coordinates. Two keys that were swapped in saving or loading would therefore be noticed.
    s_wnd1a1 = 1.5;
    s_wnd1b1 = -2.5;
    s_wnd1a2 = 0.75;
    s_wnd1b2 = 4.25;
    s_wnd1Enable = true;
    wnd1Pt0x = 11;
    wnd1Pt0y = 12;
    wnd1Pt1x = 13;
    wnd1Pt1y = 14;
    s_wnd3a1 = 2.5;
    s_wnd3b1 = 3.5;
    s_wnd3a2 = 0.5;
    s_wnd3b2 = -1.5;
    s_wnd3Enable = true;
    bShowFaceBox = false;
    nIoDelayIndex = 5;
    AutoFocusTimingCommand = true;
    AutoFocusTimingInterval = 9;
    AbsoluteFocusTimingCommand = true;
    // The line breaks matter: they have to be escaped in the JSON text and turned back on loading.
    AbsoluteFocusTimingTable = QStringLiteral("2s,10\n4s,30\n");
    autoSyncWithPcTime = true;
    AutoPopUp = false;
    SoundAlarm = true;
    AutoCapture = false;
    AutoRecord = true;
    RecordDelayTime = 25;
    SoundAlarmRegionalInvasion = true;
    SoundAlarmCrossBorderAlarm = true;
    SoundAlarmMotionDetection_Poly = true;
    EnableWebServer = true;
    WebServerHost = QStringLiteral("https://alerts.example.org");
    RequstTokenAPIEndpoint = QStringLiteral("/token");
    RequstTokenAPIClientID = QStringLiteral("client-id");
    RequstTokenAPIClientSecret = QStringLiteral("client-secret");
    RequstTokenAPIGrantType = QStringLiteral("password");
    NotificationAPIEndpoint = QStringLiteral("/notify");
    LensControlPelcoD = true;
    LensControlITP = false;
    RendererType = 2;
    bUSingOutlineText = true;
    MarkerSync = false;
    maxStyle = 1;
    videoZoom = 1;
    ScheduledRecordingDir = QStringLiteral("/srv/schedule");
    enablePlaySettings = true;
    // The values depend on the index so that no two records are equal. Record 1, for example, gets
    // bShowRtsp false, bShowJpg true, bTransRawOverTcp false and the rates 11 and 21.
    for (int i = 0; i < PlaySettingsCount; ++i) {
        PlayerSettings &r = PlaySettings[i];
        r.bShowRtsp = i != 1;
        r.bShowJpg = i == 1;
        r.bShowRawFrame = i == 2;
        r.bTransJpgOverTcp = i != 0;
        r.bTransRawOverTcp = i != 1;
        r.bTransTempOverTcp = i != 3;
        r.nJpgFps = 10 + i;
        r.nTempFps = 20 + i;
    }
}

} // namespace

TEST_F(GuiSettings, SavedFileHoldsEveryGroupAndKeyAsJqReadsIt)
{
    setEverySetting(appDir());
    saveGuiSettings();
    const QString app = appDir();
    // Pins the names and spellings of the file format, which often differ from the variables:
    // MarkerSync is stored as "sync", AutoFocusTimingInterval as "_spinBoxAutoFocusTimingCommand",
    // and LensControlPelcoD under a key spelled "PeocoD". Units and the language are stored as
    // words, so TempUnit 2 appears as "kelvin". Changing a key here means that files already
    // written lose that setting.
    QStringList expected{
        QStringLiteral("Library/0=\"%1/lib one\"").arg(app),
        QStringLiteral("Library/1=\"%1/LibDir\"").arg(app),
        QStringLiteral("Lock/Username=\"operator\""),
        QStringLiteral("Lock/Password=\"czNjcmV0\""), // Base64 of the UTF-8 bytes
        QStringLiteral("TempUnit=\"kelvin\""),
        QStringLiteral("DistanceUnit=\"ft\""),
        QStringLiteral("Language=\"Korean\""),
        QStringLiteral("Report/PageSize=2"),
        QStringLiteral("Report/Use Logo=false"),
        QStringLiteral("Report/Use Header=false"),
        QStringLiteral("Report/Use Footer=false"),
        QStringLiteral("Report/Logo=\"logo.png\""),
        QStringLiteral("Report/Header=\"Header text\""),
        QStringLiteral("Report/Footer=\"Footer text\""),
        QStringLiteral("Temper/HighTempIndication=false"),
        QStringLiteral("Temper/LowTempIndication=false"),
        QStringLiteral("BodyTemper/HighTemp=36.5"),
        QStringLiteral("BodyTemper/SecondTemp=37.25"),
        QStringLiteral("BodyTemper/FirstTemp=38.5"),
        QStringLiteral("BodyTemper/ColorFirstAlarm=1"),
        QStringLiteral("BodyTemper/ColorSecondAlarm=2"),
        QStringLiteral("BodyTemper/ColorThreeAlarm=3"),
        QStringLiteral("BodyTemper/CbCaptureAlarmType=1"),
        QStringLiteral("BodyTemper/CbVoiceAlarmType=2"),
        QStringLiteral("BodyTemper/CbIOAlarmType=1"),
        QStringLiteral("BodyTemper/EnableIOAlarm=true"),
        QStringLiteral("BodyTemper/AbnormalTemp=43.5"),
        QStringLiteral("BodyTemper/ScreenshotInterval=20"),
        QStringLiteral("BodyTemper/EnableCaptureAlarm=true"),
        QStringLiteral("BodyTemper/AiMt=false"),
        QStringLiteral("BodyTemper/s_wnd1a1=1.5"),
        QStringLiteral("BodyTemper/s_wnd1b1=-2.5"),
        QStringLiteral("BodyTemper/s_wnd1a2=0.75"),
        QStringLiteral("BodyTemper/s_wnd1b2=4.25"),
        QStringLiteral("BodyTemper/s_wnd1Enable=true"),
        QStringLiteral("BodyTemper/wnd1Pt0x=11"),
        QStringLiteral("BodyTemper/wnd1Pt0y=12"),
        QStringLiteral("BodyTemper/wnd1Pt1x=13"),
        QStringLiteral("BodyTemper/wnd1Pt1y=14"),
        QStringLiteral("BodyTemper/s_wnd3a1=2.5"),
        QStringLiteral("BodyTemper/s_wnd3b1=3.5"),
        QStringLiteral("BodyTemper/s_wnd3a2=0.5"),
        QStringLiteral("BodyTemper/s_wnd3b2=-1.5"),
        QStringLiteral("BodyTemper/s_wnd3Enable=true"),
        QStringLiteral("BodyTemper/bShowFaceBox=false"),
        QStringLiteral("BodyTemper/nIoDelayIndex=5"),
        QStringLiteral("TimingCommand/_checkBoxAutoFocusTimingCommand=true"),
        QStringLiteral("TimingCommand/_spinBoxAutoFocusTimingCommand=9"),
        QStringLiteral("TimingCommand/_checkBoxAbsoluteFocusTimingCommand=true"),
        QStringLiteral("TimingCommand/_textEditAbsoluteFocusTimingCommand=\"2s,10\\n4s,30\\n\""),
        QStringLiteral("TimeSettings/autoSyncWithPcTime=true"),
        QStringLiteral("Storage/VideoPacketMinute=15"),
        QStringLiteral("Storage/SeqPacketFrame=500"),
        QStringLiteral("Storage/SeqPacketSize=2048"),
        QStringLiteral("Storage/defaultImgPath=\"%1/pics\"").arg(app),
        QStringLiteral("Storage/defaultVideoPath=\"%1/videos\"").arg(app),
        QStringLiteral("Storage/defaultSeqPath=\"%1/seqs\"").arg(app),
        QStringLiteral("Storage/EnableSeqStorageQuota=true"),
        QStringLiteral("Storage/EnableSeqOverwrite=true"),
        QStringLiteral("Storage/SeqStorageQuota=64"),
        QStringLiteral("Storage/captureMode=1"),
        QStringLiteral("Storage/recordingMode=2"),
        QStringLiteral("Storage/DeletePicturesDays=14"),
        QStringLiteral("Storage/EnableDeletePicturesDays=false"),
        QStringLiteral("Alarm/AutoPopUp=false"),
        QStringLiteral("Alarm/SoundAlarm=true"),
        QStringLiteral("Alarm/AutoCapture=false"),
        QStringLiteral("Alarm/AutoRecord=true"),
        QStringLiteral("Alarm/RecordDelayTime=25"),
        QStringLiteral("Alarm/SoundAlarmRegionalInvasion=true"),
        QStringLiteral("Alarm/SoundAlarmCrossBorderAlarm=true"),
        QStringLiteral("Alarm/SoundAlarmMotionDetection_Poly=true"),
        QStringLiteral("WebServer/EnableWebServer=true"),
        QStringLiteral("WebServer/WebServerHost=\"https://alerts.example.org\""),
        QStringLiteral("WebServer/RequstTokenAPIEndpoint=\"/token\""),
        QStringLiteral("WebServer/RequstTokenAPIClientID=\"client-id\""),
        QStringLiteral("WebServer/RequstTokenAPIClientSecret=\"client-secret\""),
        QStringLiteral("WebServer/RequstTokenAPIGrantType=\"password\""),
        QStringLiteral("WebServer/NotificationAPIEndpoint=\"/notify\""),
        QStringLiteral("LensControl/LensControl-PeocoD=true"),
        QStringLiteral("LensControl/LensControl-ITP=false"),
        QStringLiteral("RendererType=2"),
        QStringLiteral("bUSingOutlineText=true"),
        QStringLiteral("sync=false"),
        QStringLiteral("maxStyle=1"),
        QStringLiteral("videoZoom=1"),
        QStringLiteral("ScheduledRecordingDir=\"/srv/schedule\""),
        QStringLiteral("enablePlaySettings=true"),
    };
    // Adds the eight lines of each record. They are built from the globals and not typed out, so
    // for record 1 the rate line is PlaySettings/1/nJpgFps=11.
    for (int i = 0; i < PlaySettingsCount; ++i) {
        const PlayerSettings &r = PlaySettings[i];
        auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
        const QString p = QStringLiteral("PlaySettings/%1/").arg(i);
        expected << p + QStringLiteral("bShowRtsp=") + b(r.bShowRtsp) << p + QStringLiteral("bShowJpg=") + b(r.bShowJpg)
                 << p + QStringLiteral("bShowRawFrame=") + b(r.bShowRawFrame)
                 << p + QStringLiteral("bTransJpgOverTcp=") + b(r.bTransJpgOverTcp)
                 << p + QStringLiteral("bTransRawOverTcp=") + b(r.bTransRawOverTcp)
                 << p + QStringLiteral("bTransTempOverTcp=") + b(r.bTransTempOverTcp)
                 << p + QStringLiteral("nJpgFps=%1").arg(r.nJpgFps) << p + QStringLiteral("nTempFps=%1").arg(r.nTempFps);
    }
    expected.sort();
    // The lists must be equal, so a key that is saved but not listed fails the test just like one
    // that is missing. A new setting has to be added both here and in setEverySetting().
    EXPECT_EQ(jqLeaves(guiFile()), expected);

    // Compact, members in ascending key order: exactly what jq prints with -c -S.
    const ProcessResult canonical = runProcess(QStringLiteral("jq"), {QStringLiteral("-c"), QStringLiteral("-S"),
                                                                      QStringLiteral("."), guiFile()});
    ASSERT_EQ(canonical.exitCode, 0);
    // jq ends its output with a newline and the saved file has none, hence the trimmed().
    EXPECT_EQ(readBytes(guiFile()), canonical.out.trimmed());
}

TEST_F(GuiSettings, EverySettingSurvivesSaveAndLoad)
{
    setEverySetting(appDir());
    // Copies are taken before the reset, which replaces the globals they are compared with.
    const QStringList library = LibraryDirs;
    const PlayerSettings play3 = PlaySettings[3];
    saveGuiSettings();
    // From here on the globals hold built-in values, so what the checks find must come from the
    // file.
    resetProgramSettings();
    loadGuiSettings();

    EXPECT_EQ(s_LanguageType, Lan_English); // the client always speaks English
    EXPECT_EQ(TempUnit, 2);
    EXPECT_EQ(DistanceUnit, 1);
    EXPECT_EQ(LockUsername, QStringLiteral("operator"));
    EXPECT_EQ(LockPassword, QStringLiteral("s3cret"));
    EXPECT_EQ(LibraryDirs, library);
    EXPECT_EQ(VideoPacketMinute, 15);
    EXPECT_EQ(SeqPacketFrame, 500);
    EXPECT_EQ(SeqPacketSize, 2048);
    EXPECT_EQ(defaultImgPath, appFile(QStringLiteral("pics")));
    EXPECT_EQ(defaultVideoPath, appFile(QStringLiteral("videos")));
    EXPECT_EQ(defaultSeqPath, appFile(QStringLiteral("seqs")));
    EXPECT_TRUE(EnableSeqStorageQuota && EnableSeqOverwrite);
    EXPECT_EQ(SeqStorageQuota, 64);
    EXPECT_EQ(captureMode, 1);
    EXPECT_EQ(recordingMode, 2);
    EXPECT_EQ(DeletePicturesDays, 14);
    EXPECT_FALSE(EnableDeletePicturesDays);
    EXPECT_EQ(ReportPageSize, 2);
    EXPECT_FALSE(ReportUseLogo || ReportUseHeader || ReportUseFooter);
    // The three texts are joined and compared in one go; one in the wrong place changes the result
    // as surely as a wrong text.
    EXPECT_EQ(ReportLogo + ReportHeader + ReportFooter, QStringLiteral("logo.pngHeader textFooter text"));
    EXPECT_FALSE(HighTempIndication || LowTempIndication);
    EXPECT_EQ(FirstTemp, 38.5);
    EXPECT_EQ(SecondTemp, 37.25);
    EXPECT_EQ(HighTemp, 36.5);
    // Packs three settings into the digits of one number: 1 * 100 + 2 * 10 + 3 = 123. The next
    // line does the same with 1, 2 and 1.
    EXPECT_EQ(ColorFirstAlarm * 100 + ColorSecondAlarm * 10 + ColorThreeAlarm, 123);
    EXPECT_EQ(CbCaptureAlarmType * 100 + CbVoiceAlarmType * 10 + CbIOAlarmType, 121);
    EXPECT_TRUE(EnableIOAlarm);
    EXPECT_EQ(AbnormalTemp, 43.5);
    EXPECT_EQ(ScreenshotInterval, 20);
    EXPECT_TRUE(EnableCaptureAlarm);
    EXPECT_FALSE(AiMt);
    EXPECT_EQ(QList<double>({s_wnd1a1, s_wnd1b1, s_wnd1a2, s_wnd1b2}), QList<double>({1.5, -2.5, 0.75, 4.25}));
    EXPECT_TRUE(s_wnd1Enable);
    EXPECT_EQ(QList<int>({wnd1Pt0x, wnd1Pt0y, wnd1Pt1x, wnd1Pt1y}), QList<int>({11, 12, 13, 14}));
    EXPECT_EQ(QList<double>({s_wnd3a1, s_wnd3b1, s_wnd3a2, s_wnd3b2}), QList<double>({2.5, 3.5, 0.5, -1.5}));
    EXPECT_TRUE(s_wnd3Enable);
    EXPECT_FALSE(bShowFaceBox);
    EXPECT_EQ(nIoDelayIndex, 5);
    EXPECT_TRUE(AutoFocusTimingCommand && AbsoluteFocusTimingCommand);
    EXPECT_EQ(AutoFocusTimingInterval, 9);
    EXPECT_EQ(AbsoluteFocusTimingTable, QStringLiteral("2s,10\n4s,30\n"));
    EXPECT_TRUE(autoSyncWithPcTime);
    EXPECT_FALSE(AutoPopUp || AutoCapture);
    EXPECT_TRUE(SoundAlarm && AutoRecord && SoundAlarmRegionalInvasion && SoundAlarmCrossBorderAlarm
                && SoundAlarmMotionDetection_Poly);
    EXPECT_EQ(RecordDelayTime, 25);
    EXPECT_TRUE(EnableWebServer);
    EXPECT_EQ(WebServerHost, QStringLiteral("https://alerts.example.org"));
    EXPECT_EQ(RequstTokenAPIEndpoint + RequstTokenAPIClientID + RequstTokenAPIClientSecret + RequstTokenAPIGrantType
                  + NotificationAPIEndpoint,
              QStringLiteral("/tokenclient-idclient-secretpassword/notify"));
    EXPECT_TRUE(LensControlPelcoD);
    EXPECT_FALSE(LensControlITP);
    EXPECT_EQ(RendererType, 2);
    // This setting and the next were saved as true and false, as the test above shows, so the file
    // does hold the other values and the load passes over them.
    EXPECT_FALSE(bUSingOutlineText); // never restored
    EXPECT_TRUE(MarkerSync);         // never restored
    EXPECT_EQ(maxStyle, 1);
    EXPECT_EQ(videoZoom, 1);
    // Nothing creates this folder in the test, and its path is still expected back. The storage
    // folders are treated differently: one that is missing gives way to the library's own.
    EXPECT_EQ(ScheduledRecordingDir, QStringLiteral("/srv/schedule"));
    EXPECT_TRUE(enablePlaySettings);
    // Compares the whole record. The checks on record 1 that follow show that the records did not
    // all receive the same values.
    EXPECT_EQ(PlaySettings[3], play3);
    EXPECT_EQ(PlaySettings[1].nJpgFps, 11);
    EXPECT_TRUE(PlaySettings[1].bShowJpg);
}

TEST_F(GuiSettings, FirstStartCreatesLibraryAndStorageFolders)
{
    // The capture starts before the load, as the line about the missing file is written during it.
    LogCapture log;
    loadGuiSettings();
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: No gui.json")));
    const QString root = libRoot();
    // The empty string stands for the library root itself.
    for (const char *sub : {"", "/Image", "/Video", "/Report", "/Sample", "/Sequence"})
        EXPECT_TRUE(QFileInfo(root + QLatin1String(sub)).isDir()) << sub;
    EXPECT_EQ(LibraryDirs, QStringList{root});
    EXPECT_EQ(defaultImgPath, root + QStringLiteral("/Image"));
    EXPECT_EQ(defaultVideoPath, root + QStringLiteral("/Video"));
    EXPECT_EQ(defaultSeqPath, root + QStringLiteral("/Sequence"));
    // The folder for scheduled recordings lies beside the library in the application folder, not
    // inside it.
    EXPECT_EQ(ScheduledRecordingDir, appDir() + QStringLiteral("/Scheduled Recording"));
    EXPECT_TRUE(QFileInfo(ScheduledRecordingDir).isDir());
    EXPECT_EQ(s_LanguageType, Lan_English);
    EXPECT_FALSE(QFileInfo::exists(guiFile())); // loading never writes

    // Captures of this first run land in the library, never at the file-system root.
    EXPECT_TRUE(snapshotFileName().startsWith(root + QStringLiteral("/Image/")));
    // The name is built from the folder that the load has just set, so this and the line before
    // fail if capturing could start with an empty path.
    EXPECT_TRUE(seqFileName(QStringLiteral("1")).startsWith(root + QStringLiteral("/Sequence/")));

    // The file written at exit carries them, and the next start reads them back.
    saveGuiSettings();
    resetProgramSettings();
    // This load finds a gui.json, unlike the first one, so the same paths now come out of the file
    // and not from the handling of a first start.
    loadGuiSettings();
    EXPECT_EQ(LibraryDirs, QStringList{root});
    EXPECT_EQ(defaultVideoPath, root + QStringLiteral("/Video"));
}

TEST_F(GuiSettings, FileIsOwnerOnly)
{
    // No file exists at this point, so the first check is about the mode of a newly created one.
    saveGuiSettings();
    struct stat st {};
    ASSERT_EQ(::stat(guiFile().toLocal8Bit().constData(), &st), 0);
    // The mask removes the bits for the file type and leaves the nine permission bits. Octal 0600
    // means read and write for the owner and nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A file left readable by others by an older installation is tightened at the next save.
    ASSERT_EQ(::chmod(guiFile().toLocal8Bit().constData(), 0644), 0);
    // This save replaces an existing file with mode 0644. Carrying the old mode over to the new
    // file would fail the check that follows.
    saveGuiSettings();
    ASSERT_EQ(::stat(guiFile().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The lock password is stored encoded, never as its plain text.
    EXPECT_FALSE(readBytes(guiFile()).contains("90716"));
}

TEST_F(GuiSettings, FailingWriteLeavesThePreviousFileIntact)
{
    LockUsername = QStringLiteral("first");
    saveGuiSettings();
    const QByteArray before = readBytes(guiFile());
    // The test makes sense only if the saved file is longer than the limit of 256 bytes; a shorter
    // one would be written in full and the save would succeed.
    ASSERT_GT(before.size(), 1000);

    // Let the kernel refuse every write beyond 256 bytes: the save fails midway.
    LockUsername = QStringLiteral("second");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without this the signal sent for crossing the limit would end the test program. Ignored, it
    // lets the write fail with an error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The hard limit stays as it is, so that the old soft limit can be set again afterwards.
    small.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    saveGuiSettings();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Both process-wide settings are restored before anything is checked, since the test run may
    // have to write files of its own.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Saving gui.json failed")));
    EXPECT_EQ(readBytes(guiFile()), before);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(appDir()).entryList(QDir::Files), QStringList{QStringLiteral("gui.json")});
    // The global still says "second" after the failed save. Only after a reset does the load show
    // which name the file holds.
    resetProgramSettings();
    loadGuiSettings();
    EXPECT_EQ(LockUsername, QStringLiteral("first"));
}

TEST_F(GuiSettings, NonAsciiTextIsUtf8AsJqReadsIt)
{
    // The library entry is a real folder with a non-ASCII name, because the load at the end would
    // drop one that does not exist.
    const QString folder = makeDir(QStringLiteral("热像/图片"));
    LibraryDirs = QStringList{folder};
    LockUsername = QStringLiteral("操作员 张三");
    LockPassword = QStringLiteral("密码");
    ReportHeader = QStringLiteral("温度报告 ℃ 𠀀");
    saveGuiSettings();
    const QByteArray bytes = readBytes(guiFile());
    EXPECT_TRUE(UserTextFile::isValidUtf8(bytes));
    // The file must start directly with the JSON text, without a byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("\xE6\x93\x8D\xE4\xBD\x9C\xE5\x91\x98 \xE5\xBC\xA0\xE4\xB8\x89"));

    // jq prints each string as it is, one per line.
    const ProcessResult r = runProcess(QStringLiteral("jq"),
        {QStringLiteral("-r"), QStringLiteral(".Library[0], .Lock.Username, .Report.Header, (.Lock.Password | @base64d)"),
         guiFile()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The filter decodes the password with @base64d, so its line shows that the stored form is the
    // Base64 of UTF-8 bytes. One header character lies outside the 16-bit range and must come
    // through whole.
    EXPECT_EQ(QString::fromUtf8(r.out),
              folder + QStringLiteral("\n操作员 张三\n温度报告 ℃ 𠀀\n密码\n"));

    resetProgramSettings();
    loadGuiSettings();
    EXPECT_EQ(LibraryDirs.value(0), folder);
    EXPECT_EQ(LockUsername, QStringLiteral("操作员 张三"));
    EXPECT_EQ(LockPassword, QStringLiteral("密码"));
    EXPECT_EQ(ReportHeader, QStringLiteral("温度报告 ℃ 𠀀"));
}

TEST_F(GuiSettings, FileFromAnotherInstallationLoadsInEveryEncoding)
{
    const QString folder = makeDir(QStringLiteral("热像/图片"));
    // The file is put together with Qt's JSON classes and not by saveGuiSettings(), so it has only
    // three groups, and the test does not depend on the program's own writer.
    QJsonObject lock;
    lock.insert(QStringLiteral("Username"), QStringLiteral("操作员 张三"));
    QJsonObject report;
    report.insert(QStringLiteral("Header"), QStringLiteral("温度报告 ℃ 𠀀"));
    report.insert(QStringLiteral("Footer"), QStringLiteral("页脚"));
    QJsonObject root;
    root.insert(QStringLiteral("Library"), QJsonArray{folder});
    root.insert(QStringLiteral("Lock"), lock);
    root.insert(QStringLiteral("Report"), report);
    // toJson() gives UTF-8, which the Python script relies on when it decodes its input.
    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);

    // Python's encoders write the file: GB18030 is what a Windows installation writes.
    struct Case
    {
        // The name of a Python codec, passed to the script as its second argument. The "utf-8-sig"
        // codec puts a byte order mark in front of the text.
        const char *encoding;
        // Tells whether the encoded file should still pass as UTF-8. For GB18030 it must not,
        // since the load would otherwise have no reason to try another encoding.
        bool utf8;
    };
    for (const Case &c : {Case{"utf-8", true}, Case{"utf-8-sig", true}, Case{"gb18030", false}}) {
        SCOPED_TRACE(c.encoding);
        const QString script = QStringLiteral(
            "import sys\n"
            "open(sys.argv[1], 'wb').write(sys.stdin.buffer.read().decode('utf-8').encode(sys.argv[2]))\n");
        // The JSON goes in through standard input, and the script writes the file in binary mode,
        // so that nothing else converts the bytes.
        const ProcessResult w = runProcess(QStringLiteral(MORAVEL_PYTHON),
            {QStringLiteral("-c"), script, guiFile(), QString::fromLatin1(c.encoding)}, json);
        ASSERT_EQ(w.exitCode, 0) << w.err.constData();
        // Checks the premise before the load: if the encoding step gave something else, the checks
        // below would prove nothing about that encoding.
        ASSERT_EQ(UserTextFile::isValidUtf8(readBytes(guiFile())), c.utf8);

        // Each round starts from built-in values. Otherwise the texts loaded in the round before
        // would still be there and hide a failure.
        resetProgramSettings();
        LogCapture log;
        loadGuiSettings();
        // Neither a byte order mark nor GB18030 bytes may be reported as damage.
        EXPECT_FALSE(log.contains(QStringLiteral("damaged")));
        EXPECT_EQ(LibraryDirs.value(0), folder);
        EXPECT_EQ(LockUsername, QStringLiteral("操作员 张三"));
        EXPECT_EQ(ReportHeader, QStringLiteral("温度报告 ℃ 𠀀"));
        EXPECT_EQ(ReportFooter, QStringLiteral("页脚"));

        // The next save writes it as UTF-8.
        saveGuiSettings();
        const ProcessResult r = runProcess(QStringLiteral("jq"),
            {QStringLiteral("-r"), QStringLiteral(".Library[0], .Lock.Username, .Report.Footer"), guiFile()});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        // The footer comes from the loaded globals, so jq can read it only if the load decoded it
        // properly and the save wrote UTF-8. For the third encoding this is the conversion of the
        // whole file.
        EXPECT_EQ(QString::fromUtf8(r.out), folder + QStringLiteral("\n操作员 张三\n页脚\n"));
    }
}

TEST_F(GuiSettings, PasswordKeepsNonAsciiAndStopsAtZero)
{
    LockPassword = QStringLiteral("pässwörd-密码");
    saveGuiSettings();
    // Any other text will do. It makes sure that the password compared below was read from the
    // file.
    LockPassword = QStringLiteral("other");
    loadGuiSettings();
    EXPECT_EQ(LockPassword, QStringLiteral("pässwörd-密码"));

    // The text is five characters long with a zero as the third. What comes back ends before the
    // zero, so "cd" is lost in the round trip.
    LockPassword = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    saveGuiSettings();
    loadGuiSettings();
    EXPECT_EQ(LockPassword, QStringLiteral("ab"));
}

// --- read rules ---------------------------------------------------------------------------

struct ReadCase
{
    const char *name;
    const char *json;
    // Runs after the reset and before the load. It usually sets values other than the built-in
    // ones, so that a check can tell a kept value from one that the load set back.
    std::function<void()> before;
    // Receives the application folder because a plain lambda in the table cannot use the fixture's
    // members.
    std::function<void(const QString &app)> check;
};

TEST_F(GuiSettings, MembersLoadByTheReadRules)
{
    // For rows in which the built-in values are already the right starting point.
    const auto nothing = [] {};
    // The rows show that "missing" has no single meaning. Some members keep the current value,
    // some fall back to a fixed one, and a group that is missing or is not an object is skipped as
    // a whole. Conversions are strict as well: the text "2" is not a number and 1 is not a truth
    // value. Whoever changes a reader should look for the row of that member first.
    const ReadCase cases[] = {
        {"kelvin", R"({"TempUnit":"kelvin","DistanceUnit":"ft"})", [] { TempUnit = 1; },
         [](const QString &) { EXPECT_EQ(TempUnit, 2); EXPECT_EQ(DistanceUnit, 1); }},
        {"Kelvin is not a unit name", R"({"TempUnit":"Kelvin","DistanceUnit":"?"})",
         [] { TempUnit = 1; DistanceUnit = 1; },
         [](const QString &) { EXPECT_EQ(TempUnit, 0); EXPECT_EQ(DistanceUnit, 0); }},
        {"unit of another type counts as Celsius", R"({"TempUnit":5,"DistanceUnit":true})",
         [] { TempUnit = 2; DistanceUnit = 1; },
         [](const QString &) { EXPECT_EQ(TempUnit, 0); EXPECT_EQ(DistanceUnit, 0); }},
        {"missing or null unit keeps", R"({"TempUnit":null})", [] { TempUnit = 1; DistanceUnit = 1; },
         [](const QString &) { EXPECT_EQ(TempUnit, 1); EXPECT_EQ(DistanceUnit, 1); }},
        {"empty object", "{}",
         [] {
             // All of these are moved away from their built-in values, since the row is about
             // which of them an object without members changes.
             s_LanguageType = Lan_Korean; maxStyle = 1; videoZoom = 1; RendererType = 2; bUSingOutlineText = true;
             MarkerSync = false; enablePlaySettings = true; captureMode = 1; ReportPageSize = 2; LockPassword = "kept";
         },
         [](const QString &app) {
             EXPECT_EQ(s_LanguageType, Lan_English);
             // A missing maxStyle or videoZoom counts as 0, while RendererType just below keeps
             // its 2.
             EXPECT_EQ(maxStyle, 0);
             EXPECT_EQ(videoZoom, 0);
             EXPECT_EQ(RendererType, 2);
             // Set to true just before the load, so the load itself must put it back to false. The
             // same holds for MarkerSync and its true.
             EXPECT_FALSE(bUSingOutlineText);
             EXPECT_TRUE(MarkerSync);
             EXPECT_TRUE(enablePlaySettings);
             EXPECT_EQ(captureMode, 1); // a missing group is skipped as a whole
             EXPECT_EQ(ReportPageSize, 2);
             EXPECT_EQ(LockPassword, QStringLiteral("kept"));
             // With no path set and no member in the file, the load picks this folder and creates
             // it. A later row shows that a path already set is kept and no folder is made.
             EXPECT_EQ(ScheduledRecordingDir, app + QStringLiteral("/Scheduled Recording"));
             EXPECT_TRUE(QFileInfo(app + QStringLiteral("/Scheduled Recording")).isDir());
         }},
        {"maxStyle 2 and videoZoom 1", R"({"maxStyle":2,"videoZoom":1})", [] { maxStyle = 1; },
         [](const QString &) { EXPECT_EQ(maxStyle, 1); EXPECT_EQ(videoZoom, 1); }},
        {"maxStyle mistyped reads 0", R"({"maxStyle":"1","videoZoom":1.5})", [] { maxStyle = 1; videoZoom = 1; },
         [](const QString &) { EXPECT_EQ(maxStyle, 0); EXPECT_EQ(videoZoom, 0); }},
        {"maxStyle null reads 0", R"({"maxStyle":null,"videoZoom":-1})", [] { maxStyle = 1; videoZoom = 1; },
         [](const QString &) { EXPECT_EQ(maxStyle, 0); EXPECT_EQ(videoZoom, 1); }},
        {"RendererType 3", R"({"RendererType":3})", [] { RendererType = 1; },
         [](const QString &) { EXPECT_EQ(RendererType, 1); }},
        {"RendererType as text", R"({"RendererType":"2"})", [] { RendererType = 1; },
         [](const QString &) { EXPECT_EQ(RendererType, 1); }},
        {"RendererType 2.0", R"({"RendererType":2.0})", [] { RendererType = 1; },
         [](const QString &) { EXPECT_EQ(RendererType, 2); }},
        {"outline and sync ignored", R"({"bUSingOutlineText":true,"sync":false})", nothing,
         [](const QString &) { EXPECT_FALSE(bUSingOutlineText); EXPECT_TRUE(MarkerSync); }},
        {"six play settings", R"({"PlaySettings":[{"nJpgFps":5},{"nJpgFps":6},{},{"nJpgFps":8},{"nJpgFps":9},{"nJpgFps":10}]})",
         nothing,
         [](const QString &) {
             EXPECT_EQ(PlaySettings[0].nJpgFps, 5);
             EXPECT_EQ(PlaySettings[1].nJpgFps, 6);
             // The empty object leaves record 2 at built-in values and keeps its place, so the 8
             // that follows still lands in record 3.
             EXPECT_EQ(PlaySettings[2], PlayerSettings());
             EXPECT_EQ(PlaySettings[3].nJpgFps, 8);
         }},
        {"play settings of wrong types",
         R"({"PlaySettings":[3,{"nJpgFps":2.5,"bShowJpg":1,"nTempFps":4,"bShowRtsp":false},null]})",
         [] { PlaySettings[0].nJpgFps = 7; },
         [](const QString &) {
             // The first element is a number and not an object, so record 0 is left alone and
             // keeps the 7.
             EXPECT_EQ(PlaySettings[0].nJpgFps, 7);
             // Members are judged one by one. 2.5 is not a whole number and 1 is not a truth
             // value, so these two stay at their built-in values, while the 4 and the false in the
             // same object are taken.
             EXPECT_EQ(PlaySettings[1].nJpgFps, 1);
             EXPECT_FALSE(PlaySettings[1].bShowJpg);
             EXPECT_EQ(PlaySettings[1].nTempFps, 4);
             EXPECT_FALSE(PlaySettings[1].bShowRtsp);
         }},
        {"play settings not an array", R"({"PlaySettings":{"0":{"nJpgFps":9}}})", nothing,
         [](const QString &) { EXPECT_EQ(PlaySettings[0], PlayerSettings()); }},
        {"report without PageSize and Logo", R"({"Report":{"Header":"h","Use Footer":false}})",
         [] { ReportPageSize = 2; ReportLogo = "x"; ReportUseLogo = false; ReportFooter = "f"; },
         [](const QString &) {
             // The group is there but lacks this member, which resets it to 0. The same goes for
             // the logo, its switch and the footer text, none of which keeps the value set before.
             // Compare the next row, where the group is unusable and all of them stay.
             EXPECT_EQ(ReportPageSize, 0);
             EXPECT_TRUE(ReportLogo.isEmpty());
             EXPECT_TRUE(ReportUseLogo);
             EXPECT_FALSE(ReportUseFooter);
             EXPECT_EQ(ReportHeader, QStringLiteral("h"));
             EXPECT_TRUE(ReportFooter.isEmpty());
         }},
        {"report that is not an object", R"({"Report":[1],"Temper":null})",
         [] { ReportPageSize = 2; ReportLogo = "x"; HighTempIndication = false; },
         [](const QString &) {
             EXPECT_EQ(ReportPageSize, 2);
             EXPECT_EQ(ReportLogo, QStringLiteral("x"));
             EXPECT_FALSE(HighTempIndication);
         }},
        {"web server without host", R"({"WebServer":{"EnableWebServer":"yes"}})", [] { EnableWebServer = true; },
         [](const QString &) {
             // In a group that is present, missing texts become empty. The switch is treated
             // differently: "yes" is not a truth value, so the true from before stays.
             EXPECT_TRUE(WebServerHost.isEmpty());
             EXPECT_TRUE(RequstTokenAPIClientSecret.isEmpty());
             EXPECT_TRUE(EnableWebServer);
         }},
        {"lock without password keeps it", R"({"Lock":{}})", [] { LockPassword = "kept"; LockUsername = "op"; },
         [](const QString &) {
             // The password is an exception among the texts: missing, empty or mistyped, it leaves
             // the current one in force, while the missing user name becomes empty.
             EXPECT_EQ(LockPassword, QStringLiteral("kept"));
             EXPECT_TRUE(LockUsername.isEmpty());
         }},
        {"lock with empty or mistyped password keeps it", R"({"Lock":{"Username":"u","Password":""}})",
         [] { LockPassword = "kept"; },
         [](const QString &) { EXPECT_EQ(LockPassword, QStringLiteral("kept")); EXPECT_EQ(LockUsername, "u"); }},
        {"lock with numeric password keeps it", R"({"Lock":{"Password":12345}})", [] { LockPassword = "kept"; },
         [](const QString &) { EXPECT_EQ(LockPassword, QStringLiteral("kept")); }},
        {"empty focus table", R"({"TimingCommand":{"_textEditAbsoluteFocusTimingCommand":"","_spinBoxAutoFocusTimingCommand":7.5}})",
         [] { AbsoluteFocusTimingTable = "x"; AutoFocusTimingInterval = 4; },
         [](const QString &) {
             // An empty table is replaced by these three rows, not stored as empty and not left at
             // "x".
             EXPECT_EQ(AbsoluteFocusTimingTable, QStringLiteral("1s,20\n5s,40\n10s,80\n"));
             // 7.5 is not a whole number, so the interval stays at 4 and is neither rounded nor
             // cut.
             EXPECT_EQ(AutoFocusTimingInterval, 4);
         }},
        {"scheduled folder empty text", R"({"ScheduledRecordingDir":""})", [] { ScheduledRecordingDir = "x"; },
         [](const QString &) { EXPECT_TRUE(ScheduledRecordingDir.isEmpty()); }},
        {"scheduled folder mistyped", R"({"ScheduledRecordingDir":5})", [] { ScheduledRecordingDir = "x"; },
         [](const QString &) { EXPECT_TRUE(ScheduledRecordingDir.isEmpty()); }},
        {"scheduled folder missing keeps a set one", "{}", [] { ScheduledRecordingDir = "/srv/rec"; },
         [](const QString &app) {
             EXPECT_EQ(ScheduledRecordingDir, QStringLiteral("/srv/rec"));
             EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/Scheduled Recording")));
         }},
        {"enablePlaySettings mistyped", R"({"enablePlaySettings":"yes"})", [] { enablePlaySettings = true; },
         [](const QString &) { EXPECT_FALSE(enablePlaySettings); }},
        {"storage numbers", R"({"Storage":{"VideoPacketMinute":3e10,"SeqPacketFrame":-5,"DeletePicturesDays":7.0,"SeqPacketSize":1.5}})",
         [] { captureMode = 1; recordingMode = 2; SeqPacketSize = 9; },
         [](const QString &) {
             // 3e10 is more than the 2147483647 that an int32 can hold, so the member is ignored
             // and the built-in 30 remains.
             EXPECT_EQ(VideoPacketMinute, 30);
             EXPECT_EQ(SeqPacketFrame, -5); // no range check beyond int32
             // 7.0 has a fraction of zero and counts as a whole number. The 1.5 for SeqPacketSize
             // does not, so the 9 set before stays.
             EXPECT_EQ(DeletePicturesDays, 7);
             EXPECT_EQ(SeqPacketSize, 9);
             // Both modes were set to other values before and are missing in the group, which sets
             // them to 0. A Storage group without them therefore changes how pictures and videos
             // are taken.
             EXPECT_EQ(captureMode, 0);
             EXPECT_EQ(recordingMode, 0);
         }},
        {"body temperature types", R"({"BodyTemper":{"HighTemp":"36","FirstTemp":38,"ColorFirstAlarm":16777215,"AiMt":0}})",
         [] { HighTemp = 34.5; },
         [](const QString &) {
             // "36" is text, so the temperature keeps its 34.5. A whole number such as the 38 for
             // FirstTemp is accepted for a setting that holds fractions.
             EXPECT_EQ(HighTemp, 34.5);
             EXPECT_EQ(FirstTemp, 38.0);
             // 16777215 is 0xFFFFFF, so a colour member may hold a full 24-bit number as well as
             // the small values used in other tests.
             EXPECT_EQ(ColorFirstAlarm, 16777215);
             // A 0 is not read as false, so the built-in true remains.
             EXPECT_TRUE(AiMt);
         }},
        {"lens control keys", R"({"LensControl":{"LensControl-PeocoD":true,"LensControl-ITP":false},"TimeSettings":{"autoSyncWithPcTime":true}})",
         nothing,
         [](const QString &) { EXPECT_TRUE(LensControlPelcoD); EXPECT_FALSE(LensControlITP); EXPECT_TRUE(autoSyncWithPcTime); }},
        {"alarm group", R"({"Alarm":{"AutoPopUp":false,"RecordDelayTime":60,"SoundAlarmMotionDetection_Poly":true}})",
         nothing,
         [](const QString &) {
             EXPECT_FALSE(AutoPopUp);
             EXPECT_EQ(RecordDelayTime, 60);
             EXPECT_TRUE(SoundAlarmMotionDetection_Poly);
             // AutoCapture is missing from a group that is present and keeps its built-in true.
             EXPECT_TRUE(AutoCapture);
         }},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: before() has to come after the reset, which would undo it, and ahead
        // of the load, whose effect on those values is being tested.
        resetProgramSettings();
        // Some rows make the load create this folder. It is removed each time because one row
        // checks that the folder does not come into being.
        QDir(appFile(QStringLiteral("Scheduled Recording"))).removeRecursively();
        c.before();
        writeGui(QByteArray(c.json));
        loadGuiSettings();
        // Failures inside the lambda name the line of the row, and the trace above adds the name
        // of the case.
        c.check(appDir());
    }
}

TEST_F(GuiSettings, LibraryEntriesAndStorageFolders)
{
    const QString pics = makeDir(QStringLiteral("pics"));
    const QString gone = appFile(QStringLiteral("deleted"));
    // The same folder spelled with backslashes, as a file from Windows would have it. The load has
    // to turn them into slashes before it can see that the next entry is a duplicate.
    QString backslashed = pics;
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QJsonArray library;
    // Of these five entries two remain: the first two are one folder, the third does not exist and
    // the 7 is not text. LibDir is kept although the test did not create it.
    library << backslashed << pics << gone << 7 << appFile(QStringLiteral("LibDir"));
    QJsonObject storage;
    storage.insert(QStringLiteral("defaultImgPath"), gone);
    storage.insert(QStringLiteral("defaultVideoPath"), pics);
    // An empty path is treated like the missing folder above: the load falls back to the matching
    // folder in the library.
    storage.insert(QStringLiteral("defaultSeqPath"), QString());
    QJsonObject root;
    root.insert(QStringLiteral("Library"), library);
    root.insert(QStringLiteral("Storage"), storage);
    writeGui(QJsonDocument(root).toJson(QJsonDocument::Compact));
    loadGuiSettings();
    EXPECT_EQ(LibraryDirs, (QStringList{pics, libRoot()}));
    EXPECT_EQ(defaultImgPath, libRoot() + QStringLiteral("/Image"));
    // Only the path that exists is kept, which shows that each storage folder is decided by
    // itself.
    EXPECT_EQ(defaultVideoPath, pics);
    EXPECT_EQ(defaultSeqPath, libRoot() + QStringLiteral("/Sequence"));

    // The missing folder is gone from the file after the next save.
    saveGuiSettings();
    // The load has dropped the path from the globals, so the save has nothing left of it to write.
    EXPECT_FALSE(readBytes(guiFile()).contains("deleted"));
}

TEST_F(GuiSettings, LanguageIsEnglishWhateverTheFileSays)
{
    // One known name, one in the wrong case and one file without the member: none of them may
    // change the outcome.
    for (const char *json : {R"({"Language":"Russian"})", R"({"Language":"korean"})", "{}"}) {
        SCOPED_TRACE(json);
        writeGui(json);
        LogCapture log;
        loadGuiSettings();
        EXPECT_EQ(s_LanguageType, Lan_English);
        // Each load logs this line exactly twice. The capture is made anew in each round, so lines
        // from earlier rounds are not counted.
        EXPECT_EQ(log.lines().filter(QStringLiteral("Reruvere-VID: LanguageType: 2")).size(), 2);
    }
    // Loading leaves English, so this value is set by hand. The save has no name of its own for it
    // and writes the one for simplified Chinese.
    s_LanguageType = Lan_System;
    saveGuiSettings();
    EXPECT_TRUE(readBytes(guiFile()).contains("\"Language\":\"Chinese(Simplified)\""));
}

// --- bad input ----------------------------------------------------------------------------

TEST_F(GuiSettings, DamagedFileGivesDefaultsALogLineAndIsKept)
{
    // Besides broken syntax the list holds valid JSON whose top level is an array or a text, which
    // is refused too because the settings must be an object. The sample with a zero byte needs its
    // length of 5, or it would end at that zero. The last one opens 4096 objects and must not
    // exhaust the parser.
    const QByteArray damaged[] = {
        QByteArray(""), QByteArray("{"), QByteArray("not json"), QByteArray("[1,2]"), QByteArray("\"text\""),
        QByteArray("{\"Lock\":{\"Username\":\"x\"},}"), QByteArray("\xff\xfe{\x00}", 5), QByteArray(4096, '{'),
    };
    for (const QByteArray &bytes : damaged) {
        // The bytes are shown in hex because some of them cannot be printed, and only the first 16
        // because one sample is 4096 bytes long.
        SCOPED_TRACE(bytes.left(16).toHex().constData());
        resetProgramSettings();
        // Removes the copy from the round before, so that the one found below must have been made
        // by this round's load.
        QFile::remove(appFile(QStringLiteral("gui.json.bad")));
        LockUsername = QStringLiteral("before");
        TempUnit = 1;
        writeGui(bytes);
        LogCapture log;
        loadGuiSettings();
        EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: gui.json is damaged")));
        // A damaged file changes no setting: the two values set before the load are still there,
        // not the built-in ones.
        EXPECT_EQ(LockUsername, QStringLiteral("before"));
        EXPECT_EQ(TempUnit, 1);
        EXPECT_EQ(readBytes(guiFile()), bytes); // loading never rewrites the file
        // The copy has to be made during the load, because the save at exit overwrites the only
        // other place where these bytes exist.
        EXPECT_EQ(readBytes(appFile(QStringLiteral("gui.json.bad"))), bytes);
        // The storage folders are set up even though nothing could be read from the file, so
        // captures have a place to go.
        EXPECT_EQ(defaultImgPath, libRoot() + QStringLiteral("/Image"));

        // The save at exit replaces the file; the damaged one stays beside it.
        saveGuiSettings();
        EXPECT_TRUE(QJsonDocument::fromJson(readBytes(guiFile())).isObject());
        // The copy must still hold the damaged bytes after the save, not the new content.
        EXPECT_EQ(readBytes(appFile(QStringLiteral("gui.json.bad"))), bytes);
    }
}

TEST_F(GuiSettings, BytesAfterAZeroAreIgnored)
{
    // The object takes 21 bytes, the zero 1 and "garbage" 7, and the zero that closes the literal
    // makes 30. Without the length the array would end at the first zero and the test would have
    // nothing to ignore.
    writeGui(QByteArray("{\"TempUnit\":\"kelvin\"}\0garbage", 30));
    loadGuiSettings();
    EXPECT_EQ(TempUnit, 2);
}

TEST_F(GuiSettings, UnusableFoldersGiveLogLinesNotACrash)
{
    // "gui.json" is a folder: it cannot be read or replaced.
    ASSERT_TRUE(QDir().mkpath(guiFile()));
    // The library root's place is taken by a file.
    writeBytes(libRoot(), "not a folder");
    // Both obstacles are in place before the capture and the load start, as the load has to report
    // each of them.
    LogCapture log;
    loadGuiSettings();
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Cannot read gui.json")));
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Cannot create folder ") + libRoot()));
    // The path is set although its folder could not be created, so later users get a path that
    // does not exist rather than an empty one.
    EXPECT_EQ(defaultImgPath, libRoot() + QStringLiteral("/Image"));
    saveGuiSettings();
    // Either message will do, as the save may give up before writing or while replacing the file.
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: Cannot write gui.json")) ||
                log.contains(QStringLiteral("Reruvere-VID: Saving gui.json failed")));
    // A folder standing in the file's place must not be removed to make room, and the file at the
    // library root must keep its content as well.
    EXPECT_TRUE(QFileInfo(guiFile()).isDir());
    EXPECT_EQ(readBytes(libRoot()), QByteArray("not a folder"));
}

TEST_F(GuiSettings, SecretsNeverReachTheLog)
{
    LogCapture log;
    // The text breaks off after a readable password, so it is refused as damaged. A log line that
    // quoted the text or the place of the error would give the password away.
    writeGui(R"({"Lock":{"Password":"OTA3MTY="}, "broken")");
    loadGuiSettings();
    // Writes a proper file over the damaged one, so the load that follows takes the normal path.
    // Together the calls cover the log output of a failed load, a save and a good load.
    saveGuiSettings();
    loadGuiSettings();
    // The lines are joined so that each search covers the entire output at once.
    const QString all = log.joined();
    EXPECT_FALSE(all.contains(QStringLiteral("90716")));
    // The encoded form is searched for without its closing "=", so a log line that cut the padding
    // off would be found too.
    EXPECT_FALSE(all.contains(QStringLiteral("OTA3MTY")));
    // Needs a secret that is not empty, since contains() with an empty text is true for any log.
    EXPECT_FALSE(all.contains(RequstTokenAPIClientSecret));
}
