// The grab offset of a report box the operator moves with the mouse: the screen distance from
// the box's frame corner to the mouse at the last left-button press. The picture box, the notes
// table and the text box move the same way.
#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

class ReportBoxGrab
{
public:
    // A left-button press stores the offset and accepts the event; true when it did.
    bool press(const QWidget &box, QMouseEvent *event);
    // With the left button held, moves the box under the mouse and accepts the event; true
    // when it moved (the box then tells its scene).
    bool drag(QWidget &box, QMouseEvent *event) const;

private:
    QPoint m_offset; // (0, 0) until the first press
};
