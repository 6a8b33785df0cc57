// The kind-0 measurement loop: requests go to the camera's command port over TCP, the
// camera's measurement stream arrives as fragment frames on the session's UDP port and is
// gathered by the measurement-object client.
#include "SessionTcpLoop.h"

#include "CaptureFileNames.h"
#include "CommandCodes.h"
#include "DataBaseThread.h"
#include "MoSession.h"
#include "NetworkHelpers.h"
#include "PacketProto.h"
#include "PyranoThread.h"
#include "SessionRequests.h"
#include "ProgramSettings.h"
#include "UiTextTable.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QPair>
#include <QThread>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QVector>

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The system may grant less than these 3 MiB, since the kernel caps a socket's receive buffer.
constexpr int kReceiveBufferBytes = 3 * 1024 * 1024;
constexpr int kStartupPasses = 3;
constexpr int kWarmupReceives = 40;
constexpr int kMaxMtsChunks = 50;

// The measurement-object client's transport: the user data is the socket.
int tcpReadAdaptor(void *user, uint8_t *buffer, int max)
{
    auto *socket = static_cast<QIODevice *>(user);
    if (!socket || !socket->isOpen())
        return 0;
    return int(socket->read(reinterpret_cast<char *>(buffer), max));
}

int tcpWriteAdaptor(void *user, const uint8_t *data, int length)
{
    auto *socket = static_cast<QTcpSocket *>(user);
    if (!socket || !socket->isValid())
        return 0;
    // The client gets a success flag, not a byte count: 1 when the socket took at least one byte,
    // 0 when it took none or failed. The flush pushes the bytes out now, because the loop waits in
    // poll() and runs no Qt event loop that would send them later.
    const qint64 n = socket->write(reinterpret_cast<const char *>(data), length);
    socket->flush();
    return n > 0 ? 1 : 0;
}

int udpReadAdaptor(void *user, uint8_t *buffer, int max)
{
    auto *socket = static_cast<QUdpSocket *>(user);
    if (!socket || !socket->isValid())
        return 0;
    // One call takes one datagram. Whatever does not fit into max bytes is lost with it, as Qt
    // drops the rest, and a failed read passes -1 on to the client.
    return int(socket->readDatagram(reinterpret_cast<char *>(buffer), max));
}

// The UDP client only receives: a datagram to nowhere never goes out.
int udpWriteAdaptor(void *user, const uint8_t *data, int length)
{
    static const QHostAddress nowhere;
    auto *socket = static_cast<QUdpSocket *>(user);
    if (!socket || !socket->isValid())
        return 0;
    return socket->writeDatagram(reinterpret_cast<const char *>(data), length, nowhere, 0) > 0 ? 1 : 0;
}

// Builds a request frame in a zeroed 256-byte buffer and writes it with a flush.
void writeRequest(QTcpSocket *tcp, uint32_t code, const void *payload = nullptr, size_t length = 0)
{
    // Header and payload together have to fit into these 256 bytes. The largest payload sent from
    // here is the 64-byte account, so check this size before adding a longer one.
    uint8_t frame[256] = {};
    const size_t n = qj_PacketMake(frame, payload, code, 0, length);
    if (n == 0)
        return;
    tcp->write(reinterpret_cast<const char *>(frame), qint64(n));
    tcp->flush();
}

// One MTS chunk as "<folder>/<ip>-<n>.MTC", n counted from 1; a file that cannot be
// opened is skipped.
void writeMtcChunk(const QString &ip, const QString &folder, int index, const QByteArray &chunk)
{
    const QString path = QDir::fromNativeSeparators(folder) + QStringLiteral("/%1-%2.MTC").arg(ip).arg(index + 1);
    QFile file(path);
    // Truncating means that a second save for the same camera and folder replaces files of the
    // same number. If the new save has fewer chunks, the higher-numbered files of the earlier one
    // stay.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "Mts chunk: cannot open" << path;
        return;
    }
    if (file.write(chunk) != chunk.size())
        qWarning() << "Mts chunk: short write" << path;
}

// A close of our own is no lost link: its disconnected() would reach the session after the
// next connection is up and end that one too.
void closeSockets(QTcpSocket *tcp, QUdpSocket *udp)
{
    // The socket lives on and is connected again, so the former blocking state is put back after
    // the abort. Without that the next connection would report nothing to the session.
    const bool blocked = tcp->blockSignals(true);
    tcp->close();
    tcp->abort();
    tcp->blockSignals(blocked);
    udp->close();
    udp->abort();
}

// The low 16 bits must be exactly 1; the high half is ignored. 0x00010001 is on, while 0x00010000
// and 3 are off.
bool switchedOn(uint32_t ctrlFlag) { return (ctrlFlag & 0xFFFFu) == 1; }
int onOff(uint32_t ctrlFlag) { return switchedOn(ctrlFlag) ? 1 : 0; }

// An object request needs the camera's record in the client; before the first measurement
// reply there is none and the request is dropped.
void objectSent(int result, const char *what, int index)
{
    if (result != MO_OK)
        qWarning() << "Mt Task: object request not sent:" << what << index << "result" << result;
}

