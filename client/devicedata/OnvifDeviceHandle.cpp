#include "OnvifDeviceHandle.h"

OnvifDeviceHandle::OnvifDeviceHandle()
    : m_record(DUZ_Onvif_CreateDevice())
{
    if (m_record)
        DUZ_Onvif_Zero(m_record);
}

// Jobs not yet started are dropped; a running one finishes before the record goes.
OnvifDeviceHandle::~OnvifDeviceHandle()
{
    m_queue.stop();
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
    m_queue.post([record, job = std::move(job)] { job(record); });
}

bool OnvifDeviceHandle::waitForIdle(int msecs) { return m_queue.waitForIdle(msecs); }
