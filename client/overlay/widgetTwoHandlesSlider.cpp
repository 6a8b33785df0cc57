#include "widgetTwoHandlesSlider.h"

#include "widgetTwoHandles.h"
#include "ui_widgetTwoHandlesSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

widgetTwoHandlesSlider::widgetTwoHandlesSlider(QWidget *parent) : QWidget(parent), ui(new Ui::widgetTwoHandlesSlider)
{
    ui->setupUi(this);
}

widgetTwoHandlesSlider::~widgetTwoHandlesSlider()
{
    delete ui;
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
