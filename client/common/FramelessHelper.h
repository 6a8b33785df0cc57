#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>

class QWidget;
class FramelessWindowData;

// Gives frameless windows back the behaviour of a framed one: dragging by the title strip at
// the top and, where allowed, resizing at the borders with resize cursors and an optional
// rubber-band preview. One event filter per helper watches each registered window.
// The title height and border width are one process-wide setting shared by every window.
class FramelessHelper : public QObject
{
    Q_OBJECT
public:
    explicit FramelessHelper(QObject *parent = nullptr);
    ~FramelessHelper() override;

    void activateOn(QWidget *window);
    void removeFrom(QWidget *window);

    void setMovable(bool movable);
    void setResizable(bool resizable);
    void setRubberBandOnMove(bool on);
    void setRubberBandOnResize(bool on);
    // 0 leaves the value unchanged.
    void setTitleHeight(int height);
    void setBorderWidth(int width);

    bool isMovable() const { return m_movable; }
    bool isResizable() const { return m_resizable; }
    bool rubberBandOnMove() const { return m_rubberBandOnMove; }
    bool rubberBandOnResize() const { return m_rubberBandOnResize; }
    int titleHeight() const;
    int borderWidth() const;

    // Registered windows (tests look at the rubber bands).
    bool isActivatedOn(QWidget *window) const { return m_windows.contains(window); }
    bool hasRubberBand(QWidget *window) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateRubberBands();

    QHash<QWidget *, FramelessWindowData *> m_windows;
    bool m_movable = true;
    bool m_resizable = true;
    bool m_rubberBandOnMove = false;
    bool m_rubberBandOnResize = false;
    friend class FramelessWindowData;
};

// Attaches a helper the way every frameless window of the client does as the last step of
// its constructor: title strip `titleHeight`, movable, not resizable, no rubber bands.
FramelessHelper *attachStandardFramelessHelper(QWidget *window, int titleHeight = 28);
