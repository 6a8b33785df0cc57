#pragma once

// Wakes a link or session thread out of its poll(): a stop, or a change it should act on now.
// The thread polls the descriptor together with its sockets, so it sleeps until there is data,
// a wake or its own time-out. A wake stays raised until the thread clears it.
class LinkWakeup
{
public:
    LinkWakeup();
    ~LinkWakeup();
    LinkWakeup(const LinkWakeup &) = delete;
    LinkWakeup &operator=(const LinkWakeup &) = delete;

    void wake();
    void clear();
    // The descriptor to poll for POLLIN; -1 when none could be made (waits then only time out).
    int fd() const { return m_fd; }
    // Waits up to `ms` (a negative one counts as 0) for a wake; true when woken. The wake is cleared.
    bool wait(int ms);
    // Waits up to `ms` (a negative one counts as 0) for `fd` to become readable or for a wake,
    // which is cleared; true when `fd` is readable.
    bool waitReadable(int fd, int ms);

private:
    int m_fd = -1;
};
