#include "WDM_Control.h"

#include "AbandonedWorkers.h"
#include "DebugExeParams.h"
#include "DeviceManagementTiming.h"
#include "DeviceSearchRun.h"
#include "DeviceSearchInfo.h"
#include "DialogAddDeviceByManual.h"
#include "NetworkHelpers.h"
#include "ProbeMatchInfo.h"
#include "SearchDatagram.h"
#include "TipDialogRef.h"
#include "UiTextTable.h"
#include "WidgetDeviceManagement.h"
#include "WidgetOnlinePreview_DeviceConfig.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QScopedValueRollback>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A scan worker whose last connect has been reported has only its post left.
constexpr int kScanWorkerEndMs = 1000;
constexpr int kOnvifTextBytes = 1023; // the ONVIF record's text buffers hold 1,024 bytes
const QHostAddress kWsDiscoveryGroup(QStringLiteral("239.255.255.250"));
constexpr quint16 kWsDiscoveryPort = 3702;

// Copies text into one of the ONVIF record's buffers, cut to what the buffer holds.
void copyToOnvif(char *buffer, const QString &text)
{
    if (!buffer)
        return;
    const QByteArray utf8 = text.toUtf8();
    const int n = qMin(utf8.size(), kOnvifTextBytes);
    std::memcpy(buffer, utf8.constData(), size_t(n));
    buffer[n] = '\0';
}

QString fromOnvif(const char *buffer)
{
    return buffer ? QString::fromUtf8(buffer, int(strnlen(buffer, kOnvifTextBytes + 1))) : QString();
}

PtrDeviceData copyOf(const PtrDeviceData &source)
{
    auto copy = PtrDeviceData::create();
    source->copyTo(copy.data());
    return copy;
}

bool usableInterface(const QNetworkInterface &iface)
{
    const auto flags = iface.flags();
    return iface.isValid() && (flags & QNetworkInterface::IsRunning) && !(flags & QNetworkInterface::IsLoopBack);
}

QNetworkInterface interfaceOfAddress(const QHostAddress &address)
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &entry : iface.addressEntries())
            if (entry.ip() == address)
                return iface;
    return QNetworkInterface();
}

QString readTemplate(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!*ok)
        return QString();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    return stream.readAll();
}

// Found by ONVIF, the record has no RTSP or ONVIF port of its own (-1): the ONVIF port of its
// device-service address and the RTSP default serve instead of printing ":-1".
void givePortsOfAddress(CDeviceData &record)
{
    if (record.onvifPort < 1)
        record.onvifPort = QUrl(record.deviceServiceAddr).port(80);
    if (record.rtspPort < 1)
        record.rtspPort = 554;
}

} // namespace

// What the ONVIF worker learnt of one device; written by the worker, read by the GUI thread
// only after the worker's queued report has arrived.
struct OnvifDetails
{
    bool capabilities = false;
    bool profiles = false;
    bool streams = false;
    bool scopes = false;
    int lastError = 0;
    QString media, ptz, imaging;
    QString stream[3];
    int port = 0;
    int cmdServerPort = 0;
    QString name, hardware;
};

// One address-range probe: the workers connect, the GUI thread reads the results in address
// order. A probe cut short leaves its workers to end on their own after their current connect.
struct TcpScanWork
{
    struct Probe
    {
        char ip[32] = {};
        std::atomic<int> state{0}; // 0 waiting, 1 accepted, 2 refused or timed out
    };
    std::unique_ptr<Probe[]> probes;
    size_t count = 0;
    std::atomic<size_t> next{0};
    WDM_Control::TcpConnector connector;
    uint16_t port = 0;
    int timeoutMs = 0;
    std::vector<std::unique_ptr<JoinableWorker>> workers;
    // GUI thread only.
    QPointer<DeviceSearchRun> run;
    QString address;
    int firstHost = 0;
    int commandPort = 0, rtspPort = 0, onvifPort = 0;
    size_t reported = 0;

    // Stops handing out addresses; the running connects end within their time-out.
    void abandon()
    {
        next = count;
        for (std::unique_ptr<JoinableWorker> &worker : workers)
            AbandonedWorkers::add(std::move(worker));
        workers.clear();
    }
};

namespace {

void fetchOnvifDetails(OnvifDeviceRecord *rec, OnvifDetails &d, const QString &address, const QString &user,
                       const QString &password)
{
    DUZ_Onvif_Zero(rec);
    copyToOnvif(rec->deviceServerAddr, address);
    copyToOnvif(rec->userName, user);
    copyToOnvif(rec->password, password);
    d.capabilities = DUZ_Onvif_DeviceMgmt_GetCapabilities(rec) == 1;
    d.lastError = rec->lastError;
    if (!d.capabilities)
        return;
    d.media = fromOnvif(rec->mediaServerAddr);
    d.ptz = fromOnvif(rec->ptzServerAddr);
    d.imaging = fromOnvif(rec->imagingServerAddr);
    d.profiles = DUZ_Onvif_Media_GetProfiles(rec) == 1;
    d.lastError = rec->lastError;
    if (!d.profiles)
        return;
    qDebug().noquote() << "Reruvere-VID: DUZ_Onvif_Media_GetStreamUri";
    d.streams = DUZ_Onvif_Media_GetStreamUri(rec) == 1;
    if (!d.streams)
        return;
    for (int i = 0; i < 3; ++i)
        d.stream[i] = fromOnvif(rec->profiles[i].streamUri);
    d.scopes = DUZ_Onvif_DeviceMgmt_GetScopes(rec) == 1;
    if (!d.scopes)
        return;
    d.port = rec->onvifPort;
    d.cmdServerPort = rec->cmdServerPort;
    d.name = fromOnvif(rec->name);
    d.hardware = fromOnvif(rec->hardware);
}


} // namespace

