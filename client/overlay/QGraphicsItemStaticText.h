#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QPen>
#include <QString>

// The two-line label beside a measurement item: its name and, once known, its value.
class QGraphicsItemStaticText : public QGraphicsItem
{
public:
    static constexpr int labelOffsetX = 20;
    static constexpr int lineLabelOffsetY = 10;
    static constexpr int boxLabelOffsetY = 10;

    QGraphicsItemStaticText();

    void setName(const QString &name);
    QString name() const { return m_name; }
    void setValueText(const QString &text);
    QString valueText() const { return m_valueText; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setOutline(bool outlined);
    // The text as painted: name and value on two lines, or the name on the second line.
    QString composedText() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 5; }

private:
    // Keeps the bounding rectangle as wide as the text (a name longer than the standard
    // width, such as the black-body spot's, was cut off at the edge).
    void updateWidth();

    QString m_shownText;
    QString m_name = QStringLiteral("XXX");
    QPen m_pen;
    QString m_valueText;
    QColor m_color = QColor(255, 255, 255, 255);
    QFont m_font;
    bool m_outlined = false;
    qreal m_width = 60;
};
