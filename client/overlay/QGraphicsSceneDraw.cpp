/*
 * Runs the drawing surface over the camera picture. A left press creates the item of the current
 * tool, the release keeps or drops it, and the send methods convert view positions to image pixels
 * and pass them to the container. Results come back as lists that are matched to items by owner
 * and number, and are held off while items are being deleted. Menu actions work on the scene's
 * selection. An item receives its menu pointer when it is created, so attachView has to come
 * before the first item that should have a menu.
 */
#include "QGraphicsSceneDraw.h"

#include "MenuStyle.h"
#include "OverlayContainer.h"
#include "ProgramSettings.h"
#include "QGraphicsItemFlagCircle.h"
#include "QGraphicsItemFlagHandle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsItemFlagRect.h"
#include "QGraphicsItemSmallTriangle.h"
#include "UiTextTable.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

// Static, so one tool is shared by all scenes: a release in any of them, or the construction of
// another scene, sets it back to the hand.
int QGraphicsSceneDraw::DrawTool = DrawHand;

QGraphicsSceneDraw::QGraphicsSceneDraw(QObject *parent) : QGraphicsScene(parent)
{
    // Items change their geometry through their handles; an index would go stale.
    setItemIndexMethod(NoIndex);
    // A new scene: not valid, 10 lines, 10 boxes, and spots get their room at the first press.
    m_capacity.setDefault();
    m_capacity.points = 0;
    // The scene owns these two from addItem on, and the members point at them for its whole life.
    // This is why measurementItems and deleteCurItem leave them out by pointer.
    m_maxMarker = new QGraphicsItemSmallTriangle;
    m_minMarker = new QGraphicsItemSmallTriangle;
    m_maxMarker->setMaxMarker();
    m_minMarker->setMinMarker();
    for (QGraphicsItemSmallTriangle *m : {m_maxMarker, m_minMarker}) {
        addItem(m);
        m->hide();
        m->setPos(-30, -30);
    }
    DrawTool = DrawHand;
    setHoverState(0);
}

void QGraphicsSceneDraw::playAlarmSound()
{
    m_alarmSound.play();
}

QGraphicsSceneDraw::~QGraphicsSceneDraw()
{
    // Items free their numbers in the sets above while the scene still exists.
    for (QGraphicsItem *item : measurementItems()) {
        removeItem(item);
        delete item;
    }
}

