#include "RtspThread.h"

#include "FFmpegStreamInput.h"
#include "NetworkHelpers.h"
#include "RtspAuthChallenge.h"
#include "RtspAuthorization.h"
#include "RtspResponse.h"
#include "RtspSessionDescription.h"
#include "RtspStreamSink.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QTcpSocket>

namespace {
const int kScratchBytes = 1024 * 1024;
const int kWriteStepMs = 10; // while a request waits in the socket's write buffer
const QString kPrefix = QStringLiteral("Reruvere-VID: ");
} // namespace

RtspThread::RtspThread(QObject *parent) : QThread(parent) {}

RtspThread::~RtspThread()
{
    m_run.store(false);
    m_stopWakeup.wake();
    joinBeforeDestruction(*this, m_timing.stopWaitMs, "RtspThread");
    m_connected = false;
    m_playing = false;
    m_run = false;
    m_params.device.reset();
}

void RtspThread::SetConnectParams(const ConnectParams &params)
{
    m_params = params;
    m_streamMode = m_params.device ? m_params.device->streamMode() : 0;
}

void RtspThread::BeginRTSP()
{
    if (m_run.load())
        return;
    if (isRunning() && !stopThreadWithin(*this, m_timing.stopWaitMs, "RtspThread"))
        return; // the last run still ends: no second one beside it
    m_run = true;
    m_autoReconnect = true;
    m_audioTrack = false;
    m_connected = false;
    m_playing = false;
    start(QThread::InheritPriority);
}

void RtspThread::RequestStop()
{
    m_run.store(false);
    m_stopWakeup.wake();
}

void RtspThread::StopRTSP()
{
    RequestStop();
    if (!stopThreadWithin(*this, m_timing.stopWaitMs, "RtspThread"))
        return;
    m_connected = false;
    m_playing = false;
    m_run = false;
}

bool RtspThread::IsPlayingDevice(const QString &url) const
{
    return m_run.load() && url == m_params.streamUrl;
}

QString RtspThread::basicAuthorization(const QString &user, const QString &password)
{
    return RtspAuthorization::basicLine(user, password);
}

QString RtspThread::urlForLog(const QString &url)
{
    const int scheme = url.indexOf(QStringLiteral("://"));
    if (scheme < 0)
        return url;
    const int hostStart = scheme + 3;
    int end = url.indexOf(QLatin1Char('/'), hostStart);
    if (end < 0)
        end = url.size();
    const int at = url.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < hostStart)
        return url;
    return url.left(hostStart) + url.mid(at + 1);
}

void RtspThread::log(const QString &text) const
{
    qDebug().noquote() << text;
}

void RtspThread::slot_disconnect()
{
    socketDisconnected(m_generation.load());
}

void RtspThread::socketDisconnected(quint64 generation)
{
    log(kPrefix + m_params.host + QStringLiteral(" RTSP Tcp disconnect"));
    // Only the connection that is current ends the receive loop; a late notice of an
    // earlier connection must not end the next one.
    if (generation == m_generation.load())
        m_disconnected = true;
    emit rtspDisConnect();
}

void RtspThread::slot_connect()
{
    m_connected = true;
    emit rtspConnectSuccess();
}

void RtspThread::SocketErrorOccurr(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::SocketTimeoutError)
        return;
    emit siganlRtspError(error);
    if (error == QAbstractSocket::RemoteHostClosedError)
        log(kPrefix + m_params.host + QStringLiteral(" [Error] RTSP RemoteHostClosedError"));
    else if (error == QAbstractSocket::HostNotFoundError)
        log(kPrefix + m_params.host + QStringLiteral(" [Error] RTSP HostNotFoundError"));
    else if (error == QAbstractSocket::NetworkError)
        log(kPrefix + m_params.host + QStringLiteral(" [Error] RTSP NetworkError"));
}

bool RtspThread::sleepWhileRunning(int stepMs, int turns)
{
    return pauseWhileRunning(qint64(qMax(0, stepMs)) * qMax(0, turns));
}

bool RtspThread::pauseWhileRunning(qint64 ms)
{
    QElapsedTimer paused;
    paused.start();
    for (qint64 left = ms; m_run.load() && left > 0; left = ms - paused.elapsed())
        m_stopWakeup.wait(int(left));
    return m_run.load();
}

void RtspThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    log(kPrefix + m_params.host + QStringLiteral(" RTSP Task In ") +
        QString::number(quintptr(QThread::currentThreadId())) + QLatin1Char(' ') +
        urlForLog(m_params.streamUrl));

    if (IsFFmpegMode()) {
        FFmpegStreamInput input(*this);
        input.run();
    } else {
        QTcpSocket socket;
        // The notice goes to the owner's thread; it carries the connection it belongs to.
        connect(&socket, &QTcpSocket::disconnected, &socket, [this] {
            const quint64 generation = m_generation.load();
            QMetaObject::invokeMethod(
                this, [this, generation] { socketDisconnected(generation); }, Qt::QueuedConnection);
        }, Qt::DirectConnection);
        m_scratch.resize(kScratchBytes + 1);
        while (m_run.load())
            connectionAttempt(socket);
        socket.abort();
        m_scratch = QByteArray();
        m_pending.clear();
    }

    m_run = false;
    m_disconnected = false;
    log(kPrefix + m_params.host + QStringLiteral(" RTSP Task Out "));
}

void RtspThread::connectionAttempt(QTcpSocket &socket)
{
    const QString &host = m_params.host;
    log(kPrefix + host + QStringLiteral(" Rtsp Ready Connect..."));
    m_connected = false;
    m_playing = false;
    ++m_generation;
    m_pending.clear();
    m_session.clear();
    m_sessionTimeout = 0;
    m_descriptionRead = false;

    socket.connectToHost(host, quint16(m_params.rtspPort), QIODevice::ReadWrite,
                         QAbstractSocket::AnyIPProtocol);
    // The connect wait is taken in slices so that a stop is not held up by it.
    const bool connected = waitForConnectedWhile(socket, m_timing.connectWaitMs, [this] { return m_run.load(); });
    m_connected = connected;

    if (!connected) {
        log(kPrefix + host + QStringLiteral(" [error] Rtsp Connect Failure"));
        sleepWhileRunning(m_timing.connectFailSleepMs, m_timing.connectFailSleepTurns);
    } else {
        emit rtspConnectSuccess();
        if (socket.isValid()) {
            m_digest = false;
            m_basic = false;
            m_cseq = 0;
            if (setUpSession(socket)) {
                receiveLoop(socket);
                sendRequest(&socket, CMDTyp_TEARDOWN);
            } else if (!m_session.isEmpty() && socket.state() == QAbstractSocket::ConnectedState) {
                // A set-up that failed after SETUP leaves a session on the server; end it
                // rather than leave one behind on every retry.
                sendRequest(&socket, CMDTyp_TEARDOWN);
            }
        }
    }

    sleepWhileRunning(m_timing.pauseSleepMs, m_timing.pauseTurns);
    socket.close();
    socket.abort();
}

bool RtspThread::setUpSession(QTcpSocket &socket)
{
    const QString &host = m_params.host;

    // OPTIONS, once more with credentials when it was answered with a challenge.
    if (!sendRequest(&socket, CMDTyp_OPTIONS) || !parseResponse(&socket, CMDTyp_OPTIONS))
        return false;
    if (m_digest || m_basic) {
        if (!sendRequest(&socket, CMDTyp_OPTIONS) || !parseResponse(&socket, CMDTyp_OPTIONS))
            return false;
    }

    // DESCRIBE; repeated with credentials when its answer was the first challenge.
    m_audioTrack = false;
    if (!sendRequest(&socket, CMDTyp_DESCRIBE))
        return false;
    const bool describeAuthorised = m_lastRequestAuthorised;
    if (!parseResponse(&socket, CMDTyp_DESCRIBE)) {
        log(QStringLiteral("RecvRtspData CMDTyp_DESCRIBE 1 break"));
        return false;
    }
    if (!describeAuthorised && (m_digest || m_basic)) {
        if (!sendRequest(&socket, CMDTyp_DESCRIBE) || !parseResponse(&socket, CMDTyp_DESCRIBE))
            return false;
    }
    if (!m_descriptionRead)
        return false; // no description, nothing to set up

    m_videoServerRtpPort = 0;
    m_videoServerRtcpPort = 0;
    if (!sendRequest(&socket, CMDTyp_SETUP) || !parseResponse(&socket, CMDTyp_SETUP))
        return false;
    if (m_audioTrack) {
        if (!sendRequest(&socket, CMDTyp_SETUP_AUDIO) ||
            !parseResponse(&socket, CMDTyp_SETUP_AUDIO))
            return false;
    }

    emit signal_Passfirewall(m_videoServerRtpPort, m_videoServerRtcpPort);
    if (!sendRequest(&socket, CMDTyp_PLAY) || !parseResponse(&socket, CMDTyp_PLAY))
        return false;
    log(kPrefix + host + QStringLiteral(" Rtsp Connect Success"));
    m_disconnected = false;
    m_playing = true;
    return true;
}

