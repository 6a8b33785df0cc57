/*
 * Draws a spot's cross and reads the temperature under it. The spot's place is kept as fractions
 * of the scene rectangle, which itemChange renews on every move within a scene of non-zero size. A
 * move does not measure by itself: UpdateMt has to run afterwards to bring the record and the
 * label up to date with the new fractions.
 */
#include "EditImageItemPoint.h"

#include "DlgItemFlagProInterface.h"
#include "EditImageGraphicsItem.h"
#include "EditImageGraphicsScene.h"
#include "EditImageShapeDialog.h"
#include "EmissivityRange.h"
#include "TempUnits.h"

#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

EditImageItemPoint::EditImageItemPoint(EditImageGraphicsScene *scene)
    : ShapeItem(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges), m_scene(scene)
{
    m_number = m_scene ? m_scene->TakeNumber(1) : -1;
    m_label.setParentItem(this);
    m_label.setName(QStringLiteral("Sp%1").arg(m_number + 1));
    m_label.setPos(QGraphicsItemStaticText::labelOffsetX, -m_height);
    MT_POINT &p = m_record.spot;
    p.Temper = 30.0f;
    startRecord();
}

EditImageItemPoint::~EditImageItemPoint()
{
    if (m_scene)
        m_scene->GiveBackNumber(1, m_number);
    m_label.setParentItem(nullptr);
}

QRectF EditImageItemPoint::boundingRect() const
{
    // The halves are integer divisions: 19 / 2 is 9, so the rectangle runs from -9 to 10.
    return QRectF(-m_width / 2, -m_height / 2, m_width, m_height);
}

void EditImageItemPoint::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const int w = m_width / 2;
    const int h = m_height / 2;
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (option->state & QStyle::State_Selected) {
        // The selection mark is half the spot's size, 9.5 units wide for 19, with a coloured
        // square one unit inside the black one.
        const QRectF r(-m_width * 0.25, -m_height * 0.25, m_width * 0.5, m_height * 0.5);
        m_pen = QPen(Qt::black, 1);
        painter->setPen(m_pen);
        painter->drawRect(r);
        m_pen.setColor(m_colour);
        painter->setPen(m_pen);
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    // The wide black cross goes first, so the thin coloured one on top keeps a dark edge and stays
    // visible on similar colours.
    m_pen = QPen(Qt::black, 3);
    painter->setPen(m_pen);
    painter->drawLine(-w, 0, w, 0);
    painter->drawLine(0, h, 0, -h);
    m_pen = QPen(m_colour, 1);
    painter->setPen(m_pen);
    painter->drawLine(-w, 0, w, 0);
    painter->drawLine(0, h, 0, -h);
}

void EditImageItemPoint::SetRelPos(double x, double y)
{
    m_relX = x;
    m_relY = y;
}

bool EditImageItemPoint::UpdateMt()
{
    EditImageGraphicsItem *picture = m_scene ? m_scene->GetImageItem() : nullptr;
    if (!picture)
        return false;
    MT_POINT &p = m_record.spot;
    // Reading into a copy keeps the last good temperature in the record when the picture gives
    // none.
    float t = p.Temper;
    const bool ok = picture->TempAtPoint(m_relX, m_relY, &t, p.EmissX1000, p.BKTemper, int(p.ObjDistX10));
    if (ok)
        p.Temper = t;
    m_record.index = m_number;
    const QPointF raw = picture->ToRawPoint(m_relX, m_relY);
    // Adding 0.5 before the truncating cast rounds to the nearest pixel: 12.6 becomes 13. Negative
    // results are held at 0, since the field is unsigned.
    p.stPt.x = uint16_t(std::max(0.0, raw.x() + 0.5));
    p.stPt.y = uint16_t(std::max(0.0, raw.y() + 0.5));
    // Only the label text is converted to the chosen unit; the record keeps the value as read. A
    // failed reading blanks the text.
    m_label.setValueText(ok ? QString::number(double(CelsiusToUnit(t, GetTempUnit())), 'f', 1) : QString());
    update();
    return ok;
}

void EditImageItemPoint::GetPointInfo(PointInfo &info) const
{
    info = EditImageRecordOut(m_record, m_colour);
}

void EditImageItemPoint::SetPointInfo(const PointInfo &info)
{
    EditImageRecordIn(m_record, info, m_scene, 1, m_number, m_colour, m_label, QStringLiteral("Sp"));
}

void EditImageItemPoint::EditProperties()
{
    // Unlike the line, the spot hands over no measuring callback.
    editSettings(*this, 1, nullptr);
}

void EditImageItemPoint::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    EditImagePopUpShapeMenu(*this, m_scene, event);
}

void EditImageItemPoint::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
    EditProperties();
}

QVariant EditImageItemPoint::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemScenePositionHasChanged && scene()) {
        const QRectF r = scene()->sceneRect();
        // This overwrites what SetRelPos stored, so a caller that places the spot by fraction must
        // expect them to be recomputed from the position.
        if (r.width() > 0 && r.height() > 0) {
            m_relX = pos().x() / r.width();
            m_relY = pos().y() / r.height();
        }
        m_label.setPos(QGraphicsItemStaticText::labelOffsetX, -m_height);
    }
    return QGraphicsItem::itemChange(change, value);
}
