#include "OnvifDeviceHandle.h"

#include <chrono>

OnvifDeviceHandle::OnvifDeviceHandle()
    : m_record(DUZ_Onvif_CreateDevice())
{
    if (m_record)
        DUZ_Onvif_Zero(m_record);
}

// Jobs not yet started are dropped; a running one finishes before the record goes.
OnvifDeviceHandle::~OnvifDeviceHandle()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    if (m_record)
        DUZ_Onvif_DestoryDevice(m_record);
}

QSharedPointer<OnvifDeviceHandle> OnvifDeviceHandle::create()
{
    return QSharedPointer<OnvifDeviceHandle>::create();
}

void OnvifDeviceHandle::post(Job job)
{
    if (!m_record || !job)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        m_jobs.push_back(std::move(job));
        if (!m_worker.joinable())
            m_worker = std::thread(&OnvifDeviceHandle::work, this);
    }
    m_wake.notify_one();
}

bool OnvifDeviceHandle::waitForIdle(int msecs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto idle = [this] { return m_jobs.empty() && !m_busy; };
    if (msecs < 0) {
        m_idle.wait(lock, idle);
        return true;
    }
    return m_idle.wait_for(lock, std::chrono::milliseconds(msecs), idle);
}

void OnvifDeviceHandle::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            break;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        job(m_record);
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}
