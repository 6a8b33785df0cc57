#pragma once

#include "DrawItemArea.h"

#include <QColor>
#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QMenu>
#include <QPointer>
#include <QString>

class DrawItemFlagHandle;


// A regional-invasion or motion polygon: its vertices are draggable handles, it is closed
// back to the first vertex and shows its number in the middle.
class DrawItemPolygon : public DrawItemArea
{
public:
    enum { Type = 2 };

    DrawItemPolygon(QMenu *menu, int index);
    ~DrawItemPolygon() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    int VertexCount() const { return m_vertices.size(); }
    bool IsComplete() const { return m_vertices.size() > 2; }
    void AddFirstVertex(const QPointF &scenePoint);
    void AddVertex(const QPointF &scenePoint);
    void ScenePoints(QList<QPointF> &points) const;
    DrawItemFlagHandle *Vertex(int i) const { return m_vertices.value(i); }
    // A vertex was dragged: the outline's extent changes with it.
    void VertexMoved() { prepareGeometryChange(); }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    DrawItemFlagHandle *newVertex();

    QList<DrawItemFlagHandle *> m_vertices;
    QString m_numberText;
};
