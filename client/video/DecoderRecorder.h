#pragma once
// What the decoder object needs of the window's AVI recorder: starting, stopping, the
// file's parameters and the pictures. The recorder implements it; tests record.
#include <QObject>
#include <QString>

#include <opencv2/core.hpp>

class DecoderRecorder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DecoderRecorder() override;

    virtual bool IsRunning() const = 0;    // its thread runs
    virtual bool IsRecording() const = 0;
    virtual bool IsWriterOpen() const = 0;
    virtual void StopRecord() = 0;
    // Asks the recording to end without waiting for it (a recorder that cannot: StopRecord).
    virtual void RequestStop() { StopRecord(); }
    virtual void BeginRecord() = 0;
    virtual void SetVideoSize(int width, int height) = 0;
    virtual void SetMeasureImageSize(int width, int height) = 0;
    virtual void SetOverlayEnabled(bool on) = 0;
    virtual void SetFps(int fps) = 0;
    virtual void SetAlarmMark(bool alarm) = 0;
    virtual void SetFilePath(const QString &path) = 0;
    virtual void SetRecordSeconds(int seconds) = 0;
    // One BGR picture of the size last given by SetVideoSize; called on the decoding thread.
    virtual void PushFrame(const cv::Mat &bgr) = 0;

signals:
    void signalAdd2History(const QString &path);
};
