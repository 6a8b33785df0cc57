#pragma once

#include <QGraphicsItem>
#include <QPointF>

#include <cstdint>

// The small square drag handle at a line's ends and a box's or circle's corners. It tells its
// owner when the operator moved it; owners (and the scene) clear `notify` while they move it
// themselves, so their own moves do not report back.
class EditImageItemHandle : public QGraphicsItem
{
public:
    EditImageItemHandle();
    ~EditImageItemHandle() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 5; }

    void SetShowFlag(const uint8_t *flag) { m_showFlag = flag; }
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    void SetRelPos(const QPointF &pos) { m_relX = pos.x(); m_relY = pos.y(); }
    QPointF GetRelPos() const { return QPointF(m_relX, m_relY); }
    static int HandleSize() { return 11; }
    void SetNotify(bool on) { m_notify = on ? 1 : 0; }
    bool notifies() const { return m_notify != 0; }
    // Moves the handle to a point of its parent without telling the parent.
    void PlaceQuietly(const QPointF &parentPos);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    const uint8_t *m_showFlag = nullptr;
    int m_index = 0;
    uint8_t m_notify = 1;
    double m_relX = 0.5;
    double m_relY = 0.5;
};
