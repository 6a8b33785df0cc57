#pragma once
// The per-window picture object: turns chunks of the window's H.264 byte stream into
// pictures (FFmpeg or the vendor decoder, chosen by the device kind), packs each picture
// as I420 for the recorder, the snapshot writer and the source-frame holder, converts it to
// RGB for the video tile and counts it for the window's statistics.
//
// The operations the play thread drives are virtual so that its tests can record them.
#include "HiH264Decoder.h"
#include "SourceFrameHolder.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct AVCodec;
struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;

class DecoderContainer;
class DecoderRecorder;
class DecoderSession;
class EventDialogView;
class QTimer;
class VideoTileSink;
struct StreamStats;

class RtpDecodeh264 : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxChunk = 1048576;
    static constexpr int kEventDialogRefreshMs = 40;

    RtpDecodeh264();
    ~RtpDecodeh264() override;

    // Wiring by the window controller.
    void SetContainer(DecoderContainer *c) { container = c; }
    void SetTrafficCounter(StreamStats *stats) { streamStats = stats; }
    void SetGraphicsScene(QObject *scene) { graphicsScene = scene; }
    void SetPyranoThread(DecoderSession *session) { pyranoThread = session; }
    void SetOpenglWidget(VideoTileSink *tile) { videoTile = tile; }
    VideoTileSink *GetOpenglWidget() const { return videoTile; }
    // The window's AVI recorder; its finished files are announced through this object.
    void SetRecorder(DecoderRecorder *recorder);
    SourceFrameHolder *GetSourceFrame() { return &sourceFrame; }
    void SetEventDialogFactory(std::function<std::unique_ptr<EventDialogView>()> factory)
    {
        eventDialogFactory = std::move(factory);
    }

    // Device kind: 0 FFmpeg with overlay (until the first start), 1 vendor decoder, 2 FFmpeg.
    void SetDeviceKind(int commandPort) { deviceKind.store(commandPort < 1 ? 2 : 1); }
    int GetDeviceKind() const { return deviceKind.load(); }
    void ClassifyModelName(const QString &model);

    // Output set-up and decoder life cycle (the play thread).
    virtual void PrepareSdlOutput() {}
    virtual void DestroySdlWindow() {}
    virtual void ShowVideo();
    virtual void HideVideo();
    bool IsVideoVisible() const;
    virtual void ResizeSdlWindow(int, int) {}
    int PresentSdlFrame() { return 1; }
    void SetOverlayImage(const QImage &image);
    virtual void OpenDecoder();
    virtual void CloseDecoder();
    virtual void OpenHiDecoder();
    virtual void CloseHiDecoder();
    bool IsDecoderOpen() const { return decoderOpen.load() != 0; }
    // The FFmpeg decoder to open: H.264 unless told otherwise (tests ask for a missing one).
    void SetCodecId(int id) { codecId = id; }

    // Decoding back-ends (the play thread).
    virtual int decodeFrame(const uint8_t *bytes, int length);
    virtual void decodeFFmpeg(const uint8_t *bytes, int length);
    void decodeFFmpegOverlay(const uint8_t *bytes, int length);
    void decodeHiSilicon(const uint8_t *bytes, int length);

    // Frame-source modes.
    virtual void SetRawStreamMode(bool on) { rawStreamMode.store(on); }
    virtual bool IsRawStreamMode() const { return rawStreamMode.load(); }
    virtual void SetExternalFrameMode(bool on) { externalFrameMode.store(on); }
    virtual bool IsExternalFrameMode() const { return externalFrameMode.load(); }
    virtual void SetRawAgcMode(bool on) { rawAgcMode.store(on); }
    virtual bool IsRawAgcMode() const { return rawAgcMode.load(); }

    // Output size of the window; pictures reach the tile only when both are above 9.
    void SetVideoSize(int w, int h);
    void GetGpuSize(int *w, int *h) const;
    int FrameWidth() const { return frameWidth.load(); }
    int FrameHeight() const { return frameHeight.load(); }

    // Recording.
    bool IsRecordThreadRunning() const;
    bool IsRecording() const;
    void StartRecord();
    void StopRecord();
    void SetRecordPath(const QString &path);
    void SetRecordSeconds(int seconds);
    void SetAlarmRecording(bool on) { alarmRecording.store(on); }
    bool IsAlarmRecording() const { return alarmRecording.load(); }
    void SetAlarmKey(int first, int second);
    bool IsAlarmKey(int first, int second) const;

    // Snapshot: the path first, then the request; the next picture is written there.
    void SetSnapshotPath(const QString &path);
    void RequestSnapshot() { snapshotRequested.store(true); }
    bool IsSnapshotRequested() const { return snapshotRequested.load(); }

    bool IsUseEnhanceCoeff() const { return hiDecoder.useEnhance; }

    // Frame output helpers of every decoding path (packed I420, width, height).
    void HandleRecordAndSnapshot(const uint8_t *i420, int w, int h);
    void StoreSourceFrame(const uint8_t *i420, int w, int h) { sourceFrame.StoreYuvFrame(i420, w, h); }
    void CountFrame();

    // Packs a decoded picture's visible area into tight I420 (w*h + 2*(w/2)*(h/2) bytes).
    static void CopyPlanes(const uint8_t *y, const uint8_t *u, const uint8_t *v, int lumaStride, int chromaStride,
                           int w, int h, uint8_t *dst);