// Reads up to n records, stopping at the first that fails; each switched-on one is logged.
template <typename Record, typename Read, typename Log>
void readObjectRecords(uint32_t n, std::vector<Record> &out, Read read, Log log)
{
    for (uint32_t i = 0; i < n; ++i) {
        Record r{};
        // Stopping at the first failure keeps positions and indexes equal: out[i] is the camera's
        // object i. Skipping a failed record and reading on would shift those behind it.
        if (read(i, &r) != MO_OK)
            break;
        // A switched-off record is stored as well and merely not logged; leaving it out would
        // break the match between position and index.
        out.push_back(r);
        if (r.CtrlFlag & 1u)
            log(int(i), r);
    }
}

} // namespace

SessionTcpLoop::SessionTcpLoop(PyranoThread &session)
    : m_session(session)
{
}

void SessionTcpLoop::resetFlags()
{
    m_connected.store(false);
    m_sendInitialRequests.store(false);
    m_disconnected.store(false);
}

void SessionTcpLoop::storeObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                  const std::vector<RectInfo> &rects)
{
    // The new lists replace waiting ones as a whole; nothing is merged. Deletions wait in their
    // own sets, so storing positions does not cancel a deletion that has not gone out yet.
    std::lock_guard<std::mutex> lock(m_objectsMutex);
    m_objects.points = points;
    m_objects.lines = lines;
    m_objects.rects = rects;
    m_objects.listsPending = true;
}

void SessionTcpLoop::storeDeletions(const std::set<int> &points, const std::set<int> &lines,
                                    const std::set<int> &rects)
{
    std::lock_guard<std::mutex> lock(m_objectsMutex);
    m_objects.deletePoints = points;
    m_objects.deleteLines = lines;
    m_objects.deleteRects = rects;
    m_objects.deletionsPending = true;
}

// What a lost link or a stop drops: every waiting request except the one-click settings
// (and the alarm requests, which are not kept here), and the state of the connection.
void SessionTcpLoop::clearSessionFlags()
{
    // Runs between two connections, on the session thread. With the image size marked unknown and
    // the frame counters back at their start values, the next connection reads the size afresh and
    // does not count frames of the old link.
    dropRequests();
    m_session.m_udpLoop.endMtsSave();
    m_session.SetMtObjectsChanged(0);
    m_disconnected.store(false);
    m_imageSizeKnown.store(false);
    SessionMeasurement &measurement = m_session.m_measurement;
    measurement.flags().rawFrameCount.store(0);
    measurement.flags().lastRawFrameMs.store(-1);
    m_sendInitialRequests.store(false);
    measurement.resetTables(false);
}

void SessionTcpLoop::dropRequests()
{
    // The reset happens inside one update(), so a request stored by another thread falls either
    // before it and is dropped, or after it and is kept; it cannot be half erased. The one-click
    // values are carried over and go out on the next connection.
    m_session.pendingRequests().update([](PendingRequests &p) {
        const auto oneClick = p.oneClick;
        p = PendingRequests{};
        p.oneClick = oneClick;
    });
    std::lock_guard<std::mutex> lock(m_objectsMutex);
    m_objects = ObjectRequests{};
}

void SessionTcpLoop::run()
{
    QString ip;
    int commandPort = 0;
    m_session.GetDeviceAddress(ip, commandPort);
    qDebug() << ip << " Mt Task In " << QThread::currentThreadId();
    m_connected.store(false);
    // The debug mode branches off before the session state is reset and before a socket exists, so
    // it leaves the state of the last run as it was.
    if (m_specialDebug.load())
        return runSpecialDebug(ip);
    m_session.resetSessionState();
    m_imageSizeKnown.store(false);
    runConnections(ip);
    m_connected.store(false);
    qDebug() << ip << " Mt Task out ";
}

void SessionTcpLoop::runConnections(QString &ip)
{
    // The sockets are created here, and not in the constructor, because a QObject belongs to the
    // thread that creates it and these are used on the session thread. The two clients hold plain
    // pointers to them, so closeClients() has to run before this function returns.
    std::unique_ptr<QTcpSocket> tcp(new QTcpSocket);
    std::unique_ptr<QUdpSocket> udp(new QUdpSocket);
    openClients(tcp.get(), udp.get());
    while (m_session.m_run.running()) {
        // A failed step has already waited and cleaned up, so the loop simply tries again.
        // connectOnce() reads the address anew and writes it to ip, which lets a changed device
        // address take effect at the next attempt.
        if (connectOnce(tcp.get(), ip) && bindStream(tcp.get(), udp.get(), ip))
            runConnection(tcp.get(), udp.get());
    }
    closeClients(tcp.get(), udp.get());
}

void SessionTcpLoop::runSpecialDebug(const QString &ip)
{
    qDebug() << "Start Special Debug";
    emit m_session.logMsg(QStringLiteral("SpecialDebug") + QString::number(m_session.localUdpPort()));
    while (m_session.m_run.running())
        m_session.m_run.wakeup().wait(1000);
    m_connected.store(false);
    qDebug() << ip << " Mt Task out ";
}

