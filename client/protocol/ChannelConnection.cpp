#include "ChannelConnection.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "ReplyFrameAssembler.h"
#include "TransFrameHeader.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

#define LOG qDebug().noquote()

bool ChannelConnection::clearRunFlag()
{
    // Under the loop's lock, so a loop about to start sees the flag or gets the quit.
    std::lock_guard<std::mutex> lock(m_loopMutex);
    const bool was = m_runFlag.exchange(false);
    if (m_loop)
        QMetaObject::invokeMethod(m_loop, "quit", Qt::QueuedConnection);
    return was;
}

bool ChannelConnection::enqueue(const char *frame, int length)
{
    if (!m_sendQueue.WritePacket(frame, length))
        return false;
    wake();
    return true;
}

bool ChannelConnection::writeRaw(const char *data, int length)
{
    if (!data || length <= 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_rawMutex);
        m_rawBlock.append(data, length);
    }
    wake();
    return true;
}

void ChannelConnection::wake()
{
    if (m_wakePending.exchange(true))
        return;
    std::lock_guard<std::mutex> lock(m_loopMutex);
    if (!m_loop) {
        m_wakePending.store(false);
        return;
    }
    QMetaObject::invokeMethod(
        m_loop,
        [this] {
            m_wakePending.store(false);
            if (m_onWake)
                m_onWake();
        },
        Qt::QueuedConnection);
}

