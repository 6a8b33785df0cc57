#pragma once
// The per-window picture object: turns chunks of the window's H.264 byte stream into
// pictures (FFmpeg or the vendor decoder, chosen by the device kind), packs each picture
// as I420 for the recorder, the snapshot writer and the source-frame holder, converts it to
// RGB for the video tile and counts it for the window's statistics.
//
// The operations the play thread drives are virtual so that its tests can record them.
// Raw and JPEG frames of the measurement session go through its renderer, the event
// dialog's save and switch slots through its event settings.
#include "DecoderEventSettings.h"
#include "FrameRateMeter.h"
#include "HiH264Decoder.h"
#include "I420BandConverter.h"
#include "RadiometricFrameHost.h"
#include "RadiometricFrameRenderer.h"
#include "SdlVideoOutput.h"
#include "SourceFrameHolder.h"
#include "TempPoint.h"
#include "VideoTileSink.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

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
class EventAreaSource;
class EventDialogView;
class QTimer;
struct StreamStats;

class RtpDecodeh264 : public QObject, public RadiometricFrameHost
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
    // The session stays for the object's life; its command channel carries the event settings.
    void SetPyranoThread(DecoderSession *session);
    // Stores the tile; an OpenglWidgetEx, with the session known, also sends its alarms to
    // the session and its finished recordings to this object's signalAdd2History (queued).
    void SetOpenglWidget(VideoTileSink *tile);
    VideoTileSink *GetOpenglWidget() const override { return videoTile; }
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
    virtual void PrepareSdlOutput();
    virtual void DestroySdlWindow();
    virtual void ShowVideo();
    virtual void HideVideo();
    bool IsVideoVisible() const;
    virtual void ResizeSdlWindow(int width, int height);
    int PresentSdlFrame();
    void SetOverlayImage(const QImage &image);
    // Whether the picture shows this overlay as handed (the tile's picture only; the native
    // window's output cannot tell).
    bool ShowsOverlayImage(const QImage &image) const;
    virtual void OpenDecoder();
    virtual void CloseDecoder();
    virtual void OpenHiDecoder();
    virtual void CloseHiDecoder();
    bool IsDecoderOpen() const override { return decoderOpen.load() != 0; }
    // The FFmpeg decoder to open: H.264 unless told otherwise (tests ask for a missing one).
    void SetCodecId(int id) { codecId = id; }

    // Where pictures go: the video tile (the program's choice, useVideoTileRendering), or an
    // SDL2 window made from the native window given by SetRenderWindow.
    void SetTileRendering(bool on) { tileRendering.store(on); }
    bool IsTileRendering() const { return tileRendering.load(); }
    void SetRenderWindow(uintptr_t handle) { sdlOutput.SetRenderWindow(handle); }
    uintptr_t GetRenderWindow() const { return sdlOutput.GetRenderWindow(); }
    int RendererFlags() const { return sdlOutput.RendererFlags(); }
    bool HasSdlRenderer() const { return sdlOutput.HasRenderer(); }
    bool HasSdlOverlay() { return sdlOutput.HasOverlayImage(); }
    // Drops the SDL renderer and picture texture and starts over as at a size change.
    void ResetSdlOutput();
    int FpsFrameCount() const { return fpsFrameCount.load(); }

    // Picture copies between an FFmpeg 4:2:0 picture and an 8-bit BGR matrix; false when
    // the picture is not 8-bit 4:2:0 or smaller than the size asked.
    static bool FrameToBgr(const AVFrame *frame, int width, int height, cv::Mat &out);
    static bool BgrToFrame(const cv::Mat &bgr, AVFrame *frame);
    // Saves an FFmpeg picture as the snapshot, as a decoded picture is saved.
    void SnapshotFromFrame(const AVFrame *frame);
    // Raw data no longer comes this way: logged and ignored.
    int pushBackRawData(const uint8_t *data, int length, int width, int height, int kind);
    // Gives a decoder context the parameter sets of a 640 x 480 Baseline stream, for
    // streams whose own come late or never; false when no memory.
    static bool setDefaultParameterSets(AVCodecContext *context);
    static const uint8_t kDefaultParameterSets[32];

    // Decoding back-ends (the play thread).
    virtual int decodeFrame(const uint8_t *bytes, int length);
    virtual void decodeFFmpeg(const uint8_t *bytes, int length);
    void decodeFFmpegOverlay(const uint8_t *bytes, int length);
    void decodeHiSilicon(const uint8_t *bytes, int length);

    // Frame-source modes.
    virtual void SetRawStreamMode(bool on) { rawStreamMode.store(on); }
    bool IsRawStreamMode() const override { return rawStreamMode.load(); }
    virtual void SetExternalFrameMode(bool on) { externalFrameMode.store(on); }
    bool IsExternalFrameMode() const override { return externalFrameMode.load(); }
    virtual void SetRawAgcMode(bool on) { rawAgcMode.store(on); }
    bool IsRawAgcMode() const override { return rawAgcMode.load(); }

    // Session frames (the session thread); see RadiometricFrameRenderer.
    bool renderRawFrame(const uint16_t *frame, int width, int height, QByteArray &out, bool keepRaw);
    int renderRawFrameAgc(const int16_t *samples, int width, int height, int palette);
    void renderJpegFrame(const uint8_t *bytes, int length);

    // Measurement settings of the raw processor; until the first raw frame made it, only the
    // palette is remembered.
    void SetPalette(int index);
    int GetPalette() const { return paletteIndex.load(); }
    void SetAgcMode(int code);
    int GetAgcMode();
    void SetLenCoff(int value);
    void NotifyParamChanged() {}

    // The tile's measurement overlay; nothing without a tile.
    void SetFrameSize(int width, int height);
    void SetTempPoints(const TempPoint *points, int count);
    void SetMarkers(const MT_POLYGON *polygons, int count);
    void SetImageSize(const QSize &size);
    void ResetOpenglWidget();

    // Output size of the window; pictures reach the tile only when both are above 9.
    void SetVideoSize(int w, int h);
    void GetGpuSize(int *w, int *h) const;
    int FrameWidth() const { return frameWidth.load(); }
    int FrameHeight() const { return frameHeight.load(); }
    QSize GetVideoSize() const { return FrameSize(); }

    // Recording.
    bool IsRecordThreadRunning() const;
    bool IsRecording() const;
    void StartRecord();
    void StopRecord();
    // Asks the AVI recording to end without waiting for its file to close.
    void RequestStopRecord();
    // The rate every recording of this window is stamped with: the rate the pictures really
    // arrive at when it is known, else the one the device states (0 without a session).
    int RecordingFrameRate() const;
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
    // Waits up to `ms` for the snapshots taken so far to be written; false when some are not.
    bool WaitForSnapshots(int ms) { return snapshotPool.waitForDone(ms); }
    // How long the destructor waits for snapshots still queued before it drops them.
    static constexpr int kSnapshotDrainMs = 2000;

    bool IsUseEnhanceCoeff() const { return hiDecoder.useEnhance; }

    // Event settings: the dialog whose drawn areas the save slots send (null detaches it),
    // and the status flags.
    void SetEventDialog(EventAreaSource *dialog) { eventSettings.SetEventDialog(dialog); }
    EventAreaSource *GetEventDialog() const { return eventSettings.GetEventDialog(); }
    bool IsMotionDetectionEnabled() const { return eventSettings.IsMotionDetectionEnabled(); }
    bool IsRegionalInvasionEnabled() const { return eventSettings.IsRegionalInvasionEnabled(); }
    bool IsCrossBorderEnabled() const { return eventSettings.IsCrossBorderEnabled(); }

    // Frame output helpers of every decoding path (packed I420, width, height).
    void HandleRecordAndSnapshot(const uint8_t *i420, int w, int h) override;
    void StoreSourceFrame(const uint8_t *i420, int w, int h) override { sourceFrame.StoreYuvFrame(i420, w, h); }
    void CountFrame() override;

    // The size state as the session-frame renderer steps it.
    bool TakeSizeChanged() override { return sizeChanged.exchange(0) != 0; }
    QSize FrameSize() const override { return QSize(frameWidth.load(), frameHeight.load()); }
    void ApplyFrameSize(int width, int height) override;
    QSize GpuSize() const override { return QSize(gpuWidth.load(), gpuHeight.load()); }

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

    void slot_EnableEvent(bool on) { eventSettings.slot_EnableEvent(on); }
    void slot_SaveMotionDetection() { eventSettings.slot_SaveMotionDetection(); }
    void slot_SaveMotionDetection_Poly() { eventSettings.slot_SaveMotionDetection_Poly(); }
    void slot_SaveCrossBorder() { eventSettings.slot_SaveCrossBorder(); }
    void slot_SaveRegionalInvasion() { eventSettings.slot_SaveRegionalInvasion(); }
    void slot_GetSrc() { eventSettings.slot_GetSrc(); }
    void slot_SaveEventToFlash() { eventSettings.slot_SaveEventToFlash(); }
    void slot_ShowAllMarkers(bool on) { eventSettings.slot_ShowAllMarkers(on); }
    void slot_EnableGlobalPolyMotionDetection(bool on) { eventSettings.slot_EnableGlobalPolyMotionDetection(on); }
    void slot_SetEventSensitivity(int value) { eventSettings.slot_SetEventSensitivity(value); }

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
    void StartSnapshotJob(const cv::Mat &bgr);
    void PresentOnSdl(const uint8_t *packed, int w, int h);
    void ResetFrameRate();
    int statedFrameRate() const;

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
    FrameRateMeter pictureRate;  // pictures handed to the recorder, as they really come

    // Snapshot: the path is copied under its lock when the picture is taken.
    std::atomic<bool> snapshotRequested{false};
    std::mutex snapshotLock;  // std::mutex: visible to ThreadSanitizer
    QString snapshotPath;
    // The snapshot writers: a pool of the decoder's own, so its destructor waits for its own
    // jobs only, and for a bounded time.
    QThreadPool snapshotPool;

    // Recording.
    cv::Mat recordImage;
    DecoderRecorder *recordThread = nullptr;
    std::atomic<bool> alarmRecording{false};
    std::atomic<int> alarmKeyFirst{0}, alarmKeySecond{0};

    // Event editing. The open dialog belongs to the decoder: a window that goes while it is
    // open takes it along, and no answer of it reaches a decoder that is gone.
    void eventDialogFinished(EventDialogView *dialog);
    std::unique_ptr<EventDialogView> openEventDialog;
    EventDialogView *eventDialog = nullptr;  // while open
    EventAreaSource *eventDialogAttached = nullptr;  // the areas attached before it opened
    QTimer *eventDialogTimer = nullptr;
    std::function<std::unique_ptr<EventDialogView>()> eventDialogFactory;
    DecoderEventSettings eventSettings;

    // Links (none owned).
    DecoderContainer *container = nullptr;
    DecoderSession *pyranoThread = nullptr;
    StreamStats *streamStats = nullptr;
    VideoTileSink *videoTile = nullptr;
    QObject *graphicsScene = nullptr;

    HiH264Decoder hiDecoder;
    std::atomic<bool> tileRendering{true};
    SdlVideoOutput sdlOutput;
    bool overlayPass = false; // the back-end being run blends the overlay (SDL output only)
    QMutex overlayMutex;
    cv::Mat overlayImage;
    SourceFrameHolder sourceFrame;
    std::atomic<bool> rawStreamMode{false}, externalFrameMode{false}, rawAgcMode{false};
    cv::Mat rgbImage; // the picture for the tile, B, G, R, 255 a pixel
    I420BandConverter rgbConverter; // the picture for the tile, converted on this thread

    // The session thread renders while the GUI thread changes the processor's settings.
    std::mutex rawLock;
    RadiometricFrameRenderer renderer{*this};
    std::atomic<int> paletteIndex{2};
};
