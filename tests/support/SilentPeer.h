// A TCP listener on 127.0.0.1 that never accepts: the kernel completes each connection and
// takes the request, and nothing ever answers. close(), at the latest `letGoMs` after the
// start, resets every connection it holds and refuses new ones.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class SilentPeer
{
public:
    explicit SilentPeer(int letGoMs);
    ~SilentPeer();
    SilentPeer(const SilentPeer &) = delete;
    SilentPeer &operator=(const SilentPeer &) = delete;

    bool listening() const { return m_port > 0; }
    int port() const { return m_port; }
    void close();

private:
    std::mutex m_lock;
    std::condition_variable m_closed;
    int m_fd = -1;
    int m_port = 0;
    std::thread m_timer;
};
