#pragma once

#include "DUZ_SDK_Onvif.h"

#include "SerialJobQueue.h"

#include <QSharedPointer>

#include <functional>

// Owns one ONVIF device record of the ONVIF library; copies of a managed-device record share
// the handle, so the library record goes with the last of them.
// Every ONVIF job on the record goes through post(): the jobs run one after another on the
// handle's own worker thread, so a Stop never overtakes its Move and two jobs never write the
// record's request fields at the same time.
class OnvifDeviceHandle
{
public:
    using Job = std::function<void(OnvifDeviceRecord *)>;

    OnvifDeviceHandle();
    ~OnvifDeviceHandle();
    OnvifDeviceHandle(const OnvifDeviceHandle &) = delete;
    OnvifDeviceHandle &operator=(const OnvifDeviceHandle &) = delete;

    static QSharedPointer<OnvifDeviceHandle> create();
    OnvifDeviceRecord *get() const { return m_record; }

    // Queues a job for the record; without a record the job is dropped.
    void post(Job job);
    // Waits until every queued job has run (tests and shut-down); false on time-out.
    bool waitForIdle(int msecs = -1);

private:
    OnvifDeviceRecord *m_record = nullptr;
    SerialJobQueue m_queue;
};

using PtrOnvifDeviceHandle = QSharedPointer<OnvifDeviceHandle>;
