#pragma once

#include "MtcFrameRing.h"
#include "SeqVideoThread.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <mutex>

class JpgPlusImg;
class PyranoThread;
class QString;
class SessionDecoder;

// The session's ".seq" recording: every stored raw frame goes to the recorder as a
// measurement block while it runs; the recorder announces the finished files. And the
// one-shot radiometric save of the next raw frame, written on the session's writer.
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

    // A radiometric picture of the next raw frame; a camera that sends none is asked for them.
    // One request at a time: the earlier path wins.
    void requestRawFrame(const QString &path);
    // The same as an alarm picture (type 0 the whole picture, 1 an object), announced for the
    // temperature log once it is on disk.
    void requestAlarmPicture(const QString &path, int type, float max);
    // The next raw frame saved to path, asking the camera for nothing.
    void saveRawFrame(const QString &path);
    bool isRawSavePending() const;
    // A request older than the alarm-capture time is dropped.
    void expireRawSave(qint64 nowMs);
    // Under the measurement lock, by the raw-frame store; announces only a written file.
    void saveRequestedLocked(JpgPlusImg &image);
    void dropRawSaveLocked() { m_rawSavePending = false; }

    // The folder of the stream session's frame record, and its buffer of frames.
    void setMtcRecordDir(const QString &dir);
    QString mtcRecordDir() const;
    MtcFrameRing &mtcRecordRing() { return m_mtcRecordRing; }

private:
    PyranoThread &m_session;
    SeqVideoThread m_seqRecorder;
    // Under the measurement lock, except the request time.
    bool m_rawSavePending = false;
    QString m_rawSavePath;
    int m_rawSaveAlarmType = -1; // the requested picture's alarm kind; -1: no alarm picture
    float m_rawSaveAlarmMax = 0.0f;
    std::atomic<qint64> m_rawSaveRequestMs{-1}; // when the pending raw save was asked for; -1 none
    mutable std::mutex m_mtcMutex;
    QString m_mtcRecordDir; // under m_mtcMutex
    MtcFrameRing m_mtcRecordRing;
};
