/*
 * Draws the spot marker and keeps its data: a cross whose scene position is copied, rounded, into
 * one record, while measurements arrive through setResult into a second one. Position changes that
 * Qt reports through itemChange refresh the record and the label together. Releasing the mouse
 * hands the spot to the owning scene, which converts the position and passes it on; the properties
 * dialog reports through the scene's signals instead.
 */
#include "QGraphicsItemFlagPoint.h"

#include "DlgItemFlagProInterface.h"
#include "QGraphicsItemStaticText.h"
#include "QGraphicsSceneDraw.h"
#include "TempUnits.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

// The step through int keeps negative positions defined: -2 is stored as 65534, whereas converting
// a negative double straight to an unsigned type is undefined.
uint16_t recordCoordinate(qreal v)
{
    // qRound rounds halves away from zero; the records round them upwards (-2.5 gives -2).
    return uint16_t(int(std::floor(v + 0.5)));
}

QGraphicsItemFlagPoint::QGraphicsItemFlagPoint(QGraphicsSceneDraw *scene, QMenu *menu, int number)
    : MeasureItem(scene, menu, 0, number)
{
    init();
}

QGraphicsItemFlagPoint::~QGraphicsItemFlagPoint() = default;

void QGraphicsItemFlagPoint::init()
{
    // The scaled fields are integers, as editProperties shows when it multiplies: 998 is an
    // emissivity of 0.998 and 60 a distance of 6.0.
    m_record.CtrlFlag = 1;
    m_record.EmissX1000 = 998;
    m_record.ObjDistX10 = 60;
    updateRecordPos();
}

// The coordinates in this copy are scene positions. Send_AddPoint replaces them with image pixels
// before the record leaves the scene.
void QGraphicsItemFlagPoint::measureInfo(PointInfo &info)
{
    info.index = number();
    info.colour = m_state.shownColor();
    info.spot = m_record;
}

void QGraphicsItemFlagPoint::resultInfo(PointInfo &info) const
{
    info.index = number();
    info.spot = m_result;
}

void QGraphicsItemFlagPoint::setResult(bool hasResult, const MT_POINT &result)
{
    m_state.hasResult = hasResult;
    m_result = result;
    if (!hasResult) {
        m_state.resultCleared();
        return;
    }
    // Only the text is converted. m_result keeps the value as received, which is what the chart
    // columns list.
    const float value = CelsiusToUnit(result.Temper, GetTempUnit());
    m_state.label()->setValueText(QString::number(double(value), 'f', 1));
    // The new text may have widened the label, so its shift can only be worked out after
    // setValueText.
    placeLabel();
    m_state.resultAlarm(result.AlarmType.AlarmlFlag & 1u);
}

void QGraphicsItemFlagPoint::placeLabel()
{
    QGraphicsItemStaticText *label = m_state.label();
    qreal x = QGraphicsItemStaticText::labelOffsetX;
    if (scene()) {
        // The overlay widget's width: a dialog never shown keeps the scene rectangle of its
        // first size, while the picture is drawn at the widget's size.
        const QWidget *view = m_state.inScene() ? m_state.scene()->viewWidget() : nullptr;
        const qreal right = view ? qreal(view->width()) : scene()->sceneRect().right();
        // With the spot at 600, offset 20, a label reaching 30 to the right and a view 640 wide,
        // the overflow is 10, so the offset becomes 10 and the label ends exactly at the edge.
        const qreal overflow = pos().x() + x + label->boundingRect().right() - right;
        if (overflow > 0)
            x -= overflow;
    }
    label->setPos(x, -m_crossHeight);
}

void QGraphicsItemFlagPoint::setItemPos(const QPointF &p)
{
    setPos(p);
    // Qt reports no change when the position stays the same, and itemChange does nothing outside a
    // scene, so the label is placed here as well.
    placeLabel();
}

void QGraphicsItemFlagPoint::setItemPosFromTop(const QPointF &p)
{
    setItemPos(QPointF(p.x(), p.y() + m_crossHeight));
}

void QGraphicsItemFlagPoint::updateRecordPos()
{
    const QPointF p = scenePos();
    m_record.stPt.x = recordCoordinate(p.x());
    m_record.stPt.y = recordCoordinate(p.y());
}

// Truncates where the record rounds: 10.7 gives 10 here and 11 in updateRecordPos.
QPoint QGraphicsItemFlagPoint::scenePoint() const
{
    const QPointF p = scenePos();
    return QPoint(int(p.x()), int(p.y()));
}

