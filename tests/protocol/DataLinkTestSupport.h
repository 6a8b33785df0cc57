#pragma once

#include "ChannelOwnerSession.h"
#include "ChannelTestSupport.h"
#include "HaiSiTcpThead.h"
#include "LogCapture.h"
#include "TempAppDir.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// Helpers of the data-link and upgrade-server tests.
namespace DataLinkTest {

// One message handed to the owner: reply code, the sequence number in its first four
// bytes (the simulator's stamp) and its SHA-256.
struct Received
{
    uint32_t code;
    uint32_t seq;
    std::string sha256;
};

// The camera session stand-in: records every message the links hand it, from any thread.
class RecordingOwner : public ChannelOwnerSession
{
public:
    explicit RecordingOwner(HaiSiTcpThead *channel = nullptr) : m_channel(channel) {}
    void buildMeasureObjects(uint32_t replyCode, const char *payload, int length) override
    {
        uint32_t seq = 0;
        if (length >= 4)
            std::memcpy(&seq, payload, 4);
        const QByteArray hash = QCryptographicHash::hash(QByteArray::fromRawData(payload, length),
                                                         QCryptographicHash::Sha256).toHex();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.push_back({replyCode, seq, hash.toStdString()});
    }
    void processEventPacket(const char *, int) override {}
    HaiSiTcpThead *GetHaiSiTcpThead() override { return m_channel; }

    std::vector<Received> received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    size_t count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received.size();
    }

private:
    HaiSiTcpThead *m_channel;
    mutable std::mutex m_mutex;
    std::vector<Received> m_received;
};

// Records of the simulator with the given link ("data", "upgrade") and kind ("sent", ...).
inline QList<QJsonObject> simRecords(const QString &path, const QString &link, const QString &kind)
{
    QList<QJsonObject> out;
    for (const QJsonObject &o : CamSim::records(path))
        if (o.value("link").toString() == link && o.value("kind").toString() == kind)
            out << o;
    return out;
}

// The data-stream requests the simulator's command link recorded, as payload hex.
inline QStringList streamRequests(const QString &path)
{
    QStringList out;
    for (const ChannelTest::SimEvent &e : ChannelTest::simEvents(path))
        if (e.kind == "request" && e.code == 0x8000003Au)
            out << e.payload;
    return out;
}

inline ChannelTiming fastChannel()
{
    ChannelTiming t;
    t.heartBeatMs = 500;
    t.connectTimeoutMs = 2000;
    t.retryPauseSteps = 5;
    t.retryStepMs = 10;
    return t;
}

// A command channel connected to a simulator that records what it does into record().
struct SimChannelFixture
{
    TempAppDir appDir;
    QTemporaryDir dir;
    CamSim sim;
    LogCapture log;
    HaiSiTcpThead channel;
    RecordingOwner owner{&channel};

    QString record() const { return dir.filePath("record.jsonl"); }
    bool start(QStringList args)
    {
        args << "--record" << record();
        const int port = sim.startCommand(args);
        if (!port)
            return false;
        channel.setTiming(fastChannel());
        channel.setDeviceAddress("127.0.0.1", port);
        channel.startThread();
        return ChannelTest::waitFor([&] { return channel.isConnected(); }, 20000);
    }
    ~SimChannelFixture() { channel.stopThread(); }
};

} // namespace DataLinkTest
