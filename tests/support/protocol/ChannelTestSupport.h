#pragma once

#include "CamSim.h"
#include "HaiSiTcpThead.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QStringList>
#include <QThread>

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Helpers of the command channel tests.
namespace ChannelTest {

// Waits until `done` holds, at most `timeoutMs`; no event loop is needed.
inline TestWait::Outcome waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return TestWait::withoutEventLoop(done, timeoutMs);
}

// The channel's signals in the order they were emitted, from any thread ("name" or
// "name(arg)").
class SignalLog
{
public:
    explicit SignalLog(HaiSiTcpThead &c)
    {
        auto add = [this](const QString &s) {
            const std::string name = s.toStdString();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_names.push_back(name);
        };
        const auto direct = Qt::DirectConnection;
        QObject::connect(&c, &HaiSiTcpThead::signal_SuccessConnect, &c, [add] { add("SuccessConnect"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_queue_UpdateDeviceInfo, &c, [add] { add("UpdateDeviceInfo"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_queue_UpdateRawFrameConfig, &c, [add] { add("UpdateRawFrameConfig"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_queue_UpdateVideoConfig, &c, [add] { add("UpdateVideoConfig"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_queue_UpdateOsdConfig, &c, [add] { add("UpdateOsdConfig"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_queue_UpdateImageInfo, &c, [add] { add("UpdateImageInfo"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_queue_UpdateFIRMWARE_INFO, &c, [add] { add("UpdateFIRMWARE_INFO"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_queue_RefreshPresetMarkers, &c,
                         [add](int n) { add(QString("RefreshPresetMarkers(%1)").arg(n)); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_passfirewall, &c,
                         [add](int n) { add(QString("passfirewall(%1)").arg(n)); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_queue_koreanCustomRet, &c, [add] { add("koreanCustomRet"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::singal_EnableMutiDataThread, &c,
                         [add](bool b) { add(QString("EnableMutiDataThread(%1)").arg(b ? "true" : "false")); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_ResDspConfig, &c, [add] { add("ResDspConfig"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_LockSoftware, &c,
                         [add](bool b) { add(QString("LockSoftware(%1)").arg(b ? "true" : "false")); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_upgradeTip, &c,
                         [add](int n) { add(QString("upgradeTip(%1)").arg(n)); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_jsonNetConfig_arrive, &c, [add] { add("jsonNetConfig_arrive"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_runtimeInfoArrive, &c, [add] { add("runtimeInfoArrive"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_ptzscheduleArrive, &c, [add] { add("ptzscheduleArrive"); }, direct);
        QObject::connect(&c, &HaiSiTcpThead::signal_onvifAlarmArrive, &c,
                         [add](int n) { add(QString("onvifAlarmArrive(%1)").arg(n)); }, direct);
    }

    // A deep copy: Qt's implicit sharing is not visible to ThreadSanitizer.
    QStringList names() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList out;
        for (const std::string &n : m_names)
            out << QString::fromStdString(n);
        return out;
    }
    int count(const QString &name) const { return names().count(name); }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// One recorded event of the simulator's command link.
struct SimEvent
{
    QString kind;    // "connect", "request", "disconnect", "garbage"
    uint32_t code = 0;
    QString payload; // hex
    double t = 0;    // seconds
};

inline QList<SimEvent> simEvents(const QString &recordPath)
{
    QList<SimEvent> events;
    for (const QJsonObject &o : CamSim::records(recordPath)) {
        if (o.value("link").toString() != "command")
            continue;
        SimEvent e;
        e.kind = o.value("kind").toString();
        e.code = uint32_t(o.value("code").toDouble());
        e.payload = o.value("payload").toString();
        e.t = o.value("t").toDouble();
        events << e;
    }
    return events;
}

// The requests of connection `index` (0-based), in order.
inline QList<SimEvent> requestsOfConnection(const QList<SimEvent> &events, int index)
{
    QList<SimEvent> out;
    int connection = -1;
    for (const SimEvent &e : events) {
        if (e.kind == "connect")
            ++connection;
        else if (e.kind == "request" && connection == index)
            out << e;
    }
    return out;
}

inline int connections(const QList<SimEvent> &events)
{
    int n = 0;
    for (const SimEvent &e : events)
        n += e.kind == "connect";
    return n;
}

} // namespace ChannelTest
