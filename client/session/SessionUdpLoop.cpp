/*
 * Receives a camera's datagrams on one UDP socket, joins them into packets and routes complete
 * packets by type to the measurement state, the decoder, the event handler or a queue of MTS
 * chunks. The descriptor from openSocket() goes to run(), which repeats slice() until the
 * session's running flag drops. Requests from outside the loop arrive as atomic flags that a turn
 * picks up, while the chunk queue and the statistics each have their own mutex. A save takes the
 * queued chunks in the loop and leaves the file writing to the session's writer.
 */
#include "SessionUdpLoop.h"

#include "PyranoThread.h"
#include "ReplyFrameAssembler.h"
#include "SessionDecoder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QVector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Writes one MTS chunk as "<folder>/<ip>-<n>.MTC"; a file that cannot be written is logged.
void writeMtcChunk(const QString &ip, const QString &folder, int index, const QByteArray &chunk)
{
    // Places in the queue count from 0 and file numbers from 1, so the chunk at place 2 gets the
    // suffix -3.MTC.
    const QString path = QDir::fromNativeSeparators(folder) + QStringLiteral("/%1-%2.MTC").arg(ip).arg(index + 1);
    QFile file(path);
    // WriteOnly truncates, so a later save to the same folder replaces files of the same name. A
    // short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(chunk) != chunk.size())
        qWarning() << "Reruvere-VID: cannot write" << path;
}

} // namespace

// State that one run() keeps from turn to turn and passes down to its helpers. The two buffers are
// allocated once per pass and reused for every datagram and packet.
struct SessionUdpLoop::Pass
{
    int fd;
    ReplyFrameAssembler &assembler;
    in_addr camera{};
    // While this is false, receive() counts every non-empty datagram as foreign and no firewall
    // pass is sent.
    bool cameraKnown = false;
    std::unique_ptr<char[]> receive{new char[PyranoThread::kReceiveBytes]};
    std::unique_ptr<char[]> packet{new char[PyranoThread::kPacketBytes]};
};

SessionUdpLoop::SessionUdpLoop(PyranoThread &session)
    : m_session(session)
{
}

SessionUdpLoop::~SessionUdpLoop() = default;

// The session thread binds the port before the command channel starts, so it is open before
// the camera is told to send to it: the calibration block comes once, at the start of the
// stream, and a datagram that reaches a port not yet bound is gone.
int SessionUdpLoop::openSocket()
{
    const uint16_t port = m_localPort.load();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        qWarning() << "Reruvere-VID: UDP session: cannot bind local port" << port << "; session stopped";
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    // The kernel may grant a different size, and a refusal does not stop the session;
    // noteReceiveBuffer() reads back what is in force.
    int size = PyranoThread::kReceiveBufferRequest;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    return fd;
}

void SessionUdpLoop::run(int fd)
{
    ReplyFrameAssembler assembler;
    if (assembler.init() != 0) {
        qWarning() << "Reruvere-VID: UDP session: no memory for the frame assembler";
        if (fd >= 0)
            ::close(fd);
        return;
    }
    Pass pass{fd, assembler};
    qDebug() << "Reruvere-VID: Warning [OriImgSize < 2M ]";
    m_session.resetSessionState();
    m_passes.fetch_add(1); // after the reset: what callers set from here on stays
    // Without a socket the state has still been reset and the pass counted; only then does the
    // session end.
    if (fd < 0) {
        m_session.m_run.setRunning(false);
        return;
    }
    noteReceiveBuffer(fd);
    m_session.m_alarms.clearCaptureHold();
    // The address is read once per pass, so a changed one takes effect at the next run().
    resolveCamera(pass);
    while (m_session.m_run.running())
        slice(pass);
    ::close(fd);
    assembler.destroy();
}

// Only the camera's datagrams are taken.
void SessionUdpLoop::resolveCamera(Pass &pass)
{
    QString ip;
    int commandPort = 0;
    m_session.GetDeviceAddress(ip, commandPort);
    // inet_pton accepts only a numeric IPv4 address; a host name or an empty string leaves
    // cameraKnown false.
    pass.cameraKnown = ::inet_pton(AF_INET, ip.toLatin1().constData(), &pass.camera) == 1;
}

void SessionUdpLoop::noteReceiveBuffer(int fd)
{
    // Linux doubles the requested size for its own bookkeeping, within its limit, so the value
    // logged can exceed the one asked for.
    int effective = 0;
    socklen_t len = sizeof effective;
    ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &effective, &len);
    qDebug() << "Reruvere-VID: UDP session on port" << m_localPort.load() << "receive buffer" << effective
             << "bytes (asked" << PyranoThread::kReceiveBufferRequest << ")";
    std::lock_guard<std::mutex> lock(m_statsMutex);
    m_stats.receiveBuffer = effective;
}

