#pragma once

#include <mutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the debug lines written while it exists (from any thread).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    int count(const QString &fragment) const;
    void clear();

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text);
    mutable std::mutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous;
};
