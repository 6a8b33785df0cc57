#include "EditImageGraphicsScene.h"

#include "EditImageGraphicsItem.h"
#include "EditImageItemPoint.h"
#include "WidgetEditImage.h"

#include <QAction>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kLastNumber = 9999;
constexpr double kZoomStep = 0.1;
constexpr double kSmallestScale = 0.1;
} // namespace

EditImageGraphicsScene::EditImageGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    m_picture = new EditImageGraphicsItem;
    addItem(m_picture);
}

EditImageGraphicsScene::~EditImageGraphicsScene()
{
    // Spots give their numbers back to this scene while they go.
    RemoveMtItems();
}

void EditImageGraphicsScene::CreateContextMenu(QWidget *parent)
{
    if (m_itemMenu)
        return;
    m_actionDelete = new QAction(tr("Delete"), this);
    m_actionEdit = new QAction(tr("Edit"), this);
    m_actionDeleteAll = new QAction(tr("Delete All"), this);
    connect(m_actionDelete, &QAction::triggered, this, &EditImageGraphicsScene::deleteCurItem);
    connect(m_actionEdit, &QAction::triggered, this, &EditImageGraphicsScene::editCurItem);
    connect(m_actionDeleteAll, &QAction::triggered, this, &EditImageGraphicsScene::deleteAllItem);
    m_itemMenu = new QMenu(parent);
    m_itemMenu->addAction(m_actionEdit);
    m_itemMenu->addAction(m_actionDelete);
    m_backgroundMenu = new QMenu(parent);
    m_backgroundMenu->addAction(m_actionDeleteAll);
}

JpgPlusImg *EditImageGraphicsScene::GetJpgPlusImg() const
{
    return m_picture ? m_picture->image() : nullptr;
}

QList<EditImageItemPoint *> EditImageGraphicsScene::spots() const
{
    QList<EditImageItemPoint *> out;
    for (QGraphicsItem *item : items(Qt::AscendingOrder))
        if (item->type() == 1)
            out << static_cast<EditImageItemPoint *>(item);
    std::sort(out.begin(), out.end(), [](auto *a, auto *b) { return a->number() < b->number(); });
    return out;
}

int EditImageGraphicsScene::TakeNumber(int kind)
{
    if (kind != 1)
        return -1;
    for (int n = 0; n <= kLastNumber; ++n)
        if (!m_spotNumbers.count(n)) {
            m_spotNumbers.insert(n);
            return n;
        }
    return -1;
}

void EditImageGraphicsScene::GiveBackNumber(int kind, int number)
{
    if (kind == 1 && number >= 0)
        m_spotNumbers.erase(number);
}

bool EditImageGraphicsScene::ClaimNumber(int kind, int current, int wanted)
{
    if (kind != 1 || wanted < 0 || wanted > kLastNumber)
        return false;
    if (wanted == current)
        return true;
    if (m_spotNumbers.count(wanted))
        return false;
    GiveBackNumber(kind, current);
    m_spotNumbers.insert(wanted);
    return true;
}

void EditImageGraphicsScene::RemoveMtItems()
{
    const auto list = spots();
    for (EditImageItemPoint *spot : list) {
        removeItem(spot);
        delete spot;
    }
}

EditImageItemPoint *EditImageGraphicsScene::AddSpotAt(const QPointF &scenePos)
{
    auto *spot = new EditImageItemPoint(this);
    if (m_picture) {
        const MT_IMG_INFO info = m_picture->image()->GetImageParams();
        spot->SetLocalParams(int(std::lround(double(info.stMtPara.Emissivity) * 1000.0)), info.stMtPara.BKTemper,
                             int(info.stMtPara.ObjDistX10));
    }
    addItem(spot);
    spot->setPos(scenePos);
    const QRectF r = sceneRect();
    if (r.width() > 0 && r.height() > 0)
        spot->SetRelPos(scenePos.x() / r.width(), scenePos.y() / r.height());
    spot->UpdateMt();
    return spot;
}

void EditImageGraphicsScene::recreateShapes()
{
    JpgPlusImg *image = GetJpgPlusImg();
    if (!image)
        return;
    int w = 0, h = 0;
    image->GetSize(&w, &h);
    if (w <= 0 || h <= 0)
        return;
    PointInfoList records = image->Spots();
    std::stable_sort(records.begin(), records.end(),
                     [](const PointInfo &a, const PointInfo &b) { return a.index < b.index; });
    for (const PointInfo &record : records) {
        auto *spot = new EditImageItemPoint(this);
        spot->SetPointInfo(record);
        // A record without an emissivity (0, or above 1) cannot be measured; it takes the
        // picture's own parameters instead of showing a meaningless value.
        if (record.spot.EmissX1000 == 0 || record.spot.EmissX1000 > 1000) {
            const MT_IMG_INFO info = image->GetImageParams();
            spot->SetLocalParams(int(std::lround(double(info.stMtPara.Emissivity) * 1000.0)), info.stMtPara.BKTemper,
                                 int(info.stMtPara.ObjDistX10));
        }
        spot->SetRelPos(double(record.spot.stPt.x) / w, double(record.spot.stPt.y) / h);
        addItem(spot);
    }
    RelayoutItems();
    for (EditImageItemPoint *spot : spots())
        spot->UpdateMt();
}

bool EditImageGraphicsScene::LoadFile(const QString &path)
{
    if (!m_picture || !m_picture->ReadFile(path))
        return false;
    m_rotateCount = 0;
    recreateShapes();
    if (m_dialog)
        m_dialog->ShowImageData(GetJpgPlusImg());
    return true;
}

void EditImageGraphicsScene::SetJpgPlusImg(const JpgPlusImg &image)
{
    if (!m_picture)
        return;
    m_picture->SetJpgPlusImg(image);
    m_rotateCount = 0;
    recreateShapes();
    if (m_dialog)
        m_dialog->ShowImageData(GetJpgPlusImg());
}

