/*
 * Shows one video window with its title bar, a temperature ruler and a histogram strip on which
 * three handles mark a temperature range. The range is stored as two fractions of the strip's
 * width, m_lo and m_hi, and m_barMin and m_barMax give the temperatures at the strip's ends. A
 * drag passes through a WillMoveTo slot, which corrects the target, and then EndMove(), which
 * reads the fractions back and sends a throttled manual range. Ranges from outside go the other
 * way, from temperatures to fractions to handle positions. While m_automatic is set, drags send
 * nothing.
 */
#include "WidgetOnlinePreview_singleVideo.h"

#include "DebugExeParams.h"
#include "LiveViewServices.h"
#include "WidgetHistogram.h"
#include "widgetTwoHandles.h"
#include "TempUnits.h"
#include "UiTextTable.h"
#include "VideoWindowController.h"
#include "WidgetOnlinePreview_videoPlayerContainer.h"
#include "ui_WidgetOnlinePreview_singleVideo.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>

#include <cmath>

namespace {

// Bitmap names of the palettes, by palette index.
const char *const PaletteNames[15] = {"黑热", "白热", "铁红", "彩虹", "熔岩", "彩虹增强", "熔融金属", "蓝红",
                                      "琥珀色", "琥珀反转", "冰蓝", "高对比度", "灰度反转", "高温红", "低温蓝"};

// Temperatures are kept in Celsius throughout this class and converted to the chosen unit here, at
// the moment of display, with one decimal.
QString tempText(float celsius)
{
    return QString::number(double(CelsiusToUnit(celsius, GetTempUnit())), 'f', 1);
}

// Last pixel column of a widget, as x + width - 1.
int rightOf(const QWidget *w)
{
    // Matches QRect::right(): a widget at x = 10 that is 5 wide covers columns 10 to 14, so the
    // next free column is this value plus one.
    return w->x() + w->width() - 1;
}

} // namespace

std::function<qint64()> &WidgetOnlinePreview_singleVideo::clock()
{
    // This is wall-clock time, which can jump backwards; sendManualRange() allows for that.
    static std::function<qint64()> c = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return c;
}

