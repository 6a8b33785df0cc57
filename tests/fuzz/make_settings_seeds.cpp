// Writes the seed corpora of the settings fuzz targets with the program's own writers: the
// credential store, "debug.ini", the secret-holding groups of "gui.json" and the preset
// markers, secrets protected with the fixed key of the targets.
//   make_settings_seeds OUTPUT_FOLDER   (one folder per target is made inside it)
#include "CredentialStore.h"
#include "DebugExeParams.h"
#include "GuiSettingsFile.h"
#include "GuiSettingsGroups.h"
#include "PresetMarkers.h"
#include "ProgramSettings.h"
#include "SecretProtector.h"
#include "SettingsFuzzFixture.h"
#include "SystemConfig.h"
#include "WebPushSettings.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdio>

namespace {

// Fills four corpus folders, one block of main for each: a block sets known values, lets the
// program's own code write its file, reads that file back and stores the bytes under a seed name.
// Further seeds are made by altering those bytes: cut short, extended, or with a secret exchanged.
// The debug, GUI and marker settings are shared by the whole process, so their blocks reset or
// clear them before and after use. Results are gathered in one flag that becomes the exit code.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is made first, since opening a file does not create its parents; mkpath also succeeds
// when the folder exists. Truncate drops longer content left by an earlier run. A short write
// counts as a failure, and a failure is named on stderr.
bool put(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder + "/" + name);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", qPrintable(folder), qPrintable(name));
        return false;
    }
    return true;
}

// The casts to uint16_t wrap modulo 65536, so callers stay within 0 to 65535.
PointInfo point(int index, int x, int y)
{
    PointInfo p;
    p.index = index;
    p.spot.stPt = {uint16_t(x), uint16_t(y)};
    return p;
}

LineInfo line(int index, int x1, int y1, int x2, int y2)
{
    LineInfo l;
    l.index = index;
    l.line.StartPt = {uint16_t(x1), uint16_t(y1)};
    l.line.EndPt = {uint16_t(x2), uint16_t(y2)};
    return l;
}

