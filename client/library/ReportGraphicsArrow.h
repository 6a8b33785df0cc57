#pragma once

#include "HandleArrow.h"

#include <QColor>
#include <QGraphicsItem>
#include <QLineF>
#include <QPen>

// The arrow of a report page: a 2-pixel line with an open head of two 16-pixel strokes at
// its second end. Its geometry is its position plus the positions of its two end grips.
class ReportGraphicsArrow : public QGraphicsItem
{
public:
    enum { Kind = 6 };
    // How far the head strokes and the line's width reach beyond the two ends.
    static constexpr double HeadReach = 17.0;

    ReportGraphicsArrow();
    ~ReportGraphicsArrow() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Kind; }

    void ResetAt(const QPointF &point);
    void SetLine(const QLineF &line);
    QLineF GetLine() const;
    QColor GetColor() const { return m_color; }
    void SetColor(const QColor &color) { m_color = color; }
    void UpdateArrow();

    HandleArrow *FirstHandle() { return &m_first; }
    HandleArrow *SecondHandle() { return &m_second; }
    // The far ends of the two head strokes, in the arrow's coordinates.
    void HeadEnds(QPointF *a, QPointF *b) const;
    bool IsDegenerate() const;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    HandleArrow m_first;
    HandleArrow m_second;
    QPen m_linePen;
    QPen m_shapePen;
    QColor m_color;
};
