/*
 * Turns mouse clicks into polygons and converts them between view pixels and the camera's picture
 * pixels. In draw mode a left click starts a polygon or adds a vertex to the open one,
 * m_currentPolygon; another button, a double click or a click past the vertex limit closes it.
 * Each polygon's number is held in m_usedNumbers and picks its slot in the list GetAreas fills, so
 * creating and deleting polygons must keep that set in step. LoadArea builds the camera's polygons
 * through the same steps.
 */
#include "DrawGraphicsScenePolygon.h"

#include "DrawItemPolygon.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>

DrawGraphicsScenePolygon::DrawGraphicsScenePolygon(QObject *parent) : QGraphicsScene(parent) {}

DrawGraphicsScenePolygon::~DrawGraphicsScenePolygon() = default;

// newPolygon hands the current menu to each polygon, so call this before any is drawn.
void DrawGraphicsScenePolygon::InitContextMenu(QGraphicsView *view)
{
    delete m_menu;
    m_menu = new QMenu(view);
    m_menu->setStyleSheet(QString::fromLatin1(EventScenePicture::MenuStyle()));
    QAction *remove = m_menu->addAction(tr("Delete"));
    connect(remove, &QAction::triggered, this, &DrawGraphicsScenePolygon::DeleteSelect);
}

void DrawGraphicsScenePolygon::SetBackground(const cv::Mat &frame) { m_picture.SetFrameSize(frame.cols, frame.rows); }

void DrawGraphicsScenePolygon::ClearAll()
{
    // Forgotten first: clear() deletes the items, and the pointer would dangle.
    m_currentPolygon = nullptr;
    m_usedNumbers.clear();
    clear();
}

int DrawGraphicsScenePolygon::CountPolygons() const
{
    int n = 0;
    for (QGraphicsItem *item : items())
        n += item->type() == DrawItemPolygon::Type && dynamic_cast<DrawItemPolygon *>(item);
    return n;
}

// Gives the lowest free number, so a deleted polygon's slot is used again; -1 when all are taken.
int DrawGraphicsScenePolygon::FirstFreeIndex() const
{
    for (int i = 0; i < kMaxPolygons; ++i)
        if (!m_usedNumbers.contains(i))
            return i;
    return -1;
}

DrawItemPolygon *DrawGraphicsScenePolygon::newPolygon(int index)
{
    auto *polygon = new DrawItemPolygon(m_menu, index);
    m_usedNumbers.insert(index);
    polygon->SetColor(QColor(255, 0, 0, 255));
    addItem(polygon);
    return polygon;
}

// Ends the open polygon. One with fewer than three vertices encloses no area, so it is deleted and
// its number freed. The signal goes out even when no polygon was open.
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
    QGraphicsView *view = EventScenePicture::FirstView(this);
    if (!view)
        return false;
    const QSizeF picture = m_picture.Size();
    const QRect geometry = view->geometry();
    // Checked before the list is cleared, so a caller keeps its old areas on failure.
    if (picture.isEmpty() || geometry.width() <= 0 || geometry.height() <= 0) {
        qWarning() << "Event polygons: the picture size is not known; no areas taken";
        return false;
    }
    list.clear();
    list.resize(kMaxPolygons);
    // Picture pixels per view pixel: a 1920-wide picture in a 960-wide view gives 2, so x = 100.7
    // becomes 201.4 and is stored as 201.
    const float sx = float(picture.width()) / float(geometry.width());
    const float sy = float(picture.height()) / float(geometry.height());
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
    if (index < 0 || index >= kMaxPolygons || m_usedNumbers.contains(index)) {
        qWarning() << "Event polygons: polygon number" << index + 1 << "is not free; the camera's polygon is not drawn";
        return;
    }
    QGraphicsView *view = EventScenePicture::FirstView(this);
    if (!view)
        return;
    m_picture.SetVideoSize(videoWidth, videoHeight);
    // The inverse of the scaling in GetAreas: 1920 video pixels in a 960-wide view give 0.5, so x
    // = 400 is drawn at 200.
    const float fx = float(view->geometry().width()) / float(videoWidth);
    const float fy = float(view->geometry().height()) / float(videoHeight);
    const auto toView = [&](const QPoint &p) { return QPointF(fx * float(p.x()), fy * float(p.y())); };
    DrawItemPolygon *polygon = newPolygon(index);
    polygon->AddFirstVertex(toView(area.points[0]));
    m_currentPolygon = polygon;
    // Stops at the shortest of the stated count, the points present and the vertex limit.
    for (int i = 1; i < area.pointCount && i < area.points.size() && polygon->VertexCount() < kMaxVertices; ++i)
        polygon->AddVertex(toView(area.points[i]));
    FinishPolygon();
}

// Deletes only the first selected polygon; selected items of other kinds, such as vertex handles,
// are passed over.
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
        // The base class does not see this press, so the selection stays as it is.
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

// Qt reports the second press of a double click here and not as a press, so it closes the polygon
// without adding a vertex.
void DrawGraphicsScenePolygon::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    FinishPolygon();
    QGraphicsScene::mouseDoubleClickEvent(event);
}
