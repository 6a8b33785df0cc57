#pragma once
// What the radar page tests share: the camera simulator's recorded command requests by
// code, a managed device pointing at given ports, and a wait that keeps the GUI running.
#include "CDeviceData.h"
#include "CamSim.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QStringList>
#include <QThread>

#include <functional>

namespace RadarTest {

inline TestWait::Outcome waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    return TestWait::withEventLoop(done, timeoutMs);
}

// "code:payload" of every request but heart-beats, in order.
inline QStringList requestLog(const QString &record)
{
    QStringList out;
    for (const QJsonObject &r : CamSim::commandRequests(record)) {
        const uint32_t code = uint32_t(r.value("code").toDouble());
        if (code != 0x80000103u)
            out << QString("%1:%2").arg(code, 0, 16).arg(r.value("payload").toString());
    }
    return out;
}

inline PtrDeviceData radarDevice(const QString &ip, int commandPort, int rtspPort, bool withChannel = true)
{
    auto device = PtrDeviceData::create();
    device->ip = ip;
    device->rtspPort = rtspPort;
    device->setCommandPort(commandPort);
    if (withChannel) {
        auto channel = PtrDeviceChannel::create();
        channel->streamUrl = QStringLiteral("rtsp://%1:%2/mainstream").arg(ip).arg(rtspPort);
        channel->displayName = QStringLiteral("Channel1");
        device->channels << channel;
    }
    return device;
}

} // namespace RadarTest
