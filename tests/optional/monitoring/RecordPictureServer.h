/*
 * Runs the Python picture server as a child process for as long as the object lives. The
 * constructor blocks until the port is announced on standard output, url() builds addresses from
 * that port, and requests() takes the asked paths from standard error.
 */
#pragma once
// The alarm record tests' picture server (picture_server.py, its made-up PNGs) on a loopback
// port it picks itself; it ends when this object closes its standard input.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

class RecordPictureServer
{
public:
    RecordPictureServer()
    {
        m_process.setProgram(QStringLiteral(MORAVEL_PYTHON));
        m_process.setArguments({QStringLiteral(MORAVEL_SOURCE_DIR "/tests/optional/monitoring/picture_server.py"),
                                QStringLiteral("--until-stdin-closes")});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        QDeadlineTimer deadline(60000);
        // Ends on a port, on the child's exit or after 60 seconds; in the last two cases port()
        // stays 0.
        while (!deadline.hasExpired() && m_port == 0 && m_process.state() != QProcess::NotRunning) {
            if (m_process.canReadLine() || m_process.waitForReadyRead(200)) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("PORT ")))
                    m_port = quint16(line.mid(5).toUInt());
            }
        }
    }
    ~RecordPictureServer()
    {
        m_process.closeWriteChannel();
        // The server gets 10 seconds to end by itself before it is killed.
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    quint16 port() const { return m_port; }
    QString url(const QString &path) const
    {
        // The path must bring its own leading slash.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    // The paths asked so far, in order.
    QStringList requests()
    {
        // Reading empties the process's buffer, so the text is kept in m_log and a later call
        // still returns the earlier paths.
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        QStringList paths;
        for (const QString &line : m_log.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("GET ")))
                paths << line.mid(4);
        return paths;
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_log;
};