// The actions and menus are built once, for the first view that is not null. Later calls only
// exchange m_view, so the menus stay children of that first view while the actions belong to the
// scene.
void QGraphicsSceneDraw::attachView(QWidget *view)
{
    m_view = view;
    if (!view || m_spotMenu)
        return;
    auto action = [this](int text, bool checkable) {
        auto *a = new QAction(UiTextTable::text(text), this);
        a->setCheckable(checkable);
        return a;
    };
    m_actDelete = action(192, false);    // "Delete"
    m_actEdit = action(193, false);      // "Edit"
    m_actDraw = action(261, true);       // "Draw"
    m_actDrawMax = action(262, true);    // "Draw Max"
    m_actDrawAvg = action(263, true);    // "Draw Avg"
    m_actDrawMin = action(264, true);    // "Draw Min"
    m_actClearAll = action(265, false);  // "Clear all markers"
    QAction *outline = action(810, true); // "Outline Text"
    // Set before toggled is connected below, so taking over the current setting does not run
    // slot_OutlineText.
    outline->setChecked(bUSingOutlineText);
    QAction *saveParams = action(260, false);  // "Save Params After Power Off"
    QAction *videoSettings = action(119, false); // "Video settings"
    QAction *measureParams = action(266, false); // "Measurement parameters settings"
    QAction *imageSettings = action(267, false); // "Image settings"
    QAction *eventSettings = action(268, false); // "Event settings"
    QAction *mtAlarm = action(176, false);       // "Temp. measurement alarm"
    QAction *web = action(809, false);           // "Go to Web"
    QAction *tasks = action(35, false);          // "Additional Task"
    QAction *sdCard = action(830, false);        // "Go to SD Card"
    m_actExitFullScreen = action(915, false);    // "Exit Full Screen"

    // The checkable draw actions are connected through triggered, which fires when the user picks
    // them but not on setChecked. The items can therefore adjust a tick before showing the menu
    // without changing any chart flag.
    connect(m_actDelete, &QAction::triggered, this, &QGraphicsSceneDraw::deleteCurItem);
    connect(m_actEdit, &QAction::triggered, this, &QGraphicsSceneDraw::editCurItem);
    connect(m_actDraw, &QAction::triggered, this, &QGraphicsSceneDraw::drawPointGraph);
    connect(m_actDrawMax, &QAction::triggered, this, &QGraphicsSceneDraw::drawMax);
    connect(m_actDrawAvg, &QAction::triggered, this, &QGraphicsSceneDraw::drawAvg);
    connect(m_actDrawMin, &QAction::triggered, this, &QGraphicsSceneDraw::drawMin);
    // Clearing takes two steps: the items go from the scene first, then the container is told to
    // drop its objects. deleteAllItem alone leaves the container untouched.
    connect(m_actClearAll, &QAction::triggered, this, [this] {
        deleteAllItem();
        Send_deleteAllItem();
    });
    connect(outline, &QAction::toggled, this, &QGraphicsSceneDraw::slot_OutlineText);
    connect(saveParams, &QAction::triggered, this, &QGraphicsSceneDraw::slot_SaveMtConfig);
    connect(videoSettings, &QAction::triggered, this, &QGraphicsSceneDraw::slot_InfraredVideoSetting);
    connect(measureParams, &QAction::triggered, this, &QGraphicsSceneDraw::slot_infraredImageSetting);
    connect(imageSettings, &QAction::triggered, this, &QGraphicsSceneDraw::slot_IrImageConfig);
    connect(eventSettings, &QAction::triggered, this, &QGraphicsSceneDraw::signal_Event);
    connect(mtAlarm, &QAction::triggered, this, &QGraphicsSceneDraw::signal_MtAlarm);
    connect(web, &QAction::triggered, this, &QGraphicsSceneDraw::signal_GotoWebPage);
    connect(tasks, &QAction::triggered, this, &QGraphicsSceneDraw::signal_AdditionalTasks);
    connect(sdCard, &QAction::triggered, this, &QGraphicsSceneDraw::signal_GoToSdCard);
    connect(m_actExitFullScreen, &QAction::triggered, this, &QGraphicsSceneDraw::signal_ExitFullScreen);

    m_spotMenu = new QMenu(view);
    m_spotMenu->addAction(m_actDraw);
    m_spotMenu->addAction(m_actEdit);
    m_spotMenu->addSeparator();
    m_spotMenu->addAction(m_actDelete);
    // Both menus hold the same action objects, so a tick set for a line also shows in the box menu
    // until it is set again.
    for (QMenu **menu : {&m_lineMenu, &m_boxMenu}) {
        *menu = new QMenu(view);
        (*menu)->addAction(m_actDrawMax);
        (*menu)->addAction(m_actDrawAvg);
        (*menu)->addAction(m_actDrawMin);
        (*menu)->addAction(m_actEdit);
        (*menu)->addSeparator();
        (*menu)->addAction(m_actDelete);
    }
    m_circleMenu = new QMenu(view);
    m_circleMenu->addAction(m_actEdit);
    m_circleMenu->addAction(m_actDelete);
    m_backgroundMenu = new QMenu(view);
    m_backgroundMenu->addAction(m_actClearAll);
    // The camera settings dialogs of the window's camera.
    m_backgroundMenu->addSeparator();
    m_backgroundMenu->addAction(measureParams);
    m_backgroundMenu->addAction(imageSettings);
    m_backgroundMenu->addAction(videoSettings);
    m_backgroundMenu->addAction(mtAlarm);
    for (QMenu *menu : {m_spotMenu, m_lineMenu, m_boxMenu, m_circleMenu, m_backgroundMenu})
        menu->setStyleSheet(programMenuStyle());
}

// State 1 is accepted only while the cursor is over the view, so items moved by the program do not
// count as activity of the user elsewhere. The m_cursorInside callback, when set, replaces the
// check on the real cursor. Without a view, or for another state, the value is taken as it is.
void QGraphicsSceneDraw::setHoverState(int state)
{
    if (state == 1 && m_view) {
        const bool inside = m_cursorInside ? m_cursorInside()
                                           : m_view->rect().contains(m_view->mapFromGlobal(QCursor::pos()));
        if (!inside)
            return;
    }
    m_hoverState = state;
    // Fresh activity restarts the idle count that addIdleTime adds up.
    if (state == 1)
        m_idleMs = 0;
}

void QGraphicsSceneDraw::addIdleTime(int ms)
{
    m_idleMs += ms;
    // The sum must pass 4000: with steps of 1000 the fourth call leaves the state alone and the
    // fifth, at 5000, clears it and starts again from zero.
    if (m_idleMs >= 4001) {
        m_hoverState = 0;
        m_idleMs = 0;
    }
}

void QGraphicsSceneDraw::AddPointInfo(int number, double x, double y)
{
    // A negative coordinate adds no spot and leaves m_currentItem as it was.
    if (x < 0 || y < 0)
        return;
    auto *spot = new QGraphicsItemFlagPoint(this, m_spotMenu, number);
    m_currentItem = spot;
    // Adding comes before positioning, since the record is refreshed in itemChange only inside a
    // scene, and the label needs the scene to find the right edge.
    addItem(spot);
    spot->setItemPos(QPointF(x, y));
}