WDM_Control::WDM_Control(QObject *parent)
    : QObject(parent),
      m_textLogin(UiTextTable::text(308)),      // "Input User Name And Password"
      m_textUnnamed(UiTextTable::text(63)),     // "Unnamed"
      m_textNewDevice(UiTextTable::text(305)),  // "New device information"
      m_textEditDevice(UiTextTable::text(306))  // "Edit device"
{
    m_ownRegistry = new DeviceRegistry(this);
    setRegistry(m_ownRegistry);
}

WDM_Control::~WDM_Control()
{
    // The runs are children and go with the controller, putting the cursors back; the page's
    // own cursor is left alone when the page itself is going.
    if (m_details && m_page && parent() == m_page.data())
        m_details->forgetWidget();
}

void WDM_Control::setPage(WidgetDeviceManagement *page) { m_page = page; }

void WDM_Control::setRegistry(DeviceRegistry *registry)
{
    if (!registry || registry == m_registry)
        return;
    m_registry = registry;
    // Kept when another registry is handed later: this one may come back into use (the own
    // one, once the program's is gone).
    connect(registry, &DeviceRegistry::devicesChanged, this, [this, registry] {
        if (!m_editing && registry == this->registry())
            refreshManagedTable();
    });
    refreshManagedTable();
}

void WDM_Control::addManaged(const PtrDeviceData &record)
{
    QScopedValueRollback<bool> own(m_editing, true);
    registry()->add(record);
}

bool WDM_Control::editManaged(const QString &ip, const std::function<bool(CDeviceData &)> &edit)
{
    const PtrDeviceData record = registry()->device(ip);
    if (!record)
        return false;
    auto edited = PtrDeviceData::create(*record);
    if (!edit(*edited))
        return false;
    addManaged(edited);
    return true;
}

DeviceSearchRun *WDM_Control::startSearch()
{
    delete m_search.data(); // a search started meanwhile replaces the running one
    m_search = new DeviceSearchRun(this, DeviceSearchRun::OverrideCursor);
    return m_search;
}

void WDM_Control::finishSearch(DeviceSearchRun *run)
{
    delete run; // closes its sockets and restores the cursor
    refreshOnlineTable();
    emit onlineSearchFinished();
}

// ---- own LAN search ------------------------------------------------------------------------

void WDM_Control::finishLanAnswer(const QByteArray &datagram, const QString &key, bool log)
{
    DeviceSearchInfo info;
    if (!info.FromSearchReply(datagram.constData(), datagram.size()))
        return;
    if (addOnlineRecord(key, info) && log)
        qDebug().noquote() << "Reruvere-VID: Device Search: Success find One New Device!";
}

bool WDM_Control::addOnlineRecord(const QString &key, const DeviceSearchInfo &info)
{
    if (m_online.contains(key))
        return false; // the first answer of an address wins
    auto record = PtrDeviceData::create();
    record->deviceServiceAddr = info.strDeviceServiceAddr;
    record->ip = key;
    record->deviceName = info.strDeviceName.isEmpty() ? m_textUnnamed : info.strDeviceName;
    record->modelName = info.strHardware;
    record->searchAnswerHead = QByteArray(reinterpret_cast<const char *>(info.head), DeviceSearchInfo::kHeadSize);
    record->connectStatus1 = info.totalUser;
    record->connectStatus2 = info.curOnlineUser;
    record->firmwareText = info.versionInfo;
    record->macText = info.strMac;
    record->dhcpValue = info.u16Dhcp;
    record->specialModel = info._bNoCheckDevice != 0;
    record->setCommandPort(info.u16CmdPort);
    record->rtspPort = info.u16RtspPort;
    record->onvifPort = info.u16OnvifPort;
    record->deviceType = info.modelCode;
    record->extText1 = info.strDspVersion;
    record->extText2 = info.strSerial;
    record->extNumber = info.u16HttpPort;
    m_online.insert(key, record);
    return true;
}

void WDM_Control::readLanAnswers(QUdpSocket &socket)
{
    while (socket.hasPendingDatagrams()) {
        QByteArray datagram(int(qMax<qint64>(socket.pendingDatagramSize(), 0)), '\0');
        QHostAddress sender;
        const qint64 n = socket.readDatagram(datagram.data(), datagram.size(), &sender);
        datagram.resize(int(qMax<qint64>(n, 0)));
        qDebug().noquote() << "Reruvere-VID: Device Search: Device Data Arrive!";
        if (!SearchDatagram::isValidAnswer(datagram)) {
            qDebug().noquote() << "Reruvere-VID: Device Search: Data Check failure!!!";
            continue;
        }
        finishLanAnswer(datagram, sender.toString(), true);
    }
}