// Both comparisons are strict, so a temperature equal to the threshold raises no alarm, nor does a
// mode other than 1 or 2.
bool QGraphicsItemFlagPoint::isLocalAlarm(const MT_POINT &result, int mode, float threshold) const
{
    if (mode == 1)
        return result.Temper > threshold;
    if (mode == 2)
        return threshold > result.Temper;
    return false;
}

QRectF QGraphicsItemFlagPoint::boundingRect() const
{
    const int w2 = m_crossWidth / 2, h2 = m_crossHeight / 2;
    return QRectF(-w2, -h2, m_crossWidth, m_crossHeight);
}

void QGraphicsItemFlagPoint::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const qreal w = m_crossWidth, h = m_crossHeight;
    const int w2 = m_crossWidth / 2, h2 = m_crossHeight / 2;
    if (option->state & QStyle::State_Selected) {
        m_pen.setWidth(1);
        m_pen.setColor(QColor(0, 0, 0, 255));
        painter->setPen(m_pen);
        painter->drawRect(QRectF(-w / 4, -h / 4, w / 2, h / 2));
        m_pen.setColor(m_state.shownColor());
        painter->setPen(m_pen);
        painter->drawRect(QRectF(-w / 4 + 1, -h / 4 + 1, w / 2 - 2, h / 2 - 2));
    }
    // The black stroke is three pixels wide and the coloured one on top is one, which leaves a
    // dark rim that keeps the cross visible on a picture of similar colour.
    m_pen.setWidth(3);
    m_pen.setColor(QColor(0, 0, 0, 255));
    painter->setPen(m_pen);
    painter->drawLine(-w2, 0, w2, 0);
    painter->drawLine(0, h2, 0, -h2);
    m_pen.setWidth(1);
    m_pen.setColor(m_state.shownColor());
    painter->setPen(m_pen);
    painter->drawLine(-w2, 0, w2, 0);
    painter->drawLine(0, h2, 0, -h2);
}

void QGraphicsItemFlagPoint::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!m_menu)
        return;
    // The menu's actions work on the scene's selection, so this spot must be the only selected
    // item before the menu opens.
    if (scene())
        scene()->clearSelection();
    setSelected(true);
    // The action is shared by all spots, so its tick has to be set for this one each time.
    // setChecked does not emit triggered, so the flag is not flipped.
    if (m_state.scene() && m_state.scene()->drawAction())
        m_state.scene()->drawAction()->setChecked(m_chartFlag);
    // The delete action can destroy this spot while the menu is open, so no member may be used
    // after exec returns.
    m_menu->exec(event->screenPos());
}

void QGraphicsItemFlagPoint::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    if (!m_state.inScene())
        return;
    if (event->button() == Qt::LeftButton)
        m_state.scene()->setHoverState(1);
    m_state.scene()->Send_AddPoint(this);
}

QVariant QGraphicsItemFlagPoint::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemScenePositionHasChanged && scene()) {
        if (m_state.inScene())
            m_state.scene()->setHoverState(1);
        updateRecordPos();
        placeLabel();
    }
    return QGraphicsItem::itemChange(change, value);
}

void QGraphicsItemFlagPoint::editProperties()
{
    const auto prepare = [this](DlgItemFlagProInterface &dlg) {
        dlg.InitTempCombo(1);
        dlg.SetTitle(m_state.label()->name());
        dlg.SetAlarm(m_result.AlarmType);
        dlg.SetLocalParameters(m_result.EmissX1000, m_result.BKTemper, int(m_result.ObjDistX10));
        dlg.SetColor(m_state.shownColor());
        dlg.HideTempIndication();
        dlg.SetTempUnit(m_state.tempUnit);
    };
    m_state.openPropertiesDialog(prepare, [this](DlgItemFlagProInterface &dlg) {
        m_state.setColor(dlg.GetColor());
        if (!m_state.inScene())
            return;
        QGraphicsSceneDraw *s = m_state.scene();
        s->update();
        emit s->signal_AlarmPoint(number(), dlg.GetAlarmMode(), dlg.GetAlarmUpperBound(), dlg.GetAlarmLowerBound());
        float emissivity = 0, bk = 0, distance = 0;
        dlg.GetLocalParameters(emissivity, bk, distance);
        // Back to the scaled integers: 0.95 becomes 950 and 6.0 becomes 60. Rounding absorbs float
        // error that truncation would turn into a value one too low.
        emit s->signal_LocalParams_Point(number(), qRound(emissivity * 1000.0f), bk, qRound(distance * 10.0f));
        m_state.localAlarmMode = dlg.GetAlarmMode();
        m_state.localUpper = dlg.GetAlarmValue();
    });
}
