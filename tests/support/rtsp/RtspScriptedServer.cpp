/*
 * Listens on a free loopback port, cuts the incoming bytes into requests at each blank line and
 * plays back the chunks the script returns. onNewConnection numbers a socket and wires it to
 * onReadyRead, which records a request before it asks the script for the answer. Sockets, buffers
 * and the timers of delayed chunks live on the owning thread's event loop; the request list alone
 * is guarded by m_mutex. The static helpers build answers, and defaultReply puts them together for
 * a whole session.
 */
#include "RtspScriptedServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A null script is replaced by defaultReply, so m_script can be called without a check.
RtspScriptedServer::RtspScriptedServer(Script script)
    : m_script(script ? script : &RtspScriptedServer::defaultReply), m_server(new QTcpServer(this))
{
    m_clock.start();
    // Port 0 lets the system choose a free port, which port() reads back, so servers running side
    // by side do not collide.
    m_server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    connect(m_server, &QTcpServer::newConnection, this, &RtspScriptedServer::onNewConnection);
}

RtspScriptedServer::~RtspScriptedServer() = default;

quint16 RtspScriptedServer::port() const { return m_server->serverPort(); }

QString RtspScriptedServer::url() const
{
    return QStringLiteral("rtsp://127.0.0.1:%1/mainstream").arg(port());
}

QList<RtspScriptedRequest> RtspScriptedServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Filters a copy, so the lock is not held during the comparison. The method must match exactly,
// including case.
QList<RtspScriptedRequest> RtspScriptedServer::requests(const QString &method) const
{
    QList<RtspScriptedRequest> out;
    for (const RtspScriptedRequest &r : requests())
        if (r.method == method)
            out.append(r);
    return out;
}

void RtspScriptedServer::closeConnections()
{
    for (QTcpSocket *s : m_sockets)
        if (s)
            s->disconnectFromHost();
}

void RtspScriptedServer::onNewConnection()
{
    // One newConnection signal may stand for several waiting clients, so the queue is emptied
    // here.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_ids.insert(socket, ++m_connectionCount);
        m_sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_sockets.removeAll(socket);
            m_buffers.remove(socket);
            // This runs inside the socket's own signal, so the delete has to wait for the event
            // loop.
            socket->deleteLater();
        });
    }
}

void RtspScriptedServer::onReadyRead(QTcpSocket *socket)
{
    // One buffer per connection keeps the start of a request that arrives in pieces.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    int end;
    // A read with one and a half requests gives one record and leaves the half for the next
    // readyRead.
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
        RtspScriptedRequest request;
        request.connection = m_ids.value(socket);
        request.text = buffer.left(end + 4);
        buffer.remove(0, end + 4);
        request.atMs = m_clock.elapsed();
        const QList<QByteArray> lines = request.text.split('\n');
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        // value() gives an empty string for a missing word, so a malformed first line is still
        // recorded.
        request.method = QString::fromLatin1(first.value(0));
        request.target = QString::fromLatin1(first.value(1));
        // "CSeq: 3" gives 3, in upper or lower case; without the line cseq stays -1.
        for (const QByteArray &line : lines)
            if (line.toLower().startsWith("cseq:"))
                request.cseq = line.mid(5).trimmed().toInt();
        {
            // The block ends before the script runs: a script that calls requests() would
            // otherwise lock m_mutex twice and hang.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.append(request);
        }
        // Delays add up: chunks with 0, 50 and 30 ms go out 0, 50 and 80 ms after the request.
        int delay = 0;
        // Becomes null when the socket is deleted, so a late timer does nothing.
        QPointer<QTcpSocket> target(socket);
        for (const RtspReplyChunk &chunk : m_script(request)) {
            delay += chunk.delayMs;
            if (delay == 0) {
                socket->write(chunk.bytes);
                if (chunk.close) {
                    // The buffer may be gone once the socket reports the close.
                    socket->disconnectFromHost();
                    // Leaves the whole handler: later chunks and requests still in the buffer get
                    // no answer.
                    return;
                }
                continue;
            }
            QTimer::singleShot(delay, this, [target, bytes = chunk.bytes, close = chunk.close] {
                if (!target)
                    return;
                target->write(bytes);
                if (close)
                    target->disconnectFromHost();
            });
        }
    }
}

QByteArray RtspScriptedServer::answer(int status, const QByteArray &reason, int cseq,
                                      const QList<QByteArray> &headers, const QByteArray &body)
{
    QByteArray out = "RTSP/1.0 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    out += "CSeq: " + QByteArray::number(cseq) + "\r\n";
    for (const QByteArray &h : headers)
        out += h + "\r\n";
    if (!body.isEmpty())
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "\r\n" + body;
    return out;
}

QByteArray RtspScriptedServer::description(bool audio)
{
    QByteArray sdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=Session\r\nt=0 0\r\na=control:*\r\n"
                     "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:trackID=1\r\n";
    if (audio)
        sdp += "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 PCMA/8000\r\na=control:trackID=2\r\n";
    return sdp;
}

QList<RtspReplyChunk> RtspScriptedServer::defaultReply(const RtspScriptedRequest &r)
{
    const QByteArray session = "Session: 5A3F2C;timeout=60";
    if (r.method == QLatin1String("OPTIONS"))
        return one(answer(200, "OK", r.cseq, {"Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN, GET_PARAMETER"}));
    if (r.method == QLatin1String("DESCRIBE"))
        return one(answer(200, "OK", r.cseq, {"Content-Type: application/sdp"}, description(true)));
    // The track is told by the end of the target, which matches the control names in
    // description(). The client_port is fixed, not taken from the request.
    if (r.method == QLatin1String("SETUP")) {
        const bool audio = r.target.endsWith(QLatin1String("trackID=2"));
        const QByteArray ports = audio ? "6972-6973" : "6970-6971";
        const QByteArray ssrc = audio ? "0BADCAFE" : "1A2B3C4D";
        return one(answer(200, "OK", r.cseq,
                          {"Transport: RTP/AVP;unicast;client_port=1-2;server_port=" + ports +
                               ";ssrc=" + ssrc + ";mode=\"PLAY\"",
                           session}));
    }
    // Any other method, such as PLAY or TEARDOWN, gets a plain 200 with the session line.
    return one(answer(200, "OK", r.cseq, {session}));
}