void EditImageGraphicsScene::SetPalette(int index)
{
    if (m_picture)
        m_picture->SetPalette(index);
}

void EditImageGraphicsScene::SetEmissivity(float emissivity)
{
    if (!m_picture)
        return;
    m_picture->image()->SetEmissivity(emissivity);
    const auto e = uint16_t(std::lround(double(emissivity) * 1000.0));
    for (EditImageItemPoint *spot : spots())
        spot->SetEmissivity(e);
}

void EditImageGraphicsScene::SetBackgroundTemper(float celsius)
{
    if (!m_picture)
        return;
    m_picture->image()->SetBackgroundTemper(celsius);
    for (EditImageItemPoint *spot : spots())
        spot->SetBackgroundTemper(celsius);
}

void EditImageGraphicsScene::SetDistant(int distX10)
{
    if (!m_picture)
        return;
    m_picture->image()->SetDistant(distX10);
    for (EditImageItemPoint *spot : spots())
        spot->SetDistant(distX10);
}

void EditImageGraphicsScene::FitToView(int width, int height)
{
    if (!m_picture)
        return;
    m_picture->FitToView(width, height);
    RelayoutItems();
}

void EditImageGraphicsScene::RelayoutItems()
{
    if (!m_picture)
        return;
    const QRectF r = m_picture->mapRectToScene(m_picture->boundingRect());
    setSceneRect(r);
    for (EditImageItemPoint *spot : spots()) {
        const QPointF rel = spot->GetRelPos();
        spot->setPos(rel.x() * r.width(), rel.y() * r.height());
    }
    update();
}

void EditImageGraphicsScene::GatherMtObjects(PointInfoList &points, LineInfoList &lines, RectInfoList &rects)
{
    points.clear();
    lines.clear();
    rects.clear();
    // Every spot is kept, also one whose measurement fails (it is still saved).
    for (EditImageItemPoint *spot : spots()) {
        spot->UpdateMt();
        PointInfo info;
        spot->GetPointInfo(info);
        points << info;
    }
}

bool EditImageGraphicsScene::SaveToFile(int fileMode)
{
    if (!m_picture || !m_dialog)
        return false;
    PointInfoList points;
    LineInfoList lines;
    RectInfoList rects;
    GatherMtObjects(points, lines, rects);
    m_picture->SetMtObjects(points, lines, rects);
    m_picture->SetNote(m_dialog->RemarkText());
    m_picture->SetInfoPairs(m_dialog->InfoPairsText());
    return m_picture->SaveFile(fileMode);
}

void EditImageGraphicsScene::slot_zoomIn()
{
    if (!m_picture)
        return;
    m_picture->setScale(m_picture->scale() + kZoomStep);
    RelayoutItems();
}

void EditImageGraphicsScene::slot_zoomOut()
{
    if (!m_picture)
        return;
    const double next = m_picture->scale() - kZoomStep;
    if (next < kSmallestScale)
        return;
    m_picture->setScale(next);
    RelayoutItems();
}

void EditImageGraphicsScene::rotateShapes(bool clockwise)
{
    for (EditImageItemPoint *spot : spots()) {
        const QPointF p = spot->GetRelPos();
        if (clockwise)
            spot->SetRelPos(1.0 - p.y(), p.x());
        else
            spot->SetRelPos(p.y(), 1.0 - p.x());
    }
}

void EditImageGraphicsScene::slot_rotateLeft()
{
    if (!m_picture)
        return;
    m_picture->Rotate90(true);
    rotateShapes(false);
    m_rotateCount = (m_rotateCount + 3) % 4;
    RelayoutItems();
    for (EditImageItemPoint *spot : spots())
        spot->UpdateMt();
}

void EditImageGraphicsScene::slot_rotateRight()
{
    if (!m_picture)
        return;
    m_picture->Rotate90(false);
    rotateShapes(true);
    m_rotateCount = (m_rotateCount + 1) % 4;
    RelayoutItems();
    for (EditImageItemPoint *spot : spots())
        spot->UpdateMt();
}

void EditImageGraphicsScene::deleteCurItem()
{
    const auto selected = selectedItems();
    for (QGraphicsItem *item : selected)
        if (item->type() == 1) {
            removeItem(item);
            delete item;
        }
}

void EditImageGraphicsScene::deleteAllItem()
{
    RemoveMtItems();
}

void EditImageGraphicsScene::editCurItem()
{
    const auto selected = selectedItems();
    for (QGraphicsItem *item : selected)
        if (item->type() == 1) {
            static_cast<EditImageItemPoint *>(item)->EditProperties();
            return;
        }
}

void EditImageGraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QGraphicsItem *item = itemAt(event->scenePos(), QTransform());
    if (item && item->type() == 5)
        item = item->parentItem();
    if (item && item->type() == 1) {
        QGraphicsScene::contextMenuEvent(event);
        return;
    }
    if (m_backgroundMenu)
        m_backgroundMenu->popup(event->screenPos());
    event->accept();
}

void EditImageGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->scenePos();
        if (m_drawMode == 1 && sceneRect().contains(m_pressPos)) {
            clearSelection();
            AddSpotAt(m_pressPos)->setSelected(true);
            event->accept();
            return;
        }
    }
    QGraphicsScene::mousePressEvent(event);
}

void EditImageGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_releasePos = event->scenePos();
    QGraphicsScene::mouseReleaseEvent(event);
    if (m_dialog)
        m_dialog->on__btnToolSelect_clicked();
    else
        m_drawMode = 0;
    for (EditImageItemPoint *spot : spots())
        spot->UpdateMt();
}

void EditImageGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(49, 49, 49));
}
