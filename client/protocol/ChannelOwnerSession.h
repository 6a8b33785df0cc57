#pragma once

#include <cstdint>

// What the command channel asks of the camera measurement session that owns it. The
// session (PyranoThread) implements it; the channel calls it on the channel thread.
class ChannelOwnerSession
{
public:
    virtual ~ChannelOwnerSession() = default;

    // The session's packet dispatcher; the channel hands it the gray-alarm state (0x1126).
    // The bytes stay the caller's.
    virtual void buildMeasureObjects(uint32_t replyCode, const char *payload, int length) = 0;
    // The session's handler of event packets (reply 0x111B).
    virtual void processEventPacket(const char *payload, int length) = 0;
};