WidgetOnlinePreview_singleVideo::WidgetOnlinePreview_singleVideo(QWidget *parent, const LiveViewServices *services)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_singleVideo)
{
    // Held before the form is built, so that the services are in place when the child widgets are
    // created.
    LiveViewServices::holdOn(this, services);
    buildForm();
    m_windowIndex = 0;
    m_automatic = true;
    updateAutoButton();

    m_barMax = GetDefaultTemperMax();
    m_barMin = GetDefaultTemperMin();

    m_upTemp->setToolTip(UiTextTable::text(212 /* "Max. temp. of image" */));
    m_downTemp->setToolTip(UiTextTable::text(213 /* "Min. temp. of image" */));
    m_upTemp->setReadOnly(true);
    m_downTemp->setReadOnly(true);

    // The type tells the handles apart when they report the end of a move, since all three share
    // the EndMove slot.
    m_handleLeft->setHandleType(HandleLeft);
    m_handleCenter->setHandleType(HandleCentre);
    m_handleRight->setHandleType(HandleRight);

    // Direct: the handle reads its corrected target right after emitting.
    connect(m_handleLeft, &widgetTwoHandles::WillMoveTo, this, &WidgetOnlinePreview_singleVideo::LeftHandleWillMoveTo,
            Qt::DirectConnection);
    connect(m_handleCenter, &widgetTwoHandles::WillMoveTo, this,
            &WidgetOnlinePreview_singleVideo::CenterHandleWillMoveTo, Qt::DirectConnection);
    connect(m_handleRight, &widgetTwoHandles::WillMoveTo, this,
            &WidgetOnlinePreview_singleVideo::RightHandleWillMoveTo, Qt::DirectConnection);
    for (widgetTwoHandles *h : {m_handleLeft, m_handleCenter, m_handleRight})
        connect(h, &widgetTwoHandles::EndMove, this, &WidgetOnlinePreview_singleVideo::EndMove);
    connect(m_histogram, &WidgetHistogram::resizeSignal, this,
            &WidgetOnlinePreview_singleVideo::HistogramWidgetResize);
    connect(m_histogram, &WidgetHistogram::signal_SetStallRange, this,
            &WidgetOnlinePreview_singleVideo::SetStallRange);

    // The controller belongs to the video pad, so it can be asked for only after buildForm(), and
    // it may be null.
    if (VideoWindowController *c = controller())
        c->connectWindow(this);

    // A single-shot timer delivers the last range of a drag when the throttle has held it back.
    m_rangeTimer = new QTimer(this);
    m_rangeTimer->setSingleShot(true);
    connect(m_rangeTimer, &QTimer::timeout, this, &WidgetOnlinePreview_singleVideo::flushManualRange);

    m_lo = 0.1;
    m_hi = 0.7;
    placeHandles();

    // An index that matches no palette, so that the next call passes the check for an unchanged
    // palette and loads the first pictures.
    m_palette = -1;
    slotUpdateRulerIndex(1);

    m_widgetRuler->hide();
    m_widgetSlideHistogram->hide();

    m_videoPad->setStyleSheet(QStringLiteral(
        "WidgetOnlinePreview_videoPlayerContainer#_widgetVideoPad{background-color: rgb(49, 49, 49);}"));
    m_widgetRuler->setStyleSheet(
        QStringLiteral("QWidget#_widgetRuler{border-image:url(:/Image/res/视频监控区/侧边热度条_底图.png);}"));
    const QString fieldStyle = QStringLiteral("QLineEdit{font-size: 12px;color:rgb(255,255,255);border:0 px;}");
    m_upTemp->setStyleSheet(fieldStyle);
    m_downTemp->setStyleSheet(fieldStyle);
    const QString lineStyle = QStringLiteral("border-image:url(:/Image/res/视频监控区/线31x2.png);");
    m_lineUp->setStyleSheet(lineStyle);
    m_lineDown->setStyleSheet(lineStyle);
    const QString folder = QStringLiteral(":/Image/res/视频监控区/");
    m_btnAuto->setStyleSheet(
        QStringLiteral("QPushButton{color:white;border-image:url(%1AutoAdjust_Button-normal39x24 - 副本.png);}"
                       "QPushButton:hover{border-image:url(%1AutoAdjust_Button-over39x24 - 副本.png);}"
                       "QPushButton:pressed,QPushButton:checked{border-image:url(%1AutoAdjust_Button-down39x24 - "
                       "副本.png);}QPushButton:disabled{color:gray;}")
            .arg(folder));
    m_widgetSlideHistogram->setStyleSheet(QStringLiteral(
        "QWidget#_widgetSlideHistogram{border-image:url(:/Image/res/视频监控区/底部热度条_底图中间 - 副本.png)}"));
    m_handleLeft->setStyleSheet(
        QStringLiteral("widgetTwoHandles#_handleLeft{ border-image:url(:/Image/res/框选按钮/leftNormal3.png)}"
                       "QToolTip{border: 0px solid;background:white;color:black;}"));
    m_handleRight->setStyleSheet(
        QStringLiteral("widgetTwoHandles#_handleRight{ border-image:url(:/Image/res/框选按钮/rightNormal3.png)}"
                       "QToolTip{border: 0px solid;background:white;color:black;}"));
    m_btnRecording->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/FontAwsome/ionicons_2-0-1_record_15_0_ff0000_none.png)}"));

    m_btnRecording->hide();
    m_btnRecording->setToolTip(UiTextTable::text(900 /* "Scheduled Recording" */));
    m_btnAuto->setText(UiTextTable::text(182 /* "Auto" */));
    SetActive(false);
}

WidgetOnlinePreview_singleVideo::~WidgetOnlinePreview_singleVideo()
{
    // The history written at exit names the device this window showed last.
    PlayedDeviceHistory[m_windowIndex] = m_historyIp;
    delete ui;
}

void WidgetOnlinePreview_singleVideo::buildForm()
{
    ui->setupUi(this);
    m_layoutMain = ui->_verticalLayoutMain;
    m_widgetTitleBar = ui->_widgetTitleBar;
    // The title bar's active and inactive pictures are style-sheet backgrounds.
    m_widgetTitleBar->setAttribute(Qt::WA_StyledBackground);
    m_labelTip = ui->_labelTip;
    m_labelTitle = ui->_labelTitle;
    m_btnRecording = ui->_btnRecording;
    m_videoPad = ui->_widgetVideoPad;
    m_widgetRuler = ui->_widgetRuler;
    m_upTemp = ui->_lineEditRulerUpTemp;
    m_lineUp = ui->_lineUp;
    m_labelRulerImage = ui->_labelRulerImage;
    m_lineDown = ui->_lineDown;
    m_downTemp = ui->_lineEditRulerDownTemp;
    m_widgetSlideHistogram = ui->_widgetSlideHistogram;
    m_histogram = ui->_widgetHistogram;
    m_handleLeft = ui->_handleLeft;
    m_handleCenter = ui->_handleCenter;
    m_handleRight = ui->_handleRight;
    m_btnAuto = ui->_btnAutoAdjustRuler;
}

