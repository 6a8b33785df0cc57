#pragma once

#include <QByteArray>
#include <QString>

// The parts of an SDP session description (RFC 4566) the RTSP client needs: the control
// URL of the H.264 video track (RTP payload type 96) and, when present, of the A-law audio
// track (payload type 97). Each control is taken from its own media section.
class RtspSessionDescription
{
public:
    // False when there is no video track with payload type 96 or it has no control.
    bool parse(const QByteArray &sdp);

    QString videoControl() const { return m_videoControl; }
    bool hasAudio() const { return m_hasAudio; }
    QString audioControl() const { return m_audioControl; }

private:
    QString m_videoControl;
    bool m_hasAudio = false;
    QString m_audioControl;
};