// One turn of the loop: the firewall pass and the hold-offs, a bounded wait for a datagram,
// its packets, and the MTS save.
void SessionUdpLoop::slice(Pass &pass)
{
    if (m_firewallPassPending.load())
        sendFirewallPass(pass);
    m_session.expireAlarmCaptureHold();
    if (waitReadable(pass.fd)) {
        // The datagram has to be read even when it is unwanted: left in the socket, it would make
        // every following poll return at once and the loop would spin.
        if (!m_tempStreamEnabled.load()) {
            discard(pass.fd);
            return;
        }
        receive(pass);
        dispatchComplete(pass);
    }
    if (m_mtsSavePending.load())
        drainMtsSave();
}

void SessionUdpLoop::sendFirewallPass(const Pass &pass)
{
    const int passPort = m_firewallPassPort.load();
    // Port 0 is what clearFirewallPass() leaves. The pending flag is cleared below in either case,
    // so an unusable request is dropped and not retried.
    if (passPort > 0 && passPort < 65536 && pass.cameraKnown) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr = pass.camera;
        to.sin_port = htons(uint16_t(passPort));
        static const char kPass[] = "qsqus jkx";
        // Nine characters go out, without the terminating zero. Using the stream's socket makes
        // the source port the one the stream arrives on.
        const ssize_t sent = ::sendto(pass.fd, kPass, 9, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        qDebug() << "Reruvere-VID: Pass firewall- Temp Data " << sent;
    }
    m_firewallPassPending.store(false);
}

// A bounded slice, so the hold-offs expire at most a slice late; a stop or a request ends it
// at once.
bool SessionUdpLoop::waitReadable(int fd)
{
    LinkWakeup &wakeup = m_session.m_run.wakeup();
    pollfd pfd[2] = {{fd, POLLIN, 0}, {wakeup.fd(), POLLIN, 0}};
    // Without a wakeup descriptor only the first entry is polled, and the second keeps its initial
    // revents of 0.
    const int ready = ::poll(pfd, wakeup.fd() >= 0 ? 2 : 1, m_session.m_run.timing().receiveWaitMs);
    // A wakeup left set would end the next wait immediately. If it alone fired, the result is
    // false and the turn goes on without reading.
    if (ready > 0 && (pfd[1].revents & POLLIN))
        wakeup.clear();
    return ready > 0 && (pfd[0].revents & POLLIN);
}

void SessionUdpLoop::discard(int fd)
{
    ::recv(fd, discardBuffer(), PyranoThread::kDiscardBytes, MSG_TRUNC);
    count(&Stats::discarded);
}

void SessionUdpLoop::receive(Pass &pass)
{
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    // MSG_TRUNC returns the datagram's real length even when the buffer is smaller: 3000 bytes
    // arriving in a 2000-byte buffer give 3000. The size test below depends on this.
    const ssize_t n = ::recvfrom(pass.fd, pass.receive.get(), PyranoThread::kReceiveBytes, MSG_TRUNC,
                                 reinterpret_cast<sockaddr *>(&from), &fromLen);
    // The sender is tested first, so an oversized foreign datagram counts as foreign. Only the
    // address is compared, not the source port; both sides are in network byte order.
    if (n > 0 && (!pass.cameraKnown || from.sin_addr.s_addr != pass.camera.s_addr)) {
        count(&Stats::foreignDatagrams);
    } else if (n > PyranoThread::kReceiveBytes) {
        qWarning() << "Reruvere-VID: UDP datagram of" << n << "bytes over" << PyranoThread::kReceiveBytes << "dropped";
    } else if (n > 0) {
        count(&Stats::datagrams);
        pass.assembler.push(pass.receive.get(), long(n));
    }
}

void SessionUdpLoop::dispatchComplete(Pass &pass)
{
    uint32_t length = 0, type = 0;
    // Everything already complete is handed on before the next wait, but a stop takes effect
    // between two packets.
    while (m_session.m_run.running() && pass.assembler.hasComplete()) {
        if (pass.assembler.pop(pass.packet.get(), &length, &type) < 0)
            break;
        count(&Stats::packets);
        // The next pop overwrites this buffer, so the data holds only for the duration of the
        // call.
        m_session.buildMeasureObjects(type, pass.packet.get(), int(length));
    }
}

