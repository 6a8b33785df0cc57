#pragma once

#include <QWidget>

// A dragged handle of the palette range bar: every move step asks its owner for the target
// (WillMoveTo, answered through setMoveTarget on a direct connection), moves there and reports
// the step (EndMove with the handle's type: 0 left, 1 centre, 2 right).
class PaletteRangeHandle : public QWidget
{
    Q_OBJECT
public:
    explicit PaletteRangeHandle(QWidget *parent = nullptr);

    void setHandleType(int type) { m_type = type; }
    int handleType() const { return m_type; }
    void setMoveTarget(int x) { m_target = x; }

signals:
    void WillMoveTo(int x);
    void EndMove(int type);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_pressX = 0;
    int m_pressY = 0;
    int m_type = 0;
    int m_target = 0;
};
