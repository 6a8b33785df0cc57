#pragma once

#include "DUZ_SDK_Onvif.h"

#include "SerialJobQueue.h"

#include <QSharedPointer>

#include <atomic>
#include <functional>

// Owns one ONVIF device record of the ONVIF library; copies of a managed-device record share
// the handle, so the library record goes with the last of them.
// Every ONVIF job on the record goes through post(): the jobs run one after another on the
// handle's own worker thread, so a Stop never overtakes its Move and two jobs never write the
// record's request fields at the same time.
// The last release never waits for the camera: the jobs still queued end as cancelled, and a
// job that is running finishes on the worker, which then frees the record.
class OnvifDeviceHandle
{
public:
    using End = SerialJobQueue::End;
    using Job = std::function<void(OnvifDeviceRecord *)>;
    // True when done, false when failed (cancelled once the handle is released); `stopping`
    // turns true then, so a job of many calls can end between them.
    using Work = std::function<bool(OnvifDeviceRecord *, const std::atomic<bool> &stopping)>;
    using EndHandler = SerialJobQueue::EndHandler;

    OnvifDeviceHandle();
    ~OnvifDeviceHandle();
    OnvifDeviceHandle(const OnvifDeviceHandle &) = delete;
    OnvifDeviceHandle &operator=(const OnvifDeviceHandle &) = delete;

    static QSharedPointer<OnvifDeviceHandle> create();
    OnvifDeviceRecord *get() const { return m_record; }

    // Queues a job for the record; without a record the job is dropped.
    void post(Job job);
    // Queues work for the record; `end` gets exactly one end (see SerialJobQueue), Cancelled
    // without a record.
    void post(Work work, EndHandler end);
    // Waits until every queued job has run (tests and shut-down); false on time-out.
    bool waitForIdle(int msecs = -1);

private:
    OnvifDeviceRecord *m_record = nullptr;
    SerialJobQueue m_queue;
};

using PtrOnvifDeviceHandle = QSharedPointer<OnvifDeviceHandle>;
