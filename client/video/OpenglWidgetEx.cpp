/*
 * Takes pictures, temperature points and polygons from producer threads, stores them under locks,
 * and draws them together when the GUI thread paints. A new picture raises a serial and asks for a
 * repaint through a queued signal; measurement data is simply stored and appears with the next
 * paint. The paint shares the current picture into an annotated one, draws on that, offers it to
 * the recorder and stretches it over the widget, with the overlay last. The same pass over the
 * points yields the alarm level, so alarm signals come only from painting.
 */
#include "OpenglWidgetEx.h"

#include "FaceBoxSettings.h"
#include "PictureShownLog.h"
#include "ProgramSettings.h"
#include "ViewSwitches.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>

static void initVideoResources() { Q_INIT_RESOURCE(video); }

namespace {

const char *const kStopMark = ":/Image/res/视频监控区/StopRecording_Button_normal.png";

// A marker the tile draws: a valid polygon of 3 to 10 points.
bool drawable(const MT_POLYGON &poly) { return poly.valid != 0 && poly.count >= 3 && poly.count <= 10; }

// Float to pixel, truncated toward zero; values far outside any picture are held at a
// bound so the conversion stays defined.
int toPixel(float v)
{
    // NaN and infinities become 0, as std::clamp would pass NaN through. Otherwise -3.7 gives -3
    // and 5.0e9 gives 1000000.
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, -1.0e6f, 1.0e6f));
}

// Red sits in the lowest byte, then green, then blue; the top byte is ignored. So 0x0000FF is pure
// red and 0xFF0000 pure blue.
QColor settingColour(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, 255); }

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

// Point and polygon storage gets its full capacity here and never grows, so each setter must clamp
// its count before copying into it.
OpenglWidgetEx::OpenglWidgetEx(QWidget *parent)
    : QWidget(parent), m_points(kPointCapacity), m_polygons(kPolygonCapacity), m_clock(monotonicMs)
{
    initVideoResources();
    m_stopMark.load(QString::fromUtf8(kStopMark));
    // Queued, because these signals may be emitted on producer threads, while show, hide and
    // update belong to the GUI thread.
    connect(this, &OpenglWidgetEx::signalShow, this, &OpenglWidgetEx::slotShow, Qt::QueuedConnection);
    connect(this, &OpenglWidgetEx::signalRequestUpdate, this, &OpenglWidgetEx::slotRequestUpdate, Qt::QueuedConnection);
    connect(&m_recorder, &RecordQImage::signalAdd2History, this, &OpenglWidgetEx::signalAdd2History,
            Qt::QueuedConnection);
    setAutoFillBackground(false);
}

OpenglWidgetEx::~OpenglWidgetEx() { m_recorder.Stop(); }

// ---------------------------------------------------------------------------------------
// Pictures

void OpenglWidgetEx::SetRgbFrame(const unsigned char *data, int length, int width, int height)
{
    // Missing data or a size below 1 clears the tile, bypassing the delay ring. The serial stays,
    // so this does not count as a picture.
    if (!data || length < 1 || width < 1 || height < 1) {
        std::lock_guard<PosixMutex> locker(m_imageLock);
        m_current = QImage();
        m_showedNone = true;
    } else {
        // The producers hand over tightly packed rows; say so, or Qt would assume rows
        // padded to 4 bytes and shear (and over-read) pictures of odd widths.
        takePicture(QImage(data, width, height, 3 * width, QImage::Format_RGB888));
    }
    emit signalRequestUpdate();
}

void OpenglWidgetEx::SetRgb32Frame(const uint8_t *bgrx, int width, int height)
{
    if (!bgrx || width < 1 || height < 1) {
        SetRgbFrame(nullptr, 1, width, height);
        return;
    }
    takePicture(QImage(bgrx, width, height, 4 * width, QImage::Format_RGB32));
    emit signalRequestUpdate();
}

