/*
 * Draws a handle that the mouse drags sideways: a press stores the grip offset, and each move
 * computes a target, lets the owner adjust it, moves and reports.
 */
#include "widgetTwoHandles.h"

#include "ui_widgetTwoHandles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

widgetTwoHandles::widgetTwoHandles(QWidget *parent) : QWidget(parent), ui(new Ui::widgetTwoHandles)
{
    qRegisterMetaType<HandleType>("HandleType");
    ui->setupUi(this);
}

widgetTwoHandles::~widgetTwoHandles()
{
    delete ui;
}

void widgetTwoHandles::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A plain QWidget subclass shows its style sheet background only through this call.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void widgetTwoHandles::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint mouse = event->screenPos().toPoint();
    m_pressOffsetX = mouse.x() - frameGeometry().x();
    m_pressOffsetY = mouse.y() - frameGeometry().y();
    event->accept();
}

void widgetTwoHandles::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Gripped at screen x 530 with the handle at 100, the offset is 430, so the mouse at 545 gives
    // 115.
    m_moveTarget = event->screenPos().toPoint().x() - m_pressOffsetX;
    // The owner's direct slot may correct the target before the handle moves.
    emit WillMoveTo(m_moveTarget);
    move(m_moveTarget, y());
    emit EndMove(m_handleType);
    event->accept();
}
