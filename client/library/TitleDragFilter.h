#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Lets a frameless window be moved by dragging its title strip (the top titleHeight
// pixels). A small stand-in used until the shared frameless-window helper is wired in.
class TitleDragFilter : public QObject
{
    Q_OBJECT
public:
    TitleDragFilter(QWidget *window, int titleHeight);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    int m_titleHeight;
    bool m_dragging = false;
    QPoint m_offset;
};
