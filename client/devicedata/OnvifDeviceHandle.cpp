#include "OnvifDeviceHandle.h"

OnvifDeviceHandle::OnvifDeviceHandle()
    : m_record(DUZ_Onvif_CreateDevice())
{
    if (m_record)
        DUZ_Onvif_Zero(m_record);
}

// A running job still uses the record: it goes after that job, on the worker.
OnvifDeviceHandle::~OnvifDeviceHandle()
{
    OnvifDeviceRecord *record = m_record;
    m_queue.detach([record] {
        if (record)
            DUZ_Onvif_DestoryDevice(record);
    });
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

void OnvifDeviceHandle::post(Work work, EndHandler end)
{
    if (!m_record || !work) {
        if (end)
            end(End::Cancelled);
        return;
    }
    OnvifDeviceRecord *record = m_record;
    m_queue.post([record, work = std::move(work)](const std::atomic<bool> &stopping) { return work(record, stopping); },
                 std::move(end));
}

bool OnvifDeviceHandle::waitForIdle(int msecs) { return m_queue.waitForIdle(msecs); }
