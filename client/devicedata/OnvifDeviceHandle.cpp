#include "OnvifDeviceHandle.h"

OnvifDeviceHandle::OnvifDeviceHandle()
    : m_record(DUZ_Onvif_CreateDevice())
{
    if (m_record)
        DUZ_Onvif_Zero(m_record);
}

OnvifDeviceHandle::~OnvifDeviceHandle()
{
    if (m_record)
        DUZ_Onvif_DestoryDevice(m_record);
}

QSharedPointer<OnvifDeviceHandle> OnvifDeviceHandle::create()
{
    return QSharedPointer<OnvifDeviceHandle>::create();
}
