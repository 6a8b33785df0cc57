#pragma once

#include "DhcpLeaseTable.h"
#include "DhcpPacket.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class DhcpLibrary;

// Intervals of the serve loop.
struct DhcpServerTiming
{
    long pollMicros = 1;          // wait for a datagram per loop turn
    long loopSleepMicros = 1000;  // pause after every loop turn
    long writableWaitMicros = 100; // wait for the socket to take a reply
};

// The server thread (DhcpEntryPoint): loads the lease history, listens on UDP port 67,
// answers DHCPDISCOVER with DHCPOFFER and DHCPREQUEST with DHCPACK, broadcasting each reply
// to port 68 through the interface the request came in on, reports every acknowledged lease
// and saves the history and the settings when it ends.
class DhcpServer
{
public:
    explicit DhcpServer(DhcpLibrary &library, DhcpServerTiming timing = DhcpServerTiming());
    ~DhcpServer();
    DhcpServer(const DhcpServer &) = delete;
    DhcpServer &operator=(const DhcpServer &) = delete;

    // Starts the thread and waits until it listens (true) or has given up because the socket
    // could not be made or bound (false; the thread has then ended).
    bool start();
    // Clears the running flag and waits for the thread to finish (files saved).
    void stop();
    bool running() const { return m_running.load(); }

private:
    struct Origin
    {
        int ifindex;           // interface the request came in on, 0 when unknown
        uint8_t localAddr[4];  // this computer's address on that interface
    };

    void run();
    void serve(int sock);
    void handle(int sock, const uint8_t *data, size_t n, const Origin &origin);
    bool sendReply(int sock, const uint8_t *reply, const Origin &origin);
    void announce(int state);

    DhcpLibrary &m_library;
    DhcpServerTiming m_timing;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    DhcpLeaseTable m_table;

    std::mutex m_stateMutex;
    std::condition_variable m_stateChanged;
    int m_state = 0; // 0 starting, 1 listening, 2 failed
};
