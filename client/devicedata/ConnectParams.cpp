#include "ConnectParams.h"

ConnectParams &ConnectParams::operator=(const ConnectParams &other)
{
    if (this == &other)
        return *this;
    name = other.name;
    userName = other.userName;
    password = other.password;
    streamUrl = other.streamUrl;
    host = other.host;
    rtspPort = other.rtspPort;
    localRtpPort = other.localRtpPort;
    device = other.device;
    return *this;
}
