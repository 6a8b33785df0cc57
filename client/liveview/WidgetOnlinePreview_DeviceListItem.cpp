/*
 * Shows one camera as an icon, a name, an address and a play button. The labels hold the data: a
 * press on play sends the address label's current text. Presses are timed against a replaceable
 * clock shared by all entries, and one that comes too soon after the last accepted press of the
 * same entry is dropped.
 */
#include "WidgetOnlinePreview_DeviceListItem.h"

#include "PushButtonToolTip.h"
#include "UiTextTable.h"
#include "ui_WidgetOnlinePreview_DeviceListItem.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

// Returns a reference, so assigning to it replaces the time source for every entry at once. Values
// are milliseconds, and only differences between them matter.
std::function<qint64()> &WidgetOnlinePreview_DeviceListItem::clock()
{
    // Started by the lambda on the first call, so the default clock counts from then.
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    static std::function<qint64()> c = [] { return since.elapsed(); };
    return c;
}

WidgetOnlinePreview_DeviceListItem::WidgetOnlinePreview_DeviceListItem(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_DeviceListItem)
{
    ui->setupUi(this);
    m_widgetCamera = ui->_widgetCamera;
    m_labelDeviceIcon = ui->_labelDeviceIcon;
    m_labelDeviceName = ui->_labelDeviceName;
    m_labelIpAddr = ui->_labelIpAddr;
    m_btnPlay = ui->_btnPlay;
    // The picture behind the icon and the texts is the camera panel's own style sheet.
    m_widgetCamera->setAttribute(Qt::WA_StyledBackground);

    const QString folder = QStringLiteral(":/Image/res/设备列表/");
    m_labelDeviceIcon->setStyleSheet(QStringLiteral("border-image:url(%1Icon_摄像头.png);").arg(folder));
    // A drawn camera stands in while the icon picture is missing.
    QPixmap camera(24, 18);
    // A new QPixmap has undefined content, so it must be cleared before drawing.
    camera.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the label.
        QPainter p(&camera);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawRoundedRect(2, 4, 20, 13, 2, 2);
        p.drawRect(8, 1, 7, 3);
        p.drawEllipse(QPoint(12, 10), 4, 4);
    }
    m_labelDeviceIcon->setPixmap(camera);
    m_labelDeviceIcon->setFixedWidth(40);
    m_labelDeviceIcon->setAlignment(Qt::AlignCenter);
    const QString labelStyle = QStringLiteral("QLabel{color: white;font-size: 12px}");
    m_labelDeviceName->setStyleSheet(labelStyle);
    m_labelIpAddr->setStyleSheet(labelStyle);
    m_widgetCamera->setStyleSheet(
        QStringLiteral("QWidget#_widgetCamera{border-image:url(%1Camera_Button-normal.png);background:rgb(60,60,60);}"
                       "QWidget#_widgetCamera:hover{border-image:url(%1Camera_Button-over.png);"
                       "background:rgb(80,80,80);}")
            .arg(folder));
    // The disabled rule is what shows the state set by setPlayEnabled().
    m_btnPlay->setStyleSheet(
        QStringLiteral("QPushButton{border-image:url(%1Play_Button-normal.png);background:rgb(40,120,40);color:white;}"
                       "QPushButton:hover{border-image:url(%1Play_Button-over.png);background:rgb(60,150,60);}"
                       "QPushButton:pressed{border-image:url(%1Play_Button-down.png);background:rgb(30,90,30);}"
                       "QPushButton:disabled{border-image:url(%1Play_Button-disabled.png);"
                       "background:rgb(70,70,70);}")
            .arg(folder));
    m_btnPlay->setText(QStringLiteral("▶"));
    m_btnPlay->setToolTip(UiTextTable::text(304 /* "Connect To Device" */));
    // Removes any placeholder text from the form, so both getters return an empty string until a
    // setter runs.
    m_labelDeviceName->clear();
    m_labelIpAddr->clear();
    // Starts the guard at construction, so a press within PressGuardMs of creation is dropped too.
    m_pressMark = clock()();
}

WidgetOnlinePreview_DeviceListItem::~WidgetOnlinePreview_DeviceListItem()
{
    delete ui;
}

// This text is also what playDevice carries, so it must be the bare address without decoration.
void WidgetOnlinePreview_DeviceListItem::setIpAddress(const QString &ip)
{
    m_labelIpAddr->setText(ip);
}

void WidgetOnlinePreview_DeviceListItem::setDeviceName(const QString &name)
{
    m_labelDeviceName->setText(name);
}

// Shares the label with setDeviceName(): the later call wins, and deviceName() returns it.
void WidgetOnlinePreview_DeviceListItem::setModelName(const QString &name)
{
    m_labelDeviceName->setText(name);
}

QString WidgetOnlinePreview_DeviceListItem::ipAddress() const
{
    return m_labelIpAddr->text();
}

QString WidgetOnlinePreview_DeviceListItem::deviceName() const
{
    return m_labelDeviceName->text();
}

// Acts on 0 and 1 only; another value, such as -1, leaves the button as it is. The button is
// touched only when its state differs.
void WidgetOnlinePreview_DeviceListItem::setPlayEnabled(int online)
{
    if (online == 0 && m_btnPlay->isEnabled())
        m_btnPlay->setEnabled(false);
    else if (online == 1 && !m_btnPlay->isEnabled())
        m_btnPlay->setEnabled(true);
}

// After a press accepted at 10000, the next one counts from 10000 + PressGuardMs on.
void WidgetOnlinePreview_DeviceListItem::on__btnPlay_clicked()
{
    const qint64 e = clock()() - m_pressMark;
    if (e < PressGuardMs) {
        qInfo().noquote() << QStringLiteral("Reruvere-VID: DelayTime Too Short ") << e;
        // The mark stays where it was, so repeated early presses don't lengthen the wait.
        return;
    }
    // Moved before the signal, so a press handled while a slot is still running is measured
    // against this one.
    m_pressMark = clock()();
    emit playDevice(m_labelIpAddr->text());
}

// Left unaccepted, so Qt offers the double click to the parent widget.
void WidgetOnlinePreview_DeviceListItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->ignore();
}

// The hover look comes from the style sheet's :hover rules, so entering and leaving need no work
// here.
void WidgetOnlinePreview_DeviceListItem::enterEvent(QEvent *event)
{
    event->ignore();
}

void WidgetOnlinePreview_DeviceListItem::leaveEvent(QEvent *event)
{
    event->ignore();
}
