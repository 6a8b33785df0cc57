#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QPen>
#include <QString>

// A small text badge on a dark half-transparent plate: a line's name and its A and B sides.
class DrawItemFlagText : public QGraphicsItem
{
public:
    enum { Type = 1 };

    explicit DrawItemFlagText(QGraphicsItem *parent = nullptr);
    ~DrawItemFlagText() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    void SetText(const QString &text);
    QString Text() const { return m_text; }

private:
    QColor m_color{255, 255, 255, 255};
    QFont m_font;
    QPen m_pen;
    QString m_text = QStringLiteral("XXX");
};
