#pragma once

#include <QGraphicsView>

// The editor's view: keeps the picture centred and fitted to its size.
class EditImageGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit EditImageGraphicsView(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