void QGraphicsSceneDraw::AddLineInfo(int number, QPointF start, QPointF end)
{
    auto *line = new QGraphicsItemFlagLine(this, m_lineMenu, number);
    m_currentItem = line;
    addItem(line);
    line->setLine(start, end);
}

void QGraphicsSceneDraw::AddRectInfo(int number, double x, double y, double w, double h)
{
    auto *box = new QGraphicsItemFlagRect(this, m_boxMenu, number);
    m_currentItem = box;
    addItem(box);
    box->setRect(QRectF(x, y, w, h));
    // Handle 2 is the bottom right corner that setRect has just placed. Treating it as moved fills
    // the box's cached rectangle, without which its bounds and painting would not match the
    // handles.
    box->handleMoved(2);
}

// Circles are included here, unlike in forMeasurementItems, which visits only what the container
// knows. The result is a separate list, so callers may delete items while walking through it.
QList<QGraphicsItem *> QGraphicsSceneDraw::measurementItems() const
{
    QList<QGraphicsItem *> out;
    for (QGraphicsItem *item : items()) {
        const int t = item->type();
        if (t >= ItemSpot && t <= ItemCircle && item != m_maxMarker && item != m_minMarker)
            out.append(item);
    }
    return out;
}

void QGraphicsSceneDraw::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QGraphicsItem *under = itemAt(event->scenePos(), QTransform());
    // The scene's own menu opens only on an empty spot with a connected device. In the other cases
    // the base class passes the event on to the item under the cursor.
    if (m_container && m_container->isDeviceConnected() && !under && m_backgroundMenu) {
        // Taken out and put back each time, so the entry is present only in full screen and then
        // stands last. Removing an action that the menu does not hold does nothing.
        m_backgroundMenu->removeAction(m_actExitFullScreen);
        if (m_fullScreen && m_fullScreen())
            m_backgroundMenu->addAction(m_actExitFullScreen);
        m_backgroundMenu->exec(event->screenPos() + QPoint(1, 1));
        return;
    }
    QGraphicsScene::contextMenuEvent(event);
}

void QGraphicsSceneDraw::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Other buttons do not reach the base class, so a right press leaves the selection alone. The
    // spot therefore selects itself in its context menu handler.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPos = event->scenePos();
    // Forgotten at each left press, so that the release cannot drop an item from an earlier one.
    m_currentItem = nullptr;
    m_drawing = true;
    switch (DrawTool) {
    case DrawSpot: {
        // A count of zero stands for a limit not yet known, and four spots are allowed until
        // adoptObjectCount brings another number.
        if (m_capacity.points == 0)
            m_capacity.points = 4;
        // At the limit the press ends here, before the base class sees it, so it neither creates
        // nor selects anything. Lines and boxes do the same with their own limits.
        if (spotNumbers.size() >= m_capacity.points)
            return;
        auto *spot = new QGraphicsItemFlagPoint(this, m_spotMenu);
        m_currentItem = spot;
        addItem(spot);
        spot->setItemPos(m_pressPos);
        setHoverState(1);
        break;
    }
    case DrawLine: {
        if (lineNumbers.size() >= m_capacity.lines)
            return;
        auto *line = new QGraphicsItemFlagLine(this, m_lineMenu);
        m_currentItem = line;
        addItem(line);
        line->startAt(m_pressPos);
        setHoverState(1);
        break;
    }
    case DrawBox: {
        if (boxNumbers.size() >= m_capacity.rects)
            return;
        auto *box = new QGraphicsItemFlagRect(this, m_boxMenu);
        m_currentItem = box;
        addItem(box);
        box->startAt(m_pressPos);
        setHoverState(1);
        break;
    }
    case DrawCircle: {
        // Circles have no number set and no limit, and get no scene pointer, as they are not sent
        // to the container.
        auto *circle = new QGraphicsItemFlagCircle(m_circleMenu);
        m_currentItem = circle;
        addItem(circle);
        circle->startAt(m_pressPos);
        break;
    }
    default: break;
    }
    // Comes after the new item is in place, so that Qt delivers the press to what now lies under
    // the cursor and the same drag can go on to size the shape.
    QGraphicsScene::mousePressEvent(event);
}

void QGraphicsSceneDraw::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseMoveEvent(event);
}

