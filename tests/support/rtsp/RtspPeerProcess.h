#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

// The GStreamer RTSP server launcher (tests/sim/rtsp_server.py) run as a child process:
// its port, and the requests and answers it records with --record.
class RtspPeerProcess
{
public:
    ~RtspPeerProcess();

    // Starts the launcher and waits for its "PORT n" line; false (with the reason in
    // error()) when it could not start.
    bool start(const QStringList &arguments, int timeoutMs = 20000);
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

    // Every record printed so far (requests: dir "req"; answers: dir "resp").
    QList<QJsonObject> records();
    QList<QJsonObject> requests(const QString &method = QString());
    // Pictures the encoder has handed on so far (with --count-frames).
    int framesSent();
    // How often the server was started again on its port after GStreamer's known abort.
    int restarts();

    void kill(); // ends the server at once, as a crashed camera would

    // "running", or how the server ended and the end of what it wrote to stderr: for the
    // message of a test that lost its peer.
    QString state();

private:
    void drain();

    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QByteArray m_partial;
    QList<QJsonObject> m_records;
};
