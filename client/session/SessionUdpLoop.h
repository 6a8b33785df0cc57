#pragma once

#include "MtPacketRing.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class PyranoThread;

// The kind-1 measurement stream: the session thread's UDP receive loop, which assembles the
// camera's datagrams into packets, and the packet dispatcher that the loop, the command
// channel and the data links hand their packets to.
class SessionUdpLoop
{
public:
    // Statistics of the UDP pass, for the window's counters and the tests.
    struct Stats
    {
        uint64_t datagrams = 0;        // accepted from the camera
        uint64_t foreignDatagrams = 0; // from other senders, dropped
        uint64_t discarded = 0;        // read while the temperature stream was off
        uint64_t packets = 0;          // complete packets dispatched
        int receiveBuffer = 0;         // effective SO_RCVBUF
    };

    explicit SessionUdpLoop(PyranoThread &session);
    ~SessionUdpLoop();
    SessionUdpLoop(const SessionUdpLoop &) = delete;
    SessionUdpLoop &operator=(const SessionUdpLoop &) = delete;

    // Binds the local measurement port; -1 when it cannot.
    int openSocket();
    // One pass: takes the socket (closed at the end); without one it ends the session.
    void run(int fd);
    // One complete packet of any source, by its type.
    void dispatch(uint32_t type, const char *data, int length);
    // Hands copies of every waiting MTS chunk to the session's writer, then empties the queue.
    void drainMtsSave();

    Stats stats() const;
    int passes() const { return m_passes.load(); }
    uint16_t localPort() const { return m_localPort.load(); }
    void setLocalPort(uint16_t port) { m_localPort.store(port); }
    bool tempStreamEnabled() const { return m_tempStreamEnabled.load(); }
    void setTempStreamEnabled(bool on) { m_tempStreamEnabled.store(on); }
    // The camera's firewall pass, sent to `port` from the stream's socket at the next turn.
    void requestFirewallPass(int port)
    {
        m_firewallPassPort.store(port);
        m_firewallPassPending.store(true);
    }
    void clearFirewallPass()
    {
        m_firewallPassPending.store(false);
        m_firewallPassPort.store(0);
    }
    // The MTS save the operator asked for: the queued chunks go to `folder` at the next turn
    // of either loop.
    void requestMtsSave(const QString &folder);
    bool mtsSavePending() const { return m_mtsSavePending.load(); }
    void endMtsSave() { m_mtsSavePending.store(false); }
    QString mtsSavePath() const;
    int mtsCount() const { return m_packetRing.count(); }
    // Where datagrams that arrive while the temperature stream is off are read: each session
    // its own, made at the first use (session thread only).
    char *discardBuffer();

private:
    struct Pass;
    void noteReceiveBuffer(int fd);
    void resolveCamera(Pass &pass);
    void slice(Pass &pass);
    void sendFirewallPass(const Pass &pass);
    bool waitReadable(int fd);
    void discard(int fd);
    void receive(Pass &pass);
    void dispatchComplete(Pass &pass);
    void count(uint64_t Stats::*counter);
    void storeMtParams(const char *data, int length);
    void queueMtsChunk(const char *data, int length);
    QVector<QPair<int, QByteArray>> takeMtsChunks(QString &folder, int &count);

    PyranoThread &m_session;
    std::atomic<uint16_t> m_localPort{1234};
    std::atomic<bool> m_tempStreamEnabled{true};
    std::atomic<int> m_firewallPassPort{0};
    std::atomic<bool> m_firewallPassPending{false};
    std::atomic<bool> m_mtsSavePending{false};
    mutable std::mutex m_mtsMutex; // several dispatching threads push MTS chunks
    QString m_mtsSavePath;         // under m_mtsMutex
    MtPacketRing m_packetRing;     // under m_mtsMutex
    std::atomic<int> m_passes{0};
    mutable std::mutex m_statsMutex;
    Stats m_stats;
    std::unique_ptr<char[]> m_discardBuffer;
};
