#pragma once

#include "EventAreaConfig.h"
#include "EventAreaSource.h"
#include "EventScenePicture.h"

#include <QGraphicsScene>
#include <QMenu>
#include <QPointer>
#include <QSet>

#include <opencv2/core.hpp>

class DrawItemLine;
class QAction;
class QGraphicsView;


// The cross-border page's scene: up to five lines drawn by press, drag and release over a
// frame of the camera's video, with a context menu to delete a line or set its direction.
// Scene coordinates are the view's pixels; the areas handed out and taken in are pixels of
// the camera's picture. GUI thread only.
class DrawGraphicsSceneLine : public QGraphicsScene
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 5;

    explicit DrawGraphicsSceneLine(QObject *parent = nullptr);
    ~DrawGraphicsSceneLine() override;

    // The menu belongs to the view widget.
    void InitContextMenu(QGraphicsView *view);
    QMenu *ContextMenu() const { return m_menu; }
    void SetSelectMode() { m_drawMode = false; }
    void SetDrawMode() { m_drawMode = true; }
    bool IsDrawMode() const { return m_drawMode; }
    // Only the frame's size is kept: it is the picture when the video size is not known.
    void SetBackground(const cv::Mat &frame);
    void SetVideoSize(int width, int height) { m_picture.SetVideoSize(width, height); }
    void ClearAll();
    int CountLines() const;
    int FirstFreeIndex() const;
    // Five records, one per line number, in picture pixels truncated toward zero. False, with
    // the list untouched, without a view or without any picture size to scale to.
    bool GetAreas(QVector<EventAreaDraw> &list) const;
    // Draws a line the camera reports: exactly two points and a known video size, which then
    // becomes the scene's picture size.
    void LoadArea(const EventAreaRecord &area, int videoWidth, int videoHeight, int index);
    void UpdateMenuChecks(int direction);
    // Called before the page's areas are saved; nothing to prepare.
    void PrepareSave() {}

public slots:
    void DeleteSelect();
    void SelectAB();
    void SelectA2B();
    void SelectB2A();

signals:
    void signal_SetToSelect();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    DrawItemLine *firstSelectedLine() const;
    void setSelectedDirection(int direction);

    QPointF m_pressPos;
    QPointF m_releasePos;
    DrawItemLine *m_currentLine = nullptr;
    bool m_drawMode = true;
    EventScenePicture m_picture;
    QPointer<QMenu> m_menu;
    QAction *m_actionBoth = nullptr;
    QAction *m_actionAToB = nullptr;
    QAction *m_actionBToA = nullptr;
    QSet<int> m_usedNumbers;
};
