/*
 * Adapts a RecordThread to the DecoderRecorder interface by plain forwarding, so state and waiting
 * are the recorder's own. One recorder serves the whole life of this object.
 */
#include "DecoderRecordThread.h"

#include "RecordThread.h"

DecoderRecordThread::DecoderRecordThread(QObject *parent)
    : DecoderRecorder(parent), record(new RecordThread(this))
{
    // Signal to signal: a file announced by the recorder is announced again by this object.
    connect(record, &RecordThread::signalAdd2History, this, &DecoderRecorder::signalAdd2History);
}

DecoderRecordThread::~DecoderRecordThread()
{
    // Stops the recorder while this object is still whole; as a QObject child it is deleted only
    // afterwards, in the base destructor.
    record->StopRecord();
}

bool DecoderRecordThread::IsRunning() const { return record->isRunning(); }
bool DecoderRecordThread::IsRecording() const { return record->IsRecording(); }
bool DecoderRecordThread::IsWriterOpen() const { return record->IsWriterOpen(); }
void DecoderRecordThread::StopRecord() { record->StopRecord(); }
// Replaces the base fallback, which would call StopRecord.
void DecoderRecordThread::RequestStop() { record->RequestStop(); }
void DecoderRecordThread::BeginRecord() { record->BeginRecord(); }
void DecoderRecordThread::SetVideoSize(int width, int height) { record->SetVideoSize(width, height); }
void DecoderRecordThread::SetMeasureImageSize(int width, int height) { record->SetMeasureImageSize(width, height); }
void DecoderRecordThread::SetOverlayEnabled(bool on) { record->SetOverlayEnabled(on); }
void DecoderRecordThread::SetFps(int fps) { record->SetFps(fps); }
void DecoderRecordThread::SetAlarmMark(bool alarm) { record->SetAlarmMark(alarm); }
void DecoderRecordThread::SetFilePath(const QString &path) { record->SetFilePath(path); }
void DecoderRecordThread::SetRecordSeconds(int seconds) { record->SetRecordSeconds(seconds); }
void DecoderRecordThread::PushFrame(const cv::Mat &bgr) { record->PushFrame(bgr); }
