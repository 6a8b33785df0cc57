/*
 * Turns library files into thumbnail cells held by records keyed by path, lays them out as a grid
 * and serves the context menu. A refresh runs MarkAllUnseen, AddOrUpdateFile for the files found,
 * RemoveUnseen, then RebuildIndexes, which refills the sorted maps and ends in Relayout. A new
 * cell joins the scene only in Relayout, and ownership passes to the scene there. The maps and the
 * remembered menu item hold plain pointers, so code that deletes a cell must update them too.
 */
#include "GraphicsViewResourceScene.h"

#include "DesktopShell.h"
#include "GraphicsItemFileInfo.h"
#include "OpenCvCodecs.h"
#include "UiTextTable.h"
#include "WLF_Control.h"
#include "WidgetLibraryFiles.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSceneContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <opencv2/imgproc.hpp>

GraphicsViewResourceScene::GraphicsViewResourceScene(QObject *parent) : QGraphicsScene(parent) {}

GraphicsViewResourceScene::~GraphicsViewResourceScene()
{
    // Cells never placed are not the scene's yet; placed ones go with the scene.
    for (const auto &record : qAsConst(m_files))
        if (record->item && record->item->scene() != this)
            delete record->item;
}

void GraphicsViewResourceScene::CreateMenu(QWidget *parent)
{
    // The QPointer turns null if the parent deletes the menu, and a later call then builds a new
    // one.
    if (m_menu)
        return;
    m_menu = new QMenu(parent);
    connect(m_menu->addAction(UiTextTable::text(249)), &QAction::triggered, this, // "Open"
            &GraphicsViewResourceScene::slot_OpenItem);
    connect(m_menu->addAction(UiTextTable::text(250)), &QAction::triggered, this, // "Open in Windows Explorer"
            &GraphicsViewResourceScene::slot_OpenInWindowsExplore);
    connect(m_menu->addAction(UiTextTable::text(251)), &QAction::triggered, this, // "Create report"
            &GraphicsViewResourceScene::signal_CreateReport);
    m_menu->addSeparator();
    connect(m_menu->addAction(UiTextTable::text(252)), &QAction::triggered, this, // "Export data set..."
            &GraphicsViewResourceScene::slot_ExportAllData);
    m_menu->addSeparator();
    connect(m_menu->addAction(UiTextTable::text(192)), &QAction::triggered, this, // "Delete"
            &GraphicsViewResourceScene::slot_Delete);
}

void GraphicsViewResourceScene::SetViewSize(int width, int height)
{
    m_viewWidth = width;
    m_viewHeight = height;
}

GraphicsItemFileInfo *GraphicsViewResourceScene::CellOf(const QString &path) const
{
    const auto it = m_files.constFind(path);
    return it == m_files.constEnd() ? nullptr : (*it)->item;
}

void GraphicsViewResourceScene::Relayout()
{
    // Mode 0 walks the name index and mode 2 the date index, in key order. In another mode, or
    // with an empty index, no cell moves and the scene rectangle stays as it was.
    const QMap<QString, GraphicsItemFileInfo *> *index = m_mode == 0 ? &m_byName : m_mode == 2 ? &m_byDate : nullptr;
    if (!index || index->isEmpty()) {
        update();
        return;
    }
    // A width under 160 would give 0 columns and a division by zero below.
    const int columns = std::max(1, m_viewWidth / 160);
    const int n = index->size();
    // At width 640 there are 4 columns; 10 cells give 10 / 4 + 1 = 3 rows and a height of 3 * 141
    // + 63 = 486. Cell 5 then lands in column 1, row 1, at (175, 156).
    setSceneRect(0, 0, m_viewWidth, (n / columns + 1) * 141 + 63);
    int i = 0;
    for (GraphicsItemFileInfo *cell : *index) {
        if (cell->scene() != this)
            addItem(cell);
        cell->setPos(15 + (i % columns) * 160, 15 + (i / columns) * 141);
        ++i;
    }
    update();
}

