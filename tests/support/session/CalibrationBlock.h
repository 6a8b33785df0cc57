#pragma once
// The calibration block the builder tool makes for preset "b-simple", for tests that feed a
// session or the camera simulator. The including target defines MT_BLOCK_GEN (the tool).
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

namespace SessionTest {

// Writes the block to `path` (the simulator sends it from there) and returns its bytes;
// empty when the tool fails.
inline QByteArray writeCalibrationBlock(const QString &path)
{
    if (QProcess::execute(MT_BLOCK_GEN, {"b-simple", path}) != 0)
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace SessionTest
