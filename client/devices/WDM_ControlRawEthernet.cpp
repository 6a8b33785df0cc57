// The controller's raw-Ethernet search and the commands that re-address or rename a camera
// by its MAC address (the rest of WDM_Control lives in WDM_Control.cpp).
#include "WDM_Control.h"

#include "AbandonedWorkers.h"
#include "DebugExeParams.h"
#include "DeviceManagementTiming.h"
#include "DeviceSearchRun.h"
#include "DeviceSearchInfo.h"
#include "DialogDeviceNameSettings.h"
#include "DialogIpAddrSettings.h"
#include "PacketCapture.h"
#include "RawAdapterWalk.h"
#include "RawEthernetTiming.h"
#include "RawSearchFrame.h"
#include "TipDialogRef.h"
#include "UiTextTable.h"
#include "WidgetDeviceManagement.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUdpSocket>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

QString macText(const unsigned char mac[6])
{
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

void logSetting(const uint8_t setting[RawSearchFrame::kNetworkSettingSize])
{
    qDebug("Reruvere-VID: ip %d.%d.%d.%d", setting[0], setting[1], setting[2], setting[3]);
    qDebug("Reruvere-VID: mask %d.%d.%d.%d", setting[4], setting[5], setting[6], setting[7]);
    qDebug("Reruvere-VID: gataway %d.%d.%d.%d", setting[8], setting[9], setting[10], setting[11]);
    qDebug("Reruvere-VID: dhcp %d", setting[12]);
}

// The socket the multicast commands go out on: bound to the wildcard at the receive port (a
// socket bound to a unicast address never sees the group's answer on Linux), the local
// address's interface chosen for the group, loopback off, the group joined.
bool openGroupSocket(QUdpSocket &socket, const QString &localAddress)
{
    const QHostAddress group(Kxoi_P_Ip);
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), quint16(s_multiCastGroup_port_recv),
                     QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qDebug().noquote() << "Reruvere-VID: Bind Failure! " + socket.errorString();
        return false;
    }
    socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    QNetworkInterface iface;
    const QHostAddress local(localAddress);
    for (const QNetworkInterface &candidate : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &entry : candidate.addressEntries())
            if (!local.isNull() && local != QHostAddress(QHostAddress::AnyIPv4) && entry.ip() == local)
                iface = candidate;
    if (iface.isValid())
        socket.setMulticastInterface(iface);
    const bool joined = iface.isValid() ? socket.joinMulticastGroup(group, iface) : socket.joinMulticastGroup(group);
    if (!joined)
        qDebug().noquote() << "Reruvere-VID: Join Multicast Group Failure! " + socket.errorString();
    return joined;
}

bool sendToGroup(QUdpSocket &socket, const QByteArray &datagram)
{
    const qint64 sent = socket.writeDatagram(datagram, QHostAddress(Kxoi_P_Ip), quint16(s_multiCastGroup_port_send));
    socket.flush();
    return sent == datagram.size();
}

// The tips that say how an address or name change ended.
QString notSentTip() { return QStringLiteral("The change could not be sent to the camera"); }
QString sentTip() { return QStringLiteral("The change was sent to the camera"); }

} // namespace

namespace {

// At most this many addresses of one raw search are handed to the GUI thread.
constexpr int kMacPListLimit = 4096;
// The walk's thread has posted its end as its last step.
constexpr int kMacPEndMs = 1000;

// The capture thread of one raw search and its stop flag, set when the search ends early.
struct MacPWork
{
    std::atomic<bool> stop{false};
    // Gone from its own thread only when the application went before the end of the walk was
    // taken in: it then ends on its own.
    std::unique_ptr<JoinableWorker> thread = std::make_unique<JoinableWorker>("Mac-P search");
};

} // namespace