void WDM_Control::refreshOnlineDevice_KxoiP(QString)
{
    m_online.clear();
    DeviceSearchRun *run = startSearch();
    const QHostAddress group(Kxoi_P_Ip);
    const quint16 sendPort = quint16(s_multiCastGroup_port_send);
    const quint16 recvPort = quint16(s_multiCastGroup_port_recv);

    auto *socket = new QUdpSocket(run);
    if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), recvPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qDebug().noquote() << "Reruvere-VID: Bind Failure! Exit Search";
        finishSearch(run);
        return;
    }
    socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1048576);
    QList<QNetworkInterface> joined;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces())
        if (usableInterface(iface) && socket->joinMulticastGroup(group, iface))
            joined.append(iface);

    const QByteArray request = SearchDatagram::searchRequest();
    QMap<QString, QVector<QString>> addresses;
    localInterfaceAddressMap(addresses);
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it) {
        for (const QString &address : it.value()) {
            if (address.isEmpty())
                continue;
            QUdpSocket sender;
            if (!sender.bind(QHostAddress(address), 0))
                continue;
            sender.setMulticastInterface(QNetworkInterface::interfaceFromName(it.key()));
            sender.writeDatagram(request, group, sendPort);
            sender.waitForBytesWritten(1);
            sender.flush();
            sender.close();
        }
    }

    // Answers are read as they come; the listening time ends the search.
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readLanAnswers(*socket); });
    QTimer::singleShot(DeviceManagementTiming::get().lanSearchMs, run, [this, run, socket, group, joined] {
        readLanAnswers(*socket);
        for (const QNetworkInterface &iface : joined)
            socket->leaveMulticastGroup(group, iface);
        socket->close();
        finishSearch(run);
    });
}

void WDM_Control::readFixedLanAnswers(QUdpSocket &socket)
{
    while (socket.hasPendingDatagrams()) {
        QByteArray datagram(int(qMax<qint64>(socket.pendingDatagramSize(), 0)), '\0');
        QHostAddress from;
        const qint64 n = socket.readDatagram(datagram.data(), datagram.size(), &from);
        datagram.resize(int(qMax<qint64>(n, 0)));
        if (!SearchDatagram::isValidAnswer(datagram))
            continue;
        DeviceSearchInfo info;
        const QString key = from.toString();
        if (!info.FromSearchReply(datagram.constData(), datagram.size()) || m_online.contains(key))
            continue;
        auto record = PtrDeviceData::create();
        record->deviceServiceAddr = info.strDeviceServiceAddr;
        record->ip = key;
        record->deviceName = key;
        record->modelName = info.strHardware;
        record->connectStatus1 = info.totalUser;
        record->connectStatus2 = info.curOnlineUser;
        record->setCommandPort(info.u16CmdPort);
        record->rtspPort = info.u16RtspPort;
        record->onvifPort = info.u16OnvifPort;
        record->deviceType = info.modelCode;
        record->extNumber = info.u16HttpPort;
        m_online.insert(key, record);
    }
}

int WDM_Control::refreshOnlineDevice_KxoiP()
{
    const QHostAddress group(QStringLiteral("239.255.255.255"));
    delete m_fixedSearch.data();
    m_fixedSearch = new DeviceSearchRun(this, DeviceSearchRun::NoCursor);
    DeviceSearchRun *run = m_fixedSearch;
    auto *socket = new QUdpSocket(run);
    if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), quint16(20008), QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        delete run;
        return 0;
    }
    socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1048576);
    if (!socket->joinMulticastGroup(group)) {
        delete run;
        return 0;
    }
    {
        QUdpSocket sender;
        sender.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
        // Requests go to the cameras' port; 20008 is where the answers come back.
        sender.writeDatagram(SearchDatagram::searchRequest(), group, 20007);
        sender.waitForBytesWritten(300);
        sender.flush();
        sender.close();
    }
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readFixedLanAnswers(*socket); });
    QTimer::singleShot(DeviceManagementTiming::get().lanSearchFixedMs, run, [this, run, socket, group] {
        readFixedLanAnswers(*socket);
        socket->leaveMulticastGroup(group);
        socket->close();
        delete run;
    });
    return 0;
}

void WDM_Control::refreshOnlineTable()
{
    if (!m_page)
        return;
    m_page->setOnlineRowCount(m_online.size());
    int row = 0;
    for (auto it = m_online.cbegin(); it != m_online.cend(); ++it, ++row) {
        const CDeviceData &d = *it.value();
        m_page->setOnlineRow(row, it.key(), managedDevices().contains(it.key()), d.modelName, d.connectStatus1,
                             d.connectStatus2, d.firmwareText, d.macText, d.deviceName, d.dhcpValue, d.specialModel,
                             d.commandPort(), d.rtspPort, d.onvifPort, d.extText1, d.extText2, d.extNumber);
        if (!d.macText.isEmpty())
            emit signal_FindQjDevice(true);
    }
}


