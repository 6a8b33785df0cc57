#pragma once
// A self-contained FFmpeg reader of one RTSP stream: opens the URL, decodes its first video
// stream and hands every picture on as an RGB888 QImage, either by the GetImage signal or
// to a target video tile. Driven by SimpleRtspThread; the window path does not use it.
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
class OpenglWidgetEx;
class QThread;

class QFFmpeg : public QObject
{
    Q_OBJECT
public:
    explicit QFFmpeg(QObject *parent = nullptr);
    ~QFFmpeg() override;

    void SetUrl(const QString &url) { this->url = url; }
    QString Url() const { return url; }
    // Opens the stream and its decoder; false with a log line naming the step that failed.
    bool Open();
    // Reads, decodes and emits pictures while *running is true; with a calling thread
    // given, sleeps 1 ms per turn. A cleared flag also ends a pending network read.
    void ReadLoop(const std::atomic<bool> *running, QThread *caller);
    // The same, but the pictures go to the target tile.
    void ReadLoopToTile(const std::atomic<bool> *running, QThread *caller);
    void Close();
    // The flag whose clearing also ends a pending open or read (null: none).
    void SetRunningFlag(const std::atomic<bool> *running) { runningFlag = running; }

    void SetTargetTile(OpenglWidgetEx *tile);
    OpenglWidgetEx *GetTargetTile() const;
    int Width() const { return width; }
    int Height() const { return height; }
    int VideoStreamIndex() const { return videoStreamIndex; }

signals:
    void GetImage(QImage image);

private:
    void loop(const std::atomic<bool> *running, QThread *caller, bool toTile);
    void receivePictures(bool toTile, long long pts);
    static int interruptCallback(void *opaque);

    AVFormatContext *formatContext = nullptr;
    AVCodecContext *codecContext = nullptr;
    AVFrame *frame = nullptr;
    uint8_t *rgbBuffer = nullptr;
    int rgbLineSize = 0;
    SwsContext *scaler = nullptr;
    int videoStreamIndex = -1;
    int width = 0, height = 0;
    AVPacket *packet = nullptr;
    QString url;
    AVDictionary *options = nullptr;
    QPointer<OpenglWidgetEx> targetTile;
    QMutex mutex;
    bool opened = false;
    const std::atomic<bool> *runningFlag = nullptr;
};
