#include "DrawItemFlagHandle.h"

#include "DrawItemLine.h"
#include "DrawItemPolygon.h"

DrawItemFlagHandle::DrawItemFlagHandle(QGraphicsItem *parent) : ShapeHandle(Type, false, parent) {}

DrawItemFlagHandle::~DrawItemFlagHandle() = default;

void DrawItemFlagHandle::moved()
{
    if (auto *line = dynamic_cast<DrawItemLine *>(parentItem()))
        line->UpdateLabels();
    else if (auto *polygon = dynamic_cast<DrawItemPolygon *>(parentItem()))
        polygon->VertexMoved();
}
