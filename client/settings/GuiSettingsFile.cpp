#include "GuiSettingsFile.h"
#include "GuiSettingsGroups.h"

#include "AppPaths.h"
#include "AtomicFileWrite.h"
#include "JsonDocumentReader.h"
#include "PageSwitches.h"
#include "ProgramSettings.h"
#include "SettingsHelpers.h"
#include "TempUnits.h"
#include "UiTextTable.h"
#include "UserTextFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Anything larger is not a settings file of ours.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

void logLine(const QString &text)
{
    qWarning().noquote() << text;
}

// --- read rules ------------------------------------------------------------------------

// A whole number that an int32 holds; anything else (other types, null, fractions,
// out of range) is refused.
bool wholeInt32(const QJsonValue &v, int32_t *out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || d < double(std::numeric_limits<int32_t>::min())
        || d > double(std::numeric_limits<int32_t>::max()))
        return false;
    *out = int32_t(d);
    return true;
}

// "keep": a missing, null or mistyped member leaves the setting as it is.
void keepBool(const QJsonObject &o, const char *key, bool &setting)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isBool())
        setting = v.toBool();
}

void keepInt(const QJsonObject &o, const char *key, int32_t &setting)
{
    int32_t value;
    if (wholeInt32(o.value(QLatin1String(key)), &value))
        setting = value;
}

void keepDouble(const QJsonObject &o, const char *key, double &setting)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        setting = v.toDouble();
}

void keepText(const QJsonObject &o, const char *key, QString &setting)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        writeTextSetting(setting, v.toString());
}