void RtspThread::receiveLoop(QTcpSocket &socket)
{
    // A server that announces a session time-out shorter than twice the keep-alive period
    // gets its keep-alive at half its time-out, so the session does not expire.
    const qint64 timeoutPeriodMs = m_sessionTimeout > 0 ? qint64(m_sessionTimeout) * 500 : 0;
    const qint64 keepAlivePeriodMs = timeoutPeriodMs > 0 ? qMin(qint64(m_timing.keepAliveMs), timeoutPeriodMs)
                                                         : qint64(m_timing.keepAliveMs);
    // Answers arriving from here on belong to keep-alives.
    const int lastSetUpCseq = m_cseq;
    QElapsedTimer sinceKeepAlive;
    sinceKeepAlive.start();
    while (m_run.load() && !m_disconnected.load() &&
           socket.state() == QAbstractSocket::ConnectedState) {
        // A request still in the socket's write buffer (the peer not reading) is pushed out
        // in short steps, as nothing else here writes it.
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(0);
        // One wait: bytes on the connection, the keep-alive's time or a stop ends it. Bytes
        // the socket holds already are used first.
        if (socket.bytesAvailable() <= 0) {
            qint64 waitMs = keepAlivePeriodMs - sinceKeepAlive.elapsed();
            if (socket.bytesToWrite() > 0)
                waitMs = qMin(waitMs, qint64(kWriteStepMs));
            // The readiness comes from the descriptor; waitForReadyRead(0) then moves what
            // arrived into the socket's buffer (or finds the connection closed).
            if (waitMs > 0 && m_stopWakeup.waitReadable(int(socket.socketDescriptor()), int(waitMs)))
                socket.waitForReadyRead(0);
        }
        if (socket.bytesAvailable() > 0) {
            bool closed = false;
            while (socket.bytesAvailable() > 0) {
                const qint64 n = socket.read(m_scratch.data(), kScratchBytes);
                if (n <= 0) {
                    closed = n < 0;
                    break;
                }
                m_pending.append(m_scratch.constData(), int(n));
            }
            // A keep-alive refused, or a session the server no longer knows, means the
            // video has stopped or is about to: start over rather than look alive.
            if (closed || !keepAliveAnswersAccepted(lastSetUpCseq))
                break;
        }
        if (sinceKeepAlive.elapsed() >= keepAlivePeriodMs) {
            if (!sendRequest(&socket, CMDTyp_GET_PARAMETER)) {
                log(kPrefix + m_params.host + QStringLiteral("Rtsp Heart Break Failure"));
                break;
            }
            sinceKeepAlive.restart();
        }
    }
    m_playing = false;
}

bool RtspThread::keepAliveAnswersAccepted(int lastSetUpCseq)
{
    while (!m_pending.isEmpty()) {
        RtspResponse response;
        int consumed = 0;
        const RtspResponse::Parse result = response.parse(m_pending, &consumed);
        if (result == RtspResponse::Parse::Incomplete) {
            m_pending.remove(0, consumed);
            return true;
        }
        if (result == RtspResponse::Parse::Malformed) {
            log(kPrefix + m_params.host + QStringLiteral(" RTSP answer not understood, dropped"));
            m_pending.clear();
            return true;
        }
        m_pending.remove(0, consumed);
        if (result == RtspResponse::Parse::Interleaved)
            continue;
        if (response.cseq() >= 0 && response.cseq() <= lastSetUpCseq)
            continue; // a late answer to the set-up
        const int status = response.statusCode();
        if (status == 401 || status == 454) {
            log(kPrefix + m_params.host + QStringLiteral(" Rtsp Heart Break Refused ") +
                QString::number(status));
            return false;
        }
        // Other answers (some cameras do not implement GET_PARAMETER) leave the session be.
    }
    return true;
}

