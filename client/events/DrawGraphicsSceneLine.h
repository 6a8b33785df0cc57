#pragma once

#include "EventAreaConfig.h"
#include "EventAreaSource.h"
#include "EventDrawScene.h"

class DrawItemLine;
class QAction;
class QGraphicsView;


// The cross-border page's scene: up to five lines drawn by press, drag and release over a
// frame of the camera's video, with a context menu to delete a line or set its direction.
// Scene coordinates are the view's pixels; the areas handed out and taken in are pixels of
// the camera's picture. GUI thread only.
class DrawGraphicsSceneLine : public EventDrawScene
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 5;

    explicit DrawGraphicsSceneLine(QObject *parent = nullptr);
    ~DrawGraphicsSceneLine() override;

    // The menu belongs to the view widget.
    void InitContextMenu(QGraphicsView *view);
    void ClearAll();
    int CountLines() const;
    // Five records, one per line number, in picture pixels truncated toward zero. False, with
    // the list untouched, without a view or without any picture size to scale to.
    bool GetAreas(QVector<EventAreaDraw> &list) const;
    // Draws a line the camera reports: exactly two points and a known video size, which then
    // becomes the scene's picture size.
    void LoadArea(const EventAreaRecord &area, int videoWidth, int videoHeight, int index);
    void UpdateMenuChecks(int direction);

public slots:
    void DeleteSelect();
    void SelectAB();
    void SelectA2B();
    void SelectB2A();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    DrawItemLine *firstSelectedLine() const;
    void setSelectedDirection(int direction);

    QPointF m_pressPos;
    QPointF m_releasePos;
    DrawItemLine *m_currentLine = nullptr;
    QAction *m_actionBoth = nullptr;
    QAction *m_actionAToB = nullptr;
    QAction *m_actionBToA = nullptr;
};
