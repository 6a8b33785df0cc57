#pragma once

#include <QListWidget>

// A list widget kept for forms that want a list their pictures can be dragged from; it adds
// nothing to QListWidget.
class QDragListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit QDragListWidget(QWidget *parent = nullptr);
};
