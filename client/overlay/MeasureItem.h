#pragma once

#include "MeasureItemState.h"
#include "ShapeItem.h"

class QGraphicsSceneDraw;
class QMenu;

// What the overlay's spots, lines and boxes have alike: their number, colour, label and result
// state, their menu, deletion by key and the properties dialog on a double click.
class MeasureItem : public ShapeItem
{
public:
    // `kind` 0 spot, 1 line, 2 box; `number` -1 takes the next free one.
    MeasureItem(QGraphicsSceneDraw *scene, QMenu *menu, int kind, int number);
    ~MeasureItem() override;

    int number() const { return m_state.number(); }
    void setNumber(int number) { m_state.setNumber(number); }
    void setColor(const QColor &color) { m_state.setColor(color); }
    QColor color() const { return m_state.shownColor(); }
    void setTempUnit(int unit) { m_state.tempUnit = unit; }
    bool hasResult() const { return m_state.hasResult; }
    void setHasResult(bool on) { m_state.hasResult = on; }
    bool isAlarming() const { return m_state.alarming; }
    QGraphicsItemStaticText *label() const { return m_state.label(); }

    // Opens the item's properties dialog without waiting.
    virtual void editProperties() = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

    MeasureItemState m_state;
    QMenu *m_menu;
};
