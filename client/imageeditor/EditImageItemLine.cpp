/*
 * Places, draws and measures a line between two handles. The handles' positions serve painting and
 * hit testing, while their fractions of the scene rectangle serve measuring. UpdateRelEnds carries
 * positions over into fractions after a handle or the whole line moves, and UpdateMt then reads
 * the fractions to fill the record. Measuring before the fractions are current would therefore
 * describe the old place.
 */
#include "EditImageItemLine.h"

#include "DlgItemFlagProInterface.h"
#include "EditImageGraphicsItem.h"
#include "EditImageGraphicsScene.h"
#include "EditImageShapeDialog.h"
#include "EditImageShapeText.h"
#include "EmissivityRange.h"
#include "QGraphicsItemFlagLine.h"
#include "ShapeGeometry.h"
#include "ShapePainting.h"
#include "ShapeSelection.h"

#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

EditImageItemLine::EditImageItemLine(EditImageGraphicsScene *scene)
    : m_scene(scene)
{
    m_end1.setParentItem(this);
    m_end2.setParentItem(this);
    m_shapePen.setWidth(10);
    // The handles keep this address and read the flag through it; paint refreshes the value.
    m_end1.SetShowFlag(&m_showHandles);
    m_end2.SetShowFlag(&m_showHandles);
    m_number = m_scene ? m_scene->TakeNumber(2) : -1;
    m_label.setParentItem(this);
    // Numbers count from 0 and labels from 1: number 0 shows "Li1", and -1 (no scene or no free
    // number) shows "Li0".
    m_label.setName(QStringLiteral("Li%1").arg(m_number + 1));
    m_label.setPos(QGraphicsItemStaticText::labelOffsetX, -QGraphicsItemStaticText::lineLabelOffsetY);
    MT_LINE &l = m_record.line;
    l.AvgTemper = l.MinTemper = l.MaxTemper = 30.0f;
    startRecord();
}

EditImageItemLine::~EditImageItemLine()
{
    if (m_scene)
        m_scene->GiveBackNumber(2, m_number);
    // The label and handles are members, so they leave the child list before the base destructor,
    // which deletes the children it still finds.
    m_label.setParentItem(nullptr);
    m_end1.setParentItem(nullptr);
    m_end2.setParentItem(nullptr);
}

QRectF EditImageItemLine::spanRect() const
{
    return ShapeGeometry::spanRect(m_end1.pos(), m_end2.pos());
}

QRectF EditImageItemLine::boundingRect() const
{
    // The hit band and the pen reach past the span between the ends: the rectangle holds
    // them, or a level or upright line could be neither painted nor clicked.
    return spanRect().united(shape().boundingRect());
}

QPainterPath EditImageItemLine::shape() const
{
    const QPointF a = m_end1.pos(), b = m_end2.pos();
    // Both ends coincide right after SetStartPos, when the line has no direction yet.
    const bool together = std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
    return ShapeGeometry::lineHitShape(a, b, m_shapePen, together);
}

void EditImageItemLine::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    m_showHandles = handlesShown(option, std::array<const QGraphicsItem *, 2>{&m_end1, &m_end2}) ? 1 : 0;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPointF a = m_end1.pos(), b = m_end2.pos();
    paintOutlined(*painter, m_colour, [&] { painter->drawLine(a, b); });
}

// Collapses the line onto one point. The relative ends are left alone, as in SetEnds, so they must
// be set separately or by a later move.
void EditImageItemLine::SetStartPos(const QPointF &scenePos)
{
    prepareGeometryChange();
    m_placing = true;
    setPos(scenePos);
    m_end1.PlaceQuietly(QPointF(0, 0));
    m_end2.PlaceQuietly(QPointF(0, 0));
    m_placing = false;
    m_label.setPos(QGraphicsItemStaticText::labelOffsetX, -QGraphicsItemStaticText::lineLabelOffsetY);
}

void EditImageItemLine::SetEnds(const QPointF &scene1, const QPointF &scene2)
{
    prepareGeometryChange();
    m_placing = true;
    // The origin moves first because mapFromScene depends on it: without scaling or turning, scene
    // points (100,50) and (160,90) become ends (0,0) and (60,40).
    setPos(scene1);
    m_end1.PlaceQuietly(mapFromScene(scene1));
    m_end2.PlaceQuietly(mapFromScene(scene2));
    m_placing = false;
    m_label.setPos(QGraphicsItemStaticText::labelOffsetX, -QGraphicsItemStaticText::lineLabelOffsetY);
}

void EditImageItemLine::SetRelEnds(const QPointF &end1, const QPointF &end2)
{
    m_end1.SetRelPos(end1);
    m_end2.SetRelPos(end2);
}

void EditImageItemLine::GetRelEnds(QPointF &end1, QPointF &end2) const
{
    end1 = m_end1.GetRelPos();
    end2 = m_end2.GetRelPos();
}

void EditImageItemLine::UpdateRelEnds()
{
    prepareGeometryChange();
    update();
    if (!scene())
        return;
    const QRectF r = scene()->sceneRect();
    // An empty scene rectangle would divide by zero, so the old fractions stay. In an 800 x 600
    // scene an end at (200,150) gets 0.25 and 0.25.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    for (EditImageItemHandle *end : {&m_end1, &m_end2}) {
        const QPointF p = end->scenePos();
        end->SetRelPos(QPointF(p.x() / r.width(), p.y() / r.height()));
    }
}

bool EditImageItemLine::UpdateMt()
{
    EditImageGraphicsItem *picture = m_scene ? m_scene->GetImageItem() : nullptr;
    if (!picture)
        return false;
    const QPointF a = m_end1.GetRelPos(), b = m_end2.GetRelPos();
    const bool ok = picture->LineStats(a.x(), a.y(), b.x(), b.y(), m_record);
    // Number and raw end points are written even if the statistics failed; only a missing picture
    // leaves the record untouched.
    m_record.index = m_number;
    const QPointF ra = picture->ToRawPoint(a.x(), a.y()), rb = picture->ToRawPoint(b.x(), b.y());
    m_record.line.StartPt = {RawCoordinate(ra.x()), RawCoordinate(ra.y())};
    m_record.line.EndPt = {RawCoordinate(rb.x()), RawCoordinate(rb.y())};
    return showRangeValue(*this, ok);
}

void EditImageItemLine::GetLineInfo(LineInfo &info) const
{
    info = EditImageRecordOut(m_record, m_colour);
    info.level = m_level;
}

void EditImageItemLine::SetLineInfo(const LineInfo &info)
{
    EditImageRecordIn(m_record, info, m_scene, 2, m_number, m_colour, m_label, QStringLiteral("Li"));
    m_level = info.level;
}

void EditImageItemLine::EditProperties()
{
    editSettings(*this, 2, [this] { UpdateMt(); });
}

void EditImageItemLine::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    EditImagePopUpShapeMenu(*this, m_scene, event);
}

void EditImageItemLine::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
    EditProperties();
}

QVariant EditImageItemLine::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if ((change == ItemScenePositionHasChanged || change == ItemSelectedHasChanged) && scene()) {
        // Dragging the whole line shifts the ends in the scene though their positions within the
        // line stay the same, so the fractions are derived again here.
        if (change == ItemScenePositionHasChanged && !m_placing)
            UpdateRelEnds();
        scene()->update();
        m_label.setPos(QGraphicsItemStaticText::labelOffsetX, -QGraphicsItemStaticText::lineLabelOffsetY);
    }
    return QGraphicsItem::itemChange(change, value);
}
