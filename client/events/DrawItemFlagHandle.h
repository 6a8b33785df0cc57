#pragma once

#include "ShapeHandle.h"

// A draggable point: an end of a cross-border line or a vertex of a polygon. It is drawn
// only while its owner is highlighted or it is selected itself.
class DrawItemFlagHandle : public ShapeHandle
{
public:
    enum { Type = 4 };

    explicit DrawItemFlagHandle(QGraphicsItem *parent = nullptr);
    ~DrawItemFlagHandle() override;

    // The owner's highlighted flag (not owned); none: the handle draws its own outline.
    void SetOwnerFlag(const bool *flag) { setShownWhile([flag] { return *flag; }); }
    int Index() const { return index(); }
    void SetIndex(int index) { setIndex(index); }

protected:
    void moved() override;
};
