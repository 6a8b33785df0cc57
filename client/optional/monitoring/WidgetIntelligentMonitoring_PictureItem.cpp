#include "WidgetIntelligentMonitoring_PictureItem.h"

#include "ThreadStop.h"
#include "WidgetIntelligentMonitoring_PictureItemThread.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"
#include "ui_WidgetIntelligentMonitoring_PictureItem.h"

#include <QDebug>
#include <QPainter>
#include <QStyleOption>

namespace {
const char kNormalTitle[] = "QLabel{ color:white; background-color: rgb(96, 96, 96);}";
const char kAlarmTitle[] = "QLabel{ color:white; background-color: rgb(96, 0, 0);}";
const char kSelectedLine[] = "background-color: rgb(255, 255, 255);";
const char kOtherLine[] = "background-color: rgb(128, 128, 128);";
} // namespace

WidgetIntelligentMonitoring_PictureItem::WidgetIntelligentMonitoring_PictureItem(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidgetIntelligentMonitoring_PictureItem)
{
    m_ui->setupUi(this);
    m_ui->_labelTitle->setStyleSheet(QString::fromLatin1(kNormalTitle));
}

WidgetIntelligentMonitoring_PictureItem::~WidgetIntelligentMonitoring_PictureItem()
{
    // The download thread hands its pictures to this cell's widgets: it ends first, or, when
    // it overran its stop, forgets the cell and goes once it has ended.
    if (m_thread && !m_thread->EndTask()) {
        m_thread->setItem(nullptr);
        retireThread(m_thread, "PictureItemThread");
        m_thread = nullptr;
    }
    delete m_ui;
}

JpgWidgetEx *WidgetIntelligentMonitoring_PictureItem::pictureArea() const { return m_ui->_widgetPicture; }

void WidgetIntelligentMonitoring_PictureItem::setCamera(const CameraInfoRecord &record)
{
    if (!m_thread) {
        m_thread = new WidgetIntelligentMonitoring_PictureItemThread(this);
        m_thread->setDownloadLimit(m_downloadLimitMs);
    }
    m_thread->setItem(this);
    m_thread->setCameraNo(record.cameraNo);
    m_thread->BeginTask();
    m_ui->_labelTitle->setText(record.name);
    m_cameraNo = record.cameraNo;
}

void WidgetIntelligentMonitoring_PictureItem::setPictureUrl(const QString &address)
{
    if (m_thread)
        m_thread->SetPicturePath(address);
}

void WidgetIntelligentMonitoring_PictureItem::setAlarm(bool on)
{
    m_alarmShown = on;
    if (!on) {
        m_ui->_labelTitle->setStyleSheet(QString::fromLatin1(kNormalTitle));
        return;
    }
    m_ui->_labelTitle->setStyleSheet(QString::fromLatin1(kAlarmTitle));
    // A sound that plays is never restarted; switched off, the title turns red in silence.
    if (!alarmSoundEnabled)
        return;
    m_alarmSound.play();
}

bool WidgetIntelligentMonitoring_PictureItem::setPictureData(const QByteArray &bytes)
{
    const bool ok = m_ui->_widgetPicture->setImageData(reinterpret_cast<const uchar *>(bytes.constData()),
                                                       int(bytes.size()));
    emit m_ui->_widgetPicture->signalUpdate();
    return ok;
}

void WidgetIntelligentMonitoring_PictureItem::refreshActiveFrame()
{
    const QString style = QString::fromLatin1(activeCellIndex == m_index ? kSelectedLine : kOtherLine);
    m_ui->_lineTop->setStyleSheet(style);
    m_ui->_lineBottom->setStyleSheet(style);
    m_ui->_lineRight->setStyleSheet(style);
    m_ui->_lineLeft->setStyleSheet(style);
    update();
}

void WidgetIntelligentMonitoring_PictureItem::stopDownload()
{
    if (m_thread)
        m_thread->EndTask();
}

void WidgetIntelligentMonitoring_PictureItem::setDownloadLimit(int ms)
{
    m_downloadLimitMs = ms;
    if (m_thread)
        m_thread->setDownloadLimit(ms);
}

void WidgetIntelligentMonitoring_PictureItem::setTitleText(const QString &text) { m_ui->_labelTitle->setText(text); }
QString WidgetIntelligentMonitoring_PictureItem::titleText() const { return m_ui->_labelTitle->text(); }

void WidgetIntelligentMonitoring_PictureItem::paintEvent(QPaintEvent *)
{
    // Lets style sheets apply to the cell itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WidgetIntelligentMonitoring_PictureItem::contextMenuEvent(QContextMenuEvent *event)
{
    emit singal_ShowConfigMenu();
    QWidget::contextMenuEvent(event);
}

void WidgetIntelligentMonitoring_PictureItem::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    activeCellIndex = m_index;
    emit singal_SetActiveWnd(m_index);
}

void WidgetIntelligentMonitoring_PictureItem::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void WidgetIntelligentMonitoring_PictureItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit singal_SetWndMax();
    QWidget::mouseDoubleClickEvent(event);
}
