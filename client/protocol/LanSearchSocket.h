#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// UDP socket of the LAN search, bound the Linux way: to INADDR_ANY and the search port
// (never to a unicast address, which would not see datagrams sent to the group), with a
// membership of the group on the chosen adapter and the adapter as the sending interface.
// Loop-back of our own requests is off, so a request never reads as an (empty) answer.
class LanSearchSocket
{
public:
    LanSearchSocket() = default;
    ~LanSearchSocket();
    LanSearchSocket(const LanSearchSocket &) = delete;
    LanSearchSocket &operator=(const LanSearchSocket &) = delete;

    // `adapter` is the IPv4 address of the adapter to search on ("" for the default).
    bool open(const QString &adapter = QString(), uint16_t port = 20008,
              const QString &group = QStringLiteral("239.255.255.255"));
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Sends the 12-byte search request to the group.
    bool sendRequest();
    // Waits up to `timeoutMs` for the next datagram that is an answer; other datagrams are
    // skipped. Returns false when none arrived in time.
    bool receiveAnswer(int timeoutMs, QByteArray *answer, QString *sender = nullptr);

private:
    int m_fd = -1;
    uint16_t m_port = 0;
    uint32_t m_group = 0; // network byte order
};
