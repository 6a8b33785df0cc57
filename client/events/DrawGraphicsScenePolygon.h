#pragma once

#include "EventAreaConfig.h"
#include "EventAreaSource.h"
#include "EventDrawScene.h"

class DrawItemPolygon;
class QGraphicsView;


// The scene of a polygon page (regional invasion, polygon motion detection): up to five
// polygons of three to six vertices, drawn by clicking the vertices and ended by a right
// click, a double click or the seventh click. Scene coordinates are the view's pixels; the
// areas handed out and taken in are pixels of the camera's picture. GUI thread only.
class DrawGraphicsScenePolygon : public EventDrawScene
{
    Q_OBJECT
public:
    static constexpr int kMaxPolygons = 5;
    static constexpr int kMaxVertices = 6;

    explicit DrawGraphicsScenePolygon(QObject *parent = nullptr);
    ~DrawGraphicsScenePolygon() override;

    void InitContextMenu(QGraphicsView *view);
    void ClearAll();
    int CountPolygons() const;
    // Ends the polygon being drawn; one with fewer than three vertices goes.
    void FinishPolygon();
    DrawItemPolygon *CurrentPolygon() const { return m_currentPolygon; }
    // Five records in picture pixels truncated toward zero; false, with the list untouched,
    // without a view or without any picture size to scale to.
    bool GetAreas(QVector<EventAreaDraw> &list) const;
    // Draws a polygon the camera reports: at least three points (six at most are drawn) and a
    // known video size, which then becomes the scene's picture size.
    void LoadArea(const EventAreaRecord &area, int videoWidth, int videoHeight, int index);

public slots:
    void DeleteSelect();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    DrawItemPolygon *newPolygon(int index);

    DrawItemPolygon *m_currentPolygon = nullptr;
};
