#pragma once

// Runs tables of request calls against the command channel: each row is one call and the
// frames the camera simulator must record for it ("code:payload-hex", code in hex), in
// order, or none. Rows run one after another on a running channel; after each call a
// sentinel request (the preset-name request, which no row sends) marks where the row's
// frames end, so a row that must send nothing is checked as firmly as one that sends.
#include "ChannelTestSupport.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace RequestTable {

using ChannelTest::SimEvent;
using ChannelTest::waitFor;

constexpr uint32_t kSentinel = 0x80000038u;    // COMMAND_GET_ALL_PRESET_NAMES
constexpr uint32_t kHeartBeat = 0x80000103u;
constexpr uint32_t kCorrectionSwitch = 20014u; // last request of the greeting

struct Row
{
    using Call = std::function<void(HaiSiTcpThead &)>;
    Row(const char *name_, Call call_, QStringList frames_, bool unguarded_ = false, QString log_ = QString(),
        Call check_ = nullptr, QStringList stoppedLog_ = QStringList())
        : name(name_), call(std::move(call_)), frames(std::move(frames_)), unguarded(unguarded_),
          log(std::move(log_)), check(std::move(check_)), stoppedLog(std::move(stoppedLog_))
    {
    }

    const char *name;
    Call call;
    QStringList frames;     // expected frames; empty: nothing is sent
    bool unguarded;         // queued even while the thread does not run
    QString log;            // a line that must be logged (running), if any
    Call check;             // after the row's frames arrived
    QStringList stoppedLog; // the lines logged while the thread does not run
};

inline QString frame(uint32_t code, const QByteArray &payload)
{
    return QString("%1:%2").arg(code, 0, 16).arg(QString::fromLatin1(payload.toHex()));
}

inline QString frame(uint32_t code, const char *hex = "")
{
    return frame(code, QByteArray::fromHex(hex));
}

// A channel connected to the simulator with its greeting (and what follows from the
// simulator's records) behind it.
struct Fixture
{
    TempAppDir appDir;
    QTemporaryDir dir;
    CamSim sim;
    LogCapture log;
    HaiSiTcpThead channel;
    PtrDeviceData device{new CDeviceData};

    Fixture() { channel.setDeviceRecord(device); }

    QString record() const { return dir.filePath("record.jsonl"); }

    // Requests recorded so far, heart-beats left out.
    QList<SimEvent> requests() const
    {
        QList<SimEvent> out;
        for (const SimEvent &e : ChannelTest::requestsOfConnection(ChannelTest::simEvents(record()), 0))
            if (e.code != kHeartBeat)
                out << e;
        return out;
    }

    bool start(QStringList args)
    {
        AiMt = false;
        ProgramSettings::publish();
        args << "--record" << record();
        const int port = sim.startCommand(args);
        if (port <= 0)
            return false;
        ChannelTiming t;
        t.heartBeatMs = 600000; // no heart-beat between the rows
        channel.setTiming(t);
        channel.setDeviceAddress("127.0.0.1", port);
        channel.startThread();
        return waitFor([&] {
            for (const SimEvent &e : requests())
                if (e.code == kCorrectionSwitch)
                    return true;
            return false;
        }, 10000);
    }

    // Waits until `code` has been recorded `count` times.
    TestWait::Outcome waitForRequest(uint32_t code, int count = 1)
    {
        return waitFor([&] {
            int n = 0;
            for (const SimEvent &e : requests())
                n += e.code == code;
            return n >= count;
        }, 10000);
    }

    // The frames one call makes, as "code:hex".
    QStringList framesOf(const std::function<void(HaiSiTcpThead &)> &call)
    {
        const int before = requests().size();
        int sentinels = 0;
        for (const SimEvent &e : requests())
            sentinels += e.code == kSentinel;
        call(channel);
        channel.Send_GetAllPresetNames();
        QStringList out;
        const bool arrived = waitFor([&] {
            const QList<SimEvent> all = requests();
            int seen = 0;
            for (const SimEvent &e : all)
                seen += e.code == kSentinel;
            if (seen <= sentinels)
                return false;
            out.clear();
            for (int i = before; i < all.size() && all[i].code != kSentinel; ++i)
                out << QString("%1:%2").arg(all[i].code, 0, 16).arg(all[i].payload);
            return true;
        }, 10000);
        if (!arrived)
            out << "(the sentinel request never arrived)";
        return out;
    }

    void stop() { channel.stopThread(); }
};

// Frames for a failure message: long payloads cut, with their length.
inline std::string shortFrames(const QStringList &frames)
{
    QStringList out;
    for (const QString &f : frames)
        out << (f.size() > 160 ? f.left(160) + QString("... (%1 hex digits)").arg(f.size()) : f);
    return ("{" + out.join(", ") + "}").toStdString();
}

// Every row against a running channel.
inline void runRows(Fixture &f, const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        f.log.clear();
        const QStringList got = f.framesOf(row.call);
        EXPECT_TRUE(got == row.frames) << "sent " << shortFrames(got) << "\nexpected " << shortFrames(row.frames);
        if (!row.log.isEmpty()) {
            EXPECT_TRUE(f.log.lines().contains(row.log)) << f.log.joined().toStdString();
        }
        if (row.check)
            row.check(f.channel);
    }
}

// Every row against a channel whose thread never ran: only the unguarded rows queue.
inline void runRowsStopped(const std::vector<Row> &rows)
{
    HaiSiTcpThead channel;
    channel.setDeviceRecord(PtrDeviceData(new CDeviceData));
    LogCapture log;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        const int before = channel.queuedRequests();
        row.call(channel);
        EXPECT_EQ(channel.queuedRequests() - before, row.unguarded ? row.frames.size() : 0);
        EXPECT_EQ(log.lines(), row.stoppedLog);
    }
}

} // namespace RequestTable
