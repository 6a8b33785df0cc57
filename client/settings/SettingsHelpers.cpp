/*
 * Turns settings into the forms the rest of the client uses, and stored texts into setting values
 * and back. applyLanguage settles the language first, logs the system block through logSystemInfo
 * and then picks the text table. The unit and language conversions search small name tables from
 * the top and fall back to a fixed value when nothing matches. Most helpers read the settings
 * variables directly, which ties them to the GUI thread; the alarm delay goes through a snapshot
 * instead.
 */
#include "SettingsHelpers.h"

#include "DuzLanguage.h"

#include <QDebug>
#include <QSysInfo>
#include <QThread>

namespace {
void logLine(const QString &text)
{
    // Without noquote, QDebug would put quotation marks around the text and escape special
    // characters in it.
    qDebug().noquote() << text;
}

struct NamedValue
{
    int value;
    const char *name;
};

// Lan_System has no row, so languageName turns it into the fallback "Chinese(Simplified)", which
// languageFromName reads back as Lan_Chinese.
const NamedValue kLanguages[] = {
    {Lan_Chinese, "Chinese(Simplified)"},
    {Lan_English, "English"},
    {Lan_Russian, "Russian"},
    {Lan_Spanish, "Spanish"},
    {Lan_Korean, "Korean"},
    {Lan_Germany, "Germany"},
};

// The spelling is part of the stored format: "kelvin" gives 2, while "Kelvin" matches no row and
// gives 0.
const NamedValue kTempUnits[] = {
    {0, "Celsius"},
    {1, "Fahrenheit"},
    {2, "kelvin"},
};
}

void applyLanguage()
{
    s_LanguageType = Lan_English;
    const QLocale locale;
    logSystemInfo(locale);
    logLine(QStringLiteral("Reruvere-VID: LanguageType: ") + QString::number(s_LanguageType));
    if (s_LanguageType == Lan_System) {
        switch (locale.language()) {
        case QLocale::Chinese: s_LanguageType = Lan_Chinese; break;
        case QLocale::English: s_LanguageType = Lan_English; break;
        case QLocale::Korean: s_LanguageType = Lan_Korean; break;
        default: break;
        }
    }
    logLine(QStringLiteral("Reruvere-VID: LanguageType: ") + QString::number(s_LanguageType));
    // The type must be final by this point, because it alone decides which table is loaded.
    switch (s_LanguageType) {
    case Lan_Chinese: DuzLanguage::loadChinese(); break;
    case Lan_Russian: DuzLanguage::loadRussian(); break;
    case Lan_Spanish: DuzLanguage::loadSpanish(); break;
    case Lan_Korean: DuzLanguage::loadKorean(); break;
    case Lan_Germany: DuzLanguage::loadGerman(); break;
    default: break; // English is the table itself
    }
}

void logSystemInfo(const QLocale &locale)
{
    const QString rule(50, QLatin1Char('-'));
    for (int i = 0; i < 3; ++i)
        logLine(rule);
    logLine(QStringLiteral("Reruvere-VID: Sys Info:-----------------------------------------"));
    logLine(QStringLiteral("Reruvere-VID: ") + windowsVersionName());
    logLine(QStringLiteral("Reruvere-VID: Local Language: ") + QLocale::languageToString(locale.language())
            + QStringLiteral(" language:") + QString::number(int(locale.language())));
    logLine(QStringLiteral("Reruvere-VID: CPU: ") + QSysInfo::currentCpuArchitecture());
    // The id logged is that of the calling thread, so the label holds only when the main thread
    // makes the call.
    logLine(QStringLiteral("Reruvere-VID: Main Thread ID :0x")
            + QString::number(quintptr(QThread::currentThreadId()), 16));
    logLine(QStringLiteral("Reruvere-VID: Operating system IsLittleEndian :")
            + (isLittleEndianHost() ? QStringLiteral("true") : QStringLiteral("false")));
}

QString windowsVersionNameFor(int winVersion)
{
    // Values without a case give an empty name, which leaves the log line with just its prefix.
    switch (winVersion) {
    case 0x30: return QStringLiteral("Windows XP");
    case 0x40: return QStringLiteral("Windows Server 2003");
    case 0x80: return QStringLiteral("Windows Vista");
    case 0x90: return QStringLiteral("Windows 7");
    case 0xA0: return QStringLiteral("Windows 8");
    case 0xB0: return QStringLiteral("Windows 8.1");
    case 0xC0: return QStringLiteral("Windows 10");
    default: return QString();
    }
}

QString windowsVersionName()
{
#ifdef Q_OS_WIN
    return windowsVersionNameFor(int(QSysInfo::windowsVersion()));
#else
    return QString(); // not Windows: no version in the table
#endif
}

bool isLittleEndianHost()
{
    // Both constants are fixed when the program is built, so nothing is probed at run time.
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian;
}

int32_t temperatureUnitFromName(const QString &name)
{
    for (const NamedValue &u : kTempUnits)
        if (name == QLatin1String(u.name))
            return u.value;
    return 0;
}

QString temperatureUnitName(int32_t unit)
{
    for (const NamedValue &u : kTempUnits)
        if (unit == u.value)
            return QLatin1String(u.name);
    return QStringLiteral("Celsius");
}

int32_t distanceUnitFromName(const QString &name)
{
    if (name == QLatin1String("m"))
        return 0;
    if (name == QLatin1String("ft"))
        return 1;
    // Any other text, the empty one included, counts as metres.
    return 0;
}

LanguageType languageFromName(const QString &name)
{
    for (const NamedValue &l : kLanguages)
        if (name == QLatin1String(l.name))
            return LanguageType(l.value);
    return Lan_System;
}

QString languageName(LanguageType language)
{
    for (const NamedValue &l : kLanguages)
        if (int(language) == l.value)
            return QLatin1String(l.name);
    return QStringLiteral("Chinese(Simplified)");
}

bool useVideoTileRendering()
{
    return true;
}

bool isNonOpenGLRenderer()
{
    // Type 0 and 1 give true, 2 gives false.
    return RendererType < 2;
}

int32_t ioAlarmDelaySeconds()
{
    static const int32_t seconds[] = {0, 5, 10, 30, 60, 120, 300, 600};
    // The snapshot makes this callable from a worker thread, which must not read the global
    // nIoDelayIndex itself.
    const int32_t index = ProgramSettings::snapshot()->nIoDelayIndex;
    // The range test comes before the array access and keeps it in bounds: index 3 gives 30
    // seconds, 8 or -1 gives 0.
    return (index >= 1 && index <= 7) ? seconds[index] : 0;
}

void mainStartupHook()
{
}
