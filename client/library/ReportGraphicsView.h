#pragma once

#include <QGraphicsView>

// The view of the report page: the scene aligned to the top, centred horizontally.
class ReportGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ReportGraphicsView(QWidget *parent = nullptr);
};
