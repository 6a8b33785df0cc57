#include "OnvifDeviceHandle.h"

OnvifDeviceHandle::OnvifDeviceHandle()
    : m_record(DUZ_Onvif_CreateDevice())
{
    if (m_record)
        DUZ_Onvif_Zero(m_record);
    // One thread: queued jobs run in the order they were posted.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(5000);
}

OnvifDeviceHandle::~OnvifDeviceHandle()
{
    m_worker.clear();
    m_worker.waitForDone();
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
    OnvifDeviceRecord *record = m_record;
    m_worker.start([record, job = std::move(job)] { job(record); });
}

bool OnvifDeviceHandle::waitForIdle(int msecs)
{
    return m_worker.waitForDone(msecs);
}
