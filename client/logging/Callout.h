#pragma once
// The trend chart's tip: a white rounded box with a tail pointing at a sample, drawn inside
// the chart and draggable with the left button.
#include <QFont>
#include <QGraphicsItem>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace QtCharts {
class QChart;
}

class Callout : public QGraphicsItem
{
public:
    explicit Callout(QtCharts::QChart *chart);

    void setText(const QString &text);
    void setAnchor(QPointF point);
    void updateGeometry();
    QString text() const { return m_text; }
    QPointF anchor() const { return m_anchor; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QString m_text;
    QRectF m_textRect;
    QRectF m_rect;
    QPointF m_anchor;
    QFont m_font;
    QtCharts::QChart *m_chart;
};