// Can return null; the forwarding methods below then do nothing, and GetDecoder() returns null.
VideoWindowController *WidgetOnlinePreview_singleVideo::controller() const
{
    return m_videoPad->controller();
}

QString WidgetOnlinePreview_singleVideo::titleText() const
{
    return m_labelTip->text();
}

void WidgetOnlinePreview_singleVideo::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

// The index also selects the role shown in the title and the slot in PlayedDeviceHistory, so set
// it before SetVideoTitle() or SetHistoryIp().
void WidgetOnlinePreview_singleVideo::SetWindowIndex(int index)
{
    m_windowIndex = index;
    m_videoPad->setWindowIndex(index);
}

void WidgetOnlinePreview_singleVideo::SetActive(bool on)
{
    if (on) {
        m_widgetTitleBar->setStyleSheet(QStringLiteral(
            "QWidget#_widgetTitleBar{border-image: url(:/Image/res/视频监控区/标题栏down 底图 中间.png);"
            "background:rgb(0,150,220);}QLabel#_labelTip{color:black;}"));
        m_labelTitle->setStyleSheet(QStringLiteral("color:black;"));
    } else {
        m_widgetTitleBar->setStyleSheet(QStringLiteral(
            "QWidget#_widgetTitleBar{border-image: url(:/Image/res/视频监控区/标题栏normal 底图 中间.png);"
            "background:rgb(58,58,58);}QLabel#_labelTip{color:white;}"));
        m_labelTitle->setStyleSheet(QStringLiteral("color:white;"));
    }
}

// Leaving wall mode brings back the title bar alone; the ruler and the histogram strip stay hidden
// until something else shows them.
void WidgetOnlinePreview_singleVideo::SetTvWallMode(bool on)
{
    if (on) {
        m_widgetTitleBar->hide();
        m_widgetRuler->hide();
        m_widgetSlideHistogram->hide();
    } else {
        m_widgetTitleBar->show();
    }
}

void WidgetOnlinePreview_singleVideo::UpdateRulerVisibility(bool measured)
{
    // Works in one direction: it hides the measuring widgets when there is no measurement, but
    // true does not show them.
    if (!measured) {
        m_widgetRuler->hide();
        m_widgetSlideHistogram->hide();
    }
}

void WidgetOnlinePreview_singleVideo::SetRecordButtonVisible(bool on)
{
    m_btnRecording->setVisible(on);
}

void WidgetOnlinePreview_singleVideo::SetRtpLocalPort(int port)
{
    if (controller())
        controller()->setRtpLocalPort(port);
}

RtpDecodeh264 *WidgetOnlinePreview_singleVideo::GetDecoder() const
{
    return controller() ? controller()->decoder() : nullptr;
}

void WidgetOnlinePreview_singleVideo::SetPairedDecoder(RtpDecodeh264 *decoder)
{
    if (controller())
        controller()->setPairedDecoder(decoder);
}

void WidgetOnlinePreview_singleVideo::SetTileMapPos(float a1, float b1, float a2, float b2, bool enable)
{
    if (controller())
        controller()->setTileMapPos(a1, b1, a2, b2, enable);
}

void WidgetOnlinePreview_singleVideo::SetTileFrameBuffering(bool on)
{
    if (controller())
        controller()->setTileFrameBuffering(on);
}

void WidgetOnlinePreview_singleVideo::SetVideoTitle(const QString &ip)
{
    QString role;
    // Windows 0 and 1 form pair 1, windows 2 and 3 pair 2: index 2 gives the infrared label with
    // "-2". Other indices get no role, and an empty ip leaves just the role in the title.
    switch (m_windowIndex) {
    case 0: role = QStringLiteral(" (") + UiTextTable::text(961 /* "Infrared" */) + QStringLiteral("-1)"); break;
    case 1: role = QStringLiteral(" (") + UiTextTable::text(962 /* "Visible Light" */) + QStringLiteral("-1)"); break;
    case 2: role = QStringLiteral(" (") + UiTextTable::text(961 /* "Infrared" */) + QStringLiteral("-2)"); break;
    case 3: role = QStringLiteral(" (") + UiTextTable::text(962 /* "Visible Light" */) + QStringLiteral("-2)"); break;
    default: break;
    }
    m_labelTip->setText(ip + role);
}