// `wrapped` is the producer's buffer: copied before the producer goes on.
void OpenglWidgetEx::takePicture(const QImage &wrapped)
{
    std::lock_guard<PosixMutex> locker(m_imageLock);
    // With the ring on, Push makes the copy. While three pictures or fewer wait, Pop leaves
    // m_current as it was, yet the serial rises with every call.
    if (m_ring.IsEnabled()) {
        m_ring.Push(wrapped);
        m_ring.Pop(m_current);
    } else {
        m_current = wrapped.copy();
    }
    ++m_pictureSerial;
}

void OpenglWidgetEx::SetImage(const QImage &image)
{
    {
        std::lock_guard<PosixMutex> locker(m_imageLock);
        m_current = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB888);
        ++m_pictureSerial;
        m_showedNone = m_showedNone || m_current.isNull();
    }
    emit signalRequestUpdate();
}

// The two locks are taken one after the other, not nested. No repaint is requested, and
// m_annotated keeps the last painted picture, which SaveImage can still write.
void OpenglWidgetEx::ResetImage()
{
    {
        std::lock_guard<PosixMutex> locker(m_imageLock);
        if (!m_current.isNull())
            m_current = QImage();
        m_showedNone = true;
    }
    std::lock_guard<PosixMutex> locker(m_overlayLock);
    if (!m_overlay.isNull())
        m_overlay = QImage();
}

void OpenglWidgetEx::SetFrameBuffering(bool on)
{
    std::lock_guard<PosixMutex> locker(m_imageLock);
    m_ring.SetEnabled(on);
}

uint64_t OpenglWidgetEx::PicturesShown()
{
    std::lock_guard<PosixMutex> locker(m_imageLock);
    return m_picturesShown;
}

// Callers get 24-bit pictures, whatever the tile paints from.
bool OpenglWidgetEx::GetImage(QImage &out)
{
    std::lock_guard<PosixMutex> locker(m_imageLock);
    out = m_current.format() == QImage::Format_RGB888 ? m_current.copy()
                                                      : m_current.convertToFormat(QImage::Format_RGB888);
    return !out.isNull();
}

// Saved from 24 bits, as the file has always been written.
bool OpenglWidgetEx::SaveImage(const QString &path)
{
    // The file gets the last painted picture with its markings. Encoding runs under the lock, so a
    // paint waits for it; with no picture, save returns false.
    std::lock_guard<PosixMutex> locker(m_annotatedLock);
    if (m_annotated.isNull() || m_annotated.format() == QImage::Format_RGB888)
        return m_annotated.save(path);
    return m_annotated.convertToFormat(QImage::Format_RGB888).save(path);
}

void OpenglWidgetEx::SwitchRecord(const QString &path, int frameRate)
{
    if (m_recorder.isRunning()) {
        m_recorder.Stop();
        return;
    }
    QSize size;
    {
        std::lock_guard<PosixMutex> locker(m_annotatedLock);
        size = m_annotated.size();
    }
    m_recorder.Stop(); // reaps a recording that ended by its frame budget
    m_recorder.Setup(path, size, frameRate > 0 ? frameRate : 25);
    m_recorder.Start();
}

// ---------------------------------------------------------------------------------------
// Measurement data

void OpenglWidgetEx::SetFrameSize(int width, int height)
{
    // Points and polygons arrive in coordinates of this frame. While either side is 0 or less, as
    // at the start, none of them is drawn.
    m_frameWidth.store(width);
    m_frameHeight.store(height);
}

void OpenglWidgetEx::SetImageSize(const QSize &size)
{
    if (size.width() > 0 && size.height() > 0) {
        m_mappedWidth.store(size.width());
        m_mappedHeight.store(size.height());
    }
}

void OpenglWidgetEx::SetTempPoints(const TempPoint *points, int count)
{
    // Every call replaces the whole list; null points or a count of 0 or less empties it.
    int n = points ? std::max(count, 0) : 0;
    if (n > kPointCapacity) {
        qDebug().noquote() << "Reruvere-VID: temperature points clamped from" << n << "to" << kPointCapacity;
        n = kPointCapacity;
    }
    std::lock_guard<PosixMutex> locker(m_pointLock);
    if (n > 0)
        std::memcpy(m_points.data(), points, size_t(n) * sizeof(TempPoint));
    m_pointCount = n;
}

