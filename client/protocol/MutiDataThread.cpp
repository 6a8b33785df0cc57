/*
 * Runs one camera stream on its own thread, from asking the camera to open it to handing complete
 * messages to the owner. startLink raises the run flag and starts the thread; run allocates the
 * buffers, picks one of three receive loops by transport and cleans up afterwards. The loops read
 * no more than readRoom allows and pass the bytes to takeBytes, which reassembles and delivers
 * them. Other threads steer a run through atomics, and requestStop and applyStreamAttr also wake
 * the loop so that it looks at them at once.
 */
#include "MutiDataThread.h"

#include "ChannelOwnerSession.h"
#include "HaiSiTcpThead.h"
#include "LinkSocket.h"
#include "ReplyFrameAssembler.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QElapsedTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#define LOG qDebug().noquote()

namespace {

constexpr int kLastServerPort = 65534;
// Larger than any UDP payload over IPv4 (65507 bytes), so a read of this size never cuts a
// datagram short.
constexpr size_t kMaxDatagram = 65536;
constexpr int kTransportUdp = 0;
constexpr int kTransportTcp = 1;
constexpr int kTransportDataServer = 2;

} // namespace

MutiDataThread::MutiDataThread(QObject *parent) : QThread(parent) {}

MutiDataThread::~MutiDataThread()
{
    // The run uses this object's members, so it has to be told to end before they are destroyed.
    stopLink();
    joinBeforeDestruction(*this, m_timing.stopWaitMs, "MutiDataThread");
}

QString MutiDataThread::dataLinkTypeName(int kind)
{
    switch (kind) {
    case DATA_LINK_TEMPERATURE:
        return QStringLiteral("DATA_LINK_TEMPERATURE");
    case DATA_LINK_RAW_FRAME:
        return QStringLiteral("DATA_LINK_RAW_FRAME");
    case DATA_LINK_JPEG:
        return QStringLiteral("DATA_LINK_JPEG");
    default:
        return QStringLiteral("Unknown");
    }
}

void MutiDataThread::setTiming(const DataLinkTiming &timing)
{
    // The struct is copied as a whole under the lock, so a reader never gets a mix of old and new
    // intervals.
    std::lock_guard<std::mutex> lock(m_timingMutex);
    m_timing = timing;
}

DataLinkTiming MutiDataThread::timing() const
{
    std::lock_guard<std::mutex> lock(m_timingMutex);
    return m_timing;
}

void MutiDataThread::setLinkType(int kind)
{
    // A kind above 2 is ignored and the earlier one stays. A negative kind is stored, and
    // startLink then refuses to start.
    if (kind <= DATA_LINK_JPEG)
        m_kind.store(kind);
}

void MutiDataThread::startLink()
{
    // Starting is a silent no-op while the link is disabled, already running, without an owner or
    // without a kind. The isRunning test also covers a run whose flag has fallen but whose thread
    // has not finished.
    if (!m_enabled.load() || m_runFlag.load() || isRunning() || !m_owner.load() || m_kind.load() < 0)
        return;
    // Set before the thread starts, so a stop right after the start is not lost.
    m_runDone.store(false);
    m_runFlag.store(true);
    start();
}

void MutiDataThread::stopLink()
{
    requestStop();
    // The owner is called on the link thread, so a stop can come from inside a delivery. Waiting
    // there would be the thread waiting for itself; the lowered flag ends the loop after the call
    // returns.
    if (QThread::currentThread() == this)
        return;
    waitForStop();
}

void MutiDataThread::requestStop()
{
    // The flag falls before the wake, so a loop that wakes up finds it already down instead of
    // going back to sleep.
    m_runFlag.store(false);
    m_wakeup.wake();
}

bool MutiDataThread::waitForStop()
{
    if (!stopThreadWithin(*this, timing().stopWaitMs, "MutiDataThread"))
        return false;
    // The acquire load pairs with the release store at the end of run(), which makes the run's
    // writes visible to the caller. m_runDone starts out true, so a link that never ran does not
    // spin here.
    while (!m_runDone.load(std::memory_order_acquire))
        QThread::yieldCurrentThread();
    return true;
}