// The pointer to member lets one locked increment serve all the uint64_t counters, as in
// count(&Stats::packets).
void SessionUdpLoop::count(uint64_t Stats::*counter)
{
    std::lock_guard<std::mutex> lock(m_statsMutex);
    ++(m_stats.*counter);
}

SessionUdpLoop::Stats SessionUdpLoop::stats() const
{
    std::lock_guard<std::mutex> lock(m_statsMutex);
    return m_stats;
}

char *SessionUdpLoop::discardBuffer()
{
    if (!m_discardBuffer)
        m_discardBuffer.reset(new char[PyranoThread::kDiscardBytes]);
    return m_discardBuffer.get();
}

// ---- the packet dispatcher ----

void SessionUdpLoop::dispatch(uint32_t type, const char *data, int length)
{
    if (!data || length <= 0)
        return;
    SessionDecoder *d = m_session.decoder();
    if (type == 1) {
        m_session.m_measurement.storeRawPacket(data, length);
    } else if (type == 2) {
        storeMtParams(data, length);
    } else if (type == 3) {
        queueMtsChunk(data, length);
    } else if (type == 4) {
        // Without a decoder the check still runs; only raw stream mode skips it.
        if (!(d && d->IsRawStreamMode()))
            m_session.m_measurement.checkRealInfo(data, length);
    } else if (type == PyranoThread::kPacketJpeg) {
        if (d)
            d->renderJpegFrame(data, length);
    } else if (type == PyranoThread::kPacketEvent) {
        m_session.processEventPacket(data, length);
    }
}

void SessionUdpLoop::storeMtParams(const char *data, int length)
{
    if (length > PyranoThread::kMaxCalibration)
        qDebug() << "Reruvere-VID:  Error : PACKET_MTPARADATA: size: " << length;
    m_session.m_measurement.storeMtParamsUnlessAnalysing(data, length);
}

void SessionUdpLoop::requestMtsSave(const QString &folder)
{
    {
        std::lock_guard<std::mutex> lock(m_mtsMutex);
        m_mtsSavePath = folder;
    }
    // Set after the folder is stored, so a loop that sees the flag also finds the new path.
    m_mtsSavePending.store(true);
}

QString SessionUdpLoop::mtsSavePath() const
{
    std::lock_guard<std::mutex> lock(m_mtsMutex);
    return m_mtsSavePath;
}

void SessionUdpLoop::queueMtsChunk(const char *data, int length)
{
    std::lock_guard<std::mutex> lock(m_mtsMutex);
    // The length is tested first, so push() never gets an oversized chunk. A refused chunk is
    // dropped whole.
    if (length > MtPacketRing::kMaxPacket || !m_packetRing.push(data, length))
        qWarning() << "Reruvere-VID: MTS chunk of" << length << "bytes not queued";
}

// The session loop never waits for the disk.
void SessionUdpLoop::drainMtsSave()
{
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    QString folder;
    int n = 0;
    const QVector<QPair<int, QByteArray>> chunks = takeMtsChunks(folder, n);
    m_mtsSavePending.store(false);
    if (!chunks.isEmpty()) {
        // Captured by value, so the job keeps its own address, folder and chunks after this
        // function returns.
        m_session.m_writer.post([ip, folder, chunks] {
            for (const auto &c : chunks)
                writeMtcChunk(ip, folder, c.first, c.second);
        });
    }
    qDebug() << "Save Rec Files " << n;
}

// Copies of the queued chunks with their places in the queue, which is emptied; `count` is
// how many were queued.
QVector<QPair<int, QByteArray>> SessionUdpLoop::takeMtsChunks(QString &folder, int &count)
{
    QVector<QPair<int, QByteArray>> chunks;
    // Folder, count and chunks are taken under one lock, so a chunk pushed meanwhile waits for a
    // later save.
    std::lock_guard<std::mutex> lock(m_mtsMutex);
    folder = m_mtsSavePath;
    count = m_packetRing.count();
    for (int i = 0; i < count; ++i) {
        const uint8_t *data = nullptr;
        int length = 0;
        m_packetRing.pop(&data, &length);
        // An empty entry is skipped but keeps its place: of three queued with the middle one
        // empty, files 1 and 3 are written. QByteArray copies the bytes before the ring is
        // cleared.
        if (data && length > 0)
            chunks.append({i, QByteArray(reinterpret_cast<const char *>(data), length)});
    }
    m_packetRing.clear();
    return chunks;
}
