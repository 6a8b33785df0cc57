#pragma once

#include <QGraphicsView>

// The measurement view of an overlay: on a resize it rescales the scene's items to the new size.
class QGraphicsViewDraw : public QGraphicsView
{
    Q_OBJECT
public:
    explicit QGraphicsViewDraw(QWidget *parent = nullptr);

public slots:
    void slot_AfterResize();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
