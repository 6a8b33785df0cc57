/*
 * Listens on a loopback port picked by the kernel (sin_port stays 0 for bind, getsockname reads
 * the choice) and lets go on close() or on a timer thread, whichever is first. Both take m_lock,
 * and m_fd at -1 marks the socket as closed.
 */
#include "SilentPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

SilentPeer::SilentPeer(int letGoMs)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(m_fd, SOMAXCONN) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &size) != 0) {
        close();
        return;
    }
    m_port = ntohs(addr.sin_port);
    m_timer = std::thread([this, letGoMs] {
        std::unique_lock<std::mutex> guard(m_lock);
        // False means the time ran out with the socket still open; the wait releases m_lock, so
        // close() can get in.
        if (!m_closed.wait_for(guard, std::chrono::milliseconds(letGoMs), [this] { return m_fd < 0; })) {
            ::close(m_fd);
            m_fd = -1;
        }
    });
}

SilentPeer::~SilentPeer()
{
    // Wakes the timer, so the join need not last the rest of letGoMs.
    close();
    if (m_timer.joinable())
        m_timer.join();
}

void SilentPeer::close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_closed.notify_all();
}