public slots:
    void clcFPS();
    void slot_setEnhanceCoeff(int coeff) { hiDecoder.enhanceCoeff = coeff; }
    void slot_setUseEnhanceCoeff(bool on) { hiDecoder.useEnhance = on; }
    virtual void DestoryAttachImg();
    void StartFPSTimerSlots() {}
    void StopFPSTimerSlots() {}
    void slot_ShowDlg_Event();
    void Slot_ImageBuff2DialogEvent();
    void slot_ShowDlg_MtAlarm() {}

signals:
    void ResetWidthHeightScale(int width, int height);
    void signalSetGPUSize(int width, int height);
    void StartFPSTimer();
    void StopFPSTimer();
    void signal_CloseAndReplay();
    void fpsChanged(int fps);
    void fpsChanged();
    void signalAdd2History(const QString &path);

protected:
    std::atomic<int> deviceKind{0};

private:
    // One decoded 4:2:0 picture through the common steps: size change, packing, hooks, RGB,
    // tile and statistics.
    void OutputPicture(const uint8_t *y, const uint8_t *u, const uint8_t *v, int lumaStride, int chromaStride,
                       int w, int h, bool resetFrameRate);
    void ReceiveFFmpegPictures();
    void SnapshotFromYuv(const uint8_t *i420, int w, int h);
    void ResetFrameRate();

    // FFmpeg decoding state (the play thread).
    const AVCodec *codec = nullptr;
    AVCodecContext *codecContext = nullptr;
    AVCodecParserContext *parser = nullptr;
    AVFrame *decodedFrame = nullptr;
    AVPacket *packet = nullptr;
    std::vector<uint8_t> inputBuffer;  // the chunk with the parser's padding
    int codecId;  // AV_CODEC_ID_H264
    std::atomic<int> sizeChanged{1};
    std::atomic<int> frameWidth{0}, frameHeight{0};
    std::atomic<int> decoderOpen{0};
    bool warnedOddSize = false;

    std::atomic<int> gpuWidth{0}, gpuHeight{0};

    std::atomic<int> fpsFrameCount{0};
    int fpsSampleFirst = -1, fpsSampleSecond = -1, fpsValue = -1;

    // Snapshot: the path is copied under its lock when the picture is taken.
    std::atomic<bool> snapshotRequested{false};
    std::mutex snapshotLock;  // std::mutex: visible to ThreadSanitizer
    QString snapshotPath;
    std::shared_ptr<std::atomic<int>> pendingSnapshots = std::make_shared<std::atomic<int>>(0);

    // Recording.
    cv::Mat recordImage;
    DecoderRecorder *recordThread = nullptr;
    std::atomic<bool> alarmRecording{false};
    std::atomic<int> alarmKeyFirst{0}, alarmKeySecond{0};

    // Event editing.
    EventDialogView *eventDialog = nullptr;
    QTimer *eventDialogTimer = nullptr;
    std::function<std::unique_ptr<EventDialogView>()> eventDialogFactory;
    std::atomic<bool> motionDetectionEnabled{false}, regionalInvasionEnabled{false}, crossBorderEnabled{false};

    // Links (none owned).
    DecoderContainer *container = nullptr;
    DecoderSession *pyranoThread = nullptr;
    StreamStats *streamStats = nullptr;
    VideoTileSink *videoTile = nullptr;
    QObject *graphicsScene = nullptr;

    HiH264Decoder hiDecoder;
    QMutex overlayMutex;
    cv::Mat overlayImage;
    SourceFrameHolder sourceFrame;
    std::atomic<bool> rawStreamMode{false}, externalFrameMode{false}, rawAgcMode{false};
    cv::Mat rgbImage;
};
