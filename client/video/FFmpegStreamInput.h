#pragma once

#include <QByteArray>
#include <QString>

class RtspThread;
struct AVFormatContext;

// The body of an RtspThread in stream modes 1 and 2: libavformat opens the camera's RTSP
// stream (RTP over UDP in mode 1, interleaved over TCP in mode 2) and every video packet
// it delivers, already Annex-B, goes unchanged into the window's ring buffer. Reconnects
// until the thread's run flag is cleared; a stop also interrupts a pending libavformat call.
class FFmpegStreamInput
{
public:
    explicit FFmpegStreamInput(RtspThread &thread) : m_thread(thread) {}

    void run();

    // The stream URL with user name and password, percent-encoded (RFC 3986 userinfo) in
    // the local 8-bit encoding, put in right after "scheme://". Empty when the URL has no
    // "scheme://" prefix to put them after.
    static QByteArray composeUrl(const QString &streamUrl, const QString &user,
                                 const QString &password);

private:
    bool attempt(); // false when the stream could not be opened or read at all
    void readLoop(AVFormatContext *context, int videoStream);
    static int interruptCallback(void *opaque);

    RtspThread &m_thread;
};
