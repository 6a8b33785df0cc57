#include "DebugOutput.h"

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace {
std::mutex &outputLock()
{
    static std::mutex lock;
    return lock;
}

DebugOutput::Hook &hook()
{
    static DebugOutput::Hook h;
    return h;
}

void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // nowhere left to report to
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}
}

void DebugOutput::write(const char *text)
{
    if (!text)
        return;
    write(QByteArray(text));
}

void DebugOutput::write(const QByteArray &text)
{
    std::lock_guard<std::mutex> guard(outputLock());
    if (hook())
        hook()(text);
    else
        writeAll(STDERR_FILENO, text.constData(), static_cast<size_t>(text.size()));
}

void DebugOutput::setHook(Hook h)
{
    std::lock_guard<std::mutex> guard(outputLock());
    hook() = std::move(h);
}
