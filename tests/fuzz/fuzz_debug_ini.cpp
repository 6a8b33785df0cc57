// Feeds arbitrary bytes to the "debug.ini" reader as the file, UTF-8 or not: the encoding
// test, the INI parser and the values read into the program's variables. Nothing may crash,
// leak or read outside the file. (Writing goes through synced working copies, a few dozen a
// second: it is left to the tests.)
#include "DebugExeParams.h"
#include "SettingsFuzzFixture.h"

#include <QDateTime>

#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SettingsFuzzFixture f;
    static const bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;
    static qint64 stamp = 1000000000000;
    f.write(QStringLiteral("debug.ini"), data, size);
    // A new time on every input: the settings class reads a file again only when its size
    // or time changed.
    {
        QFile file(DebugExeParams::filePath());
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(stamp += 1000), QFileDevice::FileModificationTime);
    }
    DebugExeParams::reset();
    DebugExeParams::load();
    return 0;
}