void SessionTcpLoop::openClients(QTcpSocket *tcp, QUdpSocket *udp)
{
    watchSocket(tcp);
    // Two clients share the work: the TCP one sends the requests, the UDP one gathers the stream.
    // What the UDP client learns from the camera reaches the TCP client through qj_MOCopyParams()
    // in receive().
    const int tcpOpen = qj_MOOpen(&m_tcpSession, tcpReadAdaptor, tcpWriteAdaptor, tcp);
    const int udpOpen = qj_MOOpen(&m_udpSession, udpReadAdaptor, udpWriteAdaptor, udp);
    if (tcpOpen != MO_OK || udpOpen != MO_OK) {
        qDebug().noquote() << QString::asprintf("qj_MOOpen Tcp %d", tcpOpen);
        qDebug().noquote() << QString::asprintf("qj_MOOpen Udp %d", udpOpen);
    }
}

// The socket's signals come back queued on the thread of the session object.
void SessionTcpLoop::watchSocket(QTcpSocket *tcp)
{
    // A queued connection copies its arguments into an event, and Qt needs the types registered by
    // name for that. Without it the error and state signals could fail to be delivered.
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    PyranoThread *s = &m_session;
    QObject::connect(tcp, &QTcpSocket::connected, s, &PyranoThread::slotPyranoConnected, Qt::QueuedConnection);
    QObject::connect(tcp, &QTcpSocket::disconnected, s, &PyranoThread::slotPyranoDisconnected, Qt::QueuedConnection);
    QObject::connect(tcp, &QAbstractSocket::errorOccurred, s, &PyranoThread::errorOccurr, Qt::QueuedConnection);
    QObject::connect(tcp, &QAbstractSocket::stateChanged, s, &PyranoThread::slot_stateChanged, Qt::QueuedConnection);
}

void SessionTcpLoop::logSocketError(QAbstractSocket::SocketError error)
{
    // Other errors pass without a line here. A refused connection, for example, would otherwise be
    // logged at each retry while the camera is off.
    if (error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::NetworkError)
        qDebug().noquote() << QString::asprintf("Mt Thread errorOccurr: %d----------------", int(error));
}

void SessionTcpLoop::onConnected()
{
    m_sendInitialRequests.store(true);
    m_connected.store(true);
}

void SessionTcpLoop::onDisconnected()
{
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    qDebug() << ip << " signal Mt Disconnected";
    // Just a flag: the sockets belong to the session thread, which finds it in linkLost() on its
    // next pass and does the closing itself.
    m_disconnected.store(true);
}

void SessionTcpLoop::logState(QAbstractSocket::SocketState state) const
{
    // The order follows QAbstractSocket::SocketState, whose values run from 0 to 6, so
    // ConnectedState, value 3, picks the fourth name. The range check below guards this array.
    static const char *const names[] = {" UnconnectedState", " HostLookupState", " ConnectingState",
                                        " ConnectedState", " BoundState", " ListeningState", " ClosingState"};
    if (int(state) < 0 || int(state) > 6)
        return;
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    qDebug() << ip << " Mt Task TCP State Changed " << names[int(state)];
}

void SessionTcpLoop::closeClients(QTcpSocket *tcp, QUdpSocket *udp)
{
    // The clients still point at the sockets, which the caller destroys afterwards. Both pointers
    // are nulled so that no later run meets a closed client.
    closeSockets(tcp, udp);
    qj_MOClose(m_tcpSession);
    qj_MOClose(m_udpSession);
    m_tcpSession = nullptr;
    m_udpSession = nullptr;
    m_session.resetSessionState();
}

// One connection attempt; after a failed one the loop waits before the next.
bool SessionTcpLoop::connectOnce(QTcpSocket *tcp, QString &ip)
{
    m_connected.store(false);
    int commandPort = 0;
    m_session.GetDeviceAddress(ip, commandPort);
    tcp->connectToHost(ip, quint16(commandPort), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // The wait gets the running test and a slice length, so that it need not sit out the whole
    // connect time after a stop.
    m_connected.store(waitForConnectedWhile(*tcp, m_timing.connectWaitMs, [this] { return m_session.m_run.running(); },
                                            m_timing.connectSliceMs));
    if (m_connected.load())
        return true;
    // Drops a half-made attempt. Qt refuses connectToHost() on a socket that is still looking up
    // or connecting, so without this the next try on the same socket would fail.
    tcp->abort();
    m_session.sleepWhileRunning(m_timing.retrySteps, m_timing.retryStepMs);
    return false;
}

bool SessionTcpLoop::bindStream(QTcpSocket *tcp, QUdpSocket *udp, const QString &ip)
{
    const uint16_t port = m_session.localUdpPort();
    // Without the port the session still sends its requests; it only hears nothing.
    if (!udp->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress))
        qWarning() << ip << "Mt Task: cannot bind UDP port" << port << ":" << udp->errorString();
    // Set after bind(), since a Qt socket has no descriptor to apply the option to before that.
    // The large buffer holds fragments that arrive while a pass is busy sending or processing.
    udp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
    m_sendInitialRequests.store(true);
    if (m_connected.load() && tcp->isValid() && udp->isValid())
        return true;
    qWarning() << ip << "Mt Task: UDP port" << port << "not usable, connecting again";
    // The TCP link may be up at this point, yet it is given up together with the UDP socket: both
    // start over as a pair, and requests waiting until now are dropped with them.
    clearSessionFlags();
    closeSockets(tcp, udp);
    // Not at once again: the camera would see a connection every few milliseconds.
    m_session.sleepWhileRunning(m_timing.retrySteps, m_timing.retryStepMs);
    return false;
}

