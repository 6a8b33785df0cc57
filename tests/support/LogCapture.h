#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

// Collects the Qt messages (debug, warning and the rest) logged while it lives, from any
// thread. A capture made while another lives takes the lines until it ends; then the outer
// one collects again. With `echoVariable` set in the environment every line also goes to
// stderr, for watching a test by eye.
class LogCapture
{
public:
    explicit LogCapture(const char *echoVariable = nullptr);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    int count(const QString &fragment) const; // lines containing fragment
    bool contains(const QString &fragment) const;
    QString joined() const; // the lines, one a line
    void clear();

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text);
    mutable std::mutex m_mutex; // std::mutex: visible to ThreadSanitizer
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    LogCapture *m_outer = nullptr;
    bool m_echo = false;
};