RectInfo box(int index, int x1, int y1, int x2, int y2)
{
    RectInfo r;
    r.index = index;
    r.box.TopLeft = {uint16_t(x1), uint16_t(y1)};
    r.box.DownRight = {uint16_t(x2), uint16_t(y2)};
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_settings_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    SettingsFuzzFixture f;
    // "ok &=" evaluates its right side even when ok is already false, so one failed seed does not
    // stop the later ones; "&&" would skip them.
    bool ok = true;

    // The credential store.
    {
        // The store's two callbacks hold this object by reference, so it is declared first and
        // destroyed last.
        SecretProtector protector(f.keyPath());
        const QString path = f.path(QStringLiteral("Moravel/credentials.json"));
        CredentialStore store(
            path, [&](const QString &plain) { return protector.protect(plain); },
            [&](const QString &text, QString *plain) { return protector.unprotect(text, plain); });
        const QString folder = out + "/fuzz_credential_store";
        ok &= store.store(QStringLiteral("IntelligentMonitoring/database"), QStringLiteral("db-pass"));
        ok &= put(folder, "one-entry.json", readAll(path));
        ok &= store.store(QStringLiteral("mail"), QStringLiteral("m\u00e4il-secret"));
        ok &= store.store(QStringLiteral("ftp"), QStringLiteral("x"));
        const QByteArray three = readAll(path);
        ok &= put(folder, "three-entries.json", three);
        // Multiplying before dividing keeps the integer result: 100 bytes give left(66), while
        // size * (2 / 3) would give 0.
        ok &= put(folder, "cut-short.json", three.left(three.size() * 2 / 3));
    }

    // "debug.ini": written into an existing file only.
    {
        const QString folder = out + "/fuzz_debug_ini";
        f.write(QStringLiteral("debug.ini"), nullptr, 0);
        // Reset before the first save, so that "defaults.ini" holds default values.
        DebugExeParams::reset();
        DebugExeParams::save();
        ok &= put(folder, "defaults.ini", readAll(DebugExeParams::filePath()));
        LogPort = 9123;
        Virtual_Memory_Limit = 3.5f;
        EnableImageCapture = true;
        AlarmCaptureTime = 12;
        alarmCaptureDir = QStringLiteral("/srv/\u62a5\u8b66/");
        UseLast = true;
        // The explicit length 9 takes in the literal's closing zero after its 8 bytes. The value
        // thus holds control bytes, a byte that is not UTF-8 and a NUL, at which a constructor
        // without a length would stop.
        wop_chartView = QByteArray("\x01\x02state\xff", 9);
        wop_SplitterType = 2;
        PlayedDeviceHistory.insert(0, QStringLiteral("192.0.2.10"));
        PlayedDeviceHistory.insert(3, QStringLiteral("192.0.2.13"));
        DebugExeParams::save();
        const QByteArray set = readAll(DebugExeParams::filePath());
        ok &= put(folder, "values.ini", set);
        // A hand-edited file with the multicast parameters the program only reads.
        ok &= put(folder, "device-management.ini",
                  set + "\n[Device%20Management]\nKxoi-P-Ip=239.255.255.250\ns_multiCastGroup_port_send=20007\n"
                        "s_multiCastGroup_port_recv=20008\n");
        // Puts the shared settings back, so the values above do not reach the blocks below.
        DebugExeParams::reset();
    }

    // The groups of "gui.json" that hold secrets.
    {
        const QString folder = out + "/fuzz_gui_secret_groups";
        resetProgramSettings();
        WebPushSettings push;
        push.enabled = true;
        push.baseUrl = QStringLiteral("https://push.example.test:8443");
        push.clientSecret = QStringLiteral("secret-of-the-seed");
        push.store();
        setGuiSettingsGroup(QStringLiteral("ThermalRadar"),
                            QJsonObject{{QStringLiteral("User"), QStringLiteral("radar")},
                                        {QStringLiteral("Password"), QStringLiteral("r4dar!")}});
        const QByteArray file = guiSettingsFileBytes();
        ok &= put(folder, "protected.json", file);
        // The secret as the group holds it; it serves as the search text in the file's bytes
        // below.
        const QString kept = guiSettingsGroup(QStringLiteral("WebPush")).value(QStringLiteral("ClientSecret")).toString();
        // As edited by hand: the secret in clear, which the next save protects.
        QByteArray clear = file;
        // replace() changes the array in place and returns it, hence the copy: file stays as
        // written for the next seed.
        ok &= put(folder, "clear-secret.json", clear.replace(kept.toUtf8(), "typed-in-clear"));
        // Protected with another key: the default is used.
        QByteArray other = file;
        // Twelve leading bytes are exchanged for twelve others, so the text keeps its length and
        // its tail.
        ok &= put(folder, "other-key.json", other.replace(kept.toUtf8().left(12), "enc1:AAAAAAA"));
        resetProgramSettings();
    }

    // The preset markers.
    {
        const QString folder = out + "/fuzz_preset_markers";
        s_presetMarkersMap.clear();
        PresetMarkers one;
        one.vecPointInfo = {point(0, 10, 20), point(1, 383, 287)};
        one.vecLineInfo = {line(0, 0, 0, 100, 50)};
        one.vecRectInfo = {box(0, 5, 5, 60, 40), box(1, 70, 10, 200, 120)};
        // The first use of a key creates its inner map. This address gets two entries, 1 and 7,
        // and the next address one.
        s_presetMarkersMap[QStringLiteral("192.0.2.10")][1] = one;
        PresetMarkers two;
        two.vecPointInfo = {point(3, 65535, 0)};
        s_presetMarkersMap[QStringLiteral("192.0.2.10")][7] = two;
        s_presetMarkersMap[QStringLiteral("192.0.2.11")][2] = one;
        SystemConfig::savePresetMarkers();
        ok &= put(folder, "two-cameras.xml", readAll(SystemConfig::presetMarkersPath()));
        // Without this clear, the second file would also carry the markers of the first two
        // addresses.
        s_presetMarkersMap.clear();
        s_presetMarkersMap[QStringLiteral("192.0.2.12")][1] = two;
        SystemConfig::savePresetMarkers();
        ok &= put(folder, "one-point.xml", readAll(SystemConfig::presetMarkersPath()));
        s_presetMarkersMap.clear();
    }
    return ok ? 0 : 1;
}
