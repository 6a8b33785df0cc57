#pragma once
// ffprobe and ffmpeg as the judges of the recorders' files.
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct MediaProbe
{
    // ffprobe -show_streams -show_format as JSON; empty object when ffprobe fails.
    static QJsonObject Probe(const QString &path, const QStringList &extra = {});
    // The packets' flags of one stream ("K__", "___" ...), in file order.
    static QStringList PacketFlags(const QString &path, const QString &stream);
    // What `ffmpeg -v error -i path -f null -` prints (empty for a clean decode).
    static QString DecodeErrors(const QString &path);
    // First stream of the given codec type ("video", "audio"), or an empty object.
    static QJsonObject Stream(const QJsonObject &probe, const QString &type);
};