// "empty": a missing, null or mistyped member gives the empty text.
QString textOrEmpty(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

bool boolOr(const QJsonObject &o, const char *key, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

int32_t intOr(const QJsonObject &o, const char *key, int32_t fallback)
{
    int32_t value;
    return wholeInt32(o.value(QLatin1String(key)), &value) ? value : fallback;
}

// Present and not null.
bool present(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

// A group whose member is missing or not an object is skipped as a whole.
bool group(const QJsonObject &root, const char *key, QJsonObject *out)
{
    const QJsonValue v = root.value(QLatin1String(key));
    if (!v.isObject())
        return false;
    *out = v.toObject();
    return true;
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Creates one folder level; only a folder that is still missing afterwards is reported.
void makeFolder(const QString &path)
{
    if (!QDir().mkdir(path) && !isFolder(path))
        logLine(QStringLiteral("Reruvere-VID: Cannot create folder ") + path);
}

// --- reading the file --------------------------------------------------------------------

// Keeps a damaged file beside the original so the next save does not destroy it.
void keepDamagedFile(const QString &path)
{
    const QString copy = path + QStringLiteral(".bad");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        logLine(QStringLiteral("Reruvere-VID: Cannot keep a copy of the damaged gui.json as ") + copy);
    else
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // may hold the password
}

// The file's bytes as a JSON object; false, with the reason, when they are damaged.
bool parseRoot(QByteArray bytes, QJsonObject *root, QString *why)
{
    if (bytes.size() > MaxFileSize) {
        *why = QStringLiteral("too large");
        return false;
    }
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);

    QJsonParseError error;
    const QJsonDocument doc = JsonDocumentReader::fromJson(UserTextFile::toUtf8(bytes), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        *why = error.error != QJsonParseError::NoError
            ? error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset)
            : QStringLiteral("top level is not an object");
        return false;
    }
    *root = doc.object();
    return true;
}

bool readRoot(const QString &path, QJsonObject *root)
{
    QFile file(path);
    if (!file.exists()) {
        logLine(QStringLiteral("Reruvere-VID: No gui.json, built-in settings in force: ") + path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logLine(QStringLiteral("Reruvere-VID: Cannot read gui.json, built-in settings in force: ")
                + file.errorString());
        return false;
    }
    if (file.size() > MaxFileSize) {
        logLine(QStringLiteral("Reruvere-VID: gui.json is too large, built-in settings in force"));
        file.close();
        keepDamagedFile(path);
        return false;
    }
    const QByteArray bytes = file.read(MaxFileSize + 1);
    file.close();

    QString why;
    if (!parseRoot(bytes, root, &why)) {
        logLine(QStringLiteral("Reruvere-VID: gui.json is damaged (") + why
                + QStringLiteral("), built-in settings in force; kept as gui.json.bad"));
        keepDamagedFile(path);
        return false;
    }
    return true;
}

// --- the steps of a load ------------------------------------------------------------------

QString libraryRoot()
{
    return AppPaths::appDir() + UiTextTable::text(926); // "/LibDir"
}

void readLibrary(const QJsonObject &root)
{
    QStringList dirs;
    const QJsonArray entries = root.value(QLatin1String("Library")).toArray();
    for (const QJsonValue &entry : entries) {
        QString dir = entry.isString() ? entry.toString() : QString();
        dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (isFolder(dir) && !dirs.contains(dir))
            dirs << dir;
    }
    writeTextListSetting(LibraryDirs, dirs);
}

// The default library root with its subfolders, and storage folders that exist.
void setUpLibraryAndStorage()
{
    const QString root = libraryRoot();
    makeFolder(root);
    for (int text : {825, 828, 826, 827, 829}) // "Image", "Video", "Report", "Sample", "Sequence"
        makeFolder(root + QLatin1Char('/') + UiTextTable::text(text));
    if (!LibraryDirs.contains(root))
        writeTextListSetting(LibraryDirs, LibraryDirs + QStringList(root));

    struct Storage { QString *setting; int text; };
    const Storage storages[] = {
        {&defaultVideoPath, 828}, // "Video"
        {&defaultSeqPath, 829},   // "Sequence"
        {&defaultImgPath, 825},   // "Image"
    };
    for (const Storage &s : storages) {
        if (!isFolder(*s.setting))
            writeTextSetting(*s.setting, root + QLatin1Char('/') + UiTextTable::text(s.text));
    }
}

void readStorage(const QJsonObject &root)
{
    QJsonObject o;
    if (!group(root, "Storage", &o))
        return;
    keepInt(o, "VideoPacketMinute", VideoPacketMinute);
    keepInt(o, "SeqPacketFrame", SeqPacketFrame);
    keepInt(o, "SeqPacketSize", SeqPacketSize);
    keepText(o, "defaultImgPath", defaultImgPath);
    keepText(o, "defaultVideoPath", defaultVideoPath);
    keepText(o, "defaultSeqPath", defaultSeqPath);
    keepBool(o, "EnableSeqStorageQuota", EnableSeqStorageQuota);
    keepBool(o, "EnableSeqOverwrite", EnableSeqOverwrite);
    keepInt(o, "SeqStorageQuota", SeqStorageQuota);
    captureMode = intOr(o, "captureMode", 0);
    recordingMode = intOr(o, "recordingMode", 0);
    keepInt(o, "DeletePicturesDays", DeletePicturesDays);
    keepBool(o, "EnableDeletePicturesDays", EnableDeletePicturesDays);
}

void readLock(const QJsonObject &root)
{
    QJsonObject o;
    if (!group(root, "Lock", &o))
        return;
    writeTextSetting(LockUsername, textOrEmpty(o, "Username"));
    // Only a stored, non-empty password replaces the current one: a trimmed or damaged
    // file must not leave the screen lock opening with an empty password.
    const QJsonValue stored = o.value(QLatin1String("Password"));
    if (!stored.isString())
        return;
    QByteArray bytes = QByteArray::fromBase64(stored.toString().toLatin1());
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString password = QString::fromUtf8(bytes);
    if (!password.isEmpty())
        writeTextSetting(LockPassword, password);
}

void readUnits(const QJsonObject &root)
{
    if (present(root, "TempUnit"))
        TempUnit = temperatureUnitFromName(root.value(QLatin1String("TempUnit")).toString());
    if (present(root, "DistanceUnit"))
        DistanceUnit = distanceUnitFromName(root.value(QLatin1String("DistanceUnit")).toString());
}

void readGroups(const QJsonObject &root)
{
    QJsonObject o;
    if (group(root, "Temper", &o)) {
        keepBool(o, "HighTempIndication", HighTempIndication);
        keepBool(o, "LowTempIndication", LowTempIndication);
    }
    if (group(root, "BodyTemper", &o)) {
        keepDouble(o, "HighTemp", HighTemp);
        keepDouble(o, "SecondTemp", SecondTemp);
        keepDouble(o, "FirstTemp", FirstTemp);
        keepInt(o, "ColorFirstAlarm", ColorFirstAlarm);
        keepInt(o, "ColorSecondAlarm", ColorSecondAlarm);
        keepInt(o, "ColorThreeAlarm", ColorThreeAlarm);
        keepInt(o, "CbCaptureAlarmType", CbCaptureAlarmType);
        keepInt(o, "CbVoiceAlarmType", CbVoiceAlarmType);
        keepInt(o, "CbIOAlarmType", CbIOAlarmType);
        keepBool(o, "EnableIOAlarm", EnableIOAlarm);
        keepDouble(o, "AbnormalTemp", AbnormalTemp);
        keepInt(o, "ScreenshotInterval", ScreenshotInterval);
        keepBool(o, "EnableCaptureAlarm", EnableCaptureAlarm);
        keepBool(o, "AiMt", AiMt);
        keepDouble(o, "s_wnd1a1", s_wnd1a1);
        keepDouble(o, "s_wnd1b1", s_wnd1b1);
        keepDouble(o, "s_wnd1a2", s_wnd1a2);
        keepDouble(o, "s_wnd1b2", s_wnd1b2);
        keepBool(o, "s_wnd1Enable", s_wnd1Enable);
        keepInt(o, "wnd1Pt0x", wnd1Pt0x);
        keepInt(o, "wnd1Pt0y", wnd1Pt0y);
        keepInt(o, "wnd1Pt1x", wnd1Pt1x);
        keepInt(o, "wnd1Pt1y", wnd1Pt1y);
        keepDouble(o, "s_wnd3a1", s_wnd3a1);
        keepDouble(o, "s_wnd3b1", s_wnd3b1);
        keepDouble(o, "s_wnd3a2", s_wnd3a2);
        keepDouble(o, "s_wnd3b2", s_wnd3b2);
        keepBool(o, "s_wnd3Enable", s_wnd3Enable);
        keepBool(o, "bShowFaceBox", bShowFaceBox);
        keepInt(o, "nIoDelayIndex", nIoDelayIndex);
    }
    if (group(root, "TimingCommand", &o)) {
        keepBool(o, "_checkBoxAutoFocusTimingCommand", AutoFocusTimingCommand);
        keepInt(o, "_spinBoxAutoFocusTimingCommand", AutoFocusTimingInterval);
        keepBool(o, "_checkBoxAbsoluteFocusTimingCommand", AbsoluteFocusTimingCommand);
        QString table = textOrEmpty(o, "_textEditAbsoluteFocusTimingCommand");
        if (table.isEmpty())
            table = QString::fromLatin1(DefaultAbsoluteFocusTimingTable);
        writeTextSetting(AbsoluteFocusTimingTable, table);
    }
    if (group(root, "TimeSettings", &o))
        keepBool(o, "autoSyncWithPcTime", autoSyncWithPcTime);
    if (group(root, "WebServer", &o)) {
        keepBool(o, "EnableWebServer", EnableWebServer);
        writeTextSetting(WebServerHost, textOrEmpty(o, "WebServerHost"));
        writeTextSetting(RequstTokenAPIEndpoint, textOrEmpty(o, "RequstTokenAPIEndpoint"));
        writeTextSetting(RequstTokenAPIClientID, textOrEmpty(o, "RequstTokenAPIClientID"));
        writeTextSetting(RequstTokenAPIClientSecret, textOrEmpty(o, "RequstTokenAPIClientSecret"));
        writeTextSetting(RequstTokenAPIGrantType, textOrEmpty(o, "RequstTokenAPIGrantType"));
        writeTextSetting(NotificationAPIEndpoint, textOrEmpty(o, "NotificationAPIEndpoint"));
    }
    if (group(root, "Report", &o)) {
        ReportPageSize = intOr(o, "PageSize", 0);
        ReportUseLogo = boolOr(o, "Use Logo", true);
        ReportUseHeader = boolOr(o, "Use Header", true);
        ReportUseFooter = boolOr(o, "Use Footer", true);
        writeTextSetting(ReportLogo, textOrEmpty(o, "Logo"));
        writeTextSetting(ReportHeader, textOrEmpty(o, "Header"));
        writeTextSetting(ReportFooter, textOrEmpty(o, "Footer"));
    }
    if (group(root, "Alarm", &o)) {
        keepBool(o, "AutoPopUp", AutoPopUp);
        keepBool(o, "SoundAlarm", SoundAlarm);
        keepBool(o, "AutoCapture", AutoCapture);
        keepBool(o, "AutoRecord", AutoRecord);
        keepInt(o, "RecordDelayTime", RecordDelayTime);
        keepBool(o, "SoundAlarmRegionalInvasion", SoundAlarmRegionalInvasion);
        keepBool(o, "SoundAlarmCrossBorderAlarm", SoundAlarmCrossBorderAlarm);
        keepBool(o, "SoundAlarmMotionDetection_Poly", SoundAlarmMotionDetection_Poly);
    }
    if (group(root, "LensControl", &o)) {
        keepBool(o, "LensControl-PeocoD", LensControlPelcoD);
        keepBool(o, "LensControl-ITP", LensControlITP);
    }
}

// An empty scheduled-recording folder becomes the folder "Scheduled Recording" of the
// application folder, created when missing.
void setUpScheduledRecordingDir()
{
    if (!ScheduledRecordingDir.isEmpty())
        return;
    const QString dir = AppPaths::appDir() + QLatin1Char('/') + UiTextTable::text(900); // "Scheduled Recording"
    writeTextSetting(ScheduledRecordingDir, QDir::toNativeSeparators(dir));
    if (!isFolder(dir) && !QDir().mkpath(dir))
        logLine(QStringLiteral("Reruvere-VID: Cannot create folder ") + dir);
}

// Takes `value` when it is 0 or 1 (missing or null gives 0).
void readChoice01(const QJsonObject &root, const char *key, int32_t &setting)
{
    const int32_t value = present(root, key) ? intOr(root, key, 0) : 0;
    if (value == 0 || value == 1)
        setting = value;
}

void readSingles(const QJsonObject &root)
{
    int32_t renderer;
    if (wholeInt32(root.value(QLatin1String("RendererType")), &renderer) && renderer >= 0 && renderer <= 2)
        RendererType = renderer;
    bUSingOutlineText = false; // never restored from the file
    MarkerSync = true;         // likewise
    readChoice01(root, "maxStyle", maxStyle);
    readChoice01(root, "videoZoom", videoZoom);

    if (present(root, "ScheduledRecordingDir")) {
        writeTextSetting(ScheduledRecordingDir, textOrEmpty(root, "ScheduledRecordingDir"));
    } else {
        setUpScheduledRecordingDir();
    }
    if (present(root, "enablePlaySettings"))
        enablePlaySettings = boolOr(root, "enablePlaySettings", false);
}

void readPlaySettings(const QJsonObject &root)
{
    const QJsonValue member = root.value(QLatin1String("PlaySettings"));
    if (!member.isArray())
        return;
    const QJsonArray array = member.toArray();
    for (int i = 0; i < array.size() && i < PlaySettingsCount; ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject() || element.toObject().isEmpty())
            continue;
        const QJsonObject o = element.toObject();
        PlayerSettings &r = PlaySettings[i];
        keepBool(o, "bShowRtsp", r.bShowRtsp);
        keepBool(o, "bShowJpg", r.bShowJpg);
        keepBool(o, "bShowRawFrame", r.bShowRawFrame);
        keepBool(o, "bTransJpgOverTcp", r.bTransJpgOverTcp);
        keepBool(o, "bTransRawOverTcp", r.bTransRawOverTcp);
        keepBool(o, "bTransTempOverTcp", r.bTransTempOverTcp);
        keepInt(o, "nJpgFps", r.nJpgFps);
        keepInt(o, "nTempFps", r.nTempFps);
    }
}

// --- writing ------------------------------------------------------------------------------

QJsonObject buildRoot()
{
    std::shared_lock<std::shared_mutex> lock(textSettingsLock());
    QJsonObject root;
    root.insert(QStringLiteral("Library"), QJsonArray::fromStringList(LibraryDirs));
    root.insert(QStringLiteral("Lock"), QJsonObject{
        {QStringLiteral("Username"), LockUsername},
        {QStringLiteral("Password"), QString::fromLatin1(LockPassword.toUtf8().toBase64())},
    });
    root.insert(QStringLiteral("TempUnit"), temperatureUnitName(TempUnit));
    root.insert(QStringLiteral("DistanceUnit"), distanceUnitSymbol(DistanceUnit));
    root.insert(QStringLiteral("Language"), languageName(LanguageType(s_LanguageType)));
    root.insert(QStringLiteral("Report"), QJsonObject{
        {QStringLiteral("PageSize"), ReportPageSize},
        {QStringLiteral("Use Logo"), ReportUseLogo},
        {QStringLiteral("Use Header"), ReportUseHeader},
        {QStringLiteral("Use Footer"), ReportUseFooter},
        {QStringLiteral("Logo"), ReportLogo},
        {QStringLiteral("Header"), ReportHeader},
        {QStringLiteral("Footer"), ReportFooter},
    });
    root.insert(QStringLiteral("Temper"), QJsonObject{
        {QStringLiteral("HighTempIndication"), HighTempIndication},
        {QStringLiteral("LowTempIndication"), LowTempIndication},
    });
    root.insert(QStringLiteral("BodyTemper"), QJsonObject{
        {QStringLiteral("HighTemp"), HighTemp},
        {QStringLiteral("SecondTemp"), SecondTemp},
        {QStringLiteral("FirstTemp"), FirstTemp},
        {QStringLiteral("ColorFirstAlarm"), ColorFirstAlarm},
        {QStringLiteral("ColorSecondAlarm"), ColorSecondAlarm},
        {QStringLiteral("ColorThreeAlarm"), ColorThreeAlarm},
        {QStringLiteral("CbCaptureAlarmType"), CbCaptureAlarmType},
        {QStringLiteral("CbVoiceAlarmType"), CbVoiceAlarmType},
        {QStringLiteral("CbIOAlarmType"), CbIOAlarmType},
        {QStringLiteral("EnableIOAlarm"), EnableIOAlarm},
        {QStringLiteral("AbnormalTemp"), AbnormalTemp},
        {QStringLiteral("ScreenshotInterval"), ScreenshotInterval},
        {QStringLiteral("EnableCaptureAlarm"), EnableCaptureAlarm},
        {QStringLiteral("AiMt"), AiMt},
        {QStringLiteral("s_wnd1a1"), s_wnd1a1},
        {QStringLiteral("s_wnd1b1"), s_wnd1b1},
        {QStringLiteral("s_wnd1a2"), s_wnd1a2},
        {QStringLiteral("s_wnd1b2"), s_wnd1b2},
        {QStringLiteral("s_wnd1Enable"), s_wnd1Enable},
        {QStringLiteral("wnd1Pt0x"), wnd1Pt0x},
        {QStringLiteral("wnd1Pt0y"), wnd1Pt0y},
        {QStringLiteral("wnd1Pt1x"), wnd1Pt1x},
        {QStringLiteral("wnd1Pt1y"), wnd1Pt1y},
        {QStringLiteral("s_wnd3a1"), s_wnd3a1},
        {QStringLiteral("s_wnd3b1"), s_wnd3b1},
        {QStringLiteral("s_wnd3a2"), s_wnd3a2},
        {QStringLiteral("s_wnd3b2"), s_wnd3b2},
        {QStringLiteral("s_wnd3Enable"), s_wnd3Enable},
        {QStringLiteral("bShowFaceBox"), bShowFaceBox},
        {QStringLiteral("nIoDelayIndex"), nIoDelayIndex},
    });
    root.insert(QStringLiteral("TimingCommand"), QJsonObject{
        {QStringLiteral("_checkBoxAutoFocusTimingCommand"), AutoFocusTimingCommand},
        {QStringLiteral("_spinBoxAutoFocusTimingCommand"), AutoFocusTimingInterval},
        {QStringLiteral("_checkBoxAbsoluteFocusTimingCommand"), AbsoluteFocusTimingCommand},
        {QStringLiteral("_textEditAbsoluteFocusTimingCommand"), AbsoluteFocusTimingTable},
    });
    root.insert(QStringLiteral("TimeSettings"), QJsonObject{
        {QStringLiteral("autoSyncWithPcTime"), autoSyncWithPcTime},
    });
    root.insert(QStringLiteral("Storage"), QJsonObject{
        {QStringLiteral("VideoPacketMinute"), VideoPacketMinute},
        {QStringLiteral("SeqPacketFrame"), SeqPacketFrame},
        {QStringLiteral("SeqPacketSize"), SeqPacketSize},
        {QStringLiteral("defaultImgPath"), defaultImgPath},
        {QStringLiteral("defaultVideoPath"), defaultVideoPath},
        {QStringLiteral("defaultSeqPath"), defaultSeqPath},
        {QStringLiteral("EnableSeqStorageQuota"), EnableSeqStorageQuota},
        {QStringLiteral("EnableSeqOverwrite"), EnableSeqOverwrite},
        {QStringLiteral("SeqStorageQuota"), SeqStorageQuota},
        {QStringLiteral("captureMode"), captureMode},
        {QStringLiteral("recordingMode"), recordingMode},
        {QStringLiteral("DeletePicturesDays"), DeletePicturesDays},
        {QStringLiteral("EnableDeletePicturesDays"), EnableDeletePicturesDays},
    });
    root.insert(QStringLiteral("Alarm"), QJsonObject{
        {QStringLiteral("AutoPopUp"), AutoPopUp},
        {QStringLiteral("SoundAlarm"), SoundAlarm},
        {QStringLiteral("AutoCapture"), AutoCapture},
        {QStringLiteral("AutoRecord"), AutoRecord},
        {QStringLiteral("RecordDelayTime"), RecordDelayTime},
        {QStringLiteral("SoundAlarmRegionalInvasion"), SoundAlarmRegionalInvasion},
        {QStringLiteral("SoundAlarmCrossBorderAlarm"), SoundAlarmCrossBorderAlarm},
        {QStringLiteral("SoundAlarmMotionDetection_Poly"), SoundAlarmMotionDetection_Poly},
    });
    root.insert(QStringLiteral("WebServer"), QJsonObject{
        {QStringLiteral("EnableWebServer"), EnableWebServer},
        {QStringLiteral("WebServerHost"), WebServerHost},
        {QStringLiteral("RequstTokenAPIEndpoint"), RequstTokenAPIEndpoint},
        {QStringLiteral("RequstTokenAPIClientID"), RequstTokenAPIClientID},
        {QStringLiteral("RequstTokenAPIClientSecret"), RequstTokenAPIClientSecret},
        {QStringLiteral("RequstTokenAPIGrantType"), RequstTokenAPIGrantType},
        {QStringLiteral("NotificationAPIEndpoint"), NotificationAPIEndpoint},
    });
    root.insert(QStringLiteral("LensControl"), QJsonObject{
        {QStringLiteral("LensControl-PeocoD"), LensControlPelcoD},
        {QStringLiteral("LensControl-ITP"), LensControlITP},
    });
    root.insert(QStringLiteral("RendererType"), RendererType);
    root.insert(QStringLiteral("bUSingOutlineText"), bUSingOutlineText);
    root.insert(QStringLiteral("sync"), MarkerSync);
    root.insert(QStringLiteral("maxStyle"), maxStyle);
    root.insert(QStringLiteral("videoZoom"), videoZoom);
    root.insert(QStringLiteral("ScheduledRecordingDir"), ScheduledRecordingDir);
    root.insert(QStringLiteral("enablePlaySettings"), enablePlaySettings);
    QJsonArray play;
    for (const PlayerSettings &r : PlaySettings) {
        play.append(QJsonObject{
            {QStringLiteral("bShowRtsp"), r.bShowRtsp},
            {QStringLiteral("bShowJpg"), r.bShowJpg},
            {QStringLiteral("bShowRawFrame"), r.bShowRawFrame},
            {QStringLiteral("bTransJpgOverTcp"), r.bTransJpgOverTcp},
            {QStringLiteral("bTransRawOverTcp"), r.bTransRawOverTcp},
            {QStringLiteral("bTransTempOverTcp"), r.bTransTempOverTcp},
            {QStringLiteral("nJpgFps"), r.nJpgFps},
            {QStringLiteral("nTempFps"), r.nTempFps},
        });
    }
    root.insert(QStringLiteral("PlaySettings"), play);
    PageSwitches::write(root);
    writeGuiSettingsGroups(root);
    return root;
}

} // namespace

QString guiSettingsFilePath()
{
    return AppPaths::filePath(QStringLiteral("gui.json"));
}

namespace {

// Without usable settings the folders are still set up, so no capture or recording of
// this run is ever saved at the file-system root.
void setUpWithoutFile()
{
    setUpLibraryAndStorage();
    setUpScheduledRecordingDir();
}

void applyRoot(const QJsonObject &root)
{
    readGuiSettingsGroups(root);
    s_LanguageType = Lan_Chinese;
    const QJsonValue language = root.value(QLatin1String("Language"));
    if (language.isString())
        s_LanguageType = languageFromName(language.toString());
    applyLanguage();

    readStorage(root);
    readLibrary(root);
    setUpLibraryAndStorage();
    readLock(root);
    readUnits(root);
    readGroups(root);
    readSingles(root);
    readPlaySettings(root);
    PageSwitches::read(root);
}

} // namespace

void loadGuiSettings()
{
    QJsonObject root;
    if (!readRoot(guiSettingsFilePath(), &root))
        setUpWithoutFile();
    else
        applyRoot(root);
    ProgramSettings::publish();
}

bool loadGuiSettingsFromBytes(const QByteArray &bytes)
{
    QJsonObject root;
    QString why;
    if (!parseRoot(bytes, &root, &why)) {
        logLine(QStringLiteral("Reruvere-VID: gui.json is damaged (") + why
                + QStringLiteral("), built-in settings in force"));
        setUpWithoutFile();
        ProgramSettings::publish();
        return false;
    }
    applyRoot(root);
    ProgramSettings::publish();
    return true;
}

QByteArray guiSettingsFileBytes()
{
    // Qt's JSON text is UTF-8, the encoding of the program's own files.
    return QJsonDocument(buildRoot()).toJson(QJsonDocument::Compact);
}

void saveGuiSettings()
{
    ProgramSettings::publish();
    const QByteArray json = guiSettingsFileBytes();

    const QString path = guiSettingsFilePath();
    // A short write (disk full, size limit) is never committed over the good file.
    QString error;
    if (!AtomicFileWrite::replaceFile(path, json, &error, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        logLine(QStringLiteral("Reruvere-VID: Saving gui.json failed, previous file kept: ") + error);
}
