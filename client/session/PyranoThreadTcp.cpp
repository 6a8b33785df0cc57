// The kind-0 measurement loop: requests go to the camera's command port over TCP, the
// camera's measurement stream arrives as fragment frames on the session's UDP port and is
// gathered by the measurement-object client.
#include "PyranoThread.h"

#include "UiTextTable.h"

#include "DebugExeParams.h"

#include "CaptureFileNames.h"

#include "CommandCodes.h"
#include "DataBaseThread.h"
#include "LittleEndian.h"
#include "NetworkHelpers.h"
#include "PacketProto.h"
#include "ProgramSettings.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QPair>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QVector>

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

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
    const qint64 n = socket->write(reinterpret_cast<const char *>(data), length);
    socket->flush();
    return n > 0 ? 1 : 0;
}

int udpReadAdaptor(void *user, uint8_t *buffer, int max)
{
    auto *socket = static_cast<QUdpSocket *>(user);
    if (!socket || !socket->isValid())
        return 0;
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
    const bool blocked = tcp->blockSignals(true);
    tcp->close();
    tcp->abort();
    tcp->blockSignals(blocked);
    udp->close();
    udp->abort();
}

bool switchedOn(uint32_t ctrlFlag) { return (ctrlFlag & 0xFFFFu) == 1; }

// Reads up to n records, stopping at the first that fails; each switched-on one is logged.
template <typename Record, typename Read, typename Log>
void readObjectRecords(uint32_t n, std::vector<Record> &out, Read read, Log log)
{
    for (uint32_t i = 0; i < n; ++i) {
        Record r{};
        if (read(i, &r) != MO_OK)
            break;
        out.push_back(r);
        if (r.CtrlFlag & 1u)
            log(int(i), r);
    }
}

} // namespace

void PyranoThread::storeTcpObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                   const std::vector<RectInfo> &rects)
{
    std::lock_guard<std::mutex> lock(m_tcpObjectsMutex);
    m_tcpObjects.points = points;
    m_tcpObjects.lines = lines;
    m_tcpObjects.rects = rects;
    m_tcpObjects.listsPending = true;
}

void PyranoThread::storeTcpDeletions(const std::set<int> &points, const std::set<int> &lines,
                                     const std::set<int> &rects)
{
    std::lock_guard<std::mutex> lock(m_tcpObjectsMutex);
    m_tcpObjects.deletePoints = points;
    m_tcpObjects.deleteLines = lines;
    m_tcpObjects.deleteRects = rects;
    m_tcpObjects.deletionsPending = true;
}

// What a lost link or a stop drops: every waiting request except the one-click settings
// (and the alarm requests, which are not kept here), and the state of the connection.
void PyranoThread::clearTcpSessionFlags()
{
    m_pendingRequests.update([](PendingRequests &p) {
        const auto oneClick = p.oneClick;
        p = PendingRequests{};
        p.oneClick = oneClick;
    });
    {
        std::lock_guard<std::mutex> lock(m_tcpObjectsMutex);
        m_tcpObjects = TcpObjectRequests{};
    }
    m_mtsSavePending.store(false);
    SetMtObjectsChanged(0);
    m_disconnected.store(false);
    m_imageSizeKnown.store(false);
    m_measurement.flags().rawFrameCount.store(0);
    m_measurement.flags().lastRawFrameMs.store(-1);
    m_sendInitialRequests.store(false);
    m_measurement.resetTables(false);
}

