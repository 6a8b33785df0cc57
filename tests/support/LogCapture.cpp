/*
 * A Qt message handler passes each line to the newest living capture, found through g_active.
 * Captures link to the one they displace through m_outer, so they must end in reverse order of
 * creation.
 */
#include "LogCapture.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<LogCapture *> g_active{nullptr};
// Held while a line is taken and while a capture comes or goes: a line logged on another
// thread never reaches a capture that has just ended.
std::mutex g_swap;
}

LogCapture::LogCapture(const char *echoVariable)
    : m_echo(echoVariable && qEnvironmentVariableIsSet(echoVariable))
{
    {
        std::lock_guard<std::mutex> lock(g_swap);
        m_outer = g_active.exchange(this);
    }
    // Installed after g_active is set, so the first line handled already finds this capture.
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    std::lock_guard<std::mutex> lock(g_swap);
    g_active = m_outer;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    // Held to the end, so self cannot finish its destruction while its members are in use. The
    // order is g_swap, then m_mutex.
    std::lock_guard<std::mutex> swap(g_swap);
    LogCapture *self = g_active.load();
    if (!self)
        return;
    {
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_lines << text;
    }
    if (self->m_echo)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

QStringList LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

int LogCapture::count(const QString &fragment) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const QString &line : m_lines)
        n += line.contains(fragment);
    return n;
}

bool LogCapture::contains(const QString &fragment) const
{
    // Takes no lock itself: count() does, and std::mutex is not recursive.
    return count(fragment) > 0;
}

QString LogCapture::joined() const
{
    return lines().join(QLatin1Char('\n'));
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}