void WDM_Control::refreshOnlineDevice_MacP()
{
    QElapsedTimer total;
    total.start();
    m_online.clear();
    // The capture runs on a thread of its own; the answers come in through the event loop and
    // the run (wait cursor, end signal) ends when the walk is done. Each adapter is read for
    // at most the read limit, and a search replaced or gone stops the walk at its next frame.
    DeviceSearchRun *run = startSearch();
    const QPointer<DeviceSearchRun> guard(run);
    const QPointer<WDM_Control> self(this);
    auto work = std::make_shared<MacPWork>();
    connect(run, &QObject::destroyed, [work] {
        work->stop = true;
        AbandonedWorkers::add(std::move(work->thread));
    });
    const RawEthernetTiming timing = RawEthernetTiming::get();
    auto post = [](auto call) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
    };
    work->thread->start([work, guard, self, total, timing, post] {
        QSet<QString> listed;
        bool limitLogged = false;
        RawAdapterWalk::run(
            [&](PacketCapture &device, const uint8_t ownMac[6]) {
                if (work->stop)
                    return;
                const QByteArray frame = RawSearchFrame::searchFrame(ownMac);
                if (!device.send(reinterpret_cast<const uint8_t *>(frame.constData()), frame.size())) {
                    std::fprintf(stderr, "\nError sending the packet: %s\n", device.lastError().c_str());
                    return;
                }
                qDebug().noquote() << QStringLiteral("Reruvere-VID: pcap_sendpacket elapsed: %1").arg(total.elapsed());
                QElapsedTimer reading;
                reading.start();
                while (!work->stop) {
                    const uint8_t *data = nullptr;
                    uint32_t captured = 0;
                    const int rc = device.next(&data, &captured);
                    qDebug().noquote() << QStringLiteral("Reruvere-VID: pcap_next_ex %1 %2").arg(rc).arg(reading.elapsed());
                    if (rc < 0)
                        break;
                    if (reading.elapsed() > timing.readLimitMs) {
                        qDebug().noquote()
                            << QStringLiteral("Reruvere-VID: break 1500 pcap_next_ex elapsed: %1").arg(reading.elapsed());
                        break;
                    }
                    if (rc == 0) {
                        qDebug().noquote()
                            << QStringLiteral("Reruvere-VID: break pcap_next_ex elapsed: %1").arg(reading.elapsed());
                        break;
                    }
                    DeviceSearchInfo info;
                    if (!RawSearchFrame::parseAnswer(data, captured, info))
                        continue;
                    qDebug().noquote() << "Reruvere-VID: Ip V4: " + info.strIp;
                    // The first answer of an address wins; later ones need not cross.
                    if (listed.contains(info.strIp))
                        continue;
                    if (listed.size() >= kMacPListLimit) {
                        if (!limitLogged)
                            qDebug().noquote() << QStringLiteral("Reruvere-VID: Mac-P search: more than %1 addresses answered, the rest are not listed")
                                                      .arg(kMacPListLimit);
                        limitLogged = true;
                        continue;
                    }
                    listed.insert(info.strIp);
                    post([self, guard, info, total] {
                        if (!self || !guard || self->m_search != guard)
                            return;
                        if (self->addOnlineRecord(info.strIp, info))
                            qDebug().noquote() << QStringLiteral("Reruvere-VID: Device Search: Success find One New Device! %1")
                                                      .arg(total.elapsed());
                    });
                }
            },
            &total);
        post([self, guard, work, total] {
            // The walk is over: the thread has only its return left.
            if (work->thread && !work->thread->joinWithin(kMacPEndMs))
                AbandonedWorkers::add(std::move(work->thread));
            if (!self || !guard)
                return;
            qDebug().noquote() << QStringLiteral("Reruvere-VID: mac-p elapsed: %1").arg(total.elapsed());
            self->finishSearch(guard);
        });
    });
}

void WDM_Control::ModifyIpInfo(QString localAddress, unsigned char mac[6], int mode)
{
    if (!m_page || m_online.isEmpty() || !mac)
        return;
    QStringList ips;
    m_page->selectedOnlineIps(ips);
    if (ips.isEmpty())
        return;
    // The dialog shows the settings of the camera the command goes to: the row with this MAC,
    // not whichever row happens to be selected first.
    const QString target = macText(mac);
    QString ip = ips.first();
    for (auto it = m_online.cbegin(); it != m_online.cend(); ++it)
        if (it.value() && it.value()->macText.compare(target, Qt::CaseInsensitive) == 0) {
            ip = it.key();
            break;
        }
    auto *dialog = new DialogIpAddrSettings(m_page);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetIpAddr(ip);
    const PtrDeviceData record = m_online.value(ip);
    if (record && record->searchAnswerHead.size() >= DeviceSearchInfo::kHeadSize) {
        const auto *head = reinterpret_cast<const uint8_t *>(record->searchAnswerHead.constData());
        dialog->SetSubnetMask(QStringLiteral("%1.%2.%3.%4").arg(head[92]).arg(head[93]).arg(head[94]).arg(head[95]));
        dialog->SetGateway(QStringLiteral("%1.%2.%3.%4").arg(head[96]).arg(head[97]).arg(head[98]).arg(head[99]));
        dialog->SetDhcp(uint16_t(head[108] | (head[109] << 8)));
    } else {
        dialog->SetSubnetMask(QStringLiteral("0.0.0.0"));
        dialog->SetGateway(QStringLiteral("0.0.0.0"));
        dialog->SetDhcp(0);
    }
    m_dialog = dialog;
    QPointer<DialogIpAddrSettings> guard(dialog);
    const QByteArray cameraMac(reinterpret_cast<const char *>(mac), 6);
    // Run without a nested modal loop: the page may go while the dialog is open. The values
    // are taken when OK closes the dialog; the command goes out once the dialog is done with.
    connect(dialog, &QDialog::finished, this, [this, guard, cameraMac, localAddress, mode](int result) {
        if (!guard || result != QDialog::Accepted)
            return;
        QByteArray setting(RawSearchFrame::kNetworkSettingSize, '\0');
        const bool valid = guard->GetIpConfig(reinterpret_cast<uint8_t *>(setting.data()));
        QTimer::singleShot(0, this, [this, setting, valid, cameraMac, localAddress, mode] {
            sendIpInfo(setting, valid, localAddress, cameraMac, mode);
        });
    });
    dialog->open();
}

