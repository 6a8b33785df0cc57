#pragma once
// What the RTP receivers need of the window's MP4 recorder: it takes copies of the
// video and audio datagrams while it records. The recorder implements this.
class RtpPacketRecorder
{
public:
    virtual ~RtpPacketRecorder() = default;
    virtual bool IsRecording() const = 0;
    // Whether the recorder's own thread runs (its QThread::isRunning).
    virtual bool IsRecorderRunning() const = 0;
    virtual void FeedVideoPacket(const char *datagram, int length) = 0;
    virtual void FeedAudioPacket(const char *datagram, int length) = 0;
    virtual void StopRecord() = 0;
};
