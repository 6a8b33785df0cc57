#include "RtpPackets.h"

#include "RtspDebug.h"

RtpPackets::RtpPackets()
{
    rtspDebug("New Flag: RtpPackets\n");
}
