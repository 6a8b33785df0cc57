/*
 * Draws, labels and measures one upright box on the editor's picture. Measuring takes the box's
 * relative region, has the picture item fill the record with its statistics, adds the corners in
 * raw-frame coordinates and hands the outcome to the label. Accepting the properties dialog
 * measures again. The box number comes from the scene on construction and goes back to it on
 * destruction.
 */
#include "EditImageItemRect.h"

#include "DlgItemFlagProInterface.h"
#include "EditImageGraphicsItem.h"
#include "EditImageGraphicsScene.h"
#include "EditImageShapeDialog.h"
#include "EditImageShapeText.h"
#include "EmissivityRange.h"
#include "ShapePainting.h"

#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

EditImageItemRect::EditImageItemRect(EditImageGraphicsScene *scene)
    : m_scene(scene)
{
    // Numbers count from 0 and labels from 1: number 0 reads "Bx1". Without a scene the number is
    // -1.
    m_number = m_scene ? m_scene->TakeNumber(3) : -1;
    m_label.setParentItem(this);
    m_label.setName(QStringLiteral("Bx%1").arg(m_number + 1));
    MT_RECT &b = m_record.box;
    b.AvgTemper = b.MinTemper = b.MaxTemper = 30.0f;
    startRecord();
}

EditImageItemRect::~EditImageItemRect()
{
    if (m_scene)
        m_scene->GiveBackNumber(3, m_number);
    // The label is a member, not a heap child, so it must not be left for the item to delete.
    m_label.setParentItem(nullptr);
}

void EditImageItemRect::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    showHandlesWhile(option);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    paintOutlined(*painter, m_colour, [&] { painter->drawRect(m_rect); });
}

void EditImageItemRect::spanChanged()
{
    m_label.setPos(m_rect.x() + QGraphicsItemStaticText::labelOffsetX,
                   m_rect.y() - QGraphicsItemStaticText::boxLabelOffsetY);
}

bool EditImageItemRect::UpdateMt()
{
    EditImageGraphicsItem *picture = m_scene ? m_scene->GetImageItem() : nullptr;
    if (!picture)
        return false;
    const QRectF region = m_corners.RelBounds();
    const bool ok = picture->RectStats(region.x(), region.y(), region.width(), region.height(), m_record);
    m_record.index = m_number;
    // The corners follow only a successful measurement; after a failed one they keep their
    // previous values, while the index is refreshed either way.
    if (ok) {
        const QPointF tl = picture->ToRawEdge(region.x(), region.y());
        const QPointF br = picture->ToRawEdge(region.x() + region.width(), region.y() + region.height());
        m_record.box.TopLeft = {RawCoordinate(tl.x()), RawCoordinate(tl.y())};
        m_record.box.DownRight = {RawCoordinate(br.x()), RawCoordinate(br.y())};
    }
    return showRangeValue(*this, ok);
}

void EditImageItemRect::GetRectInfo(RectInfo &info) const
{
    info = EditImageRecordOut(m_record, m_colour);
    info.level = m_level;
}

void EditImageItemRect::SetRectInfo(const RectInfo &info)
{
    EditImageRecordIn(m_record, info, m_scene, 3, m_number, m_colour, m_label, QStringLiteral("Bx"));
    m_level = info.level;
}

void EditImageItemRect::EditProperties()
{
    editSettings(*this, 3, [this] { UpdateMt(); });
}

void EditImageItemRect::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    EditImagePopUpShapeMenu(*this, m_scene, event);
}

void EditImageItemRect::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
    EditProperties();
}
