#include "RtpTestUtil.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <chrono>
#include <thread>

bool waitFor(const std::function<bool()> &condition, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress(QHostAddress::Any), 0);
    return s.localPort();
}
