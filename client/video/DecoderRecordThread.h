#pragma once
// The window's AVI recorder as the decoder sees it: forwards every call to a RecordThread
// it owns and passes the announced files on.
#include "DecoderRecorder.h"

class RecordThread;

class DecoderRecordThread : public DecoderRecorder
{
    Q_OBJECT
public:
    explicit DecoderRecordThread(QObject *parent = nullptr);
    ~DecoderRecordThread() override;

    RecordThread *recorder() const { return record; }

    bool IsRunning() const override;
    bool IsRecording() const override;
    bool IsWriterOpen() const override;
    void StopRecord() override;
    void RequestStop() override;
    void BeginRecord() override;
    void SetVideoSize(int width, int height) override;
    void SetMeasureImageSize(int width, int height) override;
    void SetOverlayEnabled(bool on) override;
    void SetFps(int fps) override;
    void SetAlarmMark(bool alarm) override;
    void SetFilePath(const QString &path) override;
    void SetRecordSeconds(int seconds) override;
    void PushFrame(const cv::Mat &bgr) override;

private:
    RecordThread *record;
};