void WidgetOnlinePreview_singleVideo::SetHistoryIp(const QString &ip)
{
    // The copy is kept because the destructor writes it into the same history slot once more.
    m_historyIp = ip;
    PlayedDeviceHistory[m_windowIndex] = ip;
}

void WidgetOnlinePreview_singleVideo::slot_ClearVideoInfo()
{
    SetVideoTitle(QString());
    SetHistoryIp(QString());
}

// Turns the fractions into pixels. On a strip 200 wide, 0.25 and 0.75 give x = 50 and a width of
// 100, so the centre covers columns 50 to 149. The fractions are not written back, so repeated
// resizing does not pile up rounding errors.
void WidgetOnlinePreview_singleVideo::placeHandles()
{
    const int W = m_histogram->width();
    const int H = m_histogram->height();
    const int x = int(std::trunc(m_lo * W));
    const int w = int(std::trunc(m_hi * W - m_lo * W));
    m_handleCenter->setGeometry(x, 5, w, qMin(H, 18));
    attachSideHandles();
}

void WidgetOnlinePreview_singleVideo::attachSideHandles()
{
    // The side handles sit flush against the centre: with the centre on columns 50 to 149 and a
    // left handle 10 wide, the left goes to 40 and the right to 150.
    m_handleLeft->move(m_handleCenter->x() - m_handleLeft->width(), 5);
    m_handleRight->move(rightOf(m_handleCenter) + 1, 5);
}

// Reverse of placeHandles(), used after a drag. The upper fraction comes from the last covered
// column, so columns 50 to 149 of 200 read back as 0.25 and 0.745.
void WidgetOnlinePreview_singleVideo::readFractions()
{
    const double W = m_histogram->width();
    // Without a width there is nothing to divide by; the previous fractions stay valid.
    if (W <= 0)
        return;
    m_lo = m_handleCenter->x() / W;
    m_hi = rightOf(m_handleCenter) / W;
}

float WidgetOnlinePreview_singleVideo::lowTemperature() const
{
    // Linear between the strip's ends: with a bar from -20 to 150 and m_lo = 0.25 this is -20 +
    // 0.25 * 170 = 22.5 degrees.
    return float(m_barMin + m_lo * (m_barMax - m_barMin));
}

float WidgetOnlinePreview_singleVideo::highTemperature() const
{
    return float(m_barMin + m_hi * (m_barMax - m_barMin));
}

void WidgetOnlinePreview_singleVideo::setHandleTips(float low, float high)
{
    m_handleLeft->setToolTip(tempText(low));
    m_handleRight->setToolTip(tempText(high));
}

// Keeps the left handle between the strip's start and the right handle. With a width of 10 and the
// right handle at 50, a request for 45 becomes 40. The result goes back through setMoveTarget(),
// not a return value.
void WidgetOnlinePreview_singleVideo::LeftHandleWillMoveTo(int x)
{
    int t = x;
    if (x < 0)
        t = 0;
    else if (x + m_handleLeft->width() > m_handleRight->x())
        t = m_handleRight->x() - m_handleLeft->width();
    m_handleLeft->setMoveTarget(t);
}

// Leaves room for both side handles, which follow the centre. On a strip 200 wide, with sides of
// 10 and a centre of 100, the centre may start from 10 to 90; a request for 95 becomes 200 - 10 -
// 100 = 90.
void WidgetOnlinePreview_singleVideo::CenterHandleWillMoveTo(int x)
{
    const int W = m_histogram->width();
    int t = x;
    if (x < m_handleLeft->width())
        t = m_handleLeft->width();
    else if (x + m_handleCenter->width() + m_handleRight->width() < W)
        t = x;
    else
        t = W - m_handleRight->width() - m_handleCenter->width();
    m_handleCenter->setMoveTarget(t);
}

