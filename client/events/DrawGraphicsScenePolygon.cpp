#include "DrawGraphicsScenePolygon.h"

#include "DrawItemPolygon.h"

#include <QGraphicsSceneMouseEvent>
#include <QMenu>

DrawGraphicsScenePolygon::DrawGraphicsScenePolygon(QObject *parent)
    : EventDrawScene(kMaxPolygons, "Event polygons", parent)
{
}

DrawGraphicsScenePolygon::~DrawGraphicsScenePolygon() = default;

void DrawGraphicsScenePolygon::InitContextMenu(QGraphicsView *view)
{
    QAction *remove = nullptr;
    newContextMenu(view, remove);
    connect(remove, &QAction::triggered, this, &DrawGraphicsScenePolygon::DeleteSelect);
}

void DrawGraphicsScenePolygon::ClearAll()
{
    m_currentPolygon = nullptr;
    m_usedNumbers.clear();
    clear();
}

int DrawGraphicsScenePolygon::CountPolygons() const { return countOf<DrawItemPolygon>(); }

DrawItemPolygon *DrawGraphicsScenePolygon::newPolygon(int index)
{
    auto *polygon = new DrawItemPolygon(m_menu, index);
    m_usedNumbers.insert(index);
    polygon->SetColor(QColor(255, 0, 0, 255));
    addItem(polygon);
    return polygon;
}

void DrawGraphicsScenePolygon::FinishPolygon()
{
    if (m_currentPolygon && m_currentPolygon->VertexCount() < 3) {
        m_usedNumbers.remove(m_currentPolygon->Index());
        removeItem(m_currentPolygon);
        delete m_currentPolygon;
    }
    m_currentPolygon = nullptr;
    emit signal_SetToSelect();
}

bool DrawGraphicsScenePolygon::GetAreas(QVector<EventAreaDraw> &list) const
{
    float sx = 0, sy = 0;
    if (!viewToPicture(sx, sy))
        return false;
    list.clear();
    list.resize(kMaxPolygons);
    for (QGraphicsItem *item : items(Qt::DescendingOrder)) {
        auto *polygon = item->type() == DrawItemPolygon::Type ? dynamic_cast<DrawItemPolygon *>(item) : nullptr;
        if (!polygon || polygon->Index() < 0 || polygon->Index() >= kMaxPolygons || polygon->Index() >= list.size())
            continue;
        QList<QPointF> points;
        polygon->ScenePoints(points);
        EventAreaDraw &area = list[polygon->Index()];
        for (const QPointF &p : points)
            area.vertices << QPoint(int(float(p.x()) * sx), int(float(p.y()) * sy));
        area.inUse = true;
    }
    return true;
}

void DrawGraphicsScenePolygon::LoadArea(const EventAreaRecord &area, int videoWidth, int videoHeight, int index)
{
    if (area.pointCount < 3 || area.points.size() < 3 || videoWidth < 1 || videoHeight < 1)
        return;
    float fx = 0, fy = 0;
    if (!numberFree(index) || !pictureToView(videoWidth, videoHeight, fx, fy))
        return;
    const auto toView = [&](const QPoint &p) { return QPointF(fx * float(p.x()), fy * float(p.y())); };
    DrawItemPolygon *polygon = newPolygon(index);
    polygon->AddFirstVertex(toView(area.points[0]));
    m_currentPolygon = polygon;
    for (int i = 1; i < area.pointCount && i < area.points.size() && polygon->VertexCount() < kMaxVertices; ++i)
        polygon->AddVertex(toView(area.points[i]));
    FinishPolygon();
}

void DrawGraphicsScenePolygon::DeleteSelect()
{
    for (QGraphicsItem *item : selectedItems()) {
        auto *polygon = item->type() == DrawItemPolygon::Type ? dynamic_cast<DrawItemPolygon *>(item) : nullptr;
        if (!polygon)
            continue;
        m_usedNumbers.remove(polygon->Index());
        removeItem(polygon);
        delete polygon;
        break;
    }
    m_currentPolygon = nullptr;
    update();
}

void DrawGraphicsScenePolygon::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        FinishPolygon();
        return;
    }
    if (m_currentPolygon) {
        if (m_drawMode) {
            if (m_currentPolygon->VertexCount() > kMaxVertices - 1)
                FinishPolygon(); // the seventh click ends the polygon and adds nothing
            else
                m_currentPolygon->AddVertex(event->scenePos());
        }
    } else if (m_drawMode && CountPolygons() <= kMaxPolygons - 1) {
        const int index = FirstFreeIndex();
        if (index >= 0) {
            m_currentPolygon = newPolygon(index);
            m_currentPolygon->AddFirstVertex(event->scenePos());
        }
    }
    // The vertex just added is the top item under the cursor: a drag right away moves it.
    QGraphicsScene::mousePressEvent(event);
    update();
}

void DrawGraphicsScenePolygon::mouseMoveEvent(QGraphicsSceneMouseEvent *event) { QGraphicsScene::mouseMoveEvent(event); }

void DrawGraphicsScenePolygon::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void DrawGraphicsScenePolygon::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    FinishPolygon();
    QGraphicsScene::mouseDoubleClickEvent(event);
}