HaiSiTcpThead *MutiDataThread::channel() const
{
    ChannelOwnerSession *o = m_owner.load();
    return o ? o->GetHaiSiTcpThead() : nullptr;
}

void MutiDataThread::applyStreamAttr()
{
    if (!isRunning() || !m_runFlag.load())
        return;
    HaiSiTcpThead *ch = channel();
    if (!ch)
        return;
    // With a data server the request has to travel over the link thread's own socket, so it is
    // only flagged here. Several calls before that thread looks merge into one request with the
    // latest rate.
    if (m_tcp.load() && ch->GetCap_DataServer()) {
        m_pendingChange.store(true);
        m_wakeup.wake();
        return;
    }
    // The second argument is 1 to open or update the stream; the receive loops pass 0 when they
    // close it.
    ch->Send_SetDataStreamAttr(m_kind.load(), 1, m_tcp.load() ? kTransportTcp : kTransportUdp, m_frameRate.load(),
                               m_port.load());
}

// Each link kind starts its search in its own stretch, so links picked together rarely meet.
static bool pickFreePort(int type, int kind, std::atomic<uint16_t> &stored)
{
    uint16_t port = 0;
    // The offset is 0, 200 or 400 for kinds 0, 1 and 2. When no port is found, the stored one
    // stays as it was.
    if (!LinkSocket::pickFreePort(type, 200 * kind, &port))
        return false;
    stored.store(port);
    return true;
}

bool MutiDataThread::pickFreeTcpPort() { return pickFreePort(SOCK_STREAM, m_kind.load(), m_port); }
bool MutiDataThread::pickFreeUdpPort() { return pickFreePort(SOCK_DGRAM, m_kind.load(), m_port); }

bool MutiDataThread::pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (m_runFlag.load()) {
        // The time left is worked out again after each wake, because a wake need not mean a stop:
        // woken after 500 of 2000 ms by a rate change, the loop waits for the other 1500.
        const qint64 left = ms - timer.elapsed();
        if (left <= 0)
            return true;
        m_wakeup.wait(int(left));
    }
    return false;
}

bool MutiDataThread::waitReadable(int fd, int ms)
{
    return m_wakeup.waitReadable(fd, ms);
}

bool MutiDataThread::cameraAddress(HaiSiTcpThead *ch, in_addr *out) const
{
    // False also when there is no channel; the TCP and UDP loops then treat the camera as unknown
    // and refuse every sender.
    return ch && LinkSocket::resolve(ch->hostAddress(), out);
}

size_t MutiDataThread::readRoom() const
{
    // Bounded by the read buffer and by the free space in the assembler's ring, so whatever one
    // read returns still fits when takeBytes pushes it.
    return std::min<size_t>(kReceiveBuffer, ReplyFrameAssembler::kRingBytes - m_assembler->pending());
}

void MutiDataThread::takeBytes(const uint8_t *bytes, size_t count, bool dropHeartBeat)
{
    int result = m_assembler->push(bytes, long(count));
    for (;;) {
        bool popped = false;
        uint32_t length = 0;
        uint32_t code = 0;
        // Every complete message goes on at once: a slot left waiting could make the next
        // first piece wait in the buffer and the buffer overflow under a burst.
        while (m_assembler->pop(m_message.get(), &length, &code) >= 0) {
            popped = true;
            // Skipped messages still count as popped, since they too have freed a slot for the
            // retry below.
            if (length == 0 || (dropHeartBeat && code == kHeartBeatReply))
                continue;
            // The owner is loaded anew for each message, so a change made during a burst applies
            // from the next one. Without an owner the message is discarded and not counted as
            // delivered.
            if (ChannelOwnerSession *o = m_owner.load()) {
                o->buildMeasureObjects(code, reinterpret_cast<const char *>(m_message.get()), int(length));
                m_delivered.fetch_add(1);
            }
        }
        // Another round is worth it only if the push ran out of slots and this round freed some.
        // Without the popped test, a full assembler that yields nothing would keep the loop
        // spinning.
        if (result != ReplyFrameAssembler::PushSlotsFull || !popped)
            break;
        // Frames that waited for a free slot are scanned again.
        result = m_assembler->push(bytes, 0);
    }
}

void MutiDataThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    const int kind = m_kind.load();
    const QString name = dataLinkTypeName(kind);
    // Read once, so a later setTcpMode does not change the receive path before the next start.
    const bool tcp = m_tcp.load();
    LOG << "Reruvere-VID: Enter MutiDataThread " << name << " IsTcp:" << (tcp ? "true" : "false");
    // A wake left from before this run; a stop since the start has cleared the run flag.
    m_wakeup.clear();
    {
        // The loops work from this copy without locking; a setTiming during the run reaches them
        // only in the next one.
        std::lock_guard<std::mutex> lock(m_timingMutex);
        m_runTiming = m_timing;
    }
    // The counters are reset at the start rather than at the end, so they can still be read after
    // the link has stopped.
    m_delivered.store(0);
    m_foreignDatagrams.store(0);
    m_refused.store(0);
    m_lost.store(0);
    m_rcvBuf.store(0);
    HaiSiTcpThead *ch = channel();

    // The buffers exist only during a run. The nothrow allocations yield null on failure, which
    // the test below turns into a logged end of the run instead of an exception leaving the
    // thread.
    m_assembler.reset(new ReplyFrameAssembler);
    m_readBuffer.reset(new (std::nothrow) uint8_t[kReceiveBuffer]);
    m_message.reset(new (std::nothrow) uint8_t[kMessageBuffer]);
    if (m_assembler->init() != 0 || !m_readBuffer || !m_message) {
        LOG << "Reruvere-VID: MutiDataThread: no memory for the receive buffers " << name;
    } else if (tcp && ch && ch->GetCap_DataServer()) {
        // This branch has checked that ch is not null, and runDataServer relies on it. The other
        // two loops also accept a null channel.
        m_dataServerMode.store(true);
        runDataServer(ch);
    } else if (tcp) {
        runTcpServer(ch);
    } else {
        runUdp(ch);
    }
    // The count has to be taken before the assembler is destroyed.
    m_lost.store(m_assembler->abandoned());
    if (m_lost.load())
        LOG << "Reruvere-VID: MutiDataThread messages lost: " << m_lost.load() << name;
    m_assembler->destroy();
    m_assembler.reset();
    m_readBuffer.reset();
    m_message.reset();
    m_dataServerMode.store(false);
    m_listening.store(false);
    // Also needed when the run ends by itself, for example on an accept timeout: startLink refuses
    // to start while the flag is up.
    m_runFlag.store(false);
    LOG << "Reruvere-VID: Leave MutiDataThread " << name;
    m_runDone.store(true, std::memory_order_release);
}

