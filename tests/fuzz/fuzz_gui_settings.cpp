// Feeds arbitrary bytes to the "gui.json" reader as the file's contents, then builds the
// file that a save would write: the reader must never crash, and whatever it made of the
// input must save as UTF-8 text that reads back as a JSON object. All in memory, so the
// fuzzer is not held up by file writes.
#include "GuiSettingsFile.h"
#include "ProgramSettings.h"
#include "UserTextFile.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The reader still sets up the library folders in the application folder.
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
    resetProgramSettings();
    loadGuiSettingsFromBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));

    const QByteArray saved = guiSettingsFileBytes();
    // Whatever the input's encoding, the saved file is UTF-8 JSON.
    if (!UserTextFile::isValidUtf8(saved) || !QJsonDocument::fromJson(saved).isObject())
        std::abort();
    return 0;
}
