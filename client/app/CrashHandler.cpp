/*
 * Starts a watchdog process and reports a fatal signal to it through a pipe. install creates the
 * pipe, spawns the program in its watchdog role, stores the writing end in g_crashFd and only then
 * installs the handlers. On a fatal signal onFatalSignal fills a record, writes it to that
 * descriptor and lets the process die by the same signal. The watchdog notices a normal end
 * because the last writing end closes with this process.
 */
#include "CrashHandler.h"

#include "CrashRecord.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <ucontext.h>
#include <unistd.h>

extern char **environ;

namespace {

int g_crashFd = -1;
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// On x86-64 and ARM64 the saved context gives the instruction that was running. Elsewhere, or
// without a context, si_addr is used, which for SIGSEGV is the memory address accessed rather than
// the code address.
uint64_t faultAddress(const siginfo_t *info, void *context)
{
#if defined(__x86_64__)
    if (context)
        return static_cast<uint64_t>(static_cast<ucontext_t *>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    if (context)
        return static_cast<uint64_t>(static_cast<ucontext_t *>(context)->uc_mcontext.pc);
#else
    (void)context;
#endif
    return reinterpret_cast<uint64_t>(info ? info->si_addr : nullptr);
}

void onFatalSignal(int signal, siginfo_t *info, void *context)
{
    // Async-signal-safe only: pack on the stack, one write(), then die by the same signal.
    if (g_crashFd >= 0) {
        CrashRecord record;
        record.signal = static_cast<uint32_t>(signal);
        record.code = CrashRecord::codeForSignal(signal);
        record.address = faultAddress(info, context);
        unsigned char bytes[CrashRecord::kSize];
        record.pack(bytes);
        ssize_t written = write(g_crashFd, bytes, sizeof bytes);
        (void)written;
        // A further fatal signal then skips the report, so at most one record is sent this way.
        g_crashFd = -1;
    }
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    // The signal is blocked while its handler runs, so the raise below stays pending until the
    // handler returns and then meets the default action. Without this reset it would enter the
    // handler again instead of ending the process.
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

} // namespace

bool CrashHandler::install(const QString &programPath)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    // The writing end stays in this process only; the reading end goes to the supervisor.
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    // The reading end must survive the exec, since the child finds it by the number passed on its
    // command line.
    fcntl(fds[0], F_SETFD, 0);

    const QByteArray path = QFile::encodeName(programPath);
    const QByteArray fdText = QByteArray::number(fds[0]);
    const QByteArray pidText = QByteArray::number(static_cast<qint64>(getpid()));
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>(kSupervisorSwitch),
                    const_cast<char *>(fdText.constData()), const_cast<char *>(pidText.constData()),
                    nullptr};
    pid_t child = 0;
    const int rc = posix_spawn(&child, path.constData(), nullptr, nullptr, argv, environ);
    close(fds[0]);
    if (rc != 0) {
        // Without a watchdog no handlers are installed and g_crashFd stays -1.
        close(fds[1]);
        return false;
    }
    g_crashFd = fds[1];

    // A stack of its own, so a stack overflow on the main thread still reaches the handler.
    static char altStack[64 * 1024];
    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    // An alternate stack belongs to the calling thread only, so install has to run on the thread
    // it is meant to protect.
    sigaltstack(&ss, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
    return true;
}

void CrashHandler::armTestCrash()
{
    const QString file = qEnvironmentVariable("MORAVEL_TEST_CRASH_FILE");
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    bool ok = false;
    int delayMs = qEnvironmentVariableIntValue("MORAVEL_TEST_CRASH_MS", &ok);
    if (!ok)
        delayMs = 500;
    // raise signals the calling thread, so the handler runs on this worker, not on the main
    // thread.
    std::thread([delayMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        raise(SIGSEGV);
    }).detach();
}
