// The kind-1 UDP measurement stream and the packet dispatcher: SessionUdpLoop's.
#include "PyranoThread.h"

int PyranoThread::openUdpSocket() { return m_udpLoop.openSocket(); }

void PyranoThread::runUdpSession(int fd) { m_udpLoop.run(fd); }

void PyranoThread::buildMeasureObjects(uint32_t type, const char *data, int length)
{
    m_udpLoop.dispatch(type, data, length);
}

void PyranoThread::storeRawFrame(const char *data, int length) { m_measurement.storeRawFrame(data, length); }
