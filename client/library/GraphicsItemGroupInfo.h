#pragma once

#include <QGraphicsItem>
#include <QPixmap>
#include <QString>

// A header strip (2000 x 22) over a group of thumbnail cells: a background picture and a text.
class GraphicsItemGroupInfo : public QGraphicsItem
{
public:
    explicit GraphicsItemGroupInfo(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 1; }

    QString Text() const { return m_text; }
    bool HasStripPicture() const { return !m_strip.isNull(); }

private:
    QPixmap m_strip;
    QString m_text;
};
