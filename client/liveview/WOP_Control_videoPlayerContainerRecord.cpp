// Pictures and recordings of a window: snapshots, AVI, sequence and MP4 recordings, alarm
// recordings and the weekly scheduled recording.
#include "WOP_Control_videoPlayerContainer.h"

#include "AlarmRecordFilePath.h"
#include "CaptureFileNames.h"
#include "ProgramSettings.h"
#include "UiTextTable.h"

#include <QDateTime>
#include <QDir>


namespace {

QString cameraIp(const PyranoThread &session)
{
    QString ip;
    int port = 0;
    session.GetDeviceAddress(ip, port);
    return ip;
}

} // namespace

void WOP_Control_videoPlayerContainer::ScreenShotOnce()
{
    if (captureMode == 0) {
        m_decoder.SetSnapshotPath(snapshotFileName());
        m_decoder.RequestSnapshot();
    } else if (captureMode == 1) {
        // The session saves the camera's next raw frame as a radiometric picture.
        m_session.GetRawFrame(snapshotFileName());
    }
}

void WOP_Control_videoPlayerContainer::slot_GetRawFrame(const QString &folder)
{
    if (!sessionRunning())
        return;
    const QString ip = cameraIp(m_session);
    QDir().mkpath(folder + ip);
    m_session.GetRawFrame(folder + ip + QLatin1Char('/') + ip + QLatin1Char('-')
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"))
                          + QStringLiteral(".jpg"));
}

void WOP_Control_videoPlayerContainer::StartRecording()
{
    switch (recordingMode) {
    case 0:
        m_decoder.SetRecordPath(aviFileName());
        m_decoder.SetRecordSeconds(0);
        m_decoder.StartRecord();
        break;
    case 1:
        m_session.StartSeqRecording(seqFileName(cameraIp(m_session)));
        break;
    case 2:
        m_mp4Recorder.SetFilePath(mp4FileName());
        m_mp4Recorder.SetVideoSize(m_frameWidth, m_frameHeight);
        m_mp4Recorder.StartRecord();
        break;
    default:
        break;
    }
}

// The analysis panel's record button. With "recordingMode" 1 the operator chose radiometric
// sequences: the button starts and stops one through the session, as the window's own record
// button does, instead of a video of the tile; other modes switch the tile's AVI recording.
void WOP_Control_videoPlayerContainer::switchPanelRecording()
{
    if (recordingMode != 1) {
        m_session.CaptureHumanVideo();
        return;
    }
    if (m_session.IsSeqRecording())
        m_session.StopSeqRecording();
    else
        m_session.StartSeqRecording(seqFileName(cameraIp(m_session)));
}

void WOP_Control_videoPlayerContainer::StartRecording(int kind, const QString &base)
{
    if (kind == 0) {
        m_session.StartSeqRecording(base + ".seq");
    } else if (kind == 1) {
        m_decoder.SetRecordPath(base + ".avi");
        m_decoder.SetRecordSeconds(0);
        m_decoder.StartRecord();
    }
}

void WOP_Control_videoPlayerContainer::StopRecording()
{
    // The AVI and MP4 files are closed by their recorders' threads; nothing here waits for the
    // disk (the window's destructor, at exit, does). A recording begun again while the last
    // run still ends follows once it has.
    m_decoder.RequestStopRecord();
    if (m_session.IsSeqRecording())
        m_session.StopSeqRecording();
    m_mp4Recorder.RequestStop();
}

bool WOP_Control_videoPlayerContainer::IsRecording() const
{
    return m_decoder.IsRecording() || m_session.IsSeqRecording() || m_mp4Recorder.IsRecording();
}

void WOP_Control_videoPlayerContainer::StartRecording_Alarm(int kind, int number)
{
    if (m_decoder.IsRecording()) {
        // The same item alarming again gives its recording a fresh budget; anything else
        // does not cut a running recording.
        if (m_decoder.IsAlarmKey(kind, number))
            m_decoder.SetRecordSeconds(RecordDelayTime);
        return;
    }
    const QString path = GetAlarmRecordFilePath(cameraIp(m_session) + "-" + UiTextTable::text(349)); // "Video"
    m_decoder.SetRecordPath(path);
    m_decoder.SetAlarmRecording(true);
    m_decoder.SetAlarmKey(kind, number);
    m_decoder.SetRecordSeconds(RecordDelayTime);
    m_decoder.StartRecord();
}

void WOP_Control_videoPlayerContainer::slotEnableScheduledRecording(bool on)
{
    if (m_request.device)
        m_request.device->scheduleOn = on;
    if (!on)
        stopScheduledRecording();
}

void WOP_Control_videoPlayerContainer::stopScheduledRecording()
{
    // Without waiting: the run finishes its file by itself, and the next file follows only once
    // it has ended (StartRecord refuses while the thread still runs; the tick asks again).
    m_scheduledRecorder->RequestStop();
}

void WOP_Control_videoPlayerContainer::checkScheduledRecording()
{
    const PtrDeviceData &device = m_request.device;
    if (!device)
        return;
    const bool due = device->scheduleOn && device->scheduleRow1On && isInWeeklySchedule(device->weeklySchedule)
                     && m_rtsp.isRunning() && m_play.isRunning() && m_decoder.FrameWidth() > 0
                     && m_decoder.FrameHeight() > 0;
    if (due) {
        if (!m_scheduledRecorder->IsRecording()) {
            m_scheduledRecorder->SetRecordParams(m_request.host, m_request.streamUrl, m_request.userName,
                                                 m_request.password);
            m_scheduledRecorder->StartRecord();
        }
    } else if (m_scheduledRecorder->IsRecording() || m_scheduledRecorder->isRunning()) {
        // Also while it is still opening the stream.
        stopScheduledRecording();
    }
}

void WOP_Control_videoPlayerContainer::OutputPyranoData() { m_session.DumpMtValues(); }