// ---- searches and commands that later work fills ---------------------------------------------

void WDM_Control::refreshOnlineDevice_onvif() {}

void WDM_Control::setTcpConnector(TcpConnector connector) { m_tcpConnector = std::move(connector); }

void WDM_Control::ScanOnlineDevice(QString address, int commandPort, int rtspPort, int onvifPort)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    qDebug().noquote() << "Reruvere-VID: Begin Scan " + QDateTime::currentDateTime().toString(format);
    int a = 192, b = 168, c = 1, d = 26;
    const QByteArray given = address.toUtf8();
    std::sscanf(given.constData(), "%d.%d.%d.%d", &a, &b, &c, &d);
    m_online.clear();
    DeviceSearchRun *run = startSearch();

    const bool inRange = a >= 0 && a <= 255 && b >= 0 && b <= 255 && c >= 0 && c <= 255;
    if (!inRange)
        qDebug().noquote() << "Reruvere-VID: Scan address out of range: " + address;
    const bool probe = inRange && !(a == 0 && b == 0 && c == 0);
    const DeviceManagementTiming &timing = DeviceManagementTiming::get();

    // Hosts .2 to .254; .1 is the usual gateway and .255 the broadcast address.
    constexpr int kFirst = 2, kLast = 254, kCount = kLast - kFirst + 1;
    auto work = QSharedPointer<TcpScanWork>::create();
    work->count = probe ? kCount : 0;
    work->probes.reset(new TcpScanWork::Probe[work->count]);
    for (size_t i = 0; i < work->count; ++i)
        std::snprintf(work->probes[i].ip, sizeof work->probes[i].ip, "%d.%d.%d.%d", a, b, c, kFirst + int(i));
    work->connector = m_tcpConnector ? m_tcpConnector : TcpConnector(&connectWithTimeout);
    work->port = uint16_t(qBound(0, commandPort, 65535));
    work->timeoutMs = timing.tcpScanConnectMs;
    work->run = run;
    work->address = address;
    work->firstHost = kFirst;
    work->commandPort = commandPort;
    work->rtspPort = rtspPort;
    work->onvifPort = onvifPort;
    // Replaced or gone before the end, the probe leaves its workers to finish alone.
    connect(run, &QObject::destroyed, [work] { work->abandon(); });

    // Workers take the addresses in order and report each result to the GUI thread, which
    // lists them in address order.
    QPointer<WDM_Control> self(this);
    TcpScanWork *shared = work.data();
    const int parallel = qBound(1, timing.tcpScanParallel, kCount);
    for (int w = 0; work->count > 0 && w < parallel; ++w) {
        work->workers.push_back(std::make_unique<JoinableWorker>("TCP scan"));
        work->workers.back()->start([work, self] {
            for (size_t i = work->next++; i < work->count; i = work->next++) {
                TcpScanWork::Probe &p = work->probes[i];
                p.state.store(work->connector(p.ip, work->port, work->timeoutMs) ? 1 : 2);
                if (QCoreApplication *app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(app, [work, self] {
                        if (self)
                            self->tcpScanDrain(work);
                    }, Qt::QueuedConnection);
            }
        });
    }
    if (m_page && shared->count > 0)
        m_page->showScanProgress(shared->probes[0].ip, commandPort);
    tcpScanDrain(work);
}

void WDM_Control::tcpScanDrain(const QSharedPointer<TcpScanWork> &work)
{
    TcpScanWork &w = *work;
    if (!w.run || w.run != m_search)
        return; // replaced by a newer search
    while (w.reported < w.count && w.probes[w.reported].state.load() != 0) {
        const TcpScanWork::Probe &p = w.probes[w.reported];
        qDebug().noquote() << "Reruvere-VID: Ready Scan " << p.ip << w.address << w.commandPort << w.timeoutMs;
        if (p.state.load() == 1) {
            qDebug().noquote() << "i " << w.firstHost + int(w.reported) << p.ip;
            const QString key = QString::fromLatin1(p.ip);
            if (!m_online.contains(key)) {
                auto record = PtrDeviceData::create();
                record->deviceServiceAddr = QStringLiteral("http://%1:%2/onvif/device_service").arg(key).arg(w.onvifPort);
                record->ip = key;
                record->deviceName = QStringLiteral("IR-Camera");
                record->modelName = QStringLiteral("Infrared-hs");
                record->setCommandPort(w.commandPort);
                record->rtspPort = w.rtspPort;
                record->onvifPort = w.onvifPort;
                record->connectStatus1 = -1;
                record->connectStatus2 = -1;
                record->dhcpValue = -1;
                m_online.insert(key, record);
            }
        }
        ++w.reported;
        if (m_page && w.reported < w.count)
            m_page->showScanProgress(w.probes[w.reported].ip, w.commandPort);
    }
    if (w.reported < w.count)
        return;
    // Every connect has returned, so the workers are at their end; one that is not (a post
    // still on its way) is left to end on its own.
    for (std::unique_ptr<JoinableWorker> &worker : w.workers)
        if (!worker->joinWithin(kScanWorkerEndMs))
            AbandonedWorkers::add(std::move(worker));
    w.workers.clear();
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    qDebug().noquote() << "Reruvere-VID: End Scan " + QDateTime::currentDateTime().toString(format);
    if (m_page)
        m_page->showScanProgress(nullptr, 0);
    DeviceSearchRun *run = w.run;
    w.run = nullptr;
    finishSearch(run);
}