// Listens on a free port, tells the camera to connect to it, accepts a single connection and
// receives until a stop, an error or the camera's close. It does not listen again; a new
// connection needs a new run.
void MutiDataThread::runTcpServer(HaiSiTcpThead *ch)
{
    const DataLinkTiming &t = m_runTiming;
    const int kind = m_kind.load();
    const QString name = dataLinkTypeName(kind);
    int listener = LinkSocket::create(SOCK_STREAM);
    if (listener < 0) {
        LOG << "Reruvere-VID: MutiDataThread:  ListenSocket Create Failure! " << name;
        return;
    }
    uint16_t port = 0;
    if (!LinkSocket::bindFirstFree(listener, t.firstPort, kLastServerPort, &port)) {
        LOG << "Reruvere-VID: MutiDataThread:  ListenSocket bind Failure! " << name;
        LinkSocket::closeSocket(listener);
        return;
    }
    // The port that was really bound replaces the stored one, since the search may have passed
    // over ports in use.
    m_port.store(port);
    LOG << "Reruvere-VID: MutiDataThread:  ListenSocket bind Success! " << port << name;
    // Set before listen, so the accepted connection starts with the large window.
    LinkSocket::setReceiveBuffer(listener, kReceiveBuffer);
    if (::listen(listener, 5) != 0) {
        LOG << "Reruvere-VID: MutiDataThread:  ListenSocket listen Failure! " << port << name;
        LinkSocket::closeSocket(listener);
        return;
    }
    LOG << "Reruvere-VID: MutiDataThread:  ListenSocket listen Success! " << port << name;
    m_listening.store(true);
    // The camera is asked to connect only now that the socket listens; an earlier request could
    // meet a closed port. The rate is kept so that the closing request repeats the same values.
    const int rate = m_frameRate.load();
    if (ch)
        ch->Send_SetDataStreamAttr(kind, 1, kTransportTcp, rate, port);

    // Only the camera may connect: anyone else on the network could feed frames otherwise.
    in_addr camera {};
    const bool known = cameraAddress(ch, &camera);
    int conn = -1;
    QElapsedTimer timer;
    timer.start();
    while (m_runFlag.load()) {
        // The deadline runs from the start of the wait, so refused connections do not extend it:
        // after one at 2 s of a 5 s limit, 3 s remain.
        const qint64 left = t.acceptTimeoutMs - timer.elapsed();
        if (left <= 0) {
            LOG << "Reruvere-VID: MutiDataThread:  ListenSocket Time Out! " << name;
            break;
        }
        // False means a wake or a timeout; the loop head then tells a stop from a passed deadline.
        if (!waitReadable(listener, int(left)))
            continue;
        sockaddr_in peer {};
        socklen_t len = sizeof peer;
        const int c = ::accept4(listener, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_CLOEXEC);
        if (c < 0)
            continue;
        // An unknown camera address refuses everyone, so the wait then ends by timeout or stop.
        if (!known || peer.sin_addr.s_addr != camera.s_addr) {
            LOG << "Reruvere-VID: MutiDataThread: refused connection from" << LinkSocket::text(peer.sin_addr)
                << "not the camera" << (known ? LinkSocket::text(camera) : QStringLiteral("(unknown)")) << name;
            ::close(c);
            m_refused.fetch_add(1);
            continue;
        }
        LOG << "Reruvere-VID: accept From Device Ip:" << LinkSocket::text(peer.sin_addr);
        conn = c;
        break;
    }
    if (conn >= 0) {
        LOG << "Reruvere-VID:MutiDataThread Ready Recv Data";
        LinkSocket::closeSocket(listener);
        m_rcvBuf.store(LinkSocket::setReceiveBuffer(conn, kReceiveBuffer));
        LOG << "Reruvere-VID: MutiDataThread SO_RCVBUF" << m_rcvBuf.load() << name;
        while (m_runFlag.load()) {
            // Silence alone does not end this connection; the idle wait only brings the loop back
            // to the run flag.
            if (!waitReadable(conn, t.idleWaitMs))
                continue;
            const ssize_t n = ::recv(conn, m_readBuffer.get(), readRoom(), 0);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the peer closed the connection in order. errno is not set in that case,
            // so 0 is logged.
            if (n <= 0) {
                LOG << "Reruvere-VID: Socket Error! " << name << "Error Code: " << (n == 0 ? 0 : errno);
                break;
            }
            // Heart-beat replies are not filtered here, unlike on the data-server connection.
            takeBytes(m_readBuffer.get(), size_t(n), false);
        }
        LOG << "Reruvere-VID:MutiDataThread Stop Recv Data" << name;
        LinkSocket::closeSocket(conn);
    }
    LinkSocket::closeSocket(listener);
    // Sent even if the camera never connected, because the open request went out before the wait.
    if (ch)
        ch->Send_SetDataStreamAttr(kind, 0, kTransportTcp, rate, port);
}

