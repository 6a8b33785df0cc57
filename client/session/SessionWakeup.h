#pragma once

// Wakes a session loop out of its wait: a stop, or a request the loop should act on now. The
// loop waits on the descriptor together with its sockets (poll), with a bounded slice, so it
// neither spins nor sleeps through a stop. A wake stays raised until the loop clears it.
class SessionWakeup
{
public:
    SessionWakeup();
    ~SessionWakeup();
    SessionWakeup(const SessionWakeup &) = delete;
    SessionWakeup &operator=(const SessionWakeup &) = delete;

    void wake();
    void clear();
    // The descriptor to poll for POLLIN; -1 when none could be made (waits then only time out).
    int fd() const { return m_fd; }
    // Waits up to `ms` for a wake; true when woken. The wake is cleared.
    bool wait(int ms);

private:
    int m_fd = -1;
};
