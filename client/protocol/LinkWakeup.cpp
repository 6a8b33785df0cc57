#include "LinkWakeup.h"

#include "LinkSocket.h"

#include <QDebug>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

LinkWakeup::LinkWakeup()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_fd < 0)
        qWarning() << "Link wake-up: no eventfd:" << std::strerror(errno);
}

LinkWakeup::~LinkWakeup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void LinkWakeup::wake()
{
    if (m_fd < 0)
        return;
    const uint64_t one = 1;
    (void)!::write(m_fd, &one, sizeof one);
}

void LinkWakeup::clear()
{
    if (m_fd < 0)
        return;
    uint64_t value = 0;
    (void)!::read(m_fd, &value, sizeof value);
}

bool LinkWakeup::wait(int ms)
{
    if (ms < 0)
        ms = 0;
    bool woken = false;
    LinkSocket::waitReadable(-1, ms, m_fd, &woken);
    if (woken)
        clear();
    return woken;
}

bool LinkWakeup::waitReadable(int fd, int ms)
{
    bool woken = false;
    const bool readable = LinkSocket::waitReadable(fd, ms < 0 ? 0 : ms, m_fd, &woken);
    if (woken)
        clear();
    return readable;
}