void MutiDataThread::runUdp(HaiSiTcpThead *ch)
{
    const DataLinkTiming &t = m_runTiming;
    const int kind = m_kind.load();
    const QString name = dataLinkTypeName(kind);
    int fd = LinkSocket::create(SOCK_DGRAM);
    uint16_t port = 0;
    // The bind is tried only with a valid descriptor, and port is used only after it has
    // succeeded.
    if (fd < 0 || !LinkSocket::bindFirstFree(fd, t.firstPort, kLastServerPort, &port)) {
        LOG << "Reruvere-VID: MutiDataThread By UDP: bind Failure! ";
        LinkSocket::closeSocket(fd);
        return;
    }
    m_port.store(port);
    LOG << "Reruvere-VID: MutiDataThread By UDP: bind Success! " << port;
    // The kernel clamps the request by net.core.rmem_max; what it granted is logged.
    m_rcvBuf.store(LinkSocket::setReceiveBuffer(fd, kReceiveBuffer));
    LOG << "Reruvere-VID: MutiDataThread SO_RCVBUF" << m_rcvBuf.load() << name;
    m_listening.store(true);
    LOG << "Reruvere-VID:MutiDataThread Ready Recv Data By UDP" << name;
    const int rate = m_frameRate.load();
    if (ch)
        ch->Send_SetDataStreamAttr(kind, 1, kTransportUdp, rate, port);

    in_addr camera {};
    const bool known = cameraAddress(ch, &camera);
    bool failed = false;
    while (m_runFlag.load() && !failed) {
        if (!waitReadable(fd, t.idleWaitMs))
            continue;
        // Every waiting datagram is taken in one pass, so the socket buffer drains at
        // camera rate.
        size_t got = 0;
        const size_t room = readRoom();
        // Datagrams are packed back to back, and another is read only while a full-size one would
        // still fit. With 1048576 bytes of room the pass stops once got exceeds 983040.
        while (room - got >= kMaxDatagram) {
            sockaddr_in from {};
            socklen_t len = sizeof from;
            // MSG_DONTWAIT lets the pass end when the socket is empty instead of blocking, which
            // would hold back the bytes already gathered and miss a stop.
            const ssize_t n = ::recvfrom(fd, m_readBuffer.get() + got, kMaxDatagram, MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr *>(&from), &len);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // An empty socket is the normal end of a pass. Any other error ends the run, but
                // the bytes gathered before it are still handed on below.
                failed = errno != EAGAIN && errno != EWOULDBLOCK;
                break;
            }
            if (!known || from.sin_addr.s_addr != camera.s_addr) {
                // Only the first foreign datagram is logged, so a flood cannot fill the log; the
                // total follows at the end. As got does not advance, the next read overwrites
                // these bytes.
                if (m_foreignDatagrams.fetch_add(1) == 0)
                    LOG << "Reruvere-VID: MutiDataThread By UDP: datagram dropped from"
                        << LinkSocket::text(from.sin_addr) << "not the camera" << name;
                continue;
            }
            got += size_t(n);
        }
        if (got)
            takeBytes(m_readBuffer.get(), got, false);
    }
    if (ch)
        ch->Send_SetDataStreamAttr(kind, 0, kTransportUdp, rate, port);
    LOG << "Reruvere-VID:MutiDataThread Stop Recv Data By UDP" << name;
    if (m_foreignDatagrams.load())
        LOG << "Reruvere-VID: MutiDataThread By UDP: datagrams dropped from other senders:"
            << m_foreignDatagrams.load() << name;
    LinkSocket::closeSocket(fd);
}