void OpenglWidgetEx::SetMarkers(const MT_POLYGON *polygons, int count)
{
    // Unlike with the points, a null or empty list changes nothing; ResetMarkers removes the
    // polygons.
    if (!polygons || count < 1)
        return;
    if (!m_polygonLock.try_lock())
        return; // a reader is inside; the next real-time packet brings the list again
    int n = count;
    if (n > kPolygonCapacity) {
        qDebug().noquote() << "Reruvere-VID: polygons clamped from" << n << "to" << kPolygonCapacity;
        n = kPolygonCapacity;
    }
    std::memcpy(m_polygons.data(), polygons, size_t(n) * sizeof(MT_POLYGON));
    m_polygonCount = n;
    m_polygonLock.unlock();
}

// Returns the number held, copied or not. The copy is all or nothing: with 3 polygons and room for
// 2, nothing is written and 3 comes back.
int OpenglWidgetEx::GetMarkers(MT_POLYGON *out, int capacity)
{
    std::lock_guard<PosixMutex> locker(m_polygonLock);
    if (out && capacity > 0 && capacity >= m_polygonCount && m_polygonCount > 0)
        std::memcpy(out, m_polygons.data(), size_t(m_polygonCount) * sizeof(MT_POLYGON));
    return m_polygonCount;
}

// The three locks are taken in turn, never nested: taking the image lock inside either of the
// others would reverse the lock order. Resetting the ring restarts its delay, so with buffering on
// the next three pictures leave the shown one in place.
void OpenglWidgetEx::ResetMarkers()
{
    {
        std::lock_guard<PosixMutex> locker(m_pointLock);
        m_pointCount = 0;
    }
    {
        std::lock_guard<PosixMutex> locker(m_polygonLock);
        m_polygonCount = 0;
    }
    std::lock_guard<PosixMutex> locker(m_imageLock);
    m_ring.ResetIndex();
}

void OpenglWidgetEx::SetMapPos(float scaleX, float offsetX, float scaleY, float offsetY, bool on)
{
    m_mapScaleX = scaleX;
    m_mapOffsetX = offsetX;
    m_mapScaleY = scaleY;
    m_mapOffsetY = offsetY;
    m_mapOn = on;
    qDebug().noquote() << "SetMapPos ---" << scaleX << offsetX << scaleY << offsetY << (on ? "true" : "false");
}

void OpenglWidgetEx::SetOverlayImage(const QImage &image)
{
    if (image.isNull())
        return;
    std::lock_guard<PosixMutex> locker(m_overlayLock);
    // Shared, not copied: the window draws each overlay into a picture of its own and never
    // changes one it has handed over.
    m_overlay = image;
}

bool OpenglWidgetEx::HoldsOverlayImage(const QImage &image) const
{
    std::lock_guard<PosixMutex> locker(m_overlayLock);
    // Compares identity, not pixels: images sharing the same data have the same key, while an
    // equal picture drawn separately does not match.
    return !m_overlay.isNull() && m_overlay.cacheKey() == image.cacheKey();
}

QImage OpenglWidgetEx::overlayImage() const
{
    std::lock_guard<PosixMutex> locker(m_overlayLock);
    return m_overlay;
}

void OpenglWidgetEx::ClearOverlayImage()
{
    std::lock_guard<PosixMutex> locker(m_overlayLock);
    if (!m_overlay.isNull())
        m_overlay = QImage();
}

void OpenglWidgetEx::SetFaceRects(const FaceBox *boxes, int count)
{
    const int n = boxes ? std::clamp(count, 0, int(kMaxFaceBoxes)) : 0;
    std::lock_guard<PosixMutex> locker(m_pointLock);
    if (n > 0)
        std::memcpy(m_faceBoxes, boxes, size_t(n) * sizeof(FaceBox));
    m_faceBoxCount = n;
}

int OpenglWidgetEx::FaceRectCount() const
{
    std::lock_guard<PosixMutex> locker(m_pointLock);
    return m_faceBoxCount;
}

