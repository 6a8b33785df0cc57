#pragma once

#include "ChannelTiming.h"
#include "CmdPacketRing.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class QEventLoop;

// The connection of one command channel to its camera: connects, writes the send queue and
// the raw bytes, sends the heart-beat on its grid and gives up a camera that stops
// answering, reassembles the reply stream and hands every reply on; it reconnects by
// itself, pacing a camera that drops connections at once like a failed attempt.
//
// run() drives all of it on the calling thread from that thread's event loop: the socket's
// signals and timers for the connect wait, the heart-beat and the pauses. A queued frame,
// raw bytes or a stop wake the loop at once. Everything else may be called from any thread.
class ChannelConnection
{
public:
    static constexpr int kReadChunk = 2048;

    // What the channel does at each step; all are called on the link's thread.
    struct Hooks
    {
        std::function<QString()> host;  // asked at every attempt
        std::function<quint16()> port;  // likewise
        std::function<void()> prepare;  // connected, the queue cleared, not yet reported
        std::function<void()> announce; // reported connected
        std::function<void()> greet;    // the heart-beat runs
        std::function<void()> heartBeat; // queue one heart-beat
        std::function<void(const char *payload, int length, uint32_t code)> reply;
        std::function<void()> broken;   // a connection ended
    };

    // Runs until the run flag is cleared; returns at once when it is not raised.
    void run(const ChannelTiming &timing, const Hooks &hooks);

    void raiseRunFlag() { m_runFlag.store(true); }
    // Lowers the run flag and ends run() soon; true when it was raised.
    bool clearRunFlag();
    bool runFlag() const { return m_runFlag.load(); }
    bool isConnected() const { return m_connected.load(); }
    qintptr socketDescriptor() const { return m_socketDescriptor.load(); }
    bool heartBeatEnabled() const { return m_heartBeatEnabled.load(); }
    void setHeartBeatEnabled(bool enabled) { m_heartBeatEnabled.store(enabled); }

    // Appends one ready frame to the send queue; false when the queue refused it.
    bool enqueue(const char *frame, int length);
    int queuedRequests() const { return m_sendQueue.count(); }
    // Unframed bytes written in one piece; they end the heart-beat. False for none.
    bool writeRaw(const char *data, int length);

private:
    void wake();

    std::atomic<bool> m_runFlag{false};
    std::atomic<bool> m_connected{false};
    std::atomic<qintptr> m_socketDescriptor{-1};
    std::atomic<bool> m_heartBeatEnabled{false};
    CmdPacketRing m_sendQueue;
    std::mutex m_rawMutex;
    QByteArray m_rawBlock;

    // The running loop (null outside run()) and the one wake it has pending.
    std::mutex m_loopMutex;
    QEventLoop *m_loop = nullptr;
    std::function<void()> m_onWake; // set and called on the link's thread only
    std::atomic<bool> m_wakePending{false};
};
