/*
 * Runs a channel against a simulated camera and lets a test look at the result from two sides: the
 * lines the channel logs and the requests the simulator writes to a record file. A test usually
 * creates the log capture and the short intervals first, then starts the simulator, opens the
 * channel and polls until a condition holds. The log hook and the intervals are process-wide
 * state, set in constructors and put back in destructors, so the scope of these objects decides
 * how long a test's changes last. Starting has to come before opening, because it supplies both
 * the port and the channel handle.
 */
#pragma once

// Helpers of the channel library tests: a channel against the camera simulator, captured
// debug lines, the simulator's record of requests, and polling with generous deadlines.
#include "CamSim.h"
#include "ChannelContext.h"
#include "ChannelLog.h"
#include "ChannelTiming.h"
#include "DUZ_SDK_CHANNEL.h"
#include "WaitUntil.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct LogLines
{
    std::mutex mutex;
    std::vector<std::string> lines;

    LogLines()
    {
        // The hook keeps a pointer to this object. The mutex member makes the struct neither
        // copyable nor movable, so the pointer stays good until the destructor removes the hook.
        ChannelSetLogHook([this](const char *line) {
            std::lock_guard<std::mutex> guard(mutex);
            lines.emplace_back(line);
        });
    }
    ~LogLines() { ChannelSetLogHook(nullptr); }
    // Counts lines, not occurrences: a line holding the fragment twice adds one. An empty fragment
    // matches every line.
    int count(const std::string &fragment)
    {
        std::lock_guard<std::mutex> guard(mutex);
        int n = 0;
        for (const std::string &l : lines)
            n += l.find(fragment) != std::string::npos;
        return n;
    }
    // The lock is taken inside count(); the mutex is not recursive, so a caller already holding it
    // must not call this.
    bool contains(const std::string &fragment) { return count(fragment) > 0; }
    void clear()
    {
        std::lock_guard<std::mutex> guard(mutex);
        lines.clear();
    }
};

inline TestWait::Outcome waitFor(const std::function<bool()> &condition, int ms = 15000)
{
    return TestWait::withoutEventLoop(condition, ms);
}

// Shrunk intervals for tests; restored at the end.
struct FastTiming
{
    // A copy by value, taken before the constructor body changes the shared settings through the
    // reference. The whole struct is written back at the end, so changes a test makes itself are
    // undone too.
    ChannelTiming saved = channelTiming();
    FastTiming()
    {
        ChannelTiming &t = channelTiming();
        t.heartbeatMs = 300;
        t.minHeartbeatTimeoutS = 1;
        t.connectRetryMs = 20;
        t.listenerTimeoutMs = 500;
        t.rebootPauseMs = 100;
        t.linkClosePauseMs = 10;
    }
    ~FastTiming() { channelTiming() = saved; }
};

struct SimChannel
{
    // Declared first because recordPath is built from it, and destroyed last, so the record's
    // directory outlives the simulator object.
    QTemporaryDir dir;
    QString recordPath = dir.filePath(QStringLiteral("record.jsonl"));
    CamSim sim;
    int port = 0;
    CHANNEL_CONTEXT *ch = nullptr;

    bool start(QStringList args)
    {
        args << QStringLiteral("--record") << recordPath;
        port = sim.startCommand(args);
        // Init has to precede Open, which returns 0 without it.
        DUZ_ChannelInit();
        ch = DUZ_ChannelCreate();
        return port > 0 && ch;
    }
    // Static and separate from open(), so a test can alter a parameter block before passing it to
    // Open. Fields not set here are zero.
    static CHANNEL_OPEN_PARAM param(int port, int mode = 1, int timeout = 10, int capabilityMode = 0)
    {
        CHANNEL_OPEN_PARAM p{};
        std::snprintf(p.deviceAddress, sizeof p.deviceAddress, "127.0.0.1");
        p.commandPort = port;
        p.heartbeatMode = mode;
        p.heartbeatTimeout = timeout;
        p.capabilityMode = capabilityMode;
        p.connectTimeoutMs = 5000;
        return p;
    }
    int open(int mode = 1, int timeout = 10, int capabilityMode = 0)
    {
        CHANNEL_OPEN_PARAM p = param(port, mode, timeout, capabilityMode);
        return DUZ_ChannelOpen(ch, &p);
    }
    ~SimChannel()
    {
        // The channel is closed and destroyed while the simulator still runs. The null check
        // covers a test that never got as far as creating one.
        if (ch) {
            DUZ_ChannelClose(ch);
            DUZ_ChannelDestory(ch);
        }
        sim.stop();
    }
    // Requests the simulator recorded on the command link, in order: {code, payload bytes}.
    std::vector<std::pair<uint32_t, QByteArray>> requests() const
    {
        std::vector<std::pair<uint32_t, QByteArray>> out;
        // The record is read again on each call, so a polling condition sees requests that arrived
        // since the last one. A 32-bit code passes through the JSON double without loss.
        for (const QJsonObject &r : CamSim::commandRequests(recordPath))
            out.emplace_back(uint32_t(r.value("code").toDouble()),
                             QByteArray::fromHex(r.value("payload").toString().toLatin1()));
        return out;
    }
    // Whole frames as received, hex.
    std::vector<QByteArray> frames() const
    {
        std::vector<QByteArray> out;
        for (const QJsonObject &r : CamSim::commandRequests(recordPath))
            out.push_back(QByteArray::fromHex(r.value("hex").toString().toLatin1()));
        return out;
    }
    std::vector<uint32_t> codes() const
    {
        std::vector<uint32_t> out;
        for (auto &r : requests())
            out.push_back(r.first);
        return out;
    }
    // Connections to the command port; Open's reachability test makes the first.
    int connects() const
    {
        int n = 0;
        // Connections on other links are left out by the link test.
        for (const QJsonObject &r : CamSim::records(recordPath))
            n += r.value("link").toString() == "command" && r.value("kind").toString() == "connect";
        return n;
    }
};