// Limits are inclusive and tested from the highest down, as drawPoints does for the level, so
// colour and level agree. With limits of 38 and 37, 38.0 takes the first colour and 37.5 the
// second.
QColor OpenglWidgetEx::ColorForTemperature(float t)
{
    if (t >= FirstTemp)
        return settingColour(ColorFirstAlarm);
    if (t >= SecondTemp)
        return settingColour(ColorSecondAlarm);
    return settingColour(ColorThreeAlarm);
}

void OpenglWidgetEx::SetClock(std::function<qint64()> clock) { m_clock = clock ? std::move(clock) : monotonicMs; }

// ---------------------------------------------------------------------------------------
// Slots and visibility

void OpenglWidgetEx::slotShow(bool on)
{
    // By the tile's own state: while the page is away the tile is not visible, yet it must
    // still be hidden, or it comes back as a black picture with the page.
    if (on && isHidden())
        show();
    else if (!on && !isHidden())
        hide();
}

void OpenglWidgetEx::slotRequestUpdate() { update(); }

void OpenglWidgetEx::showEvent(QShowEvent *event)
{
    m_shown.store(true);
    QWidget::showEvent(event);
}

void OpenglWidgetEx::hideEvent(QHideEvent *event)
{
    m_shown.store(false);
    QWidget::hideEvent(event);
}

// ---------------------------------------------------------------------------------------
// Painting

// Whether the paint draws a marker, a point or the cross on the picture (what drawPolygons,
// drawPoints and the cross would draw).
bool OpenglWidgetEx::hasAnnotations()
{
    // Must be true whenever a drawing method has work to do, because false also skips drawPoints
    // and with it the alarm level. True may be given needlessly, as for a list of invalid points,
    // and then costs only a copy of the picture.
    if (crossCursorEnabled)
        return true;
    if (m_frameWidth.load() <= 0 || m_frameHeight.load() <= 0)
        return false;
    {
        std::lock_guard<PosixMutex> locker(m_pointLock);
        if (m_pointCount > 0)
            return true;
    }
    std::lock_guard<PosixMutex> locker(m_polygonLock);
    for (int i = 0; i < m_polygonCount; ++i) {
        if (drawable(m_polygons[size_t(i)]))
            return true;
    }
    return false;
}