void ChannelConnection::run(const ChannelTiming &t, const Hooks &hooks)
{
    m_connected.store(false);
    m_sendQueue.clear();

    std::unique_ptr<ReplyFrameAssembler> assembler(new ReplyFrameAssembler);
    const bool assemblerReady = assembler->init() == 0;
    std::vector<char> readBuffer(kReadChunk);
    std::vector<char> replyBuffer(TRANS_FRAME_HEADER::kMaxMessage);
    const qint64 pauseMs = qint64(t.retryPauseSteps) * t.retryStepMs;

    QEventLoop loop;
    std::unique_ptr<QTcpSocket> socket(new QTcpSocket);
    QTimer connectWait;   // the whole wait for one connection
    QTimer nextAttempt;   // the pause before the next attempt (0 after a break)
    QTimer heartBeat;     // the heart-beat grid
    QTimer sendGap;       // least time between two queued frames
    // Precise: a coarse timer may fire up to 5 % early, and the pauses and the grid are
    // lower bounds.
    for (QTimer *timer : {&connectWait, &nextAttempt, &heartBeat, &sendGap})
        timer->setTimerType(Qt::PreciseTimer);
    for (QTimer *timer : {&connectWait, &nextAttempt, &sendGap})
        timer->setSingleShot(true);

    enum class Phase { Idle, Connecting, Connected };
    Phase phase = Phase::Idle;
    QElapsedTimer connectedFor;
    int missCounter = t.missLimit;
    QString host;

    auto attempt = [&] {
        if (!m_runFlag.load()) {
            loop.quit();
            return;
        }
        host = hooks.host();
        LOG << "Reruvere-VID: " << host << " HaiTcpThead Thread Ready Connect ...";
        m_connected.store(false);
        socket->abort(); // a failed attempt leaves nothing behind
        phase = Phase::Connecting;
        socket->connectToHost(host, hooks.port(), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        if (phase == Phase::Connecting)
            connectWait.start(t.connectTimeoutMs);
    };

    // An attempt that failed or timed out; a timed-out one can leave the socket connecting,
    // so it is aborted.
    auto attemptFailed = [&](bool timedOut) {
        phase = Phase::Idle;
        connectWait.stop();
        if (timedOut)
            socket->abort();
        nextAttempt.start(int(pauseMs));
    };

    // The data links are told to stop, then a new connection is tried. A camera that accepts
    // and drops the connection at once would otherwise be reconnected (and announced)
    // thousands of times a second: such a connection counts as a failed attempt.
    auto endConnection = [&](bool peerClosedSoon) {
        phase = Phase::Idle;
        heartBeat.stop();
        sendGap.stop();
        m_socketDescriptor.store(-1);
        socket->close();
        socket->abort();
        hooks.broken();
        nextAttempt.start(peerClosedSoon ? int(pauseMs) : 0);
    };

    auto sendPending = [&] {
        if (phase != Phase::Connected)
            return;
        while (!sendGap.isActive()) {
            const QByteArray frame = m_sendQueue.ReadPacket();
            if (frame.isEmpty())
                break;
            const uint32_t code =
                frame.size() >= 8 ? LittleEndian::u32(reinterpret_cast<const uint8_t *>(frame.constData()) + 4) : 0;
            if (code != COMMAND_SET_POINT_POSITION && code != COMMAND_SET_RECT_POSITION &&
                code != COMMAND_SET_LINE_POSITION && code != COMMAND_HEARTBEAT_PACKET) {
                const char *name = deviceCommandName(code);
                LOG << QString::asprintf("Reruvere-VID: Send CmdPacket len=%d Cmd=0x%x CmdType=%s", int(frame.size()),
                                         code, name ? name : "");
            }
            socket->write(frame);
            socket->flush();
            // The gap holds for a frame queued after this one too, not only for one waiting.
            if (t.sendGapMs > 0)
                sendGap.start(t.sendGapMs);
        }
        std::lock_guard<std::mutex> lock(m_rawMutex);
        if (!m_rawBlock.isEmpty()) {
            socket->write(m_rawBlock);
            socket->flush();
            m_rawBlock.clear();
            m_heartBeatEnabled.store(false);
        }
    };

    QObject::connect(socket.get(), &QAbstractSocket::connected, &loop, [&] {
        if (phase != Phase::Connecting)
            return;
        connectWait.stop();
        LOG << "Reruvere-VID: " << host << " HaiTcpThead Thread Success Connect ...";
        // Requests are small and the camera answers each; without this, a request written
        // while the previous one is unacknowledged waits for the camera's delayed ack.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socketDescriptor.store(socket->socketDescriptor());
        // Requests left from before this connection go; only then is the channel reported
        // connected, so a request queued by someone who saw it connected is never cleared.
        m_sendQueue.clear();
        hooks.prepare();
        m_connected.store(true);
        phase = Phase::Connected;
        connectedFor.start();
        hooks.announce();
        heartBeat.start(t.heartBeatMs);
        m_heartBeatEnabled.store(true);
        hooks.greet();
        missCounter = t.missLimit;
        sendPending();
    });

    QObject::connect(socket.get(), &QAbstractSocket::stateChanged, &loop, [&](QAbstractSocket::SocketState state) {
        if (state != QAbstractSocket::UnconnectedState)
            return;
        if (phase == Phase::Connecting) {
            attemptFailed(false); // refused or unreachable
        } else if (phase == Phase::Connected) {
            LOG << "Reruvere-VID: HaiTcpThead Tcp Break!";
            endConnection(connectedFor.elapsed() < pauseMs);
        }
    });

    QObject::connect(socket.get(), &QIODevice::readyRead, &loop, [&] {
        while (phase == Phase::Connected && socket->bytesAvailable() > 0) {
            const qint64 n = socket->read(readBuffer.data(), kReadChunk);
            if (n <= 0)
                break;
            if (!assemblerReady)
                continue;
            assembler->push(readBuffer.data(), long(n));
            for (;;) {
                uint32_t length = 0, code = 0;
                if (assembler->pop(replyBuffer.data(), &length, &code) < 0 || int32_t(length) <= 0)
                    break;
                hooks.reply(replyBuffer.data(), int(length), code);
                missCounter = t.missLimit;
            }
        }
    });

    QObject::connect(&connectWait, &QTimer::timeout, &loop, [&] {
        if (phase == Phase::Connecting)
            attemptFailed(true);
    });
    QObject::connect(&nextAttempt, &QTimer::timeout, &loop, attempt);
    QObject::connect(&sendGap, &QTimer::timeout, &loop, sendPending);
    QObject::connect(&heartBeat, &QTimer::timeout, &loop, [&] {
        if (phase != Phase::Connected || !m_heartBeatEnabled.load())
            return;
        hooks.heartBeat();
        // The beat that finds the counter spent is not sent.
        if (m_heartBeatEnabled.load() && --missCounter < 0) {
            LOG << "Reruvere-VID: HaiTcpThead Heart Break Error!";
            endConnection(false);
            return;
        }
        sendPending();
    });

    m_wakePending.store(false);
    m_onWake = sendPending;
    bool go;
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_loop = &loop;
        go = m_runFlag.load();
    }
    if (go) {
        attempt();
        loop.exec();
    }
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_loop = nullptr;
    }
    m_onWake = nullptr;

    // A stop ends the connection like a break, without the next attempt.
    if (phase == Phase::Connected) {
        phase = Phase::Idle;
        m_socketDescriptor.store(-1);
        socket->close();
        socket->abort();
        hooks.broken();
    }
    phase = Phase::Idle;
    socket->close();
    socket->abort();
    m_socketDescriptor.store(-1);
    m_connected.store(false);
    socket.reset();
    assembler->destroy();
}
