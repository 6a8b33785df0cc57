#pragma once

#include <QGraphicsItem>
#include <QStyle>
#include <QStyleOptionGraphicsItem>

// When an item shows its handles, and what a right click selects.

// An item shows its handles while it or any of its handles is selected (so a handle being
// dragged keeps them all in sight).
template <class Handles>
bool handlesShown(const QStyleOptionGraphicsItem *option, const Handles &handles)
{
    bool shown = option->state & QStyle::State_Selected;
    for (const QGraphicsItem *h : handles)
        shown = shown || h->isSelected();
    return shown;
}

// Selects the item alone, as a right click on it does before its menu opens.
void selectAlone(QGraphicsItem &item);