void QGraphicsSceneDraw::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void QGraphicsSceneDraw::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF release = event->scenePos();
    // Press and release on one point mean a shape without size: from (10,10) to (10,10) a line is
    // dropped, to (11,10) it is kept. Spots are left out of the test below, because a plain click
    // is how they are placed.
    const bool samePoint = std::abs(m_pressPos.x() - release.x()) <= 1e-12 &&
                           std::abs(m_pressPos.y() - release.y()) <= 1e-12;
    const bool dropNew =
        samePoint && (DrawTool == DrawLine || DrawTool == DrawBox || DrawTool == DrawCircle) && m_currentItem;
    // A line or box that is dropped again must not reach the camera on its handle's release.
    m_unsentItem = dropNew ? m_currentItem : nullptr;
    QGraphicsScene::mouseReleaseEvent(event);
    m_unsentItem = nullptr;
    m_releasePos = release;
    // Asked again because handlers run by the base class may have deleted the item, in which case
    // deleteMeasurementItem has cleared the pointer. Deleting only now also lets Qt finish the
    // release with the item still alive.
    if (dropNew && m_currentItem) {
        removeItem(m_currentItem);
        delete m_currentItem;
        m_currentItem = nullptr;
    }
    // A tool serves for one press and release, whether or not something was drawn, and the signal
    // lets the tool buttons follow.
    DrawTool = DrawHand;
    emit signal_ResetDrawMode();
    m_drawing = false;
}

void QGraphicsSceneDraw::deleteMeasurementItem(QGraphicsItem *item)
{
    // m_currentItem would otherwise point at a deleted object, which the next release could remove
    // and delete a second time.
    if (item == m_currentItem)
        m_currentItem = nullptr;
    removeItem(item);
    delete item;
}

void QGraphicsSceneDraw::deleteCurItem()
{
    setHoverState(1);
    // While this is set updateItemValues does nothing, so a result list arriving during the
    // deletion cannot reach an item through its owner pointer.
    m_frozen = true;
    // Chosen before anything goes: deleting an item deletes its selected handles with it.
    QList<QGraphicsItem *> doomed;
    for (QGraphicsItem *item : selectedItems()) {
        const int t = item->type();
        if (t >= ItemSpot && t <= ItemCircle && item != m_maxMarker && item != m_minMarker)
            doomed.append(item);
    }
    for (QGraphicsItem *item : doomed) {
        const int t = item->type();
        // The number is read from the item, so the container has to be told before the item is
        // deleted. Circles have no object there and are only removed from the scene.
        if (m_container) {
            if (t == ItemSpot)
                m_container->deletePoint(static_cast<QGraphicsItemFlagPoint *>(item)->number());
            else if (t == ItemLine)
                m_container->deleteLine(static_cast<QGraphicsItemFlagLine *>(item)->number());
            else if (t == ItemBox)
                m_container->deleteRect(static_cast<QGraphicsItemFlagRect *>(item)->number());
        }
        deleteMeasurementItem(item);
    }
    m_frozen = false;
    update();
}

void QGraphicsSceneDraw::editCurItem()
{
    for (QGraphicsItem *item : selectedItems()) {
        switch (item->type()) {
        case ItemSpot: static_cast<QGraphicsItemFlagPoint *>(item)->editProperties(); break;
        case ItemLine: static_cast<QGraphicsItemFlagLine *>(item)->editProperties(); break;
        case ItemBox: static_cast<QGraphicsItemFlagRect *>(item)->editProperties(); break;
        default: break;
        }
    }
}

// Empties the scene alone. The container keeps its objects unless Send_deleteAllItem is called
// too.
void QGraphicsSceneDraw::deleteAllItem()
{
    setHoverState(1);
    m_frozen = true;
    for (QGraphicsItem *item : measurementItems())
        deleteMeasurementItem(item);
    // With the sets empty, a result list collected before the deletion is ignored: applyResults
    // finds none of its numbers and does not follow its owner pointers.
    spotNumbers.clear();
    lineNumbers.clear();
    boxNumbers.clear();
    m_frozen = false;
    update();
}

void QGraphicsSceneDraw::Send_deleteAllItem()
{
    if (m_container)
        m_container->clearAllObjects();
}

