#include "DrawGraphicsSceneLine.h"

#include "DrawItemLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QMenu>

#include <cmath>

DrawGraphicsSceneLine::DrawGraphicsSceneLine(QObject *parent) : EventDrawScene(kMaxLines, "Event lines", parent) {}

DrawGraphicsSceneLine::~DrawGraphicsSceneLine() = default;

void DrawGraphicsSceneLine::InitContextMenu(QGraphicsView *view)
{
    QAction *remove = nullptr;
    newContextMenu(view, remove);
    m_menu->addSeparator();
    m_actionBoth = m_menu->addAction(tr("A<->B"));
    m_actionAToB = m_menu->addAction(tr("A->B"));
    m_actionBToA = m_menu->addAction(tr("B->A"));
    for (QAction *a : {m_actionBoth, m_actionAToB, m_actionBToA})
        a->setCheckable(true);
    connect(remove, &QAction::triggered, this, &DrawGraphicsSceneLine::DeleteSelect);
    connect(m_actionBoth, &QAction::triggered, this, &DrawGraphicsSceneLine::SelectAB);
    connect(m_actionAToB, &QAction::triggered, this, &DrawGraphicsSceneLine::SelectA2B);
    connect(m_actionBToA, &QAction::triggered, this, &DrawGraphicsSceneLine::SelectB2A);
}

void DrawGraphicsSceneLine::ClearAll()
{
    m_currentLine = nullptr;
    m_usedNumbers.clear();
    clear();
}

int DrawGraphicsSceneLine::CountLines() const { return countOf<DrawItemLine>(); }

bool DrawGraphicsSceneLine::GetAreas(QVector<EventAreaDraw> &list) const
{
    float sx = 0, sy = 0;
    if (!viewToPicture(sx, sy))
        return false;
    list.clear();
    list.resize(kMaxLines);
    for (QGraphicsItem *item : items(Qt::DescendingOrder)) {
        auto *line = item->type() == DrawItemLine::Type ? dynamic_cast<DrawItemLine *>(item) : nullptr;
        if (!line || line->Index() < 0 || line->Index() >= list.size())
            continue;
        QPointF a, b;
        line->EndPoints(a, b);
        EventAreaDraw &area = list[line->Index()];
        for (const QPointF &p : {a, b})
            area.vertices << QPoint(int(float(p.x()) * sx), int(float(p.y()) * sy));
        area.inUse = true;
    }
    return true;
}

void DrawGraphicsSceneLine::LoadArea(const EventAreaRecord &area, int videoWidth, int videoHeight, int index)
{
    if (videoWidth <= 0 || videoHeight <= 0 || area.pointCount != 2 || area.points.size() < 2)
        return;
    float fx = 0, fy = 0;
    if (!numberFree(index) || !pictureToView(videoWidth, videoHeight, fx, fy))
        return;
    auto *line = new DrawItemLine(m_menu, index);
    m_usedNumbers.insert(index);
    line->SetColor(QColor(255, 0, 0, 255));
    addItem(line);
    const QPoint p0 = area.points[0];
    const QPoint p1 = area.points[1];
    line->SetEndPoints(QPointF(fx * float(p0.x()), fy * float(p0.y())), QPointF(fx * float(p1.x()), fy * float(p1.y())));
}

void DrawGraphicsSceneLine::UpdateMenuChecks(int direction)
{
    QAction *actions[] = {m_actionBoth, m_actionAToB, m_actionBToA};
    for (QAction *a : actions)
        if (a)
            a->setChecked(false);
    if (direction >= 0 && direction < 3 && actions[direction])
        actions[direction]->setChecked(true);
}

DrawItemLine *DrawGraphicsSceneLine::firstSelectedLine() const
{
    for (QGraphicsItem *item : selectedItems())
        if (item->type() == DrawItemLine::Type)
            if (auto *line = dynamic_cast<DrawItemLine *>(item))
                return line;
    return nullptr;
}

void DrawGraphicsSceneLine::DeleteSelect()
{
    DrawItemLine *line = firstSelectedLine();
    if (!line)
        return;
    m_usedNumbers.remove(line->Index());
    if (m_currentLine == line)
        m_currentLine = nullptr;
    removeItem(line);
    delete line;
    update();
}

void DrawGraphicsSceneLine::setSelectedDirection(int direction)
{
    if (DrawItemLine *line = firstSelectedLine())
        line->SetDirection(direction);
    update();
}

void DrawGraphicsSceneLine::SelectAB() { setSelectedDirection(DrawItemLine::Both); }
void DrawGraphicsSceneLine::SelectA2B() { setSelectedDirection(DrawItemLine::AToB); }
void DrawGraphicsSceneLine::SelectB2A() { setSelectedDirection(DrawItemLine::BToA); }

void DrawGraphicsSceneLine::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_currentLine = nullptr;
    if (m_drawMode && CountLines() <= kMaxLines - 1) {
        const int index = FirstFreeIndex();
        if (index >= 0) {
            auto *line = new DrawItemLine(m_menu, index);
            m_usedNumbers.insert(index);
            line->SetColor(QColor(255, 0, 0, 255));
            m_currentLine = line;
            addItem(line);
            line->Begin(event->scenePos());
        }
    }
    m_pressPos = event->scenePos();
    // End B of a new line is now the top item under the cursor: the drag moves it.
    QGraphicsScene::mousePressEvent(event);
}

void DrawGraphicsSceneLine::mouseMoveEvent(QGraphicsSceneMouseEvent *event) { QGraphicsScene::mouseMoveEvent(event); }

void DrawGraphicsSceneLine::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    m_releasePos = event->scenePos();
    const bool moved = std::abs(m_releasePos.x() - m_pressPos.x()) >= 1e-12 ||
                       std::abs(m_releasePos.y() - m_pressPos.y()) >= 1e-12;
    if (m_drawMode && !moved && m_currentLine) {
        m_usedNumbers.remove(m_currentLine->Index());
        removeItem(m_currentLine);
        delete m_currentLine;
        m_currentLine = nullptr;
    }
    emit signal_SetToSelect();
}