// Connects to the camera's own address and command port, opens the stream over that socket and
// reconnects after a loss while the run flag is up. A failure to create, resolve or connect ends
// the run instead of being retried.
void MutiDataThread::runDataServer(HaiSiTcpThead *ch)
{
    const DataLinkTiming &t = m_runTiming;
    const int kind = m_kind.load();
    const QString name = dataLinkTypeName(kind);
    LOG << "Reruvere-VID: Enter [DataServer] client->server";
    int fd = -1;
    char frame[32];
    int frameLength = 0;
    while (m_runFlag.load()) {
        // The data connection is opened only while the command channel is up. A stop cuts the
        // pause short, and the loop condition then ends the run.
        if (!ch->isConnected()) {
            pause(t.channelWaitMs);
            continue;
        }
        in_addr camera {};
        const QString host = ch->hostAddress();
        const int cmdPort = ch->tcpPort();
        fd = LinkSocket::create(SOCK_STREAM);
        if (fd < 0 || !LinkSocket::resolve(host, &camera))
            break;
        LOG << "Reruvere-VID: [DataServer] Ready connect " << host << cmdPort;
        if (!LinkSocket::connectWithin(fd, camera, uint16_t(cmdPort), t.connectTimeoutMs))
            break;
        LOG << "Reruvere-VID: [DataServer] Success connect ";
        m_rcvBuf.store(LinkSocket::setReceiveBuffer(fd, kReceiveBuffer));
        LOG << "Reruvere-VID: [DataServer] setsockopt " << m_rcvBuf.load();
        m_listening.store(true);

        int rate = m_frameRate.load();
        HaiSiTcpThead::Packet_SetDataStreamAttr(frame, &frameLength, kind, 1, kTransportDataServer, rate,
                                                m_port.load());
        bool ok = LinkSocket::sendAll(fd, frame, size_t(frameLength));
        LOG << "Reruvere-VID: [DataServer] SetDataStreamAttr open fps:" << rate;
        m_pendingChange.store(false);
        // One heart-beat goes out at once; the timer below schedules the following ones.
        HaiSiTcpThead::Packet_HeartBreak(frame, &frameLength);
        ok = ok && LinkSocket::sendAll(fd, frame, size_t(frameLength));

        // heartBeat measures the time since the last one sent, quiet the time since bytes last
        // arrived.
        QElapsedTimer heartBeat, quiet;
        heartBeat.start();
        quiet.start();
        while (ok && m_runFlag.load()) {
            // The flag is cleared before the rate is read, so a change that comes in between
            // raises it again and is sent in the next round.
            if (m_pendingChange.exchange(false)) {
                rate = m_frameRate.load();
                HaiSiTcpThead::Packet_SetDataStreamAttr(frame, &frameLength, kind, 1, kTransportDataServer, rate,
                                                        m_port.load());
                LinkSocket::sendAll(fd, frame, size_t(frameLength));
                LOG << "Reruvere-VID: [DataServer] SetDataStreamAttr reset fps:" << rate;
            }
            if (heartBeat.elapsed() >= t.heartBeatMs) {
                HaiSiTcpThead::Packet_HeartBreak(frame, &frameLength);
                LinkSocket::sendAll(fd, frame, size_t(frameLength));
                heartBeat.restart();
            }
            // Until the next heart-beat or the end of the silence allowed, whichever is first.
            const qint64 until = std::min(t.heartBeatMs - heartBeat.elapsed(), t.silenceMs - quiet.elapsed());
            // The clamp turns an overdue, negative time into a poll and caps long waits at
            // idleWaitMs. With 300 ms to the next heart-beat and 900 ms of silence left, the wait
            // is 300 ms unless idleWaitMs is shorter.
            if (!waitReadable(fd, int(std::clamp<qint64>(until, 0, t.idleWaitMs)))) {
                // A false wait may also be a wake or a heart-beat falling due, so the silence is
                // checked on its own clock.
                if (quiet.elapsed() >= t.silenceMs) {
                    LOG << "Reruvere-VID: [DataServer] Socket abnormal - 3 sec No Data!";
                    break;
                }
                continue;
            }
            const ssize_t n = ::recv(fd, m_readBuffer.get(), readRoom(), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                LOG << "Reruvere-VID: [DataServer] Socket Error! " << name << "Error Code: " << (n == 0 ? 0 : errno);
                break;
            }
            // Any received bytes restart the silence clock, even heart-beat replies that takeBytes
            // then drops, so an idle stream stays up as long as the camera answers.
            quiet.restart();
            takeBytes(m_readBuffer.get(), size_t(n), true);
        }
        HaiSiTcpThead::Packet_SetDataStreamAttr(frame, &frameLength, kind, 0, kTransportDataServer, rate,
                                                m_port.load());
        LinkSocket::sendAll(fd, frame, size_t(frameLength));
        LOG << "Reruvere-VID: [DataServer] SetDataStreamAttr close ";
        // This sleep is not cut short by a wake, so a stop takes at least this long once
        // connected, and stopWaitMs has to leave room for it.
        QThread::msleep(ulong(t.closeLingerMs));
        ::shutdown(fd, SHUT_WR);
        LinkSocket::closeSocket(fd);
        m_listening.store(false);
        // With the flag still up the connection was lost rather than stopped, so the outer loop
        // tries again after a pause that a stop can end.
        if (m_runFlag.load()) {
            LOG << "Reruvere-VID: Reconnect DataServer 2 sec ???";
            pause(t.reconnectPauseMs);
        }
    }
    LOG << "Reruvere-VID: Leave DataServer";
    // A failed resolve or connect leaves the loop with its socket still open, and it is closed
    // here.
    if (fd >= 0) {
        QThread::msleep(ulong(t.closeLingerMs));
        LinkSocket::closeSocket(fd);
        LOG << "Reruvere-VID: Leave DataServer closesocket--------------------";
    }
}
