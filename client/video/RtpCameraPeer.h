#pragma once
// What the RTP receivers (video and audio) do alike towards the camera: take datagrams only
// from it, and open the firewall path to it from the receiving port; and what they do alike
// before their threads start.
#include <QString>

class QHostAddress;
class QUdpSocket;

namespace RtpCameraPeer {

// True when a datagram from `sender`:`senderPort` is the camera's: its address, and its
// RTP port once known (`cameraPort` 0 = not known yet). Anyone else on the network could
// otherwise inject pictures or sound.
bool isCamera(const QHostAddress &sender, quint16 senderPort, const QString &cameraAddress, int cameraPort);

// Sends the firewall-opening datagram from the socket's bound port to the camera's port.
void sendOpener(QUdpSocket &socket, const char *bytes, int length, const QString &cameraAddress, int cameraPort);

// Registers the types Qt's socket notifier registers on first use, from the thread that
// starts a receiver. The two receivers of a window make their sockets on their own threads at
// the same moment; Qt's type registry is locked, but with Debian's Qt, which is not built for
// ThreadSanitizer, the first registration on one thread and a lookup on the other are
// reported as a race.
void registerSocketTypes();

} // namespace RtpCameraPeer