// ---- ONVIF search -------------------------------------------------------------------------------

void WDM_Control::refreshOnlineDevice_onvif_self(QString)
{
    m_online.clear();
    DeviceSearchRun *run = startSearch();
    QVector<QString> addresses;
    localIpv4Addresses(addresses);
    onvifSearchFrom(run, addresses, 0);
}

// Serves the local addresses one after another from `index`: probes from one, listens on it
// for the listening time, then goes on with the next.
void WDM_Control::onvifSearchFrom(DeviceSearchRun *run, const QVector<QString> &addresses, int index)
{
    for (; index < addresses.size(); ++index) {
        const QString &address = addresses.at(index);
        auto *socket = new QUdpSocket(run);
        qDebug().noquote().nospace() << "Reruvere-VID: bind " << address;
        if (!socket->bind(QHostAddress(address), kWsDiscoveryPort,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            qDebug().noquote().nospace() << "Reruvere-VID: bind failure " << address;
            delete socket;
            continue;
        }
        bool ok1 = false, ok2 = false;
        QString probe1 = readTemplate(QStringLiteral(":/res/onvifSearch1.txt"), &ok1);
        QString probe2 = readTemplate(QStringLiteral(":/res/onvifSearch2.txt"), &ok2);
        if (!ok1 || !ok2) {
            delete socket;
            continue;
        }
        probe1.replace(QLatin1String("uuid:-----"), QLatin1String("uuid:") + QUuid::createUuid().toString());
        probe2.replace(QLatin1String("uuid:-----"), QLatin1String("uuid:") + QUuid::createUuid().toString());
        const QNetworkInterface iface = interfaceOfAddress(QHostAddress(address));
        if (iface.isValid())
            socket->setMulticastInterface(iface);
        for (const QString &probe : {probe1, probe2}) {
            socket->writeDatagram(probe.toUtf8(), kWsDiscoveryGroup, kWsDiscoveryPort);
            socket->waitForBytesWritten(1);
            socket->flush();
        }
        connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readOnvifAnswers(*socket); });
        QTimer::singleShot(DeviceManagementTiming::get().onvifListenMs, run, [this, run, socket, addresses, index] {
            readOnvifAnswers(*socket);
            socket->close();
            socket->deleteLater();
            onvifSearchFrom(run, addresses, index + 1);
        });
        return;
    }
    finishSearch(run);
}

void WDM_Control::readOnvifAnswers(QUdpSocket &socket)
{
    while (socket.hasPendingDatagrams()) {
        QByteArray datagram(int(qMax<qint64>(socket.pendingDatagramSize(), 0)), '\0');
        QHostAddress sender;
        const qint64 n = socket.readDatagram(datagram.data(), datagram.size(), &sender);
        datagram.resize(int(qMax<qint64>(n, 0)));
        qDebug().noquote().nospace() << "Reruvere-VID: onvif data packet arrive " << sender.toString();
        const int nul = datagram.indexOf('\0');
        if (nul >= 0)
            datagram.truncate(nul);
        ProbeMatchInfo match;
        const QString key = sender.toString();
        if (!match.ParseProbeMatch(QString::fromUtf8(datagram))) {
            qDebug().noquote().nospace() << "Reruvere-VID: onvif answer without XAddrs dropped from " << key;
            continue;
        }
        if (m_online.contains(key))
            continue;
        auto record = PtrDeviceData::create();
        record->deviceServiceAddr = match.deviceServiceAddr;
        record->ip = key;
        record->deviceName = match.name;
        record->modelName = match.hardware;
        record->connectStatus1 = match.status1;
        record->connectStatus2 = match.status2;
        record->firmwareText = match.version;
        record->macText = match.mac;
        record->dhcpValue = -1;
        record->rtspPort = -1;
        record->onvifPort = -1;
        record->setCommandPort(match.cmdServerPort);
        record->onvif = OnvifDeviceHandle::create();
        if (record->onvif->get())
            copyToOnvif(record->onvif->get()->deviceServerAddr, match.deviceServiceAddr);
        record->deviceKind = match.cmdServerPort == 0 ? 1 : 0;
        m_online.insert(key, record);
    }
}

// ---- ONVIF details ------------------------------------------------------------------------------

void WDM_Control::addOnlineDevicesWithOnvif(const QStringList &ips, const QString &user, const QString &password)
{
    for (const QString &ip : ips)
        m_detailsQueue.append({ip, user, password});
    if (m_details)
        return; // an adding under way takes these devices after its own
    m_details = new DeviceSearchRun(this, m_page.data());
    onvifDetailsNext();
}

