/*
 * Carries a signal number from the handler through a pipe to onReadable, which emits it from the
 * event loop, where ordinary Qt code may run. The pipe is file-level because a handler receives
 * nothing but the signal number.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

void onTermination(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    ssize_t written = write(g_pipe[1], &byte, 1);
    (void)written;
}
} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and the loop in
    // onReadable ends once the pipe is empty. On failure no handler is installed.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // Back to the default: a second signal during the rest of the shut-down ends the process.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

void TerminationSignals::onReadable()
{
    unsigned char byte = 0;
    while (read(g_pipe[0], &byte, 1) == 1)
        emit terminationRequested(int(byte));
}