void PyranoThread::runTcpSession()
{
    QString ip;
    int commandPort = 0;
    GetDeviceAddress(ip, commandPort);
    qDebug() << ip << " Mt Task In " << QThread::currentThreadId();
    m_tcpConnected.store(false);

    if (m_specialDebug.load()) {
        qDebug() << "Start Special Debug";
        emit logMsg(QStringLiteral("SpecialDebug") + QString::number(localUdpPort()));
        while (m_running.load())
            m_wakeup.wait(1000);
        m_tcpConnected.store(false);
        qDebug() << ip << " Mt Task out ";
        return;
    }

    resetSessionState();
    m_imageSizeKnown.store(false);
    std::unique_ptr<QTcpSocket> tcp(new QTcpSocket);
    std::unique_ptr<QUdpSocket> udp(new QUdpSocket);
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    connect(tcp.get(), &QTcpSocket::connected, this, &PyranoThread::slotPyranoConnected, Qt::QueuedConnection);
    connect(tcp.get(), &QTcpSocket::disconnected, this, &PyranoThread::slotPyranoDisconnected, Qt::QueuedConnection);
    connect(tcp.get(), &QAbstractSocket::errorOccurred, this, &PyranoThread::errorOccurr, Qt::QueuedConnection);
    connect(tcp.get(), &QAbstractSocket::stateChanged, this, &PyranoThread::slot_stateChanged, Qt::QueuedConnection);

    const int tcpOpen = qj_MOOpen(&m_tcpSession, tcpReadAdaptor, tcpWriteAdaptor, tcp.get());
    const int udpOpen = qj_MOOpen(&m_udpSession, udpReadAdaptor, udpWriteAdaptor, udp.get());
    if (tcpOpen != MO_OK || udpOpen != MO_OK) {
        qDebug().noquote() << QString::asprintf("qj_MOOpen Tcp %d", tcpOpen);
        qDebug().noquote() << QString::asprintf("qj_MOOpen Udp %d", udpOpen);
    }

    while (m_running.load()) {
        m_tcpConnected.store(false);
        GetDeviceAddress(ip, commandPort);
        tcp->connectToHost(ip, quint16(commandPort), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        m_tcpConnected.store(waitForConnectedWhile(*tcp, m_tcpTiming.connectWaitMs, [this] { return m_running.load(); },
                                                   m_tcpTiming.connectSliceMs));
        if (!m_tcpConnected.load()) {
            tcp->abort();
            sleepWhileRunning(m_tcpTiming.retrySteps, m_tcpTiming.retryStepMs);
            continue;
        }
        // Without the port the session still sends its requests; it only hears nothing.
        if (!udp->bind(QHostAddress::AnyIPv4, localUdpPort(), QAbstractSocket::DontShareAddress))
            qWarning() << ip << "Mt Task: cannot bind UDP port" << localUdpPort() << ":" << udp->errorString();
        udp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
        m_sendInitialRequests.store(true);

        if (!(m_tcpConnected.load() && tcp->isValid() && udp->isValid())) {
            qWarning() << ip << "Mt Task: UDP port" << localUdpPort() << "not usable, connecting again";
            clearTcpSessionFlags();
            closeSockets(tcp.get(), udp.get());
            // Not at once again: the camera would see a connection every few milliseconds.
            sleepWhileRunning(m_tcpTiming.retrySteps, m_tcpTiming.retryStepMs);
            continue;
        }
        m_commandQueue.clear();
        m_disconnected.store(false);
        int startupCounter = kStartupPasses;
        int warmupCounter = kWarmupReceives;
        while (tcpPass(tcp.get(), udp.get(), startupCounter, warmupCounter)) {
        }
        // Ending: the camera keeps what was set, then the link starts over.
        writeRequest(tcp.get(), COMMAND_SET_MT_PARA_SAVE);
        QThread::msleep(unsigned(m_tcpTiming.requestPauseMs));
        clearTcpSessionFlags();
        closeSockets(tcp.get(), udp.get());
    }

    closeSockets(tcp.get(), udp.get());
    qj_MOClose(m_tcpSession);
    qj_MOClose(m_udpSession);
    m_tcpSession = nullptr;
    m_udpSession = nullptr;
    resetSessionState();
    tcp.reset();
    udp.reset();
    m_tcpConnected.store(false);
    qDebug() << ip << " Mt Task out ";
}

// One pass; false when the connection ends (stop or lost link).
bool PyranoThread::tcpPass(QTcpSocket *tcp, QUdpSocket *udp, int &startupCounter, int &warmupCounter)
{
    if (!m_running.load())
        return false;
    // The socket is never read, but a closed link has to be seen: only when the descriptor
    // has something (bytes or the end) is Qt asked to take it in. A wait that times out
    // would raise a socket error, and a queued error call, on every pass.
    pollfd watch{int(tcp->socketDescriptor()), POLLIN, 0};
    if (watch.fd >= 0 && ::poll(&watch, 1, 0) > 0 && tcp->waitForReadyRead(0) && tcp->bytesAvailable() > 0)
        tcp->skip(tcp->bytesAvailable());
    if (m_disconnected.load() || tcp->state() != QAbstractSocket::ConnectedState) {
        emit signal_requestReconnectDevice_Mt();
        return false;
    }
    if (m_sendInitialRequests.exchange(false)) {
        writeRequest(tcp, COMMAND_GET_DEV_INFO);
        QThread::msleep(unsigned(m_tcpTiming.requestPauseMs));
        debugSynchronize();
        slot_SetLocalTime();
        slot_imgContrast(128);
        slot_imgBrightness(128);
    }
    if (startupCounter > 0) {
        qj_MORealtimeObjectMtInfo(m_tcpSession, true);
        --startupCounter;
        writeRequest(tcp, COMMAND_SYNC_DSP);
    }
    PendingRequests pending = m_pendingRequests.take();
    sendTcpPending(tcp, pending);

    const QByteArray queued = m_commandQueue.ReadPacket();
    if (!queued.isEmpty()) {
        tcp->write(queued);
        tcp->flush();
    }

    // A bounded slice on the stream and the wake-up: a stop ends it at once.
    pollfd ready[2] = {{int(udp->socketDescriptor()), POLLIN, 0}, {m_wakeup.fd(), POLLIN, 0}};
    const int n = ::poll(ready, m_wakeup.fd() >= 0 ? 2 : 1, m_tcpTiming.receiveSliceMs);
    if (n > 0 && (ready[1].revents & POLLIN))
        m_wakeup.clear();
    if (!(n > 0 && (ready[0].revents & POLLIN)) || !udp->waitForReadyRead(0))
        return true;
    if (!IsTempStreamEnabled()) {
        udp->readDatagram(discardBuffer(), kDiscardBytes);
        return true;
    }
    const int received = qj_MORecvStream(m_udpSession);
    m_tcpReceives.fetch_add(1);
    qj_MOCopyParams(m_tcpSession, m_udpSession);
    if (warmupCounter >= 0) {
        --warmupCounter;
        return true;
    }
    m_sendInitialRequests.store(false);
    if (received == MO_OK) {
        processTcpReply();
        scanTcpObjectAlarms();
        runGlobalAlarm();
    }
    return true;
}

// A waiting object-alarm request of the operator, with its two switches as booleans.
float PyranoThread::objectTemperature(int kind, uint32_t index) const
{
    return m_measurement.snapshot()->objectTemperature(kind, index);
}

void PyranoThread::sendTcpAlarmRequest(qj_MOSession *s, int type)
{
    AlarmRequest r;
    if (!takeAlarmRequest(AlarmObject(type), r))
        return;
    const uint32_t i = uint32_t(r.index);
    const uint32_t mode = uint32_t(r.mode);
    if (type == AlarmPointObject)
        qj_MOSetPointAlarm(s, i, mode, r.high, r.low, r.switch1 != 0, r.switch2 != 0);
    else if (type == AlarmLineObject)
        qj_MOSetLineAlarm(s, i, mode, r.high, r.low, r.switch1 != 0, r.switch2 != 0);
    else
        qj_MOSetRectAlarm(s, i, mode, r.high, r.low, r.switch1 != 0, r.switch2 != 0);
}

// The camera evaluates its objects' alarms; the first raised one (points, then lines, then
// boxes) asks for an alarm picture and the warning dialog, as the settings say.
void PyranoThread::scanTcpObjectAlarms()
{
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    if (!settings->EnableImageCapture && !settings->EnablePopup)
        return;
    const MtObjectCount count = GetObjectCount();
    if (!count.valid())
        return;
    qj_MOSession *s = m_udpSession;
    using Reader = int (*)(qj_MOSession *, uint32_t, MtAlarmInfo *);
    const std::pair<Reader, uint32_t> kinds[] = {
        {&qj_MOGetPointResult, count.points}, {&qj_MOGetLineResult, count.lines}, {&qj_MOGetRectResult, count.rects}};
    for (const auto &kind : kinds) {
        for (uint32_t i = 0; i < kind.second; ++i) {
            MtAlarmInfo result{};
            if (kind.first(s, i, &result) != MO_OK || !(result.AlarmlFlag & 1u))
                continue;
            if (settings->EnableImageCapture) {
                QString ip;
                int port = 0;
                GetDeviceAddress(ip, port);
                requestAlarmPicture(GetAlarmCaptureFilePath(ip + QLatin1Char('-') + UiTextTable::text(253 /* "Image" */)),
                                    1, objectTemperature(int(&kind - kinds), i));
            }
            if (settings->EnablePopup)
                emit signal_CruiseDialg(false);
            return;
        }
    }
}

void PyranoThread::sendTcpPending(QTcpSocket *tcp, PendingRequests &p)
{
    qj_MOSession *s = m_tcpSession;
    if (p.rawFpsX10)
        qj_MOTransOriData(s, uint8_t(*p.rawFpsX10)); // stored already x 10
    if (p.videoFps) {
        const uint8_t rate = uint8_t(*p.videoFps);
        writeRequest(tcp, COMMAND_SET_VIDEO_FRAME_RATE, &rate, 1);
    }
    if (p.colorRule)
        qj_MOSetColorRule(s, uint8_t(*p.colorRule));

    TcpObjectRequests objects;
    {
        std::lock_guard<std::mutex> lock(m_tcpObjectsMutex);
        objects = m_tcpObjects;
        m_tcpObjects = TcpObjectRequests{};
    }
    // An object request needs the camera's record in the client; before the first
    // measurement reply there is none and the request is dropped.
    auto objectSent = [](int result, const char *what, int index) {
        if (result != MO_OK)
            qWarning() << "Mt Task: object request not sent:" << what << index << "result" << result;
    };
    if (objects.deletionsPending) {
        for (int i : objects.deletePoints)
            objectSent(qj_MOSetPointPosition(s, uint32_t(i), MtXY{0, 0}, 0), "point", i);
        for (int i : objects.deleteLines)
            objectSent(qj_MOSetLinePosition(s, uint32_t(i), MtXY{0, 0}, MtXY{1, 1}, 0), "line", i);
        for (int i : objects.deleteRects)
            objectSent(qj_MOSetRectPosition(s, uint32_t(i), MtXY{0, 0}, MtXY{1, 1}, 0), "box", i);
    }
    if (objects.listsPending) {
        for (const PointInfo &r : objects.points)
            objectSent(qj_MOSetPointPosition(s, uint32_t(r.index), r.spot.stPt, switchedOn(r.spot.CtrlFlag) ? 1 : 0),
                       "point", r.index);
        for (const LineInfo &r : objects.lines)
            objectSent(qj_MOSetLinePosition(s, uint32_t(r.index), r.line.StartPt, r.line.EndPt,
                                            switchedOn(r.line.CtrlFlag) ? 1 : 0),
                       "line", r.index);
        for (const RectInfo &r : objects.rects)
            objectSent(qj_MOSetRectPosition(s, uint32_t(r.index), r.box.TopLeft, r.box.DownRight,
                                            switchedOn(r.box.CtrlFlag) ? 1 : 0),
                       "box", r.index);
    }
    if (p.virtualKey && *p.virtualKey >= 0)
        qj_MOVirtualKeyboard(s, uint8_t(*p.virtualKey));
    if (p.netInfo)
        writeRequest(tcp, COMMAND_SET_IP_ADDR, p.netInfo->data(), p.netInfo->size());
    if (p.account)
        writeRequest(tcp, COMMAND_SET_USER_PASSWORD, p.account->data(), p.account->size());
    if (p.reboot) {
        const uint8_t one = 0x01;
        writeRequest(tcp, COMMAND_SET_REBOOT, &one, 1);
    }
    if (p.zero)
        qj_MODoZero(s);
    if (p.agc)
        qj_MOSetAgcMode(s, uint8_t(p.agc->mode), p.agc->max, p.agc->min);
    if (p.tempRevise)
        qj_MOSetUserTemperRevise(s, *p.tempRevise);
    if (p.emissivity)
        qj_MOSetEmissivity(s, *p.emissivity);
    if (p.reflTemp)
        qj_MOSetBackgroundTemper(s, *p.reflTemp);
    if (p.distanceX10)
        qj_MOSetDistant(s, *p.distanceX10);
    // The setter keeps percent; a value beyond 100 % is not sent.
    if (p.humidityPercent && *p.humidityPercent <= 100)
        qj_MOSetHumidity(s, *p.humidityPercent);
    sendTcpAlarmRequest(s, AlarmPointObject);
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
    sendTcpAlarmRequest(s, AlarmLineObject);
    sendTcpAlarmRequest(s, AlarmRectObject);
    if (p.highTempProtect) {
        const HighTempProtectRequest &h = *p.highTempProtect;
        qj_MOSetHighTempProtect(s, uint32_t(h.enable), uint32_t(h.stall), int32_t(std::lround(h.tempA * 10.0f)),
                                int32_t(std::lround(h.tempB * 10.0f)), uint32_t(h.mode));
    }
    if (p.oneClick && p.oneClick->size() == 7) {
        const std::vector<float> &v = *p.oneClick;
        MT_IMG_INFO info{};
        GetImgInfo(&info);
        qj_MOSetAllMtParameter(s, v[1], info.stMtPara.AmbientTemper, v[2], v[0], info.stMtPara.Hum);
        slotSetTempRevise(v[3]);
        SetRelativeHumidity(v[4]);
        sendRawFps(v[5]);
        SetOpticalTransmittance(v[6]);
    }
}

void PyranoThread::processTcpReply()
{
    qj_MOSession *s = m_udpSession;
    QString ip;
    int commandPort = 0;
    GetDeviceAddress(ip, commandPort);

    const MtObjectCount count = readTcpObjectCount(s);
    readTcpImageSize(s);
    const MT_IMG_INFO info = readTcpImageParams(s);
    readTcpPackets(s);
    readTcpGlobalTemperatures(s, info);

    std::vector<MT_POINT> points;
    std::vector<MT_LINE> lines;
    std::vector<MT_RECT> rects;
    const bool readAnything = count.valid() && readTcpObjects(s, count, ip, points, lines, rects);
    if (publishTcpObjects(points, lines, rects, readAnything))
        emit signal_UpdateTempObj2View();

    if (m_mtsSavePending.load())
        saveTcpMtsChunks(s, ip);
    m_processedReplies.fetch_add(1);
}

MtObjectCount PyranoThread::readTcpObjectCount(qj_MOSession *s)
{
    const MtObjectCount known = GetObjectCount();
    if (known.valid())
        return known;
    uint32_t n[3] = {};
    if (qj_MOGetObjectCount(s, 0, &n[0]) != MO_OK || qj_MOGetObjectCount(s, 1, &n[1]) != MO_OK
        || qj_MOGetObjectCount(s, 2, &n[2]) != MO_OK)
        return MtObjectCount{};
    return m_measurement.createTable(n[0], n[1], n[2]);
}

void PyranoThread::readTcpImageSize(qj_MOSession *s)
{
    uint16_t w = 0, h = 0;
    if (m_imageSizeKnown.load() || qj_MOGetGlobalInfo1(s, 0, &w, &h) != MO_OK)
        return;
    m_measurement.setImageSize(w, h);
    m_imageSizeKnown.store(true);
}

// The image parameters the camera sent; all zeros when it sent none.
MT_IMG_INFO PyranoThread::readTcpImageParams(qj_MOSession *s)
{
    MT_IMG_INFO info{};
    if (qj_MOGetImageParams(s, &info) != MO_OK)
        return info;
    emit signal_updateRulerIndex(int(info.enColorRule));
    emit signal_UpdateStallValue(info.stMtPara.StallMinTemper, info.stMtPara.StallMaxTemper);
    m_measurement.setImageParams(info);
    m_recordings.recorder().SetMeasureParams(info);
    return info;
}

// The measurement parameters (channel 2) and the raw frame (channel 1).
void PyranoThread::readTcpPackets(qj_MOSession *s)
{
    if (qj_MOHasPacketCh2(s) == MO_OK) {
        size_t length = 0;
        const uint8_t *data = qj_MOGetPacketCh2(s, &length);
        if (data)
            m_measurement.storeMtParams(reinterpret_cast<const char *>(data), int(length));
        qj_MOFreePacketCh2(s, data);
    }
    if (qj_MOHasPacketCh1(s) == MO_OK) {
        size_t length = 0;
        const uint8_t *data = qj_MOGetPacketCh1(s, &length);
        if (data)
            storeRawFrame(reinterpret_cast<const char *>(data), int(length));
        qj_MOFreePacketCh1(s, data);
    }
}

void PyranoThread::readTcpGlobalTemperatures(qj_MOSession *s, const MT_IMG_INFO &info)
{
    float max = 0, min = 0;
    MtXY maxAt{}, minAt{};
    if (qj_MOGetGlobalInfo3(s, &max, &maxAt, &min, &minAt) == MO_OK) {
        m_tcpImageMax = max;
        m_tcpImageMin = min;
        emit signalImgMaxMinTemper(max, min);
    }
    uint16_t agcMode = 0;
    float histMax = 0, histMin = 0;
    if (qj_MOGetGlobalInfo2(s, &agcMode, &histMax, &histMin) == MO_OK) {
        emit signalAgcModeAndHistMaxMinTemper(int(agcMode), std::min(info.stMtPara.StallMaxTemper, m_tcpImageMax),
                                              std::max(m_tcpImageMin, info.stMtPara.StallMinTemper));
    }
}

// Object records, each type up to its first failed read; true when a point was read.
bool PyranoThread::readTcpObjects(qj_MOSession *s, const MtObjectCount &count, const QString &ip,
                                  std::vector<MT_POINT> &points, std::vector<MT_LINE> &lines,
                                  std::vector<MT_RECT> &rects)
{
    DataBaseThread *store = m_autoSaveDataFlow.load() ? m_dataFlowStore.load() : nullptr;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    readObjectRecords(count.points, points, [s](uint32_t i, MT_POINT *r) { return qj_MOGetPoint(s, i, r); },
                      [&](int i, const MT_POINT &r) {
                          if (store)
                              store->enqueue(now, ip, 0, i, r.Temper, r.Temper, r.Temper);
                      });
    readObjectRecords(count.lines, lines, [s](uint32_t i, MT_LINE *r) { return qj_MOGetLine(s, i, r); },
                      [&](int i, const MT_LINE &r) {
                          if (store)
                              store->enqueue(now, ip, 1, i, r.MaxTemper, r.MinTemper, r.AvgTemper);
                      });
    readObjectRecords(count.rects, rects, [s](uint32_t i, MT_RECT *r) { return qj_MOGetRect(s, i, r); },
                      [&](int i, const MT_RECT &r) {
                          if (store)
                              store->enqueue(now, ip, 2, i, r.MaxTemper, r.MinTemper, r.AvgTemper);
                      });
    return !points.empty();
}

// Publication: the session mutex keeps readers out while the table is copied. True on the
// first publication that read anything.
bool PyranoThread::publishTcpObjects(const std::vector<MT_POINT> &points, const std::vector<MT_LINE> &lines,
                                     const std::vector<MT_RECT> &rects, bool readAnything)
{
    return m_measurement.publishObjects(points, lines, rects, readAnything);
}

void PyranoThread::saveTcpMtsChunks(qj_MOSession *s, const QString &ip)
{
    QString folder;
    {
        std::lock_guard<std::mutex> lock(m_mtsMutex);
        folder = m_mtsSavePath;
    }
    QVector<QPair<int, QByteArray>> chunks;
    for (int i = 0; i < kMaxMtsChunks; ++i) {
        size_t length = 0;
        const uint8_t *data = qj_MOGetPacketCh3(s, &length);
        if (!data)
            break;
        qDebug() << "Get Mts File: u32Size =" << length;
        chunks.append({i, QByteArray(reinterpret_cast<const char *>(data), int(length))});
    }
    if (!chunks.isEmpty()) {
        m_writer.post([ip, folder, chunks] {
            for (const auto &c : chunks)
                writeMtcChunk(ip, folder, c.first, c.second);
        });
    }
    m_mtsSavePending.store(false);
}