// Takes the next device of the queue; its ONVIF calls run on the device's own worker and
// report back through the event loop (onvifDetailsArrived), or the wait runs out.
void WDM_Control::onvifDetailsNext()
{
    while (!m_detailsQueue.isEmpty()) {
        const DetailsRequest request = m_detailsQueue.takeFirst();
        const QString &ip = request.ip;
        if (managedDevices().contains(ip)) {
            showTip(UiTextTable::text(307)); // "Device is managed"
            continue;
        }
        PtrDeviceData record = m_online.value(ip);
        if (!record)
            continue;
        if (!record->onvif)
            record->onvif = OnvifDeviceHandle::create();
        if (!record->onvif->get()) { // the library could not make a device record
            showTip(UiTextTable::text(322)); // "The device is not online or the device port is not open"
            continue;
        }
        record->userName = request.user;
        record->password = request.password;

        auto details = QSharedPointer<OnvifDetails>::create();
        const QString address = record->deviceServiceAddr;
        const int step = ++m_detailsStep;
        m_detailsIp = ip;
        QPointer<WDM_Control> self(this);
        // The job holds the handle and hands it back to the GUI thread with its report: the
        // handle can then go at once, never while its worker is still inside a call.
        PtrOnvifDeviceHandle keep = record->onvif;
        record->onvif->post([details, address, user = request.user, password = request.password, keep, self,
                             step](OnvifDeviceRecord *rec) mutable {
            fetchOnvifDetails(rec, *details, address, user, password);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [details, keep = std::move(keep), self, step]() mutable {
                keep.reset();
                if (self)
                    self->onvifDetailsArrived(step, details);
            }, Qt::QueuedConnection);
        });
        QTimer::singleShot(DeviceManagementTiming::get().onvifDetailsWaitMs, m_details.data(), [this, step] {
            if (step != m_detailsStep)
                return;
            ++m_detailsStep; // a late report is dropped
            showTip(UiTextTable::text(322)); // "The device is not online or the device port is not open"
            onvifDetailsNext();
        });
        return;
    }
    delete m_details.data(); // gives the page its cursor back
    refreshManagedTable();
    refreshOnlineTable();
    emit onvifDetailsFinished();
}

void WDM_Control::onvifDetailsArrived(int step, const QSharedPointer<OnvifDetails> &details)
{
    if (step != m_detailsStep || !m_details)
        return; // its wait ran out
    ++m_detailsStep;
    const QString ip = m_detailsIp;
    const OnvifDetails &d = *details;
    if (!d.capabilities || !d.profiles) {
        showTip(d.lastError == DUZ_ONVIF_ERR_OFFLINE ? UiTextTable::text(322) : UiTextTable::text(321));
        onvifDetailsNext();
        return;
    }
    const PtrDeviceData record = m_online.value(ip); // a search meanwhile may have replaced it
    if (!record) {
        onvifDetailsNext();
        return;
    }
    record->mediaServiceAddr = d.media;
    record->ptzServiceAddr = d.ptz;
    record->imagingServiceAddr = d.imaging;
    if (!d.streams) {
        onvifDetailsNext();
        return;
    }
    record->channels.clear();
    static const char *const kStreamLog[3] = {"Reruvere-VID: Main RTSP: ", "Reruvere-VID: Sub RTSP: ",
                                              "Reruvere-VID: Third RTSP: "};
    for (int i = 0; i < 3; ++i) {
        if (d.stream[i].isEmpty())
            continue;
        auto channel = PtrDeviceChannel::create();
        channel->streamUrl = d.stream[i];
        channel->displayName = QStringLiteral("Channel%1").arg(i);
        record->channels.append(channel);
        qDebug().noquote().nospace() << kStreamLog[i] << d.stream[i];
    }
    if (d.scopes) {
        record->onvifPort = d.port;
        if (record->commandPort() < 1)
            record->setCommandPort(d.cmdServerPort);
        int rtsp = 0;
        const QByteArray main = d.stream[0].toUtf8();
        if (std::sscanf(main.constData(), "rtsp://%*d.%*d.%*d.%*d:%d/%*s", &rtsp) == 1) {
            record->rtspPort = rtsp;
            qDebug().noquote().nospace() << "Reruvere-VID: Analysis Rtsp: " << rtsp;
        }
        if (record->deviceName.isEmpty())
            record->deviceName = d.name;
        if (record->modelName.isEmpty())
            record->modelName = d.hardware;
    }
    addManaged(copyOf(record));
    onvifDetailsNext();
}

// ---- managed-list operations ------------------------------------------------------------

