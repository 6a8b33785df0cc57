#include "SessionWakeup.h"

#include <QDebug>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

SessionWakeup::SessionWakeup()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_fd < 0)
        qWarning() << "Session wake-up: no eventfd:" << std::strerror(errno);
}

SessionWakeup::~SessionWakeup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SessionWakeup::wake()
{
    if (m_fd < 0)
        return;
    const uint64_t one = 1;
    (void)!::write(m_fd, &one, sizeof one);
}

void SessionWakeup::clear()
{
    if (m_fd < 0)
        return;
    uint64_t value = 0;
    (void)!::read(m_fd, &value, sizeof value);
}

bool SessionWakeup::wait(int ms)
{
    if (ms < 0)
        ms = 0;
    pollfd pfd{m_fd, POLLIN, 0};
    if (m_fd < 0) {
        ::poll(nullptr, 0, ms);
        return false;
    }
    const bool woken = ::poll(&pfd, 1, ms) > 0 && (pfd.revents & POLLIN);
    if (woken)
        clear();
    return woken;
}
