#pragma once
// What the play thread reads of the window's measurement session: whether the picture
// comes over RTSP or as the session's JPEG or raw frames (its per-camera play settings).
// The session implements it.
struct PlaySourceFlags
{
    bool showRtsp = true;
    bool showJpeg = false;
    bool showRawFrame = false;
};

class RtpPlaySession
{
public:
    virtual ~RtpPlaySession() = default;
    virtual PlaySourceFlags GetPlaySourceFlags() const = 0;
};