void WDM_Control::addOnlineDevice2Manage()
{
    if (!m_page)
        return;
    if (!m_page->hasSelectedOnlineDevice()) {
        qDebug().noquote() << "Reruvere-VID: No Selected Online Device!";
        return;
    }
    QStringList ips;
    m_page->selectedOnlineIps(ips);
    if (m_online.isEmpty() || ips.isEmpty())
        return;
    auto *dialog = new WidgetOnlinePreview_DeviceConfig(m_page);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (ips.size() == 1) {
        dialog->setDeviceAddr(ips.first());
        dialog->setUserName(DialogAddDeviceByManual::DefaultUserName());
        dialog->setPassWord(DialogAddDeviceByManual::DefaultPassWord());
        dialog->setProtocolVisible(true);
    } else {
        dialog->hideDeviceAddr();
    }
    dialog->setTitle(m_textLogin);
    m_dialog = dialog;
    QPointer<WidgetOnlinePreview_DeviceConfig> guard(dialog);
    connect(dialog, &QDialog::finished, this, [this, guard, ips](int result) {
        if (!guard || result != QDialog::Accepted)
            return;
        const QString user = guard->userName();
        const QString password = guard->passWord();
        if (guard->protocolIndex() == 1)
            addFixed(ips, user, password);
        else
            addOnlineDevicesWithOnvif(ips, user, password);
    });
    dialog->open();
}

void WDM_Control::addFixed(const QStringList &, const QString &user, const QString &password)
{
    if (!m_page)
        return;
    QStringList ips;
    m_page->selectedOnlineIps(ips);
    QScopedValueRollback<bool> own(m_editing, true);
    registry()->beginBatch();
    for (const QString &ip : qAsConst(ips)) {
        if (managedDevices().contains(ip) || !m_online.contains(ip))
            continue;
        CDeviceData &online = *m_online[ip];
        givePortsOfAddress(online);
        online.userName = user;
        online.password = password;
        online.mediaServiceAddr = QStringLiteral("http://%1:%2/onvif/media").arg(ip).arg(online.onvifPort);
        online.ptzServiceAddr = QStringLiteral("http://%1:%2/onvif/ptz").arg(ip).arg(online.onvifPort);
        online.imagingServiceAddr = QStringLiteral("http://%1:%2/onvif/image").arg(ip).arg(online.onvifPort);
        online.deviceName = QStringLiteral("Camera");
        online.channels.clear();
        auto main = PtrDeviceChannel::create();
        main->streamUrl = QStringLiteral("rtsp://%1:%2/mainstream").arg(ip).arg(online.rtspPort);
        main->secondText = QStringLiteral("ProfileA01");
        main->thirdText = QStringLiteral("VideoSource");
        auto sub = PtrDeviceChannel::create();
        sub->streamUrl = QStringLiteral("rtsp://%1:%2/substream").arg(ip).arg(online.rtspPort);
        sub->secondText = QStringLiteral("ProfileA02");
        sub->thirdText = QStringLiteral("VideoSource");
        online.channels << main << sub;
        registry()->add(copyOf(m_online[ip]));
    }
    registry()->endBatch();
    if (!ips.isEmpty()) {
        refreshManagedTable();
        refreshOnlineTable();
    }
}

void WDM_Control::addALLOnlineDevice2Manage()
{
    if (!m_page || m_online.isEmpty())
        return;
    auto *dialog = new WidgetOnlinePreview_DeviceConfig(m_page);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->hideDeviceAddr();
    dialog->setTitle(m_textLogin);
    m_dialog = dialog;
    QPointer<WidgetOnlinePreview_DeviceConfig> guard(dialog);
    connect(dialog, &QDialog::finished, this, [this, guard](int result) {
        if (!guard || result != QDialog::Accepted)
            return;
        addOnlineDevicesWithOnvif(m_online.keys(), guard->userName(), guard->passWord());
    });
    dialog->open();
}

void WDM_Control::addSelectedOnlineDevices()
{
    if (!m_page || !m_page->isVisible())
        return;
    QStringList ips;
    m_page->selectedOnlineIps(ips);
    QScopedValueRollback<bool> own(m_editing, true);
    registry()->beginBatch();
    for (const QString &ip : qAsConst(ips)) {
        if (!m_online.contains(ip) || managedDevices().contains(ip))
            continue;
        PtrDeviceData record = copyOf(m_online.value(ip));
        givePortsOfAddress(*record);
        record->userName = DialogAddDeviceByManual::DefaultUserName();
        record->password = DialogAddDeviceByManual::DefaultPassWord();
        record->onvif = OnvifDeviceHandle::create();
        if (record->onvif->get())
            copyToOnvif(record->onvif->get()->deviceServerAddr, record->deviceServiceAddr);
        record->channels.clear();
        auto main = PtrDeviceChannel::create();
        main->streamUrl = DialogAddDeviceByManual::MakeMainStreamUrl(ip, record->rtspPort);
        main->displayName = QStringLiteral("Channel0");
        auto sub = PtrDeviceChannel::create();
        sub->streamUrl = DialogAddDeviceByManual::MakeSubStreamUrl(ip, record->rtspPort);
        sub->displayName = QStringLiteral("Channel1");
        record->channels << main << sub;
        registry()->add(record);
    }
    registry()->endBatch();
    refreshManagedTable();
    refreshOnlineTable();
}

