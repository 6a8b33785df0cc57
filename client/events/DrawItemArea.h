#pragma once

#include "ShapeItem.h"

#include <QColor>
#include <QMenu>
#include <QPen>
#include <QPointer>

// What the event areas' lines and polygons have alike: their number, colour, menu and the
// highlight their handles show with.
class DrawItemArea : public ShapeItem
{
public:
    DrawItemArea(QMenu *menu, int index);
    ~DrawItemArea() override;

    void SetColor(const QColor &color) { m_color = color; }
    int Index() const { return m_index; }

protected:
    QPointer<QMenu> m_menu;
    int m_index;
    bool m_highlighted = false;
    QPen m_linePen;
    QColor m_color{255, 70, 72, 255};
};
