#include "CDeviceData.h"

CDeviceData::CDeviceData(const CDeviceData &other)
    : m_streamMode(other.streamMode()), m_commandPort(other.commandPort())
{
}

CDeviceData &CDeviceData::operator=(const CDeviceData &other)
{
    setStreamMode(other.streamMode());
    setCommandPort(other.commandPort());
    return *this;
}