void SessionTcpLoop::runConnection(QTcpSocket *tcp, QUdpSocket *udp)
{
    // Packets queued before this connection are thrown away, so the camera does not receive
    // commands meant for an earlier link. A disconnect flag left from that link is lowered too, or
    // the first pass would end at once.
    m_session.commandQueue().clear();
    m_disconnected.store(false);
    PassCounters counters{kStartupPasses, kWarmupReceives};
    while (pass(tcp, udp, counters)) {
    }
    // Ending: the camera keeps what was set, then the link starts over.
    writeRequest(tcp, COMMAND_SET_MT_PARA_SAVE);
    // closeSockets() ends in an abort, which discards unsent data. The pause leaves the save
    // request time to get out first.
    QThread::msleep(unsigned(m_timing.requestPauseMs));
    clearSessionFlags();
    closeSockets(tcp, udp);
}

bool SessionTcpLoop::pass(QTcpSocket *tcp, QUdpSocket *udp, PassCounters &counters)
{
    if (!m_session.m_run.running())
        return false;
    // The link is checked before sending, so that requests are not taken out of the waiting set
    // for a dead connection. A pass without a datagram still returns true: requests go out even
    // when the camera is silent.
    if (linkLost(tcp))
        return false;
    sendInitialRequests(tcp, counters);
    sendRequests(tcp);
    if (waitForStream(udp))
        receive(udp, counters);
    return true;
}

// The socket is never read, but a closed link has to be seen: only when the descriptor has
// something (bytes or the end) is Qt asked to take it in. A wait that times out would raise
// a socket error, and a queued error call, on every pass.
bool SessionTcpLoop::linkLost(QTcpSocket *tcp)
{
    pollfd watch{int(tcp->socketDescriptor()), POLLIN, 0};
    if (watch.fd >= 0 && ::poll(&watch, 1, 0) > 0 && tcp->waitForReadyRead(0) && tcp->bytesAvailable() > 0)
        tcp->skip(tcp->bytesAvailable());
    // Either sign is enough: the queued signal, which can arrive late, or the socket's own state,
    // which is read directly. The reconnect request is emitted once per lost link, because
    // returning true ends the connection.
    if (!m_disconnected.load() && tcp->state() == QAbstractSocket::ConnectedState)
        return false;
    emit m_session.signal_requestReconnectDevice_Mt();
    return true;
}

void SessionTcpLoop::sendInitialRequests(QTcpSocket *tcp, PassCounters &counters)
{
    // Reading and lowering the flag in one step makes one raise give one round. bindStream() and
    // onConnected() both raise it, so a connection may send the round twice; receive() lowers it
    // for good measure once the warm-up is over.
    if (m_sendInitialRequests.exchange(false)) {
        writeRequest(tcp, COMMAND_GET_DEV_INFO);
        QThread::msleep(unsigned(m_timing.requestPauseMs));
        m_session.debugSynchronize();
        m_session.slot_SetLocalTime();
        m_session.slot_imgContrast(128);
        m_session.slot_imgBrightness(128);
    }
    // Counted apart from the flag above: with a start value of 3, the first three passes each send
    // this pair and the fourth does not.
    if (counters.startup > 0) {
        qj_MORealtimeObjectMtInfo(m_tcpSession, true);
        --counters.startup;
        writeRequest(tcp, COMMAND_SYNC_DSP);
    }
}

void SessionTcpLoop::sendRequests(QTcpSocket *tcp)
{
    // The waiting set is emptied before anything is sent, so a request stored during the sending
    // is kept for the next pass. The lock is not held while the socket is written.
    const PendingRequests pending = m_session.pendingRequests().take();
    sendPending(tcp, pending);
    // The command queue is read once per pass. With several packets waiting, they go out over
    // successive passes, each behind the pending requests of its pass.
    const QByteArray queued = m_session.commandQueue().ReadPacket();
    if (!queued.isEmpty()) {
        tcp->write(queued);
        tcp->flush();
    }
}

// A bounded slice on the stream and the wake-up: a stop ends it at once. True when a
// datagram waits.
bool SessionTcpLoop::waitForStream(QUdpSocket *udp)
{
    LinkWakeup &wakeup = m_session.m_run.wakeup();
    pollfd ready[2] = {{int(udp->socketDescriptor()), POLLIN, 0}, {wakeup.fd(), POLLIN, 0}};
    // Without a wake-up descriptor just the first entry is polled, and the second keeps its zero
    // revents, so the test below stays false.
    const int n = ::poll(ready, wakeup.fd() >= 0 ? 2 : 1, m_timing.receiveSliceMs);
    // The wake-up is emptied before the next pass takes the requests. One that arrives after the
    // clear raises it again and cuts the next wait short, so it does not sit out a slice.
    if (n > 0 && (ready[1].revents & POLLIN))
        wakeup.clear();
    return n > 0 && (ready[0].revents & POLLIN) && udp->waitForReadyRead(0);
}

