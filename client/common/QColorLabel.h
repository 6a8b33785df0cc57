#pragma once

#include <QColor>
#include <QLabel>

// A label that shows a colour as a 90 x 20 swatch.
class QColorLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QColorLabel(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

private:
    QColor m_color {255, 255, 255, 255};
};
