/*
 * Collects Qt message texts by swapping the message handler for the object's lifetime; the handler
 * is a plain function, so the list is static, and constructing a second instance empties the lines
 * of the first.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Captures the Qt messages written while it lives.
class LogLines
{
public:
    LogLines() { s_lines.clear(); m_previous = qInstallMessageHandler(&LogLines::handler); }
    ~LogLines() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }
    int count(const QString &part) const
    {
        int n = 0;
        for (const QString &l : s_lines)
            n += l.contains(part) ? 1 : 0;
        return n;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