void WDM_Control::sendIpInfo(const QByteArray &settingBytes, bool valid, const QString &localAddress,
                             const QByteArray &macBytes, int mode)
{
    const auto *setting = reinterpret_cast<const uint8_t *>(settingBytes.constData());
    const auto *mac = reinterpret_cast<const uint8_t *>(macBytes.constData());
    if (settingBytes.size() != RawSearchFrame::kNetworkSettingSize || macBytes.size() != 6)
        return;
    if (mode == 0) {
        if (!valid)
            return; // invalid values: nothing goes out
        QElapsedTimer total;
        total.start();
        bool sent = false;
        RawAdapterWalk::run(
            [setting, mac, &sent](PacketCapture &device, const uint8_t ownMac[6]) {
                const QByteArray frame = RawSearchFrame::setNetworkFrame(ownMac, mac, setting);
                logSetting(setting);
                if (device.send(reinterpret_cast<const uint8_t *>(frame.constData()), frame.size()))
                    sent = true;
                else
                    std::fprintf(stderr, "\nError sending the packet: %s\n", device.lastError().c_str());
            },
            &total);
        // The raw frame has no answer: the operator learns that it went out, or that it could not.
        showTip(sent ? sentTip() : notSentTip());
        return;
    }
    if (mode != 1)
        return;
    // The answer is awaited on the event loop: the run owns the socket, the time limit and the
    // wait cursor, so every end (answer, time-out, controller gone) closes the socket and puts
    // the cursor back.
    auto *run = new DeviceSearchRun(this, DeviceSearchRun::OverrideCursor);
    auto *socket = new QUdpSocket(run);
    if (!openGroupSocket(*socket, localAddress) || !valid) {
        delete run;
        if (valid)
            showTip(notSentTip());
        emit ipChangeFinished();
        return;
    }
    logSetting(setting);
    const QString tip = sendToGroup(*socket, RawSearchFrame::setNetworkDatagram(mac, setting))
                            ? QStringLiteral("The camera did not answer the change")
                            : notSentTip();
    auto finish = [this, run, socket, tip] {
        QString shown = tip;
        if (socket->hasPendingDatagrams()) {
            QByteArray answer(int(qMax<qint64>(socket->pendingDatagramSize(), 0)), '\0');
            const qint64 n = socket->readDatagram(answer.data(), answer.size());
            answer.resize(int(qMax<qint64>(n, 0)));
            const int end = answer.indexOf('\0');
            qDebug().noquote() << "Reruvere-VID: Modify Ip Info: "
                                      + QString::fromLocal8Bit(end < 0 ? answer : answer.left(end));
            shown = UiTextTable::text(730); // "Saved successfully"
        }
        socket->close();
        delete run;
        showTip(shown);
        emit ipChangeFinished();
    };
    // Queued: the run (and the socket with it) is deleted outside the socket's own signal.
    connect(socket, &QUdpSocket::readyRead, run, finish, Qt::QueuedConnection);
    QTimer::singleShot(DeviceManagementTiming::get().ipChangeAnswerMs, run, finish);
    if (socket->hasPendingDatagrams())
        QTimer::singleShot(0, run, finish);
}

void WDM_Control::ModifyDeviceName(QString localAddress, unsigned char mac[6])
{
    if (!m_page || m_online.isEmpty() || !mac)
        return;
    QStringList ips;
    m_page->selectedOnlineIps(ips);
    if (ips.isEmpty())
        return;
    auto *dialog = new DialogDeviceNameSettings(m_page);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    QPointer<DialogDeviceNameSettings> guard(dialog);
    const QByteArray cameraMac(reinterpret_cast<const char *>(mac), 6);
    connect(dialog, &QDialog::finished, this, [guard, cameraMac, localAddress](int result) {
        if (!guard || result != QDialog::Accepted)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bool sent = false;
        {
            QUdpSocket socket;
            if (openGroupSocket(socket, localAddress)) {
                uint8_t name[RawSearchFrame::kNameFieldSize] = {};
                guard->GetDeviceName(name);
                sent = sendToGroup(socket, RawSearchFrame::setNameDatagram(
                                               reinterpret_cast<const uint8_t *>(cameraMac.constData()), name));
            }
            socket.close();
        }
        QApplication::restoreOverrideCursor();
        showTip(sent ? sentTip() : notSentTip());
    });
    dialog->open();
}