bool RtspThread::sendRequest(QTcpSocket *socket, RtspCmdType kind)
{
    RtspRequestState state;
    state.url = m_params.streamUrl;
    state.userName = m_params.userName;
    state.password = m_params.password;
    state.localRtpPort = m_params.localRtpPort;
    state.cseq = ++m_cseq;
    state.session = m_session;
    state.videoControl = m_videoControl;
    state.audioControl = m_audioControl;
    state.digest = m_digest;
    state.basic = m_basic;
    state.realm = m_realm;
    state.nonce = m_nonce;
    m_lastRequestAuthorised = m_digest || m_basic;

    const QByteArray bytes = RtspRequestBuilder::build(kind, state);
    if (socket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (socket->write(bytes) != bytes.size())
        return false;
    socket->flush();
    if (kind == CMDTyp_TEARDOWN) {
        // The socket is closed right after; let the request leave first.
        QElapsedTimer t;
        t.start();
        while (socket->bytesToWrite() > 0 && t.elapsed() < m_timing.teardownWriteWaitMs)
            if (!socket->waitForBytesWritten(20))
                break;
    }
    return true;
}

bool RtspThread::parseResponse(QTcpSocket *socket, RtspCmdType kind)
{
    for (int turn = 0; turn < m_timing.answerTurns && m_run.load();) {
        // Use what has arrived: skip interleaved frames and answers to earlier requests.
        while (!m_pending.isEmpty()) {
            RtspResponse response;
            int consumed = 0;
            const RtspResponse::Parse result = response.parse(m_pending, &consumed);
            if (result == RtspResponse::Parse::Incomplete) {
                m_pending.remove(0, consumed);
                break;
            }
            if (result == RtspResponse::Parse::Malformed) {
                log(kPrefix + m_params.host + QStringLiteral(" RTSP answer not understood, dropped"));
                m_pending.clear();
                return false;
            }
            m_pending.remove(0, consumed);
            if (result == RtspResponse::Parse::Interleaved)
                continue;
            // An answer to an earlier request (one given up on) is not this request's.
            if (response.cseq() >= 0 && response.cseq() < m_cseq)
                continue;
            return judgeResponse(response, kind);
        }
        if (!socket->waitForReadyRead(m_timing.answerWaitMs)) {
            ++turn;
            if (socket->state() != QAbstractSocket::ConnectedState && socket->bytesAvailable() <= 0)
                return false;
            continue;
        }
        const QByteArray chunk = socket->readAll();
        if (chunk.isEmpty())
            return false;
        m_pending += chunk;
        ++turn;
    }
    return false;
}

bool RtspThread::judgeResponse(const RtspResponse &response, RtspCmdType kind)
{
    const int status = response.statusCode();
    switch (kind) {
    case CMDTyp_OPTIONS:
    case CMDTyp_DESCRIBE:
        if (status == 401) {
            // A challenge to a request that already carried credentials means they were
            // refused.
            if (m_lastRequestAuthorised)
                return false;
            return readChallenge(response);
        }
        if (status != 200)
            return false;
        if (kind == CMDTyp_DESCRIBE) {
            RtspSessionDescription description;
            if (!description.parse(response.body()))
                return false;
            m_videoControl = description.videoControl();
            if (description.hasAudio()) {
                m_audioControl = description.audioControl();
                m_audioTrack = true;
            }
            m_descriptionRead = true;
        }
        return true;
    case CMDTyp_SETUP:
    case CMDTyp_SETUP_AUDIO:
        return status == 200 && readSetupAnswer(response, kind);
    case CMDTyp_PLAY:
    case CMDTyp_GET_PARAMETER:
        return status == 200;
    case CMDTyp_TEARDOWN:
        return status == 200;
    }
    return false;
}

bool RtspThread::readChallenge(const RtspResponse &response)
{
    const RtspAuthChallenge challenge = RtspAuthChallenge::parse(response.headers("WWW-Authenticate"));
    if (challenge.hasDigest()) {
        m_realm = challenge.realm();
        m_nonce = challenge.nonce();
        m_digest = true;
        return true;
    }
    if (challenge.digestUnreadable())
        log(kPrefix + QStringLiteral("RTSP sscanf error ") + QStringLiteral("WWW-Authenticate: ") +
            QString::fromUtf8(challenge.digestHeader()));
    if (m_digest)
        return false;
    if (challenge.hasBasic()) {
        m_basic = true;
        return true;
    }
    return false;
}

bool RtspThread::readSetupAnswer(const RtspResponse &response, RtspCmdType kind)
{
    QString session;
    int timeout = 0;
    if (!response.session(&session, &timeout))
        return false;
    m_session = session;
    if (timeout > 0 && (m_sessionTimeout == 0 || timeout < m_sessionTimeout))
        m_sessionTimeout = timeout;

    const QString ssrc = response.ssrc();
    int rtp = 0;
    int rtcp = 0;
    const bool ports = response.serverPorts(&rtp, &rtcp);
    if (kind == CMDTyp_SETUP) {
        m_videoSsrc = ssrc;
        if (!ssrc.isEmpty() && m_ring)
            m_ring->SetSSRC(ssrc);
        if (ports) {
            m_videoServerRtpPort = rtp;
            m_videoServerRtcpPort = rtcp;
            log(kPrefix + QStringLiteral("RTSP UDP ServerPort ") + QString::number(rtp) +
                QLatin1Char(' ') + QString::number(rtcp));
        }
    } else if (ports) {
        m_audioServerRtpPort = rtp;
        m_audioServerRtcpPort = rtcp;
        log(kPrefix + QStringLiteral("RTSP UDP ServerPort Audio: ") + QString::number(rtp) +
            QLatin1Char(' ') + QString::number(rtcp));
        emit signal_EnableAudio(rtp, rtcp);
    }
    return true;
}