void OpenglWidgetEx::drawPolygons(QPainter &p, bool mapped, float sx, float sy)
{
    const int fw = m_frameWidth.load();
    const int fh = m_frameHeight.load();
    if (fw <= 0 || fh <= 0)
        return; // no measurement frame to place them in
    const float mw = float(m_mappedWidth.load());
    const float mh = float(m_mappedHeight.load());
    QPen pen(QColor(0, 0, 255), mapped ? 4 : 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    std::lock_guard<PosixMutex> locker(m_polygonLock);
    for (int i = 0; i < m_polygonCount; ++i) {
        const MT_POLYGON &poly = m_polygons[size_t(i)];
        const int n = poly.count;
        if (!drawable(poly))
            continue;
        QPolygon points(n);
        for (int k = 0; k < n; ++k) {
            // Read as unsigned: a 16-bit value with its top bit set becomes 32768 or more, not a
            // negative position.
            const float x = float(uint16_t(poly.points[k].x));
            const float y = float(uint16_t(poly.points[k].y));
            float xm, ym;
            if (mapped) {
                // Mapped positions are scaled, stretched from the measurement frame to the mapped
                // size, then shifted: with scale 1, offset 1, mapped width 640 and frame width
                // 320, x = 100 lands at 201. Unmapped, a 1280 wide picture over a 640 wide frame
                // gives sx = 2 and 200.
                xm = x * m_mapScaleX * (mw / float(fw)) + m_mapOffsetX;
                ym = y * m_mapScaleY * (mh / float(fh)) + m_mapOffsetY;
            } else {
                xm = x * sx;
                ym = y * sy;
            }
            points.setPoint(k, toPixel(xm), toPixel(ym));
        }
        p.drawPolygon(points, Qt::OddEvenFill);
    }
}

// Draws boxes and labels and works out the alarm level on the way. The caller passes level as -1;
// 0 is the most severe, 2 the mildest. The result tells whether a usable temperature was found,
// even if nothing was drawn for it.
bool OpenglWidgetEx::drawPoints(QPainter &p, bool mapped, int &level)
{
    const int fw = m_frameWidth.load();
    const int fh = m_frameHeight.load();
    bool drawn = false;
    std::lock_guard<PosixMutex> locker(m_pointLock);
    if (m_pointCount <= 0 || fw <= 0 || fh <= 0)
        return false;
    const float rx = float(m_paintedWidth) / float(fw);
    const float ry = float(m_paintedHeight) / float(fh);
    const float mw = float(m_mappedWidth.load());
    const float mh = float(m_mappedHeight.load());
    const int examined = std::min(m_pointCount, int(kPointsExamined));
    QFont font(QStringLiteral("Microsoft YaHei"), 15, 50, false);
    for (int i = 0; i < examined; ++i) {
        const TempPoint &pt = m_points[size_t(i)];
        const float t = pt.temperature;
        // The negated comparison also skips NaN, for which t < AbnormalTemp is false.
        if (pt.valid == 0 || !(t < AbnormalTemp))
            continue;
        // The level only grows more severe within a paint: points in the third, second, first and
        // again second band take it from -1 to 2, 1 and 0, where it stays.
        if (t >= FirstTemp)
            level = 0;
        else if (t >= SecondTemp) {
            if (level != 0)
                level = 1;
        } else if (level == -1)
            level = 2;
        drawn = true;

        const QColor colour = ColorForTemperature(t);
        p.setPen(QPen(colour, mapped ? 4 : 2));
        p.setBrush(Qt::NoBrush);
        float left, top, right, bottom;
        if (mapped) {
            left = float(pt.left) * m_mapScaleX * (mw / float(fw)) + m_mapOffsetX;
            top = float(pt.top) * m_mapScaleY * (mh / float(fh)) + m_mapOffsetY;
            right = float(pt.right) * m_mapScaleX * (mw / float(fw)) + m_mapOffsetX;
            bottom = float(pt.bottom) * m_mapScaleY * (mh / float(fh)) + m_mapOffsetY;
        } else {
            // The settings shift each edge in frame units, before scaling: left 100 with a setting
            // of 5 and rx = 2 gives 210.
            left = (float(pt.left) + float(FaceBoxSettings::left)) * rx;
            top = (float(pt.top) + float(FaceBoxSettings::top)) * ry;
            right = (float(pt.right) + float(FaceBoxSettings::right)) * rx;
            bottom = (float(pt.bottom) + float(FaceBoxSettings::bottom)) * ry;
        }
        // Mapped tiles get neither box nor label here, though their points still count for the
        // level and the result.
        if (bShowFaceBox && !mapped)
            p.drawRect(QRectF(left, top, right - left, bottom - top));
        m_labelText = QString::asprintf("%.1f ", double(t)) + QChar(0x2103);
        if (!mapped) {
            p.setFont(font);
            // The label stands on the box's upper edge: with top = 100 it covers 75 to 100, the
            // text's baseline at 95. Above the picture's edge it is clipped.
            p.fillRect(QRect(toPixel(left), toPixel(top - 25), 70, 25), QColor(0, 0, 0, 200));
            p.setPen(colour);
            p.drawText(QPointF(left, top - 5), m_labelText);
        }
    }
    return drawn;
}

void OpenglWidgetEx::raiseAlarmSignals(int level)
{
    // A lower level is more severe, so a limit of 1 lets levels 0 and 1 through. Call this only
    // after a usable point was found: the initial -1 would pass every limit from 0 up. The signals
    // go out while the paint still holds the image lock.
    if (EnableCaptureAlarm && level <= CbCaptureAlarmType) {
        const qint64 now = m_clock();
        // The first alarm only starts the timer: with an interval of 5 seconds and a start at
        // 10000, the first alarm paint from 15000 on signals and restarts it. The timer runs on
        // when alarms cease, so one after a long pause signals at once.
        if (!m_captureTimerValid) {
            m_captureTimerValid = true;
            m_captureTimerStart = now;
        }
        if (now - m_captureTimerStart >= qint64(ScreenshotInterval) * 1000) {
            emit sigFindHumanAlarm();
            m_captureTimerStart = now;
        }
    }
    emit signal_SoundAlarmOpen(SoundAlarm && level <= CbVoiceAlarmType);
    emit sigIOAlarm(EnableIOAlarm && level <= CbIOAlarmType);
}

void OpenglWidgetEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    {
        std::lock_guard<PosixMutex> imageLocker(m_imageLock);
        // Without a picture the paint ends here: no overlay is drawn, nothing goes to the recorder
        // and no alarm signal is sent.
        if (m_current.isNull()) {
            m_showedNone = true;
            painter.fillRect(rect(), QColor(0, 0, 0));
            return;
        }
        // Pictures that arrive between two paints count as one: with serial 7 painted and 9
        // current, the count rises by 1.
        if (m_paintedSerial != m_pictureSerial) {
            m_paintedSerial = m_pictureSerial;
            ++m_picturesShown;
            // Reads m_showedNone before it is cleared below, as it marks the first picture.
            if (PictureShownLog *log = PictureShownLog::Global())
                log->NoteShown(this, m_picturesShown, m_showedNone);
            m_showedNone = false;
        }
        m_paintedWidth = m_current.width();
        m_paintedHeight = m_current.height();
        int level = -1;
        bool drawn = false;
        bool handed = false;
        {
            std::lock_guard<PosixMutex> annotatedLocker(m_annotatedLock);
            // Painted in the picture's own format: no whole-picture conversion per paint. The
            // picture is shared, and copied (by the painter) only when something is drawn on it.
            m_annotated = m_current;
            if (hasAnnotations()) {
                QPainter ap(&m_annotated);
                const bool mapped = m_mapOn;
                const int fw = m_frameWidth.load();
                const int fh = m_frameHeight.load();
                // The zero case arises when only the cross is drawn and no frame size is set; it
                // avoids a division by zero.
                const float sx = fw > 0 ? float(m_paintedWidth) / float(fw) : 0.0f;
                const float sy = fh > 0 ? float(m_paintedHeight) / float(fh) : 0.0f;
                drawPolygons(ap, mapped, sx, sy);
                drawn = drawPoints(ap, mapped, level);
                if (crossCursorEnabled) {
                    const int cx = (0 + m_annotated.width() - 1) / 2;
                    const int cy = (0 + m_annotated.height() - 1) / 2;
                    const int len = mapped ? 30 : 15;
                    ap.setPen(QPen(QColor(255, 0, 0), mapped ? 4 : 2));
                    ap.drawLine(cx, cy + len, cx, cy - len);
                    ap.drawLine(cx + len, cy, cx - len, cy);
                }
                ap.end();
            }
            // The recorder gets the markings but not the stop mark or the overlay, which go on the
            // widget only. IsRecording reports this result, so it changes with a paint, not with
            // SwitchRecord.
            handed = m_recorder.PushImage(m_annotated);
            m_handedOver.store(handed);
            if (m_annotated.size() != size() && m_annotated.format() == QImage::Format_RGB888) {
                // Stretched pictures are drawn from RGB32: Qt's smooth scaling has its fast
                // path for that format only, and the exact conversion leaves every pixel on
                // the screen as it was (two to three times less work a paint).
                m_scaleSource = m_annotated.convertToFormat(QImage::Format_RGB32);
                painter.drawImage(QRectF(rect()), m_scaleSource, QRectF(m_scaleSource.rect()));
            } else {
                painter.drawImage(QRectF(rect()), m_annotated, QRectF(m_annotated.rect()));
            }
            if (handed)
                painter.drawImage(QPoint(10, 10), m_stopMark);
        }
        // Each painted picture without a usable temperature turns the alarm output off.
        if (drawn)
            raiseAlarmSignals(level);
        else
            emit sigIOAlarm(false);
    }
    // Drawn last, so it lies over the picture and the stop mark.
    std::lock_guard<PosixMutex> overlayLocker(m_overlayLock);
    if (!m_overlay.isNull())
        painter.drawImage(QRectF(rect()), m_overlay, QRectF(m_overlay.rect()));
}
