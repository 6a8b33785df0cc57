#include "NetworkProbe.h"

#include "LanSearchFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

QString firstMacAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nic : interfaces) {
        const auto flags = nic.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
            && !(flags & QNetworkInterface::IsLoopBack))
            return nic.hardwareAddress();
    }
    return QString();
}

namespace {

bool probeFrom(const QHostAddress &local, int waitMs)
{
    const QHostAddress group(QString::fromLatin1(LanSearchFrame::kGroup));
    QUdpSocket receiver;
    // Linux delivers multicast only to sockets bound to the wildcard (or the group), never to
    // one bound to a unicast address; the group is joined on this address's interface.
    if (!receiver.bind(QHostAddress::AnyIPv4, LanSearchFrame::kPort,
                       QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return false;
    receiver.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1048576);
    // Join on the interface that carries this address.
    QNetworkInterface nic;
    for (const QNetworkInterface &candidate : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : candidate.addressEntries()) {
            if (entry.ip() == local)
                nic = candidate;
        }
    }
    const bool joined = nic.isValid() ? receiver.joinMulticastGroup(group, nic)
                                      : receiver.joinMulticastGroup(group);
    if (!joined)
        return false;

    {
        QUdpSocket sender;
        if (sender.bind(local, 0)) {
            if (nic.isValid())
                sender.setMulticastInterface(nic);
            // Our own request must not come back as an answer. Windows applies this option on
            // the receiving socket, Linux on the sending one.
            sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
            sender.writeDatagram(LanSearchFrame::request(), group, LanSearchFrame::kPort);
            sender.waitForBytesWritten(300);
            sender.flush();
        }
        sender.close();
    }

    bool answered = false;
    QElapsedTimer clock;
    clock.start();
    while (!answered && clock.elapsed() < waitMs) {
        receiver.waitForReadyRead(qMax<qint64>(1, qMin<qint64>(50, waitMs - clock.elapsed())));
        QCoreApplication::processEvents();
        while (receiver.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = receiver.receiveDatagram();
            if (LanSearchFrame::isAnswer(datagram.data()))
                answered = true;
        }
    }
    receiver.leaveMulticastGroup(group);
    receiver.close();
    return answered;
}

} // namespace

bool probeMulticastDevices(int waitMs)
{
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback())
            continue;
        if (probeFrom(address, waitMs))
            return true;
    }
    return false;
}
