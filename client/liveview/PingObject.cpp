#include "PingObject.h"

#include <cstring>

void PingObject::SetPingIp(const QString &ip)
{
    m_ip = ip;
    std::memset(m_buffer, 0, sizeof m_buffer);
    // A text longer than the buffer is cut, never written past it.
    const QByteArray local = ip.toLocal8Bit();
    std::memcpy(m_buffer, local.constData(), size_t(qMin(local.size(), int(sizeof m_buffer) - 1)));
}

void PingObject::ping_ip(const QString &ip)
{
    SetPingIp(ip);
    m_result = 0;
}
