#pragma once

#include "DUZ_SDK_Onvif.h"

#include <QSharedPointer>

// Owns one ONVIF device record of the ONVIF library; copies of a managed-device record share
// the handle, so the library record goes with the last of them.
class OnvifDeviceHandle
{
public:
    OnvifDeviceHandle();
    ~OnvifDeviceHandle();
    OnvifDeviceHandle(const OnvifDeviceHandle &) = delete;
    OnvifDeviceHandle &operator=(const OnvifDeviceHandle &) = delete;

    static QSharedPointer<OnvifDeviceHandle> create();
    OnvifDeviceRecord *get() const { return m_record; }

private:
    OnvifDeviceRecord *m_record = nullptr;
};

using PtrOnvifDeviceHandle = QSharedPointer<OnvifDeviceHandle>;
