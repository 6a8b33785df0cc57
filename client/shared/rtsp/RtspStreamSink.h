#pragma once

#include <QString>

#include <cstdint>

// Where the RTSP thread delivers what it learns about the video stream: the window's RTP
// ring buffer implements it (SSRC from the video SETUP answer; whole Annex-B packets from
// the FFmpeg input).
class RtspStreamSink
{
public:
    virtual ~RtspStreamSink() = default;
    virtual void SetSSRC(const QString &ssrcText) = 0;
    // False when the sink dropped the bytes (no room).
    virtual bool WriteRaw(const uint8_t *data, int length) = 0;
};
