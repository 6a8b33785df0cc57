#include "widgetTwoHandlesSlider.h"

#include "widgetTwoHandles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

widgetTwoHandlesSlider::widgetTwoHandlesSlider(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("widgetTwoHandlesSlider"));
    resize(215, 30);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumSize(0, 30);
    setMaximumSize(QWIDGETSIZE_MAX, 30);
    setStyleSheet(QStringLiteral("background-color: rgb(253, 255, 89);"));
    setWindowTitle(QStringLiteral("Form"));
    m_widget = new widgetTwoHandles(this);
    m_widget->setObjectName(QStringLiteral("widget"));
    m_widget->setGeometry(0, -1, 21, 81);
    m_widget2 = new widgetTwoHandles(this);
    m_widget2->setObjectName(QStringLiteral("widget_2"));
    m_widget2->setGeometry(190, 0, 21, 81);
}

void widgetTwoHandlesSlider::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void widgetTwoHandlesSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint mouse = event->screenPos().toPoint();
    m_pressOffsetX = mouse.x() - frameGeometry().x();
    m_pressOffsetY = mouse.y() - frameGeometry().y();
    event->accept();
}

void widgetTwoHandlesSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    move(event->screenPos().toPoint().x() - m_pressOffsetX, y());
    event->accept();
}
