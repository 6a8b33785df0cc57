#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <mutex>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

struct RtspScriptedRequest
{
    int connection = 0; // 1 for the first TCP connection, and so on
    QString method;
    QString target;
    int cseq = -1;
    QByteArray text; // the whole request as received
    qint64 atMs = 0; // since the server started
};

struct RtspReplyChunk
{
    QByteArray bytes;
    int delayMs = 0;   // after the previous chunk
    bool close = false; // the server closes the connection after these bytes
};

// A scripted RTSP responder on 127.0.0.1 (event loop of the thread that owns it): every
// request is recorded and answered with the chunks the script returns, so answers can be
// split, delayed, malformed or missing.
class RtspScriptedServer : public QObject
{
    Q_OBJECT
public:
    using Script = std::function<QList<RtspReplyChunk>(const RtspScriptedRequest &)>;

    explicit RtspScriptedServer(Script script = nullptr);
    ~RtspScriptedServer() override;

    quint16 port() const;
    QString url() const; // rtsp://127.0.0.1:<port>/mainstream
    QList<RtspScriptedRequest> requests() const;
    QList<RtspScriptedRequest> requests(const QString &method) const;
    int connections() const { return m_connectionCount; }
    void closeConnections();

    // An answer with a Content-Length line when it has a body.
    static QByteArray answer(int status, const QByteArray &reason, int cseq,
                             const QList<QByteArray> &headers, const QByteArray &body = QByteArray());
    static QByteArray description(bool audio);
    // The happy-path answer of a camera without authentication.
    static QList<RtspReplyChunk> defaultReply(const RtspScriptedRequest &request);
    static QList<RtspReplyChunk> one(const QByteArray &bytes) { return {RtspReplyChunk{bytes, 0}}; }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);

    Script m_script;
    QTcpServer *m_server;
    QElapsedTimer m_clock;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QTcpSocket *, int> m_ids;
    QList<QTcpSocket *> m_sockets;
    int m_connectionCount = 0;
    mutable std::mutex m_mutex; // std::mutex: visible to ThreadSanitizer
    QList<RtspScriptedRequest> m_requests;
};