void SessionTcpLoop::receive(QUdpSocket *udp, PassCounters &counters)
{
    if (!m_session.IsTempStreamEnabled()) {
        // The datagram has to be read even when the stream is off. Left in the socket, it would
        // make poll() return at once on each pass and the loop would spin. These reads do not
        // count towards the warm-up.
        udp->readDatagram(m_session.discardBuffer(), PyranoThread::kDiscardBytes);
        return;
    }
    const int received = qj_MORecvStream(m_udpSession);
    m_receives.fetch_add(1);
    // Object requests are built by the TCP client, which hears nothing itself and needs the
    // camera's record from the UDP client. The copy is made during the warm-up too, so requests
    // can go out before the first reply is processed.
    qj_MOCopyParams(m_tcpSession, m_udpSession);
    // The test includes 0: counting from 40 down to -1 takes 41 receives, and the 42nd is the
    // first to be processed.
    if (counters.warmup >= 0) {
        --counters.warmup;
        return;
    }
    m_sendInitialRequests.store(false);
    if (received == MO_OK)
        processReply();
}

float SessionTcpLoop::objectTemperature(int kind, uint32_t index) const
{
    // Reads the published tables, not the client, so the value is that of the last
    // publishObjects().
    return m_session.measurementSnapshot()->objectTemperature(kind, index);
}

// A waiting object-alarm request of the operator, with its two switches as booleans.
void SessionTcpLoop::sendAlarmRequest(int type)
{
    PyranoThread::AlarmRequest r;
    if (!m_session.takeAlarmRequest(PyranoThread::AlarmObject(type), r))
        return;
    qj_MOSession *s = m_tcpSession;
    const uint32_t i = uint32_t(r.index);
    const uint32_t mode = uint32_t(r.mode);
    if (type == PyranoThread::AlarmPointObject)
        qj_MOSetPointAlarm(s, i, mode, r.high, r.low, r.switch1 != 0, r.switch2 != 0);
    else if (type == PyranoThread::AlarmLineObject)
        qj_MOSetLineAlarm(s, i, mode, r.high, r.low, r.switch1 != 0, r.switch2 != 0);
    else
        qj_MOSetRectAlarm(s, i, mode, r.high, r.low, r.switch1 != 0, r.switch2 != 0);
}

// The camera evaluates its objects' alarms; the first raised one (points, then lines, then
// boxes) asks for an alarm picture and the warning dialog, as the settings say.
void SessionTcpLoop::scanObjectAlarms()
{
    // One snapshot serves the whole scan, so a settings change in between cannot mix old and new
    // switches. With both reactions off, the objects are not read at all.
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    if (!settings->EnableImageCapture && !settings->EnablePopup)
        return;
    const MtObjectCount count = m_session.GetObjectCount();
    int kind = 0;
    uint32_t index = 0;
    if (count.valid() && firstRaisedObject(count, kind, index))
        raiseObjectAlarm(*settings, kind, index);
}

bool SessionTcpLoop::firstRaisedObject(const MtObjectCount &count, int &kind, uint32_t &index) const
{
    using Reader = int (*)(qj_MOSession *, uint32_t, MtAlarmInfo *);
    const std::pair<Reader, uint32_t> kinds[] = {
        {&qj_MOGetPointResult, count.points}, {&qj_MOGetLineResult, count.lines}, {&qj_MOGetRectResult, count.rects}};
    for (kind = 0; kind < 3; ++kind) {
        for (index = 0; index < kinds[kind].second; ++index) {
            MtAlarmInfo result{};
            if (kinds[kind].first(m_udpSession, index, &result) == MO_OK && (result.AlarmlFlag & 1u))
                return true;
        }
    }
    return false;
}

void SessionTcpLoop::raiseObjectAlarm(const ProgramSettingsValues &settings, int kind, uint32_t index)
{
    if (settings.EnableImageCapture) {
        QString ip;
        int port = 0;
        m_session.GetDeviceAddress(ip, port);
        // Type 1 marks the picture as that of an object. The path is built from the camera's
        // address and the translated word for an image.
        m_session.requestAlarmPicture(
            GetAlarmCaptureFilePath(ip + QLatin1Char('-') + UiTextTable::text(253 /* "Image" */)), 1,
            objectTemperature(kind, index));
    }
    if (settings.EnablePopup)
        emit m_session.signal_CruiseDialg(false);
}

void SessionTcpLoop::sendPending(QTcpSocket *tcp, const PendingRequests &p)
{
    // The order is fixed, whatever order the operator asked in. Positions go out ahead of the
    // alarm limits and attributes, so an object drawn and configured within one pass exists before
    // a request refers to its index.
    sendStreamRequests(tcp, p);
    sendObjectRequests();
    sendDeviceRequests(tcp, p);
    sendMeasureRequests(p);
    sendEnvironmentRequests(p);
    sendAlarmRequest(PyranoThread::AlarmPointObject);
    sendLocalParams(p);
    sendAlarmRequest(PyranoThread::AlarmLineObject);
    sendAlarmRequest(PyranoThread::AlarmRectObject);
    sendHighTempProtect(p);
    sendOneClick(p);
}

void SessionTcpLoop::sendStreamRequests(QTcpSocket *tcp, const PendingRequests &p)
{
    if (p.rawFpsX10)
        qj_MOTransOriData(m_tcpSession, uint8_t(*p.rawFpsX10)); // stored already x 10
    if (p.videoFps) {
        const uint8_t rate = uint8_t(*p.videoFps);
        writeRequest(tcp, COMMAND_SET_VIDEO_FRAME_RATE, &rate, 1);
    }
    if (p.colorRule)
        qj_MOSetColorRule(m_tcpSession, uint8_t(*p.colorRule));
}

