/*
 * Keeps a scrolling column of camera entries that grows on demand and hides spare entries instead
 * of deleting them. Play requests from the entries are passed on as the list's own signals, so a
 * listener connects once to the list. A one-second timer refreshes the play button of the entries
 * in use.
 */
#include "WidgetOnlinePreview_DeviceList.h"

#include "WidgetOnlinePreview_DeviceListItem.h"
#include "ui_WidgetOnlinePreview_DeviceList.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

WidgetOnlinePreview_DeviceList::WidgetOnlinePreview_DeviceList(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_DeviceList)
{
    ui->setupUi(this);
    m_scrollArea = ui->scrollArea;
    m_contents = ui->scrollAreaWidgetContents;
    m_layout = ui->verticalLayout;
    // Entries are inserted above this spacer, so they stay at the top of the column.
    m_layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));

    const QString folder = QStringLiteral(":/Image/res/设备列表/");
    // The # selector limits the picture to the contents widget; without it the entries inside
    // would inherit it.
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

    // Child of the list, so it stops when the list is destroyed.
    m_checkTimer = new QTimer(this);
    connect(m_checkTimer, &QTimer::timeout, this, &WidgetOnlinePreview_DeviceList::timerDone_CheckDeivce);
    m_checkTimer->start(1000);
}

WidgetOnlinePreview_DeviceList::~WidgetOnlinePreview_DeviceList()
{
    delete ui;
}

// Sets how many entries show. From 3 entries, setItemCount(5) creates 2 more; setItemCount(2) then
// hides the last 3, and entryCount() stays 5. Zero or less hides them all.
void WidgetOnlinePreview_DeviceList::setItemCount(int n)
{
    while (m_items.size() < n) {
        auto *item = new WidgetOnlinePreview_DeviceListItem(m_contents);
        // Connected once, at creation, so an entry hidden and shown again doesn't send its request
        // twice.
        connect(item, &WidgetOnlinePreview_DeviceListItem::playDevice, this,
                &WidgetOnlinePreview_DeviceList::playDevice);
        connect(item, &WidgetOnlinePreview_DeviceListItem::playDeviceToWnd, this,
                &WidgetOnlinePreview_DeviceList::playDeviceToWnd);
        // The index is the count before the append: the third entry goes in at 2, right after the
        // first two, which keeps the layout in the order of m_items.
        m_layout->insertWidget(m_items.size(), item);
        m_items.append(item);
    }
    // A returning entry still has its former name and address, so the caller must fill it again.
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setVisible(i < n);
}

// Null outside the list; a hidden spare entry is still returned.
WidgetOnlinePreview_DeviceListItem *WidgetOnlinePreview_DeviceList::itemAt(int index) const
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items[index];
}

void WidgetOnlinePreview_DeviceList::timerDone_CheckDeivce()
{
    for (WidgetOnlinePreview_DeviceListItem *item : m_items) {
        // Tests the entry's own hidden flag, so entries in use are updated even while the whole
        // page is out of view.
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
    // Fixed to the new size, so the scroll area fills the list after each resize.
    m_scrollArea->setFixedSize(event->size());
}

// A QWidget subclass has to draw its style sheet background itself; without this it wouldn't
// appear.
void WidgetOnlinePreview_DeviceList::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
