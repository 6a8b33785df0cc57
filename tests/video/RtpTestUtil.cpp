#include "RtpTestUtil.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QUdpSocket>

namespace {
QMutex g_lock;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void handler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&g_lock);
    g_lines << message;
}
}

LogCapture::LogCapture()
{
    clear();
    g_previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&g_lock);
    return g_lines;
}

bool LogCapture::contains(const QString &text) const
{
    QMutexLocker lock(&g_lock);
    for (const QString &l : g_lines)
        if (l.contains(text))
            return true;
    return false;
}

void LogCapture::clear()
{
    QMutexLocker lock(&g_lock);
    g_lines.clear();
}

quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress(QHostAddress::Any), 0);
    return s.localPort();
}
