// Feeds arbitrary bytes to the "gui.json" reader as the file itself, then saves: the reader
// must never crash, and whatever it made of the input must save as a file that reads back
// as a UTF-8 JSON object.
#include "GuiSettingsFile.h"
#include "ProgramSettings.h"
#include "UserTextFile.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct FuzzAppDir
{
    FuzzAppDir()
    {
        qInstallMessageHandler(quiet);
        qputenv("MORAVEL_APP_DIR", dir.path().toLocal8Bit());
    }
    QTemporaryDir dir;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzAppDir app;
    const QString path = guiSettingsFilePath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        if (size)
            file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    resetProgramSettings();
    loadGuiSettings();
    saveGuiSettings();

    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly))
        std::abort();
    // Whatever the input's encoding, the saved file is UTF-8 JSON.
    const QByteArray bytes = saved.readAll();
    if (!UserTextFile::isValidUtf8(bytes) || !QJsonDocument::fromJson(bytes).isObject())
        std::abort();
    return 0;
}