void WDM_Control::AddManagedDeviceByManual()
{
    auto *dialog = new DialogAddDeviceByManual(m_page);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    QPointer<DialogAddDeviceByManual> guard(dialog);
    connect(dialog, &QDialog::finished, this, [this, guard](int result) {
        if (!guard || result != QDialog::Accepted)
            return;
        const DialogAddDeviceByManual &d = *guard;
        const QString ip = d.GetIpAddr();
        if (managedDevices().contains(ip))
            return;
        auto record = PtrDeviceData::create();
        record->deviceServiceAddr = d.GetOnvifDeviceServiceAddr();
        record->mediaServiceAddr = d.GetOnvifMediaAddr();
        record->ptzServiceAddr = d.GetOnvifPtzAddr();
        record->imagingServiceAddr = d.GetOnvifImagingAddr();
        record->ip = ip;
        record->deviceName = d.GetAnotherName();
        record->modelName = d.GetHardwareInfo();
        record->userName = d.GetUserName();
        record->password = d.GetPassWord();
        record->setCommandPort(d.GetServerPort());
        record->rtspPort = d.GetRtspPort();
        record->onvifPort = d.GetOnvifPort();
        record->dataLinksOverTcp = d.GetRawFrame() != 0;
        record->onvif = OnvifDeviceHandle::create();
        if (record->onvif->get())
            copyToOnvif(record->onvif->get()->deviceServerAddr, record->deviceServiceAddr);
        auto main = PtrDeviceChannel::create();
        main->streamUrl = d.GetMainStream();
        main->displayName = QStringLiteral("Channel0");
        auto sub = PtrDeviceChannel::create();
        sub->streamUrl = d.GetSubStream();
        sub->displayName = QStringLiteral("Channel1");
        record->channels << main << sub;
        addManaged(record);
        refreshOnlineTable();
        refreshManagedTable();
    });
    dialog->open();
}

void WDM_Control::EditManagedDevice()
{
    if (!m_page)
        return;
    QStringList ips;
    m_page->selectedManagedIps(ips);
    if (ips.size() != 1 || !managedDevices().value(ips.first()))
        return;
    const QString ip = ips.first();
    const PtrDeviceData record = managedDevices().value(ip);
    auto *dialog = new WidgetOnlinePreview_DeviceConfig(m_page);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(m_textEditDevice);
    dialog->setDeviceAddr(ip);
    dialog->setUserName(record->userName);
    dialog->setDeviceNameVisible(true);
    dialog->setPassWord(record->password);
    dialog->setDeviceName(record->deviceName);
    m_dialog = dialog;
    QPointer<WidgetOnlinePreview_DeviceConfig> guard(dialog);
    connect(dialog, &QDialog::finished, this, [this, guard, ip](int result) {
        if (!guard || result != QDialog::Accepted)
            return;
        const bool edited = editManaged(ip, [&guard](CDeviceData &record) { // it may have gone meanwhile
            record.userName = guard->userName();
            record.password = guard->passWord();
            record.deviceName = guard->deviceName();
            return true;
        });
        if (edited)
            refreshManagedTable();
    });
    dialog->open();
}

void WDM_Control::DeleteManagedDevice()
{
    if (!m_page)
        return;
    QStringList ips;
    m_page->selectedManagedIps(ips);
    QScopedValueRollback<bool> own(m_editing, true);
    int removed = 0;
    registry()->beginBatch();
    for (const QString &ip : qAsConst(ips))
        removed += registry()->remove(ip);
    registry()->endBatch();
    if (removed > 0)
        refreshManagedTable();
}

void WDM_Control::ModifyIpConnect(QString ip, int index)
{
    editManaged(ip, [index](CDeviceData &record) {
        record.setStreamMode(index == 0 ? 1 : index);
        return true;
    });
}

void WDM_Control::ModifyDeviceStreamType(QString ip, int index)
{
    const PtrDeviceData record = managedDevices().value(ip);
    if (!record)
        return;
    if (index >= 0 && index < record->channelCount())
        editManaged(ip, [index](CDeviceData &edited) {
            edited.setSelectedChannel(index);
            return true;
        });
    else
        showTip(QStringLiteral("Error Stream Type"));
}

void WDM_Control::ModifyDeviceRawFrame(QString ip, int index)
{
    if (!managedDevices().contains(ip))
        return;
    if (index == 0 || index == 1)
        editManaged(ip, [index](CDeviceData &record) {
            record.dataLinksOverTcp = index == 1;
            return true;
        });
    else
        showTip(QStringLiteral("Error raw type"));
}

void WDM_Control::refreshManagedTable()
{
    if (!m_page)
        return;
    const QMap<QString, PtrDeviceData> &managed = managedDevices();
    m_page->setManagedRowCount(managed.size());
    int row = 0;
    for (auto it = managed.cbegin(); it != managed.cend(); ++it, ++row) {
        const CDeviceData &d = *it.value();
        m_page->setManagedRow(row, it.key(), d.deviceName, d.modelName, d.streamMode(), d.selectedChannel(),
                              d.commandPort(), d.rtspPort, d.onvifPort, uint8_t(d.dataLinksOverTcp ? 1 : 0));
    }
}
