#pragma once

#include "DspRecords.h"
#include "PosixMutex.h"
#include "FaceBox.h"
#include "ImageBuffs.h"
#include "RecordQImage.h"
#include "TempPoint.h"
#include "VideoTileSink.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// The widget one video window shows its live picture on. Producers (the decoder's play
// thread, the measurement session) hand it RGB pictures, temperature points and polygons;
// every paint draws a copy of the newest picture with the polygons, the boxes and
// temperatures of detected people and the optional centre cross, hands that copy to the
// tile recorder, stretches it over the tile and draws the measurement overlay on top. While
// painting it derives the most severe body-temperature level and raises the capture, sound
// and alarm-output signals.
//
// Locks: the image lock guards the current picture and the delay ring; inside it the
// annotated lock, then the polygon lock, then the point lock may be taken, in that order.
// The overlay lock is never held together with the others.
//
// As the decoder's tile sink, showing and hiding go through the queued signalShow(bool), so
// the play and session threads may ask for them.
class OpenglWidgetEx : public QWidget, public VideoTileSink
{
    Q_OBJECT
public:
    static constexpr int kStorageBytes = 1 << 20;
    static constexpr int kPointCapacity = kStorageBytes / int(TempPoint::kSize);   // 37,449
    static constexpr int kPolygonCapacity = kStorageBytes / int(MT_POLYGON::kSize); // 10,082
    static constexpr int kMaxFaceBoxes = 30;
    static constexpr int kPointsExamined = 64;

    explicit OpenglWidgetEx(QWidget *parent = nullptr);
    ~OpenglWidgetEx() override;

    // Picture input, from any thread. Rows are 3 x width bytes without padding; `length` is
    // only checked to be positive (the decoder passes 1).
    void SetRgbFrame(const unsigned char *data, int length, int width, int height) override;
    // Rows of 4 x width bytes (QImage::Format_RGB32), painted without a conversion.
    void SetRgb32Frame(const uint8_t *bgrx, int width, int height) override;
    void SetImage(const QImage &image);
    void ResetImage();
    void SetFrameBuffering(bool on);

    // Picture output.
    bool GetImage(QImage &out);
    bool SaveImage(const QString &path);
    // Starts recording the annotated picture at `frameRate` pictures a second (25 when not
    // known), or stops the recording that runs.
    void SwitchRecord(const QString &path, int frameRate = 25);
    bool IsRecording() const { return m_handedOver.load(); }

    // Measurement data, from the session thread.
    void SetFrameSize(int width, int height) override;
    void SetImageSize(const QSize &size) override;
    void SetTempPoints(const TempPoint *points, int count) override;
    void SetMarkers(const MT_POLYGON *polygons, int count) override;
    int GetMarkers(MT_POLYGON *out, int capacity);
    void ResetMarkers() override;
    void SetMapPos(float scaleX, float offsetX, float scaleY, float offsetY, bool on);
    void SetOverlayImage(const QImage &image) override;
    bool HoldsOverlayImage(const QImage &image) const override;
    void ClearOverlayImage() override;
    // The picture drawn over the video, stretched to the tile (null while there is none).
    QImage overlayImage() const;
    void SetFaceRects(const FaceBox *boxes, int count);
    int FaceRectCount() const;

    // Colour of a body temperature by the levels of the settings.
    static QColor ColorForTemperature(float t);

    // Whether the tile is shown; safe to read from producer threads.
    bool IsShown() const { return m_shown.load(); }
    // New pictures painted since the tile was made; a repaint of the same picture does not
    // count.
    uint64_t PicturesShown();

    void ShowPicture(bool shown) override { emit signalShow(shown); }
    bool IsPictureVisible() const override { return IsShown(); }
    void ResizeTile(int width, int height) override { resize(width, height); }

    // Milliseconds of a monotonic clock; the capture interval is measured with it.
    void SetClock(std::function<qint64()> clock);
    RecordQImage &Recorder() { return m_recorder; }

signals:
    void signalShow(bool on);
    void signalRequestUpdate();
    void sigFindHumanAlarm();
    void sigIOAlarm(bool on);
    void signal_SoundAlarmOpen(bool on);
    void signalAdd2History(QString path);

public slots:
    void slotShow(bool on);
    void slotRequestUpdate();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void takePicture(const QImage &wrapped);
    bool hasAnnotations();
    void drawPolygons(class QPainter &p, bool mapped, float sx, float sy);
    bool drawPoints(class QPainter &p, bool mapped, int &level);
    void raiseAlarmSignals(int level);

    QImage m_current;
    ImageBuffs m_ring;
    QImage m_annotated;
    QImage m_scaleSource; // the annotated picture as RGB32 when the tile stretches it
    QImage m_overlay;
    // Plain pthread mutexes throughout: ThreadSanitizer sees their every path.
    PosixMutex m_imageLock;
    mutable PosixMutex m_overlayLock;
    mutable PosixMutex m_pointLock;
    PosixMutex m_annotatedLock;
    PosixMutex m_polygonLock; // try-locked by writers: an update that meets a reader is dropped

    std::vector<TempPoint> m_points;
    int m_pointCount = 0;
    QString m_labelText;
    std::vector<MT_POLYGON> m_polygons;
    int m_polygonCount = 0;

    // Under the image lock: the serial is raised with every new picture; m_showedNone holds
    // while no picture was painted since the tile was made or its picture cleared.
    uint64_t m_pictureSerial = 0;
    uint64_t m_paintedSerial = 0;
    uint64_t m_picturesShown = 0;
    bool m_showedNone = true;

    int m_paintedWidth = 0;
    int m_paintedHeight = 0;
    std::atomic<int> m_frameWidth{-1};
    std::atomic<int> m_frameHeight{-1};

    bool m_mapOn = false;
    float m_mapScaleX = 1.0f;
    float m_mapOffsetX = 1.0f;
    float m_mapScaleY = 1.0f;
    float m_mapOffsetY = 1.0f;
    std::atomic<int> m_mappedWidth{-1};
    std::atomic<int> m_mappedHeight{-1};

    std::function<qint64()> m_clock;
    bool m_captureTimerValid = false;
    qint64 m_captureTimerStart = 0;

    RecordQImage m_recorder;
    QImage m_stopMark;
    std::atomic<bool> m_handedOver{false};
    std::atomic<bool> m_shown{false};

    FaceBox m_faceBoxes[kMaxFaceBoxes]{};
    int m_faceBoxCount = 0;
};
