#include "DeviceThread.h"

#include <QMutexLocker>

DeviceThread::DeviceThread(QObject *parent) : QThread(parent) {}

DeviceThread::~DeviceThread()
{
    if (m_running.exchange(false))
        wait();
}

QString DeviceThread::deviceText() const
{
    QMutexLocker lock(&m_textMutex);
    return m_deviceText;
}

void DeviceThread::setDeviceText(const QString &text)
{
    QMutexLocker lock(&m_textMutex);
    m_deviceText = text;
}

void DeviceThread::startDevice()
{
    if (m_running.load())
        return;
    m_running.store(true);
    if (!isRunning())
        m_once.store(false);
}

void DeviceThread::stopDevice()
{
    if (m_running.exchange(false))
        wait();
}

void DeviceThread::slotPyranoConnected() {}
void DeviceThread::slotPyranoDisconnected() { m_running.store(false); }

void DeviceThread::run() {}
