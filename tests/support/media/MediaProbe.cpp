/*
 * Runs ffprobe and ffmpeg as child processes and turns what they print into JSON, packet flags or
 * error text. run() hands back output without an exit status, so its callers judge by the text
 * alone; Stream() starts nothing and only searches an object such as Probe() returns.
 */
#include "MediaProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace {
QByteArray run(const QString &program, const QStringList &args, QByteArray *err = nullptr)
{
    QProcess p;
    p.start(program, args);
    // A program killed after three minutes still yields what it had printed by then.
    if (!p.waitForFinished(180000))
        p.kill();
    if (err)
        *err = p.readAllStandardError();
    return p.readAllStandardOutput();
}
}

QJsonObject MediaProbe::Probe(const QString &path, const QStringList &extra)
{
    QStringList args = {"-v", "error", "-of", "json", "-show_streams", "-show_format"};
    args += extra;
    args << path;
    return QJsonDocument::fromJson(run("ffprobe", args)).object();
}

QStringList MediaProbe::PacketFlags(const QString &path, const QString &stream)
{
    const QByteArray out = run("ffprobe", {"-v", "error", "-select_streams", stream, "-show_entries",
                                           "packet=flags", "-of", "csv=p=0", path});
    QStringList flags;
    // csv=p=0 leaves the bare flags on each line; the empty piece after the last newline is
    // skipped.
    for (const QByteArray &line : out.split('\n'))
        if (!line.trimmed().isEmpty())
            flags << QString::fromLatin1(line.trimmed());
    return flags;
}

QString MediaProbe::DecodeErrors(const QString &path)
{
    QByteArray err;
    const QByteArray out = run("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"}, &err);
    return QString::fromUtf8(out + err);
}

QJsonObject MediaProbe::Stream(const QJsonObject &probe, const QString &type)
{
    for (const QJsonValue &s : probe.value("streams").toArray())
        if (s.toObject().value("codec_type").toString() == type)
            return s.toObject();
    return {};
}