// Stops at the left handle's last column on one side and at the strip's end on the other: a handle
// 10 wide on a strip of 200 goes no further than 190.
void WidgetOnlinePreview_singleVideo::RightHandleWillMoveTo(int x)
{
    const int W = m_histogram->width();
    int t = x;
    if (x < rightOf(m_handleLeft))
        t = rightOf(m_handleLeft);
    else if (x + m_handleRight->width() > W)
        t = W - m_handleRight->width();
    m_handleRight->setMoveTarget(t);
}

// Brings the other handles into line with the one that moved. Types 0 and 2 stretch the centre
// between the side handles, while type 1 moves the side handles along with the centre.
void WidgetOnlinePreview_singleVideo::EndMove(int type)
{
    const int h = m_handleCenter->height();
    if (type == 0) {
        // The centre starts right after the left handle and reaches the right handle's first
        // column: with the left on columns 0 to 9 and the right at 50, it covers 10 to 50.
        const int left = rightOf(m_handleLeft) + 1;
        m_handleCenter->setGeometry(left, 5, m_handleRight->x() - left + 1, h);
    } else if (type == 2) {
        // Here the shared column is on the left side instead: the same positions give a centre on
        // columns 9 to 49.
        const int left = rightOf(m_handleLeft);
        m_handleCenter->setGeometry(left, 5, (m_handleRight->x() - 1) - left + 1, h);
    } else if (type == 1) {
        attachSideHandles();
    }
    // The fractions must be read before sending, since the temperatures are computed from them.
    readFractions();
    sendManualRange();
}

void WidgetOnlinePreview_singleVideo::sendManualRange()
{
    if (m_automatic)
        return;
    const float low = lowTemperature(), high = highTemperature();
    setHandleTips(low, high);
    // One command per mouse step would flood the camera's request queue: send at most one
    // range per interval, and always the last one.
    m_pendingHigh = high;
    m_pendingLow = low;
    const qint64 now = clock()();
    // Say the interval were 100 ms and the last range went out 40 ms ago: the timer would start
    // for the remaining 60 ms. Further moves until then just replace the pending values.
    const qint64 since = now - m_lastRangeSent;
    // A negative difference means the clock was set back; sending at once avoids a wait longer
    // than the interval.
    if (!m_rangeSentOnce || since >= ManualRangeIntervalMs || since < 0) {
        // Cancels a waiting shot, which would otherwise send the same range a second time.
        m_rangeTimer->stop();
        flushManualRange();
    } else if (!m_rangeTimer->isActive()) {
        m_rangeTimer->start(int(ManualRangeIntervalMs - since));
    }
}

void WidgetOnlinePreview_singleVideo::flushManualRange()
{
    m_lastRangeSent = clock()();
    m_rangeSentOnce = true;
    // The mode is checked again because slotAgcModeAndHistMaxMinTemper() can switch to automatic
    // while the timer is waiting. Mode 3 goes out with a manual range and mode 0 with automatic;
    // the high value comes first.
    if (!m_automatic)
        emit signalSetAgcModeAndHistMaxMinTemper(3, m_pendingHigh, m_pendingLow);
}

void WidgetOnlinePreview_singleVideo::updateAutoButton()
{
    if (m_automatic) {
        m_btnAuto->setText(UiTextTable::text(182 /* "Auto" */));
        m_btnAuto->setToolTip(UiTextTable::text(566 /* "Click to change manual adjustment image" */));
    } else {
        m_btnAuto->setText(UiTextTable::text(183 /* "Manual" */));
        m_btnAuto->setToolTip(UiTextTable::text(567 /* "Click to change auto adjustment image" */));
    }
}

void WidgetOnlinePreview_singleVideo::on__btnAutoAdjustRuler_clicked()
{
    // The mode flips first, as the button text and sendManualRange() both depend on it.
    m_automatic = !m_automatic;
    updateAutoButton();
    if (m_automatic) {
        // Drops a manual range still waiting, then reports automatic mode together with the range
        // the handles show.
        m_rangeTimer->stop();
        emit signalSetAgcModeAndHistMaxMinTemper(0, highTemperature(), lowTemperature());
    }
    // Returns at once in automatic mode; after a switch to manual it sends the range at the
    // current handle positions, subject to the throttle.
    sendManualRange();
}