void SessionTcpLoop::sendObjectRequests()
{
    ObjectRequests objects;
    {
        // The lock covers the copy and the reset only. Sending happens after it, so a thread that
        // stores new objects does not wait for the socket.
        std::lock_guard<std::mutex> lock(m_objectsMutex);
        objects = m_objects;
        m_objects = ObjectRequests{};
    }
    // Deletions go first: an index that is both deleted and listed again in the same pass ends up
    // in place. The other order would remove the new object.
    if (objects.deletionsPending)
        sendDeletions(objects);
    if (objects.listsPending)
        sendPositions(objects);
}

void SessionTcpLoop::sendDeletions(const ObjectRequests &objects)
{
    // A deletion is a position request with its switch at 0. The coordinates are fixed and the
    // same for each index; they carry nothing about the old object.
    qj_MOSession *s = m_tcpSession;
    for (int i : objects.deletePoints)
        objectSent(qj_MOSetPointPosition(s, uint32_t(i), MtXY{0, 0}, 0), "point", i);
    for (int i : objects.deleteLines)
        objectSent(qj_MOSetLinePosition(s, uint32_t(i), MtXY{0, 0}, MtXY{1, 1}, 0), "line", i);
    for (int i : objects.deleteRects)
        objectSent(qj_MOSetRectPosition(s, uint32_t(i), MtXY{0, 0}, MtXY{1, 1}, 0), "box", i);
}

void SessionTcpLoop::sendPositions(const ObjectRequests &objects)
{
    qj_MOSession *s = m_tcpSession;
    // A listed object whose flag is off is still sent, with switch 0, which makes it the same kind
    // of request as a deletion but with its real coordinates.
    for (const PointInfo &r : objects.points)
        objectSent(qj_MOSetPointPosition(s, uint32_t(r.index), r.spot.stPt, onOff(r.spot.CtrlFlag)), "point", r.index);
    for (const LineInfo &r : objects.lines)
        objectSent(qj_MOSetLinePosition(s, uint32_t(r.index), r.line.StartPt, r.line.EndPt, onOff(r.line.CtrlFlag)),
                   "line", r.index);
    for (const RectInfo &r : objects.rects)
        objectSent(qj_MOSetRectPosition(s, uint32_t(r.index), r.box.TopLeft, r.box.DownRight, onOff(r.box.CtrlFlag)),
                   "box", r.index);
}

void SessionTcpLoop::sendDeviceRequests(QTcpSocket *tcp, const PendingRequests &p)
{
    if (p.virtualKey && *p.virtualKey >= 0)
        qj_MOVirtualKeyboard(m_tcpSession, uint8_t(*p.virtualKey));
    if (p.netInfo)
        writeRequest(tcp, COMMAND_SET_IP_ADDR, p.netInfo->data(), p.netInfo->size());
    if (p.account)
        writeRequest(tcp, COMMAND_SET_USER_PASSWORD, p.account->data(), p.account->size());
    // Goes out behind the network settings and the account, so those of the same pass are sent
    // before the camera is told to restart.
    if (p.reboot) {
        const uint8_t one = 0x01;
        writeRequest(tcp, COMMAND_SET_REBOOT, &one, 1);
    }
}

void SessionTcpLoop::sendMeasureRequests(const PendingRequests &p)
{
    qj_MOSession *s = m_tcpSession;
    if (p.zero)
        qj_MODoZero(s);
    if (p.agc)
        qj_MOSetAgcMode(s, uint8_t(p.agc->mode), p.agc->max, p.agc->min);
    // The test asks whether a value is waiting, not whether it differs from zero: a stored 0.0 is
    // sent like any other number. The same holds for the other optional requests.
    if (p.tempRevise)
        qj_MOSetUserTemperRevise(s, *p.tempRevise);
    if (p.emissivity)
        qj_MOSetEmissivity(s, *p.emissivity);
}

void SessionTcpLoop::sendEnvironmentRequests(const PendingRequests &p)
{
    qj_MOSession *s = m_tcpSession;
    if (p.reflTemp)
        qj_MOSetBackgroundTemper(s, *p.reflTemp);
    // In tenths of a metre: 2.5 m is sent as 25.
    if (p.distanceX10)
        qj_MOSetDistant(s, *p.distanceX10);
    // The setter keeps percent; a value beyond 100 % is not sent.
    if (p.humidityPercent && *p.humidityPercent <= 100)
        qj_MOSetHumidity(s, *p.humidityPercent);
}

void SessionTcpLoop::sendLocalParams(const PendingRequests &p)
{
    qj_MOSession *s = m_tcpSession;
    // The array position is the object type. Values arrive scaled to whole numbers: an emissivity
    // of 0.95 as 950 and a distance of 1.5 m as 15, while the reflected temperature stays a float.
    for (int type = 0; type < 3; ++type) {
        if (!p.localParams[type])
            continue;
        const LocalParamsRequest &r = *p.localParams[type];
        const uint32_t i = uint32_t(r.index);
        if (type == 0)
            qj_MOSetPointAttribute(s, i, uint16_t(r.emissivityX1000), uint16_t(r.distanceX10), 1, r.reflTemp);
        else if (type == 1)
            qj_MOSetLineAttribute(s, i, uint16_t(r.emissivityX1000), uint32_t(r.distanceX10), 1, r.reflTemp);
        else
            qj_MOSetRectAttribute(s, i, uint16_t(r.emissivityX1000), uint32_t(r.distanceX10), 1, r.reflTemp);
    }
}

