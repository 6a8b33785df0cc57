#pragma once

#include "ShapeHandle.h"

// The drag handle of a line end or a box or circle corner: shows itself while its owner is
// selected, tells its owner before it moves, and makes the owner send itself on release.
class QGraphicsItemFlagHandle : public ShapeHandle
{
public:
    QGraphicsItemFlagHandle();

    void setRole(int role) { setIndex(role); }
    int role() const { return index(); }
    void setVisibleFlag(const bool *flag) { setShownWhile([flag] { return *flag; }); }
    void setNotify(bool on) { setNotifies(on); }
    bool notify() const { return notifies(); }
    // Moves the handle without telling its owner.
    void setPosQuietly(const QPointF &pos) { placeQuietly(pos); }
    static int handleSize() { return size(); }

protected:
    void moving(const QPointF &next) override;
    void released() override;
};