// Turns a view position into an image pixel. It returns false and leaves out as it was when there
// is no container or when a size is not positive, which also rules out a division by zero.
bool QGraphicsSceneDraw::viewToImage(QPointF view, MtXY &out) const
{
    if (!m_container)
        return false;
    const QSize image = m_container->mtImageSize();
    if (image.width() <= 0 || image.height() <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return false;
    // The record's rounded view position, scaled as the window controller scales its lists.
    const int vx = int(std::floor(view.x() + 0.5)), vy = int(std::floor(view.y() + 0.5));
    // For a view 640 wide and an image 320 wide, 639 gives 319.5 and is cut to 319. Position 640
    // gives 320, one past the last column, and is held at 319, while -5 gives -2 and is held at 0.
    const int x = int(float(image.width()) * float(double(vx) / viewWidth));
    const int y = int(float(image.height()) * float(double(vy) / viewHeight));
    // Positions outside the picture are held at its edge.
    out.x = uint16_t(std::clamp(x, 0, image.width() - 1));
    out.y = uint16_t(std::clamp(y, 0, image.height() - 1));
    return true;
}

// Sends the spot's settings with its position in image pixels. measureInfo fills in the record
// with scene coordinates first, and viewToImage then overwrites them, so the order of the two
// matters.
void QGraphicsSceneDraw::Send_AddPoint(QGraphicsItemFlagPoint *item)
{
    if (!item)
        return;
    PointInfo info;
    info.owner = item;
    item->measureInfo(info);
    if (!m_container)
        return;
    // A spot that cannot be converted is dropped with a warning and not queued, so it has to be
    // sent again once the image size is known.
    if (!viewToImage(item->scenePos(), info.spot.stPt)) {
        qWarning() << "Spot" << info.index << "not sent: image size unknown";
        return;
    }
    m_container->setPointPosition(info.index, info.spot);
}

void QGraphicsSceneDraw::Send_AddLine(QGraphicsItemFlagLine *item)
{
    // m_unsentItem is set only while a release is being delivered, and names the shape that this
    // release is about to drop.
    if (!item || item == m_unsentItem)
        return;
    LineInfo info;
    info.owner = item;
    item->measureInfo(info);
    if (!m_container)
        return;
    // Both ends must convert, otherwise nothing is sent, so the container never gets a line with
    // one end in view coordinates.
    if (!viewToImage(item->startScenePos(), info.line.StartPt) || !viewToImage(item->endScenePos(), info.line.EndPt)) {
        qWarning() << "Line" << info.index << "not sent: image size unknown";
        return;
    }
    m_container->setLinePosition(info.index, info.line);
}

void QGraphicsSceneDraw::Send_AddRect(QGraphicsItemFlagRect *item)
{
    if (!item || item == m_unsentItem)
        return;
    RectInfo info;
    info.owner = item;
    item->measureInfo(info);
    if (!m_container)
        return;
    // Ordered as in the box's updateRecordPos, but from the unrounded handle positions, so that
    // viewToImage does the only rounding.
    const QPointF a = item->handle(0)->scenePos(), b = item->handle(2)->scenePos();
    const QPointF topLeft(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
    const QPointF downRight(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
    if (!viewToImage(topLeft, info.box.TopLeft) || !viewToImage(downRight, info.box.DownRight)) {
        qWarning() << "Box" << info.index << "not sent: image size unknown";
        return;
    }
    m_container->setRectPosition(info.index, info.box);
}

// Flips each selected spot by its own flag, so a mixed selection stays mixed. The flag decides
// whether getColumnNames lists the spot.
void QGraphicsSceneDraw::drawPointGraph()
{
    for (QGraphicsItem *item : selectedItems())
        if (item->type() == ItemSpot) {
            auto *spot = static_cast<QGraphicsItemFlagPoint *>(item);
            spot->setChartFlag(!spot->chartFlag());
        }
}

namespace {
// Calls fn with each spot, line and box among items, as its own class.
template <typename Fn>
void forMeasurementItems(const QList<QGraphicsItem *> &items, Fn fn)
{
    // fn is compiled once for each of the three classes, so callers pass a lambda with an auto
    // parameter. Circles, handles and the picture markers fall through to default.
    for (QGraphicsItem *item : items) {
        switch (item->type()) {
        case ItemSpot: fn(static_cast<QGraphicsItemFlagPoint *>(item)); break;
        case ItemLine: fn(static_cast<QGraphicsItemFlagLine *>(item)); break;
        case ItemBox: fn(static_cast<QGraphicsItemFlagRect *>(item)); break;
        default: break;
        }
    }
}

// The spot, line and box lists, picked by item class.
struct InfoLists
{
    // References to the caller's vectors, so an InfoLists must not outlive them.
    std::vector<PointInfo> &spots;
    std::vector<LineInfo> &lines;
    std::vector<RectInfo> &boxes;

    // The pointer only selects the overload by its type and is not followed, so its value does not
    // matter.
    std::vector<PointInfo> &of(QGraphicsItemFlagPoint *) { return spots; }
    std::vector<LineInfo> &of(QGraphicsItemFlagLine *) { return lines; }
    std::vector<RectInfo> &of(QGraphicsItemFlagRect *) { return boxes; }
};

// Finds the info type of an item class from the list that of() picks: QGraphicsItemFlagLine leads
// to a vector of LineInfo and so to LineInfo. A new item class needs only another overload there.
template <typename Item>
using InfoOf = typename std::remove_reference_t<decltype(std::declval<InfoLists &>().of(std::declval<Item *>()))>::value_type;

// Hands each result of a list whose number is still in use to its item.
template <typename Item, typename Info, typename Record>
void applyResults(const std::vector<Info> &infos, const std::set<int> &numbers, Record Info::*record, int unit,
                  const bool &frozen)
{
    for (const Info &info : infos) {
        // frozen is a reference, so it is read afresh for each entry, and a deletion that starts
        // halfway through a list stops the rest. The number is tested before the owner is used,
        // because an item deleted since the list was collected has given its number back.
        if (numbers.count(info.index) && info.owner && !frozen) {
            // The cast is unchecked: the caller must name the item class that belongs to the list,
            // as updateItemValues does.
            auto *item = static_cast<Item *>(info.owner);
            item->setResult(true, info.*record);
            item->setTempUnit(unit);
        }
    }
}

template <typename Fn>
void forSelectedRanges(const QList<QGraphicsItem *> &items, Fn fn)
{
    // Spots are passed over, since their single temperature has no maximum, minimum or average to
    // choose from.
    for (QGraphicsItem *item : items) {
        if (item->type() == ItemLine)
            fn(static_cast<QGraphicsItemFlagLine *>(item));
        else if (item->type() == ItemBox)
            fn(static_cast<QGraphicsItemFlagRect *>(item));
    }
}
}

// As with the spot flag, each selected line or box flips for itself. The chart flags decide which
// columns getColumnNames adds.
void QGraphicsSceneDraw::drawMax()
{
    forSelectedRanges(selectedItems(), [](auto *i) { i->setChartMax(!i->chartMax()); });
}

void QGraphicsSceneDraw::drawAvg()
{
    forSelectedRanges(selectedItems(), [](auto *i) { i->setChartAvg(!i->chartAvg()); });
}

void QGraphicsSceneDraw::drawMin()
{
    forSelectedRanges(selectedItems(), [](auto *i) { i->setChartMin(!i->chartMin()); });
}

void QGraphicsSceneDraw::slot_OutlineText(bool on)
{
    // The labels read this shared setting when they paint. Only this scene is repainted at once;
    // labels in another scene follow at their next repaint.
    bUSingOutlineText = on;
    update();
}

void QGraphicsSceneDraw::slot_customExport()
{
    qDebug() << "slot_customExport() ";
}

// The position is a fraction of the view, and the value is shown only if the cursor is still
// there. With 0.5 of a view 640 wide the target is 320: a cursor at 320 shows the tip, at 321 it
// does not, so an answer that comes after the mouse has moved on is dropped.
void QGraphicsSceneDraw::slotUpdatePtTemp(QPointF position, float value)
{
    if (!m_view || viewWidth <= 0 || viewHeight <= 0)
        return;
    const QPoint local = m_view->mapFromGlobal(QCursor::pos());
    if (qAbs(local.x() - position.x() * viewWidth) < 1 && qAbs(local.y() - position.y() * viewHeight) < 1)
        QToolTip::showText(QCursor::pos(), QString::asprintf("%.1f", double(value)), m_view);
}

// ---- values, lists, styles and markers ----

void QGraphicsSceneDraw::getMeasureItems(std::vector<PointInfo> &spots, std::vector<LineInfo> &lines,
                                         std::vector<RectInfo> &boxes)
{
    // Emptied in any case, so a scene without items gives empty lists.
    spots.clear();
    lines.clear();
    boxes.clear();
    InfoLists lists{spots, lines, boxes};
    forMeasurementItems(items(), [&](auto *item) {
        InfoOf<std::remove_pointer_t<decltype(item)>> info;
        // The owner travels with the entry, so that updateItemValues can bring the result back to
        // the same item.
        info.owner = static_cast<QGraphicsItem *>(item);
        item->measureInfo(info);
        lists.of(item).push_back(info);
    });
}

void QGraphicsSceneDraw::updateItemValues(const std::vector<PointInfo> &spots, const std::vector<LineInfo> &lines,
                                          const std::vector<RectInfo> &boxes, int unit)
{
    if (m_frozen)
        return;
    applyResults<QGraphicsItemFlagPoint>(spots, spotNumbers, &PointInfo::spot, unit, m_frozen);
    applyResults<QGraphicsItemFlagLine>(lines, lineNumbers, &LineInfo::line, unit, m_frozen);
    applyResults<QGraphicsItemFlagRect>(boxes, boxNumbers, &RectInfo::box, unit, m_frozen);
}

void QGraphicsSceneDraw::clearResultFlags()
{
    // Touches only the flag, whereas clearResults also replaces the stored records and parks the
    // picture markers.
    forMeasurementItems(items(), [](auto *item) { item->setHasResult(false); });
}

// Takes over the limits that the next presses are checked against. Items already above a new limit
// stay in the scene.
void QGraphicsSceneDraw::adoptObjectCount(const MtObjectCount &count)
{
    m_capacity.flags = count.flags;
    m_capacity.points = count.points;
    m_capacity.lines = count.lines;
    m_capacity.rects = count.rects;
    for (QGraphicsItem *item : items())
        if (item->type() == ItemSpot)
            static_cast<QGraphicsItemFlagPoint *>(item)->updateName();
}

void QGraphicsSceneDraw::clearResults()
{
    // The empty braces become a zeroed record of the type each item class expects, so no old
    // measurement remains in the item.
    forMeasurementItems(items(), [](auto *item) { item->setResult(false, {}); });
    // Image sizes of zero make the call hide and park both markers.
    updateMaxMinMarkers(MT_IMG_INFO{}, 0, 0);
}

void QGraphicsSceneDraw::getMeasuredItems(std::vector<PointInfo> &spots, std::vector<LineInfo> &lines,
                                          std::vector<RectInfo> &boxes)
{
    // Without a number in use the caller's lists are left as they were, not emptied as in
    // getMeasureItems.
    if (spotNumbers.empty() && lineNumbers.empty() && boxNumbers.empty())
        return;
    spots.clear();
    lines.clear();
    boxes.clear();
    InfoLists lists{spots, lines, boxes};
    forMeasurementItems(items(), [&](auto *item) {
        if (item->hasResult()) {
            InfoOf<std::remove_pointer_t<decltype(item)>> info;
            item->resultInfo(info);
            lists.of(item).push_back(info);
        }
    });
    // items() follows the stacking order, which changes with the scene, so sorting by number gives
    // callers a steady order.
    auto byNumber = [](const auto &a, const auto &b) { return a.index < b.index; };
    std::sort(spots.begin(), spots.end(), byNumber);
    std::sort(lines.begin(), lines.end(), byNumber);
    std::sort(boxes.begin(), boxes.end(), byNumber);
}

void QGraphicsSceneDraw::getColumnNames(QList<ValueColumn> &columns)
{
    // Here too the caller's columns stay unchanged when there is nothing to list.
    if (spotNumbers.empty() && lineNumbers.empty() && boxNumbers.empty())
        return;
    columns.clear();
    auto add = [&columns](const QString &name, float value) { columns.append(ValueColumn{name, value}); };
    for (QGraphicsItem *item : items()) {
        if (item->type() == ItemSpot) {
            auto *spot = static_cast<QGraphicsItemFlagPoint *>(item);
            // A column needs both a result and the user's choice, so a flagged spot that has not
            // been measured is missing from the list.
            if (spot->hasResult() && spot->chartFlag())
                add(QStringLiteral("Sp%1\t").arg(spot->number() + 1), spot->result().Temper);
        } else if (item->type() == ItemLine || item->type() == ItemBox) {
            const bool line = item->type() == ItemLine;
            const QString prefix = line ? QStringLiteral("Li%1") : QStringLiteral("Bx%1");
            bool has, cMax, cMin, cAvg;
            int number;
            float vMax, vMin, vAvg;
            if (line) {
                auto *l = static_cast<QGraphicsItemFlagLine *>(item);
                has = l->hasResult(), cMax = l->chartMax(), cMin = l->chartMin(), cAvg = l->chartAvg();
                number = l->number(), vMax = l->result().MaxTemper, vMin = l->result().MinTemper,
                vAvg = l->result().AvgTemper;
            } else {
                auto *b = static_cast<QGraphicsItemFlagRect *>(item);
                has = b->hasResult(), cMax = b->chartMax(), cMin = b->chartMin(), cAvg = b->chartAvg();
                number = b->number(), vMax = b->result().MaxTemper, vMin = b->result().MinTemper,
                vAvg = b->result().AvgTemper;
            }
            if (!has)
                continue;
            // Numbers count from 0 and names from 1: box 2 with maximum and average chosen adds
            // "Bx3.Max" and "Bx3.Avg", each ending in a tab.
            const QString base = prefix.arg(number + 1);
            if (cMax)
                add(base + QStringLiteral(".Max\t"), vMax);
            if (cMin)
                add(base + QStringLiteral(".Min\t"), vMin);
            if (cAvg)
                add(base + QStringLiteral(".Avg\t"), vAvg);
        }
    }
}

// Keeps the look of the items by kind and number instead of by pointer, so that it can be given to
// new items after the old ones are deleted. A second call replaces the earlier snapshot.
void QGraphicsSceneDraw::SaveMarkerData()
{
    m_styles.clear();
    for (QGraphicsItem *item : items()) {
        MarkerData d;
        switch (item->type()) {
        case ItemSpot: {
            auto *s = static_cast<QGraphicsItemFlagPoint *>(item);
            // The kinds 0, 1 and 2 must stay equal to what type() returns for spot, line and box,
            // because RestoreMarkerData compares the two directly.
            d.kind = 0, d.number = s->number(), d.color = s->color(), d.chartFlag = s->chartFlag();
            break;
        }
        case ItemLine: {
            auto *l = static_cast<QGraphicsItemFlagLine *>(item);
            d.kind = 1, d.number = l->number(), d.color = l->color();
            d.chartMax = l->chartMax(), d.chartMin = l->chartMin(), d.chartAvg = l->chartAvg();
            d.displayIndex = l->displayIndex(), d.highIndication = l->highIndication(),
            d.lowIndication = l->lowIndication();
            break;
        }
        case ItemBox: {
            auto *b = static_cast<QGraphicsItemFlagRect *>(item);
            d.kind = 2, d.number = b->number(), d.color = b->color();
            d.chartMax = b->chartMax(), d.chartMin = b->chartMin(), d.chartAvg = b->chartAvg();
            d.displayIndex = b->displayIndex(), d.highIndication = b->highIndication(),
            d.lowIndication = b->lowIndication();
            break;
        }
        // Goes on with the loop, not just out of the switch, so other items leave no entry behind.
        default: continue;
        }
        m_styles.append(d);
    }
}

// Gives each item the saved look of its kind and number: a new spot 3 takes the colour and chart
// flag of the old spot 3. Items without a match keep what they have, and the snapshot stays
// available for another call.
void QGraphicsSceneDraw::RestoreMarkerData()
{
    for (QGraphicsItem *item : items()) {
        const int t = item->type();
        if (t != ItemSpot && t != ItemLine && t != ItemBox)
            continue;
        for (const MarkerData &d : m_styles) {
            if (d.kind != t)
                continue;
            if (t == ItemSpot) {
                auto *s = static_cast<QGraphicsItemFlagPoint *>(item);
                if (s->number() != d.number)
                    continue;
                s->setChartFlag(d.chartFlag);
                s->setColor(d.color);
            } else if (t == ItemLine) {
                auto *l = static_cast<QGraphicsItemFlagLine *>(item);
                if (l->number() != d.number)
                    continue;
                l->setChartMax(d.chartMax), l->setChartMin(d.chartMin), l->setChartAvg(d.chartAvg);
                l->setColor(d.color), l->setDisplayIndex(d.displayIndex);
                l->setHighIndication(d.highIndication), l->setLowIndication(d.lowIndication);
            } else {
                auto *b = static_cast<QGraphicsItemFlagRect *>(item);
                if (b->number() != d.number)
                    continue;
                b->setChartMax(d.chartMax), b->setChartMin(d.chartMin), b->setChartAvg(d.chartAvg);
                b->setColor(d.color), b->setDisplayIndex(d.displayIndex);
                b->setHighIndication(d.highIndication), b->setLowIndication(d.lowIndication);
            }
        }
    }
}

void QGraphicsSceneDraw::updateMaxMinMarkers(const MT_IMG_INFO &info, int imageWidth, int imageHeight)
{
    const QList<QGraphicsView *> list = views();
    // Markers stay parked while the image size is unknown.
    if (list.size() != 1 || imageWidth <= 0 || imageHeight <= 0) {
        for (QGraphicsItemSmallTriangle *m : {m_maxMarker, m_minMarker}) {
            m->hide();
            m->setPos(-30, -30);
        }
        return;
    }
    // The factors lead from image pixels to the view: a view 640 wide and an image 320 wide give
    // 2, so a hottest point at column 100 lands at 200. Exactly one view is required above, since
    // its size sets the scale.
    const float sx = float(double(list.first()->width()) / imageWidth);
    const float sy = float(double(list.first()->height()) / imageHeight);
    m_maxMarker->setPos(sx * info.stMaxPt.x, sy * info.stMaxPt.y);
    m_minMarker->setPos(sx * info.stMinPt.x, sy * info.stMinPt.y);
    auto follow = [](QGraphicsItemSmallTriangle *m, bool on) {
        if (on) {
            m->show();
        } else {
            m->hide();
            m->setPos(-30, -30);
        }
    };
    // Runs after the positions are set, so a marker that is switched off is hidden and moved back
    // outside the picture.
    follow(m_maxMarker, HighTempIndication);
    follow(m_minMarker, LowTempIndication);
}

// Looks for numbers 0 and 1, the spots listed as Sp1 and Sp2. Each output is written only if its
// spot exists, so after false one of them may be new and the other unchanged.
bool QGraphicsSceneDraw::getSpot1Spot2Pos(QPoint &out1, QPoint &out2)
{
    QGraphicsItemFlagPoint *first = nullptr, *second = nullptr;
    for (QGraphicsItem *item : items()) {
        if (item->type() != ItemSpot)
            continue;
        auto *s = static_cast<QGraphicsItemFlagPoint *>(item);
        if (s->number() == 0)
            first = s;
        else if (s->number() == 1)
            second = s;
    }
    if (first)
        out1 = first->scenePoint();
    if (second)
        out2 = second->scenePoint();
    return first && second;
}
