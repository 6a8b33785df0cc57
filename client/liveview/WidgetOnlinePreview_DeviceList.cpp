#include "WidgetOnlinePreview_DeviceList.h"

#include "WidgetOnlinePreview_DeviceListItem.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

WidgetOnlinePreview_DeviceList::WidgetOnlinePreview_DeviceList(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidgetOnlinePreview_DeviceList"));
    resize(400, 300);
    setMouseTracking(true);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_layout = new QVBoxLayout(m_contents);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    m_layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    m_scrollArea->setWidget(m_contents);

    const QString folder = QStringLiteral(":/Image/res/设备列表/");
    m_contents->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents{border-image:url(%1底图 中间.png);"
                                             "background:rgb(49,49,49);}")
                                  .arg(folder));
    m_scrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{border-image:url(%1滚动条_底图.png);width:12px;background:rgb(43,43,43);}"
                       "QScrollBar::handle:vertical{border-image:url(%1滚动条_滑块.png);background:rgb(90,90,90);}"
                       "QScrollBar::sub-line:vertical{border-image:url(%1滚动条_上.png);height:12px;"
                       "background:rgb(43,43,43);}"
                       "QScrollBar::add-line:vertical{border-image:url(%1滚动条_下.png);height:12px;"
                       "background:rgb(43,43,43);}")
            .arg(folder));

    m_checkTimer = new QTimer(this);
    connect(m_checkTimer, &QTimer::timeout, this, &WidgetOnlinePreview_DeviceList::timerDone_CheckDeivce);
    m_checkTimer->start(1000);
}

void WidgetOnlinePreview_DeviceList::setItemCount(int n)
{
    while (m_items.size() < n) {
        auto *item = new WidgetOnlinePreview_DeviceListItem(m_contents);
        connect(item, &WidgetOnlinePreview_DeviceListItem::playDevice, this,
                &WidgetOnlinePreview_DeviceList::playDevice);
        connect(item, &WidgetOnlinePreview_DeviceListItem::playDeviceToWnd, this,
                &WidgetOnlinePreview_DeviceList::playDeviceToWnd);
        m_layout->insertWidget(m_items.size(), item);
        m_items.append(item);
    }
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setVisible(i < n);
}

WidgetOnlinePreview_DeviceListItem *WidgetOnlinePreview_DeviceList::itemAt(int index) const
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items[index];
}

void WidgetOnlinePreview_DeviceList::timerDone_CheckDeivce()
{
    for (WidgetOnlinePreview_DeviceListItem *item : m_items) {
        if (item->isHidden())
            continue;
        // The online state has no source yet: every shown entry counts as online.
        item->setPlayEnabled(1);
    }
}

void WidgetOnlinePreview_DeviceList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scrollArea->move(0, 0);
    m_scrollArea->setFixedSize(event->size());
}

void WidgetOnlinePreview_DeviceList::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
