#pragma once

#include <QWidget>

namespace Ui {
class widgetTwoHandles;
}

// Which handle of a palette range bar moved: only tells the owner which one.
enum HandleType : int { HandleLeft = 0, HandleCentre = 1, HandleRight = 2 };
Q_DECLARE_METATYPE(HandleType)

// A painted handle dragged sideways with the left button. Each move step announces the x it
// wants (WillMoveTo); a receiver connected directly may correct it with setMoveTarget before
// the handle moves there; then EndMove reports the handle's type.
class widgetTwoHandles : public QWidget
{
    Q_OBJECT
public:
    explicit widgetTwoHandles(QWidget *parent = nullptr);
    ~widgetTwoHandles() override;

    void setHandleType(HandleType type) { m_handleType = type; }
    HandleType handleType() const { return m_handleType; }
    // Only meaningful inside a slot connected to WillMoveTo.
    void setMoveTarget(int x) { m_moveTarget = x; }

signals:
    void WillMoveTo(int x);
    void EndMove(HandleType type);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Ui::widgetTwoHandles *ui;
    int m_pressOffsetX = 0;
    int m_pressOffsetY = 0;
    HandleType m_handleType = HandleLeft;
    int m_moveTarget = 0;
};
