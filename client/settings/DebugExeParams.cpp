#include "DebugExeParams.h"

#include "AppPaths.h"
#include "AtomicFileWrite.h"
#include "ProgramSettings.h"
#include "UserTextFile.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cctype>

int32_t LogPort = 9526;
float Virtual_Memory_Limit = 1.25f;
QString Kxoi_P_Ip = QStringLiteral("239.255.255.255");
int32_t s_multiCastGroup_port_send = 20007;
int32_t s_multiCastGroup_port_recv = 20008;
bool EnableImageCapture = false;
int32_t AlarmCaptureTime = 30;
bool EnableImageRecord = false;
bool EnablePopup = true;
QString alarmCaptureDir = defaultAlarmCaptureDir();
bool EnableAlarmSound = true;
bool UseLast = false;
QByteArray wop_chartView;
bool wop_history = true;
bool wop_pyranoControl = false;
bool wop_ptz = false;
bool wop_log = false;
int32_t wop_SplitterType = 1;
QMap<int, QString> PlayedDeviceHistory;

namespace {
constexpr int WindowCount = 4;

// The value of a digit of an escape (hex or octal), -1 for other characters.
int escapeDigit(char c, bool hex)
{
    if (c >= '0' && c <= (hex ? '9' : '7'))
        return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return hex && lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Qt decodes a value "@Variant(...)" with its binary stream reader, which a damaged one can
// make allocate without bound and so end the program, on reading and on saving alike. The
// file holds one such value, the float the program writes ("@Variant(\0\0\0\x87...)"); a
// file with any other, or with an escape that can spell the "@" of one, is not used.
bool hasForeignVariant(const QByteArray &bytes)
{
    static const QByteArray tag("@Variant(");
    static const QByteArray floatType("\\0\\0\\0\\x87");
    for (int at = bytes.indexOf(tag); at >= 0; at = bytes.indexOf(tag, at + 1)) {
        const int end = at + tag.size() + floatType.size();
        if (bytes.mid(at + tag.size(), floatType.size()) != floatType
            || (end < bytes.size() && escapeDigit(bytes[end], true) >= 0))
            return true;
    }
    // Escapes as the settings class reads them: "\\" a backslash, "\x" hex digits, "\" octal
    // digits, the character being the low 16 bits of the number.
    for (int i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != '\\')
            continue;
        if (bytes[i + 1] == '\\') {
            ++i;
            continue;
        }
        const bool hex = bytes[i + 1] == 'x' || bytes[i + 1] == 'X';
        const unsigned base = hex ? 16 : 8;
        unsigned value = 0;
        bool digits = false;
        for (int j = hex ? i + 2 : i + 1; j < bytes.size(); ++j) {
            const int d = escapeDigit(bytes[j], hex);
            if (d < 0)
                break;
            digits = true;
            value = (value * base + unsigned(d)) & 0xFFFF;
        }
        if (digits && value == '@')
            return true;
    }
    return false;
}

// Writes `bytes` beside `path` and renames it over `path` only when every byte was written.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    return AtomicFileWrite::replaceFile(path, bytes, nullptr, permissions);
}

// True when the file at `path` reads back with exactly the keys and values of `written`.
bool sameContent(const QSettings &written, const QString &path)
{
    QSettings reread(path, QSettings::IniFormat);
    reread.setIniCodec("UTF-8");
    if (reread.status() != QSettings::NoError)
        return false;
    const QStringList keys = written.allKeys();
    if (reread.allKeys().size() != keys.size())
        return false;
    for (const QString &key : keys)
        if (reread.value(key) != written.value(key))
            return false;
    return true;
}

// True when a text value holds a character outside the Basic Multilingual Plane.
bool hasSurrogates(const QSettings &ini)
{
    const auto outsideBmp = [](const QString &text) {
        for (const QChar c : text)
            if (c.isSurrogate())
                return true;
        return false;
    };
    for (const QString &key : ini.allKeys()) {
        const QVariant value = ini.value(key);
        if (value.userType() == QMetaType::QString && outsideBmp(value.toString()))
            return true;
        if (value.userType() == QMetaType::QStringList)
            for (const QString &item : value.toStringList())
                if (outsideBmp(item))
                    return true;
    }
    return false;
}

QString windowKey(int index)
{
    return QStringLiteral("/Layout/wop_wnd%1").arg(index);
}

