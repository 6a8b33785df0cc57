#pragma once

#include "ShapeHandle.h"

#include <QPointF>

#include <cstdint>

// The small square drag handle at a line's ends and a box's or circle's corners. It tells its
// owner when the operator moved it; owners (and the scene) clear `notify` while they move it
// themselves, so their own moves do not report back. It keeps its place relative to the
// picture, so a zoom or a turn puts it back on the same pixel.
class EditImageItemHandle : public ShapeHandle
{
public:
    EditImageItemHandle();
    ~EditImageItemHandle() override;

    void SetShowFlag(const uint8_t *flag) { setShownWhile([flag] { return *flag != 0; }); }
    void SetIndex(int index) { setIndex(index); }
    int GetIndex() const { return index(); }
    void SetRelPos(const QPointF &pos) { m_relX = pos.x(); m_relY = pos.y(); }
    QPointF GetRelPos() const { return QPointF(m_relX, m_relY); }
    static int HandleSize() { return size(); }
    void SetNotify(bool on) { setNotifies(on); }
    // Moves the handle to a point of its parent without telling the parent.
    void PlaceQuietly(const QPointF &parentPos);

protected:
    void moved() override;

private:
    double m_relX = 0.5;
    double m_relY = 0.5;
};
