/*
 * Starts the Python device with a record file in a temporary folder and learns its port from the
 * first line it prints. The constructor blocks until that line comes, or up to 30 s for each of
 * its two waits; requests() reads the record file afresh at each call.
 */
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The scriptable HTTP device (http_peer.py) on a loopback port of its own, and what it got.
class HttpPeer
{
public:
    struct Request
    {
        int connection = 0;
        QByteArray head; // up to and with the empty line
        QByteArray body;
    };

    explicit HttpPeer(const QStringList &arguments)
    {
        m_record = m_dir.path() + "/record.jsonl";
        // Only stderr passes through to the test's own; stdout stays readable here for the port
        // line.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(MORAVEL_PYTHON, QStringList{QStringLiteral(MORAVEL_SOURCE_DIR "/tests/support/http/http_peer.py"),
                                                    "--record", m_record} + arguments);
        if (m_process.waitForStarted(30000) && m_process.waitForReadyRead(30000))
            port = m_process.readLine().trimmed().toInt();
    }
    ~HttpPeer()
    {
        // Waiting for the end here means the script is normally gone before m_dir removes its
        // folder.
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    HttpPeer(const HttpPeer &) = delete;
    HttpPeer &operator=(const HttpPeer &) = delete;

    QList<Request> requests() const
    {
        QList<Request> out;
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            out.append(Request{o["conn"].toInt(), o["head"].toString().toLatin1(), o["body"].toString().toLatin1()});
        }
        return out;
    }

    // Stays 0 when the script does not start, prints nothing in time or prints no number.
    int port = 0;

private:
    QTemporaryDir m_dir;
    QString m_record;
    QProcess m_process;
};
