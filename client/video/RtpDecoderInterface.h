#pragma once
// The operations of the window's decoder object that the play thread drives: output
// set-up and tear-down, showing and hiding the picture, the decoding entry points and
// the frame-source modes. The decoder object implements it.
#include <QObject>

#include <cstdint>

class RtpDecoderInterface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~RtpDecoderInterface() override;

    virtual void PrepareSdlOutput() = 0;
    virtual void DestroySdlWindow() = 0;
    virtual void ShowVideo() = 0;
    virtual void HideVideo() = 0;
    virtual void ResizeSdlWindow(int width, int height) = 0;
    virtual void OpenDecoder() = 0;
    virtual void CloseDecoder() = 0;
    virtual void OpenHiDecoder() = 0;
    virtual void CloseHiDecoder() = 0;

    // Dispatches one chunk of Annex-B bytes to the back-end of the device kind; 1 when
    // the output reported an error and the caller should use decodeFFmpeg from now on.
    virtual int decodeFrame(const uint8_t *bytes, int length) = 0;
    virtual void decodeFFmpeg(const uint8_t *bytes, int length) = 0;

    virtual void SetRawStreamMode(bool on) = 0;
    virtual bool IsRawStreamMode() const = 0;
    virtual void SetExternalFrameMode(bool on) = 0;
    virtual bool IsExternalFrameMode() const = 0;
    virtual void SetRawAgcMode(bool on) = 0;
    virtual bool IsRawAgcMode() const = 0;

public slots:
    virtual void DestoryAttachImg() = 0;

signals:
    void fpsChanged(int fps);
    void signalSetGPUSize(int width, int height);
};
