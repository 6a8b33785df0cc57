#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs Debian's sqlite3 shell on a database with SQL on its standard input; the output, or a
// test failure text in `error` when the shell did not end well.
inline QByteArray runSqlite(const QString &database, const QString &sql, const QStringList &options = {},
                            QString *error = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), QStringList(options) << QStringLiteral("-batch") << database);
    if (!p.waitForStarted(30000)) {
        if (error)
            *error = QStringLiteral("sqlite3 did not start");
        return {};
    }
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (error && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
        *error = QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError());
    return p.readAllStandardOutput();
}

// Lines of a text with CR LF or LF ends, without the empty last one.
inline QStringList textLines(const QByteArray &text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
