#pragma once

#include <mutex>
#include <QStringList>
#include <QtMessageHandler>

// Collects every Qt debug line while it lives (from any thread).
class RtspLogCapture
{
public:
    RtspLogCapture();
    ~RtspLogCapture();

    QStringList lines() const;
    int count(const QString &needle) const; // lines containing needle
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);
    static RtspLogCapture *s_current;
    mutable std::mutex m_mutex; // std::mutex: visible to ThreadSanitizer
    QStringList m_lines;
    QtMessageHandler m_previous;
};
