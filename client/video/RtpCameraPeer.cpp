/*
 * Helpers for the RTP receivers that decide whether a datagram's sender is the camera and send the
 * opening datagram.
 */
#include "RtpCameraPeer.h"

#include <QHostAddress>
#include <QMetaType>
#include <QSocketNotifier>
#include <QUdpSocket>

namespace RtpCameraPeer {

bool isCamera(const QHostAddress &sender, quint16 senderPort, const QString &cameraAddress, int cameraPort)
{
    const QHostAddress camera(cameraAddress);
    // An address that does not parse matches no sender. Tolerant conversion lets an IPv4 address
    // equal its IPv4-mapped IPv6 form.
    return !camera.isNull() && sender.isEqual(camera, QHostAddress::TolerantConversion)
           && (cameraPort == 0 || senderPort == cameraPort);
}

void sendOpener(QUdpSocket &socket, const char *bytes, int length, const QString &cameraAddress, int cameraPort)
{
    socket.writeDatagram(bytes, length, QHostAddress(cameraAddress), static_cast<quint16>(cameraPort));
    socket.waitForBytesWritten(1);
    socket.flush();
}

void registerSocketTypes()
{
    qRegisterMetaType<QSocketDescriptor>();
    qRegisterMetaType<QSocketNotifier::Type>();
}

} // namespace RtpCameraPeer
