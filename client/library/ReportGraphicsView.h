#pragma once

#include <QGraphicsView>

// The view of the report page: the scene aligned to the top, centred horizontally. A page
// taller than the view opens at its top (the logo and header), not at its middle.
class ReportGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ReportGraphicsView(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shownOnce = false;
};
