/*
 * Keeps a device's flags and text readable from several threads: the flags are atomics and the
 * text is copied in and out under a mutex. Starting and stopping act on the flag, and stopping
 * also waits for the thread.
 */
#include "DeviceThread.h"

#include "ThreadStop.h"

#include <QMutexLocker>

namespace {
// Longest wait for the thread after a stop: its body has no work yet.
constexpr int kStopWaitMs = 3000;
} // namespace

DeviceThread::DeviceThread(QObject *parent) : QThread(parent) {}

DeviceThread::~DeviceThread()
{
    m_running.store(false);
    // The join belongs here because a QThread must not be destroyed while its thread still runs.
    joinBeforeDestruction(*this, kStopWaitMs, "DeviceThread");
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
    // The exchange lets one of several simultaneous callers do the wait; the others find the flag
    // already cleared.
    if (m_running.exchange(false))
        stopThreadWithin(*this, kStopWaitMs, "DeviceThread");
}

void DeviceThread::slotPyranoConnected() {}
void DeviceThread::slotPyranoDisconnected() { m_running.store(false); }

void DeviceThread::run() {}