void SessionTcpLoop::sendHighTempProtect(const PendingRequests &p)
{
    if (!p.highTempProtect)
        return;
    const HighTempProtectRequest &h = *p.highTempProtect;
    // The temperatures go out in tenths, so 80.5 becomes 805. Rounding matters, since a float
    // product can land just below the whole number and a plain cast would then send one tenth too
    // little.
    qj_MOSetHighTempProtect(m_tcpSession, uint32_t(h.enable), uint32_t(h.stall), int32_t(std::lround(h.tempA * 10.0f)),
                            int32_t(std::lround(h.tempB * 10.0f)), uint32_t(h.mode));
}

void SessionTcpLoop::sendOneClick(const PendingRequests &p)
{
    // Entries 0 to 6 are read below, so another length would run past the end. Such a request is
    // dropped for good, as take() has already removed it.
    if (!p.oneClick || p.oneClick->size() != 7)
        return;
    const std::vector<float> &v = *p.oneClick;
    MT_IMG_INFO info{};
    m_session.GetImgInfo(&info);
    // This call sets ambient temperature and humidity along with the rest, so the current values
    // are passed back for those two. The humidity the operator chose follows in its own call, from
    // entry 4.
    qj_MOSetAllMtParameter(m_tcpSession, v[1], info.stMtPara.AmbientTemper, v[2], v[0], info.stMtPara.Hum);
    m_session.slotSetTempRevise(v[3]);
    m_session.SetRelativeHumidity(v[4]);
    m_session.sendRawFps(v[5]);
    m_session.SetOpticalTransmittance(v[6]);
}

void SessionTcpLoop::processReply()
{
    QString ip;
    int commandPort = 0;
    m_session.GetDeviceAddress(ip, commandPort);
    // The order matters: the image parameters feed the temperature range, and the objects have to
    // be published before scanObjectAlarms(), which takes an alarm picture's temperature from the
    // published tables.
    const MtObjectCount count = readObjectCount();
    readImageSize();
    const MT_IMG_INFO info = readImageParams();
    readPackets();
    readGlobalTemperatures(info);
    publishObjects(count, ip);
    if (m_session.m_udpLoop.mtsSavePending())
        saveMtsChunks(ip);
    m_processedReplies.fetch_add(1);
    scanObjectAlarms();
    m_session.runGlobalAlarm();
}

void SessionTcpLoop::publishObjects(const MtObjectCount &count, const QString &ip)
{
    std::vector<MT_POINT> points;
    std::vector<MT_LINE> lines;
    std::vector<MT_RECT> rects;
    // Without a valid count no record is read, and the three empty lists are handed on with
    // readAnything false.
    const bool readAnything = count.valid() && readObjects(count, ip, points, lines, rects);
    if (storePublished(points, lines, rects, readAnything))
        emit m_session.signal_UpdateTempObj2View();
}

MtObjectCount SessionTcpLoop::readObjectCount()
{
    PyranoThread &s = m_session;
    const MtObjectCount known = s.GetObjectCount();
    // Once the tables exist, their count is used and the client is not asked again. Until then all
    // three reads must succeed; if one fails, an invalid count is returned and the next reply
    // tries again.
    if (known.valid())
        return known;
    uint32_t n[3] = {};
    if (qj_MOGetObjectCount(m_udpSession, 0, &n[0]) != MO_OK || qj_MOGetObjectCount(m_udpSession, 1, &n[1]) != MO_OK
        || qj_MOGetObjectCount(m_udpSession, 2, &n[2]) != MO_OK)
        return MtObjectCount{};
    return s.m_measurement.createTable(n[0], n[1], n[2]);
}

void SessionTcpLoop::readImageSize()
{
    uint16_t w = 0, h = 0;
    // Read once per connection. A failed read leaves the flag down, so the next reply repeats it;
    // clearSessionFlags() lowers it when the link ends.
    if (m_imageSizeKnown.load() || qj_MOGetGlobalInfo1(m_udpSession, 0, &w, &h) != MO_OK)
        return;
    m_session.m_measurement.setImageSize(w, h);
    m_imageSizeKnown.store(true);
}

// The image parameters the camera sent; all zeros when it sent none.
MT_IMG_INFO SessionTcpLoop::readImageParams()
{
    MT_IMG_INFO info{};
    if (qj_MOGetImageParams(m_udpSession, &info) != MO_OK)
        return info;
    PyranoThread &s = m_session;
    emit s.signal_updateRulerIndex(int(info.enColorRule));
    emit s.signal_UpdateStallValue(info.stMtPara.StallMinTemper, info.stMtPara.StallMaxTemper);
    s.m_measurement.setImageParams(info);
    s.m_recordings.recorder().SetMeasureParams(info);
    return info;
}

// The measurement parameters (channel 2) and the raw frame (channel 1).
void SessionTcpLoop::readPackets()
{
    // Parameters come before the raw frame, so a frame is stored when the parameters from the same
    // reply are already in place.
    if (qj_MOHasPacketCh2(m_udpSession) == MO_OK)
        readParamsPacket();
    if (qj_MOHasPacketCh1(m_udpSession) == MO_OK)
        readRawFramePacket();
}