void GraphicsViewResourceScene::AddOrUpdateFile(const QString &path)
{
    std::shared_ptr<LibraryFileRecord> &record = m_files[path];
    if (!record)
        record = std::make_shared<LibraryFileRecord>();
    const QString suffix = path.right(4).toLower();
    cv::Mat picture;
    try {
        if (suffix == QLatin1String(".jpg") || suffix == QLatin1String(".bmp")) {
            picture = OpenCvCodecs::imread(QFile::encodeName(path).toStdString(), OpenCvCodecs::kReadColor);
        } else if (suffix == QLatin1String(".avi")) {
            // FFmpeg only: probing the other back-ends (cameras, GStreamer) is slow and noisy.
            if (!OpenCvCodecs::firstVideoFrame(QFile::encodeName(path).toStdString(), picture))
                picture = cv::Mat(120, 160, CV_8UC3, cv::Scalar(0, 0, 0));
        } else if (suffix == QLatin1String(".pdf") || suffix == QLatin1String(".rep")) {
            picture = cv::Mat(120, 160, CV_8UC3, cv::Scalar(0, 0, 0));
        }
    } catch (const cv::Exception &e) {
        qDebug().noquote() << "Library thumbnail not made:" << QDir::toNativeSeparators(path) << e.what();
        picture.release();
    }
    // An undecodable picture or another suffix ends here, before seen is set. A record marked
    // unseen stays so, and RemoveUnseen drops it with its cell, if it has one.
    if (picture.empty() || picture.type() != CV_8UC3)
        return;
    cv::Mat thumbnail;
    cv::resize(picture, thumbnail, cv::Size(160, 120), 0, 0, cv::INTER_AREA);

    const QFileInfo info(path);
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.lastModified(); // file systems that keep no creation time
    // The path in the key keeps files created in the same second as separate entries in m_byDate.
    record->dateKey = created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + path;
    record->folder = info.absolutePath();
    record->name = info.fileName();
    record->path = path;
    record->thumbnail = thumbnail.clone();
    record->seen = true;
    // The cell is made once and reused, so a later update changes it in place.
    if (!record->item)
        record->item = new GraphicsItemFileInfo;
    cv::Mat rgb;
    cv::cvtColor(record->thumbnail, rgb, cv::COLOR_BGR2RGB);
    // QImage only wraps the memory of rgb, which ends with this method; copy() gives it pixels of
    // its own.
    const QImage image = QImage(rgb.data, rgb.cols, rgb.rows, static_cast<int>(rgb.step), QImage::Format_RGB888).copy();
    record->item->SetThumbnail(QPixmap::fromImage(image));
    record->item->SetName(record->name);
    // The tooltip is also the link from cell to file: the menu slots read the path back from it.
    record->item->setToolTip(path);
    record->item->SetFileKind(fileKindFromSuffix(suffix));
}

void GraphicsViewResourceScene::MarkAllUnseen()
{
    for (const auto &record : qAsConst(m_files))
        record->seen = false;
}

void GraphicsViewResourceScene::RemoveUnseen()
{
    for (auto it = m_files.begin(); it != m_files.end();) {
        if ((*it)->seen) {
            ++it;
            continue;
        }
        if (GraphicsItemFileInfo *cell = (*it)->item) {
            if (m_menuItem == cell)
                m_menuItem = nullptr;
            // removeItem hands the cell back, so it is freed here. The sorted maps keep its old
            // pointer until RebuildIndexes runs, so nothing may walk them in between.
            if (cell->scene() == this)
                removeItem(cell);
            delete cell;
        }
        it = m_files.erase(it);
    }
}

void GraphicsViewResourceScene::RebuildIndexes()
{
    m_byDate.clear();
    m_byName.clear();
    for (const auto &record : qAsConst(m_files)) {
        if (!record->item)
            continue;
        m_byDate[record->dateKey] = record->item;
        m_byName[record->name] = record->item;
    }
    Relayout();
}

