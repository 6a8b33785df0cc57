#pragma once

#include <cstdint>

class HaiSiTcpThead;

// What the command channel, the data links and the upgrade server ask of the camera measurement session that owns it. The
// session (PyranoThread) implements it; the channel calls it on the channel thread unless noted.
class ChannelOwnerSession
{
public:
    virtual ~ChannelOwnerSession() = default;

    // The session's packet dispatcher. The channel hands it the gray-alarm state (0x1126) on
    // the channel thread; each data link hands it every complete message on the link's own
    // thread, so it must be safe to call from several threads. The bytes stay the caller's.
    virtual void buildMeasureObjects(uint32_t replyCode, const char *payload, int length)
    {
        (void)replyCode;
        (void)payload;
        (void)length;
    }
    // The session's handler of event packets (reply 0x111B).
    virtual void processEventPacket(const char *payload, int length) = 0;
    // Number of spots in the camera's object table, 0 while that table is not valid. The
    // request operations call it on the caller's thread: a spot whose index + 1 equals it is
    // the camera's reference source.
    virtual uint16_t GetDevicePointCount() { return 0; }
    // The reference-source temperature, degrees Celsius; read when that spot is sent.
    virtual double GetReferenceTemp() { return 0.0; }
    // The session's own command channel, for as long as the session exists; the data links
    // and the upgrade server send their requests through it and read the camera's address.
    virtual HaiSiTcpThead *GetHaiSiTcpThead() { return nullptr; }
};