// Takes over a reported mode and range without emitting anything, so a report is not echoed as a
// new command. In manual mode the handles and their tips are left to the user.
void WidgetOnlinePreview_singleVideo::slotAgcModeAndHistMaxMinTemper(int mode, float max, float min)
{
    const bool automatic = mode == 0;
    if (automatic != m_automatic) {
        m_automatic = automatic;
        updateAutoButton();
    }
    const float span = m_barMax - m_barMin;
    // On a bar from -20 to 150, a range of 14 to 116 gives 34 / 170 = 0.2 and 136 / 170 = 0.8.
    const double lo = (min - m_barMin) / span;
    const double hi = (max - m_barMin) / span;
    // Ranges that touch or pass the strip's ends are not drawn and the handles stay put, though
    // the tips below still show the reported values. A zero span yields infinity or NaN, which
    // also fails this test.
    if (lo > 0 && hi > lo && hi < 1 && m_automatic) {
        m_lo = lo;
        m_hi = hi;
        placeHandles();
    }
    if (m_automatic)
        setHandleTips(min, max);
}

// Same mapping as slotAgcModeAndHistMaxMinTemper(), but it moves the handles in either mode and
// leaves the mode alone.
void WidgetOnlinePreview_singleVideo::DirectUpdateHandle(float max, float min)
{
    const float span = m_barMax - m_barMin;
    const double lo = (min - m_barMin) / span;
    const double hi = (max - m_barMin) / span;
    if (lo > 0 && hi > lo && hi < 1) {
        m_lo = lo;
        m_hi = hi;
        placeHandles();
    }
    setHandleTips(min, max);
}

void WidgetOnlinePreview_singleVideo::slot_UpdateStallValue(float low, float high)
{
    // Written as a negation so that NaN is turned away along with empty and reversed ranges.
    if (!(high > low))
        return;
    // Limits below absolute zero or above 10000 degrees are replaced by -20 and 150, which keeps
    // the scale readable.
    const float l = low < -273.15f ? -20.0f : low;
    const float h = high > 10000.0f ? 150.0f : high;
    // Adds a twentieth of the range at each end: 0 to 100 becomes a bar from -5 to 105. That puts
    // the limits themselves strictly inside the strip, as the handle placement requires.
    const float margin = (h - l) / 20;
    m_barMin = l - margin;
    m_barMax = h + margin;
}

// Sets the bar's ends exactly, with no margin, and takes the maximum first, unlike
// slot_UpdateStallValue(). The handles keep their fractions, so the temperatures they stand for
// change with the bar.
void WidgetOnlinePreview_singleVideo::SetStallRange(float max, float min)
{
    if (max > min) {
        m_barMax = max;
        m_barMin = min;
    }
}

void WidgetOnlinePreview_singleVideo::slotImgMaxMinTemper(float max, float min)
{
    // These fields show the extremes of the image, not the ends of the bar, and do not affect the
    // handles.
    m_upTemp->setText(tempText(max));
    m_downTemp->setText(tempText(min));
}

void WidgetOnlinePreview_singleVideo::slot_MtDataLost()
{
    m_upTemp->clear();
    m_downTemp->clear();
}

void WidgetOnlinePreview_singleVideo::slotUpdateRulerIndex(int index)
{
    if (index == m_palette)
        return;
    // Remembered before the range check: an index outside the table leaves the old pictures in
    // place, and the next valid index is loaded as a change.
    m_palette = index;
    if (index < 0 || index > 14)
        return;
    // The name picks two bitmaps, the plain one for the ruler and the one ending in _H for the
    // centre handle. The table's bytes must be UTF-8 for the resource paths to match.
    const QString name = QString::fromUtf8(PaletteNames[index]);
    m_labelRulerImage->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/色标/%1.bmp);").arg(name));
    m_handleCenter->setStyleSheet(
        QStringLiteral("widgetTwoHandles{border-image:url(:/Image/res/色标/%1_H.bmp);}").arg(name));
}

void WidgetOnlinePreview_singleVideo::HistogramWidgetResize(QSize, QSize)
{
    // Fractions at or beyond the ends are not placed again, the same strict limits that incoming
    // ranges must meet.
    if (m_hi > m_lo && m_lo > 0 && m_hi < 1)
        placeHandles();
}

void WidgetOnlinePreview_singleVideo::on__btnRecording_clicked()
{
    // Only asks for scheduled recording to be switched off; the button stays visible until
    // SetRecordButtonVisible() is called with false.
    emit signalEnableScheduledRecording(false);
}