void GraphicsViewResourceScene::SelectByName(const QString &text)
{
    if (m_mode != 0)
        return;
    // Cells without the text are deselected, so a search replaces the last one; an empty text
    // matches every name.
    for (GraphicsItemFileInfo *cell : qAsConst(m_byName))
        cell->setSelected(cell->Name().contains(text, Qt::CaseInsensitive));
}

void GraphicsViewResourceScene::SetItemsVisible(bool visible)
{
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all)
        item->setVisible(visible);
}

void GraphicsViewResourceScene::ClearAll()
{
    // Unplaced cells go first: the test reads item->scene(), which would touch freed memory once
    // clear() has deleted the placed ones.
    for (const auto &record : qAsConst(m_files))
        if (record->item && record->item->scene() != this)
            delete record->item;
    m_menuItem = nullptr;
    clear();
    m_files.clear();
    m_byDate.clear();
    m_byName.clear();
}

bool GraphicsViewResourceScene::OpenPath(const QString &path)
{
    WLF_Control *control = m_page ? m_page->GetControl() : nullptr;
    if (!control) {
        qDebug().noquote() << "Library file not opened (the thumbnail view has no page):"
                           << QDir::toNativeSeparators(path);
        return false;
    }
    return control->OpenFile(path);
}

QGraphicsItem *GraphicsViewResourceScene::MenuItem() const
{
    if (!m_menuItem)
        return nullptr;
    // The remembered pointer is compared with the live items before it is used, so an item deleted
    // while the menu was open gives null.
    const QList<QGraphicsItem *> all = items();
    return all.contains(m_menuItem) ? m_menuItem : nullptr;
}

void GraphicsViewResourceScene::slot_OpenItem()
{
    QGraphicsItem *item = MenuItem();
    // A group strip reports type 1 and is passed over.
    if (item && item->type() == 0)
        OpenPath(item->toolTip());
}

void GraphicsViewResourceScene::slot_ExportAllData() {}

void GraphicsViewResourceScene::slot_OpenInWindowsExplore()
{
    QGraphicsItem *item = MenuItem();
    if (!item)
        return;
    const QString path = item->toolTip();
    // The path goes to the desktop as one argument, never inside a command line.
    if (!path.isEmpty() && QFileInfo::exists(path))
        DesktopShell::instance().showInFolder(path);
}

void GraphicsViewResourceScene::slot_Delete()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty())
        return;
    for (QGraphicsItem *item : selected) {
        const QString path = item->toolTip();
        // A file that is already gone counts as deleted, and its cell is removed as well.
        if (QFile::exists(path) && !QFile::remove(path)) {
            // The file is still there: its cell stays, so the view does not lie about it.
            qWarning().noquote() << "Library file not deleted:" << QDir::toNativeSeparators(path);
            continue;
        }
        if (m_menuItem == item)
            m_menuItem = nullptr;
        removeItem(item);
        delete item;
        m_files.remove(path);
    }
    // The sorted maps still point at the deleted cells; this refills them and closes the gaps in
    // the grid.
    RebuildIndexes();
    emit signal_updateSelectedCount();
}

void GraphicsViewResourceScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QGraphicsItem *item = itemAt(event->scenePos(), QTransform());
    if (!item)
        return;
    m_menuItem = item;
    // This adds to the selection without clearing it, so Delete takes all selected items, while
    // the two open entries use only m_menuItem.
    item->setSelected(true);
    // Non-blocking: the scene may go while the menu is open.
    if (m_menu)
        m_menu->popup(event->screenPos());
}

void GraphicsViewResourceScene::mousePressEvent(QGraphicsSceneMouseEvent *event) { QGraphicsScene::mousePressEvent(event); }

void GraphicsViewResourceScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void GraphicsViewResourceScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(49, 49, 49));
}
