#include "RtspLogCapture.h"

#include <cstdio>

RtspLogCapture *RtspLogCapture::s_current = nullptr;

RtspLogCapture::RtspLogCapture()
{
    s_current = this;
    m_previous = qInstallMessageHandler(&RtspLogCapture::handler);
}

RtspLogCapture::~RtspLogCapture()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

void RtspLogCapture::handler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (RtspLogCapture *self = s_current) {
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_lines.append(text);
    }
    if (qEnvironmentVariableIsSet("RTSP_TEST_VERBOSE"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

QStringList RtspLogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

int RtspLogCapture::count(const QString &needle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const QString &l : m_lines)
        if (l.contains(needle))
            ++n;
    return n;
}

void RtspLogCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}