void SessionTcpLoop::readParamsPacket()
{
    size_t length = 0;
    const uint8_t *data = qj_MOGetPacketCh2(m_udpSession, &length);
    if (data)
        m_session.m_measurement.storeMtParams(reinterpret_cast<const char *>(data), int(length));
    // The packet goes back to the client here, so the data must not be touched after this line.
    qj_MOFreePacketCh2(m_udpSession, data);
}

void SessionTcpLoop::readRawFramePacket()
{
    size_t length = 0;
    const uint8_t *data = qj_MOGetPacketCh1(m_udpSession, &length);
    if (data)
        m_session.storeRawFrame(reinterpret_cast<const char *>(data), int(length));
    qj_MOFreePacketCh1(m_udpSession, data);
}

void SessionTcpLoop::readGlobalTemperatures(const MT_IMG_INFO &info)
{
    float max = 0, min = 0;
    MtXY maxAt{}, minAt{};
    if (qj_MOGetGlobalInfo3(m_udpSession, &max, &maxAt, &min, &minAt) == MO_OK) {
        m_imageMax = max;
        m_imageMin = min;
        emit m_session.signalImgMaxMinTemper(max, min);
    }
    uint16_t agcMode = 0;
    float histMax = 0, histMin = 0;
    if (qj_MOGetGlobalInfo2(m_udpSession, &agcMode, &histMax, &histMin) == MO_OK) {
        // The range shown is the image's own, clipped to the limits of the current stall. With
        // limits of -20 and 150, an image from -30 to 180 gives -20 and 150, and one from 10 to 40
        // stays as it is. If this reply brought no new extremes, the last ones are used.
        emit m_session.signalAgcModeAndHistMaxMinTemper(int(agcMode), std::min(info.stMtPara.StallMaxTemper, m_imageMax),
                                                        std::max(m_imageMin, info.stMtPara.StallMinTemper));
    }
}

// Object records, each type up to its first failed read; true when a point was read.
bool SessionTcpLoop::readObjects(const MtObjectCount &count, const QString &ip, std::vector<MT_POINT> &points,
                                 std::vector<MT_LINE> &lines, std::vector<MT_RECT> &rects)
{
    // The store is looked up once per reply, so switching the logging on or off takes effect with
    // the next reply and not halfway through the objects. All records of a reply share one time
    // stamp.
    DataBaseThread *store = m_autoSaveDataFlow.load() ? m_dataFlowStore.load() : nullptr;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qj_MOSession *s = m_udpSession;
    auto keep = [&](int kind, int i, float max, float min, float avg) {
        if (store)
            store->enqueue(now, ip, kind, i, max, min, avg);
    };
    // A point has a single temperature, which fills maximum, minimum and average alike. The first
    // argument of keep() is the kind: 0 point, 1 line, 2 box.
    readObjectRecords(count.points, points, [s](uint32_t i, MT_POINT *r) { return qj_MOGetPoint(s, i, r); },
                      [&](int i, const MT_POINT &r) { keep(0, i, r.Temper, r.Temper, r.Temper); });
    readObjectRecords(count.lines, lines, [s](uint32_t i, MT_LINE *r) { return qj_MOGetLine(s, i, r); },
                      [&](int i, const MT_LINE &r) { keep(1, i, r.MaxTemper, r.MinTemper, r.AvgTemper); });
    readObjectRecords(count.rects, rects, [s](uint32_t i, MT_RECT *r) { return qj_MOGetRect(s, i, r); },
                      [&](int i, const MT_RECT &r) { keep(2, i, r.MaxTemper, r.MinTemper, r.AvgTemper); });
    return !points.empty();
}

// True on the first publication that read anything.
bool SessionTcpLoop::storePublished(const std::vector<MT_POINT> &points, const std::vector<MT_LINE> &lines,
                                    const std::vector<MT_RECT> &rects, bool readAnything)
{
    return m_session.m_measurement.publishObjects(points, lines, rects, readAnything);
}

void SessionTcpLoop::saveMtsChunks(const QString &ip)
{
    // The folder is fetched before endMtsSave() closes the request. The request ends even if no
    // chunk was there, and then no file is written.
    const QString folder = m_session.m_udpLoop.mtsSavePath();
    const QVector<QPair<int, QByteArray>> chunks = takeMtsChunks();
    if (!chunks.isEmpty())
        m_session.m_writer.post([ip, folder, chunks] {
            for (const auto &c : chunks)
                writeMtcChunk(ip, folder, c.first, c.second);
        });
    m_session.m_udpLoop.endMtsSave();
}

QVector<QPair<int, QByteArray>> SessionTcpLoop::takeMtsChunks()
{
    QVector<QPair<int, QByteArray>> chunks;
    // Ends at the first missing packet or after 50 chunks. The index starts at 0, and
    // writeMtcChunk() adds one for the file name, so chunk 0 becomes number 1.
    for (int i = 0; i < kMaxMtsChunks; ++i) {
        size_t length = 0;
        const uint8_t *data = qj_MOGetPacketCh3(m_udpSession, &length);
        if (!data)
            break;
        qDebug() << "Get Mts File: u32Size =" << length;
        // QByteArray makes its own copy of the bytes, so the writer does not depend on the
        // client's buffer.
        chunks.append({i, QByteArray(reinterpret_cast<const char *>(data), int(length))});
    }
    return chunks;
}
