// ".seq" recording of the camera's raw frames.

#include "SessionRecordings.h"

#include "PyranoThread.h"
#include "SessionDecoder.h"

SessionRecordings::SessionRecordings(PyranoThread &session)
    : m_session(session)
{
}

void SessionRecordings::start(const QString &path, SessionDecoder *decoder)
{
    if (decoder && decoder->IsRawStreamMode())
        m_seqRecorder.SetPalette(unsigned(decoder->GetPalette())); // a negative palette is ignored
    // A camera that streams no raw frames yet is asked for one per second, so the
    // recording gets frames at all; a command-channel camera too, which would otherwise
    // leave the sequence empty.
    MT_IMG_INFO info{};
    m_session.GetImgInfo(&info);
    if (info.OriTransRatex10 == 0)
        m_session.sendRawFps(1.0f);
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    m_seqRecorder.SetDeviceName(ip);
    m_seqRecorder.StartRecord(path);
}

void SessionRecordings::stop()
{
    if (m_seqRecorder.isRunning())
        m_seqRecorder.StopRecord();
}
