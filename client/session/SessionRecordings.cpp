// ".seq" recording of the camera's raw frames.

#include "PyranoThread.h"

#include "SessionDecoder.h"

void PyranoThread::StartSeqRecording(const QString &path)
{
    SessionDecoder *d = decoder();
    if (d && d->IsRawStreamMode())
        m_seqRecorder.SetPalette(unsigned(d->GetPalette())); // a negative palette is ignored
    // A camera that streams no raw frames yet is asked for one per second, so the
    // recording gets frames at all; a command-channel camera too, which would otherwise
    // leave the sequence empty.
    MT_IMG_INFO info{};
    GetImgInfo(&info);
    if (info.OriTransRatex10 == 0)
        sendRawFps(1.0f);
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    m_seqRecorder.SetDeviceName(ip);
    m_seqRecorder.StartRecord(path);
}

void PyranoThread::StopSeqRecording()
{
    if (m_seqRecorder.isRunning())
        m_seqRecorder.StopRecord();
}