void logLine(const QString &text)
{
    qWarning().noquote() << text;
}

bool reportStatus(const QSettings &ini, const char *what)
{
    if (ini.status() == QSettings::NoError)
        return true;
    logLine(QStringLiteral("Reruvere-VID: ") + QLatin1String(what) + QStringLiteral(" debug.ini failed (")
            + (ini.status() == QSettings::AccessError ? QStringLiteral("access") : QStringLiteral("format"))
            + QStringLiteral(" error): ") + ini.fileName());
    return false;
}
}

QString defaultAlarmCaptureDir()
{
    // A Windows installation keeps alarm pictures on drive D:; here that is a folder "D"
    // inside the application folder.
    return AppPaths::filePath(QStringLiteral("D/"));
}

QString DebugExeParams::filePath()
{
    return AppPaths::filePath(QStringLiteral("debug.ini"));
}

void DebugExeParams::load()
{
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        return;
    // The file is UTF-8; one that is not (from a Windows installation) is read as GB18030.
    // The settings class parses values only when asked, so the codec set here applies.
    QFile raw(path);
    const QByteArray bytes = raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray();
    const bool utf8 = !raw.isOpen() || UserTextFile::isValidUtf8(bytes);
    raw.close();
    if (hasForeignVariant(bytes)) {
        logLine(QStringLiteral("Reruvere-VID: Reading debug.ini failed (damaged value): ") + path);
        return;
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec(utf8 ? "UTF-8" : "GB18030");
    if (!reportStatus(ini, "Reading"))
        return;

    LogPort = ini.value(QStringLiteral("/Debug/LogPort"), LogPort).toInt();
    Virtual_Memory_Limit = ini.value(QStringLiteral("/Debug/Virtual_Memory_Limit"), Virtual_Memory_Limit).toFloat();
    Kxoi_P_Ip = ini.value(QStringLiteral("/Device Management/Kxoi-P-Ip"), Kxoi_P_Ip).toString();
    s_multiCastGroup_port_send = ini.value(QStringLiteral("/Device Management/s_multiCastGroup_port_send"),
                                           s_multiCastGroup_port_send).toInt();
    s_multiCastGroup_port_recv = ini.value(QStringLiteral("/Device Management/s_multiCastGroup_port_recv"),
                                           s_multiCastGroup_port_recv).toInt();
    EnableImageCapture = ini.value(QStringLiteral("/Alarm/EnableImageCapture"), false).toBool();
    AlarmCaptureTime = ini.value(QStringLiteral("/Alarm/AlarmCaptureTime"), 30).toInt();
    EnableImageRecord = ini.value(QStringLiteral("/Alarm/EnableImageRecord"), false).toBool();
    // A file without the key keeps the pop-up on, as the built-in value has it.
    EnablePopup = ini.value(QStringLiteral("/Alarm/EnablePopup"), true).toBool();
    alarmCaptureDir = ini.value(QStringLiteral("/Alarm/imageDir"), defaultAlarmCaptureDir()).toString();
    EnableAlarmSound = ini.value(QStringLiteral("/Alarm/EnableAlarmSound"), true).toBool();
    UseLast = ini.value(QStringLiteral("/Layout/UseLast"), false).toBool();
    wop_chartView = ini.value(QStringLiteral("/Layout/wop_chartView"), QByteArray()).toByteArray();
    wop_history = ini.value(QStringLiteral("/Layout/wop_history"), true).toBool();
    wop_pyranoControl = ini.value(QStringLiteral("/Layout/wop_pyranoControl"), false).toBool();
    wop_ptz = ini.value(QStringLiteral("/Layout/wop_ptz"), false).toBool();
    wop_log = ini.value(QStringLiteral("/Layout/wop_log"), false).toBool();
    wop_SplitterType = ini.value(QStringLiteral("/Layout/wop_SplitterType"), 1).toInt();
    for (int i = 0; i < WindowCount; ++i)
        PlayedDeviceHistory.insert(i, ini.value(windowKey(i), QString()).toString());
    ProgramSettings::publish();
}

void DebugExeParams::save()
{
    ProgramSettings::publish();
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        return;

    // QSettings replaces its file even when a write fails midway (disk full), leaving a
    // truncated file. So it edits a private copy; the copy is checked by reading it back
    // and only then put in place with a checked, atomic write.
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly)) {
        logLine(QStringLiteral("Reruvere-VID: Writing debug.ini failed (cannot read it): ") + path);
        return;
    }
    // The copy, and so the file, is UTF-8 even when the old file came from Windows.
    const QByteArray original = UserTextFile::toUtf8(current.readAll());
    current.close();
    if (hasForeignVariant(original)) {
        logLine(QStringLiteral("Reruvere-VID: Writing debug.ini failed (damaged value kept): ") + path);
        return;
    }

    QTemporaryDir workDir;
    const QString copyPath = workDir.filePath(QStringLiteral("debug.ini"));
    if (!workDir.isValid() || !writeFileAtomically(copyPath, original, QFileInfo(path).permissions())) {
        logLine(QStringLiteral("Reruvere-VID: Writing debug.ini failed (no room for a working copy)"));
        return;
    }

    {
        QSettings ini(copyPath, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(QStringLiteral("/Debug/LogPort"), LogPort);
        ini.setValue(QStringLiteral("/Debug/Virtual_Memory_Limit"), QVariant::fromValue(Virtual_Memory_Limit));
        ini.setValue(QStringLiteral("/Alarm/EnableImageCapture"), EnableImageCapture);
        ini.setValue(QStringLiteral("/Alarm/AlarmCaptureTime"), AlarmCaptureTime);
        ini.setValue(QStringLiteral("/Alarm/EnableImageRecord"), EnableImageRecord);
        ini.setValue(QStringLiteral("/Alarm/imageDir"), alarmCaptureDir);
        ini.setValue(QStringLiteral("/Alarm/EnableAlarmSound"), EnableAlarmSound);
        ini.setValue(QStringLiteral("/Alarm/EnablePopup"), EnablePopup);
        ini.setValue(QStringLiteral("/Layout/UseLast"), UseLast);
        ini.setValue(QStringLiteral("/Layout/wop_chartView"), wop_chartView);
        ini.setValue(QStringLiteral("/Layout/wop_history"), wop_history);
        ini.setValue(QStringLiteral("/Layout/wop_pyranoControl"), wop_pyranoControl);
        ini.setValue(QStringLiteral("/Layout/wop_ptz"), wop_ptz);
        ini.setValue(QStringLiteral("/Layout/wop_log"), wop_log);
        ini.setValue(QStringLiteral("/Layout/wop_SplitterType"), wop_SplitterType);
        for (int i = 0; i < WindowCount; ++i)
            ini.setValue(windowKey(i), PlayedDeviceHistory[i]); // a missing entry becomes an empty one
        qDebug() << PlayedDeviceHistory;
        // Through a codec the settings class writes a value one UTF-16 unit at a time and so
        // drops characters outside the BMP; such a file is written with its own "\x" escapes
        // instead (plain ASCII, read back the same).
        if (hasSurrogates(ini))
            ini.setIniCodec(static_cast<QTextCodec *>(nullptr));
        ini.sync();
        if (!reportStatus(ini, "Writing"))
            return;
        if (!sameContent(ini, copyPath)) {
            logLine(QStringLiteral("Reruvere-VID: Writing debug.ini failed (incomplete write), previous file kept"));
            return;
        }
    }

    QFile edited(copyPath);
    if (!edited.open(QIODevice::ReadOnly)) {
        logLine(QStringLiteral("Reruvere-VID: Writing debug.ini failed (working copy unreadable)"));
        return;
    }
    const QByteArray bytes = edited.readAll();
    edited.close();
    if (!writeFileAtomically(path, bytes, QFileInfo(path).permissions()))
        logLine(QStringLiteral("Reruvere-VID: Writing debug.ini failed, previous file kept: ") + path);
}

void DebugExeParams::reset()
{
    LogPort = 9526;
    Virtual_Memory_Limit = 1.25f;
    Kxoi_P_Ip = QStringLiteral("239.255.255.255");
    s_multiCastGroup_port_send = 20007;
    s_multiCastGroup_port_recv = 20008;
    EnableImageCapture = false;
    AlarmCaptureTime = 30;
    EnableImageRecord = false;
    EnablePopup = true;
    alarmCaptureDir = defaultAlarmCaptureDir();
    EnableAlarmSound = true;
    UseLast = false;
    wop_chartView.clear();
    wop_history = true;
    wop_pyranoControl = false;
    wop_ptz = false;
    wop_log = false;
    wop_SplitterType = 1;
    PlayedDeviceHistory.clear();
    ProgramSettings::publish();
}
