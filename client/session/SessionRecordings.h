#pragma once

#include "SeqVideoThread.h"

class PyranoThread;
class QString;
class SessionDecoder;

// The session's ".seq" recording: every stored raw frame goes to the recorder as a
// measurement block while it runs; the recorder announces the finished files.
class SessionRecordings
{
public:
    explicit SessionRecordings(PyranoThread &session);
    SessionRecordings(const SessionRecordings &) = delete;
    SessionRecordings &operator=(const SessionRecordings &) = delete;

    // The path names the first file; its folder takes the recording.
    void start(const QString &path, SessionDecoder *decoder);
    void stop();
    bool isRecording() const { return m_seqRecorder.isRunning(); }
    SeqVideoThread &recorder() { return m_seqRecorder; }

private:
    PyranoThread &m_session;
    SeqVideoThread m_seqRecorder;
};
