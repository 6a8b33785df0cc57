#pragma once

// Helpers shared by the file library's and the report strip's tests: a desktop that records
// what it was asked to open or show, and the plain files the library lists.
#include "DesktopShell.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStringList>

namespace librarytest {

// Installed as the program's desktop while it lives; records every request.
class RecordingDesktop : public DesktopShell
{
public:
    RecordingDesktop() { DesktopShell::setInstance(this); }
    ~RecordingDesktop() override { DesktopShell::setInstance(nullptr); }
    bool openFile(const QString &path) override
    {
        calls << QStringLiteral("open ") + path;
        return true;
    }
    bool showInFolder(const QString &path) override
    {
        calls << QStringLiteral("reveal ") + path;
        return true;
    }
    QStringList calls;
};

// A plain 64 x 48 picture of one colour.
inline bool savePlain(const QString &path, QColor colour, const char *format = "JPG")
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format);
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One second of ffmpeg's test pattern (colour bars, never black at the top left).
inline bool makeVideo(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                            QStringLiteral("testsrc=size=160x120:rate=10"), QStringLiteral("-t"),
                                            QStringLiteral("1"), path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

inline bool makePdf(const QString &path)
{
    QPdfWriter pdf(path);
    QPainter painter(&pdf);
    painter.drawText(100, 100, QStringLiteral("library"));
    return painter.end();
}

} // namespace librarytest
