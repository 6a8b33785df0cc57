/*
 * Puts a text box, notes table or picture box on the scene with a drawn border and four corner
 * handles that resize it. m_itemRect, in the item's own coordinates, is the central state: it is
 * the bounding rectangle, the border and the source of the handle positions. A handle first asks
 * through a "will move" slot whether its new place is allowed; once moved, a "has moved" slot
 * rebuilds the rectangle and puts the other handles back on its corners. Menus and type go by
 * widget(), while file loading and font sizes go by m_content, so the two have to name the same
 * widget.
 */
#include "ReportGraphicsProxyWidget.h"

#include "JpgPlusImg.h"
#include "QNewLabel.h"
#include "QNewLineEdit2.h"
#include "QNewTextComment2.h"
#include "ReportGraphicsScene.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>

namespace {
// Compares the exact class, so unlike with qobject_cast an object of a derived class with its own
// Q_OBJECT does not match. A null widget gives null, which lets the callers below chain these
// tests without checking first.
QNewLineEdit2 *asTextBox(QWidget *w)
{
    return (w && w->metaObject() == &QNewLineEdit2::staticMetaObject) ? static_cast<QNewLineEdit2 *>(w) : nullptr;
}
QNewLabel *asPictureBox(QWidget *w)
{
    return (w && w->metaObject() == &QNewLabel::staticMetaObject) ? static_cast<QNewLabel *>(w) : nullptr;
}
QNewTextComment2 *asNotesTable(QWidget *w)
{
    return (w && w->metaObject() == &QNewTextComment2::staticMetaObject) ? static_cast<QNewTextComment2 *>(w) : nullptr;
}
} // namespace

ReportGraphicsProxyWidget::ReportGraphicsProxyWidget()
    : QGraphicsProxyWidget(nullptr, Qt::WindowFlags()), m_topLeft(nullptr), m_topRight(nullptr),
      m_bottomLeft(nullptr), m_bottomRight(nullptr)
{
    setCursor(Qt::SizeAllCursor);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsScenePositionChanges);
    setAcceptDrops(true);
    for (HandleGraphicsObject *h : {&m_topLeft, &m_topRight, &m_bottomLeft, &m_bottomRight}) {
        h->setParentItem(this);
        h->setPos(0, 0);
    }
    // Direct connections: the handle reads the answer right after its emit returns.
    connect(&m_topLeft, &HandleGraphicsObject::signal_PosWillChanged, this, &ReportGraphicsProxyWidget::topLeftWillMove, Qt::DirectConnection);
    connect(&m_topRight, &HandleGraphicsObject::signal_PosWillChanged, this, &ReportGraphicsProxyWidget::topRightWillMove, Qt::DirectConnection);
    connect(&m_bottomLeft, &HandleGraphicsObject::signal_PosWillChanged, this, &ReportGraphicsProxyWidget::bottomLeftWillMove, Qt::DirectConnection);
    connect(&m_bottomRight, &HandleGraphicsObject::signal_PosWillChanged, this, &ReportGraphicsProxyWidget::bottomRightWillMove, Qt::DirectConnection);
    connect(&m_topLeft, &HandleGraphicsObject::signal_PosHasChanged, this, &ReportGraphicsProxyWidget::topLeftHasMoved, Qt::DirectConnection);
    connect(&m_topRight, &HandleGraphicsObject::signal_PosHasChanged, this, &ReportGraphicsProxyWidget::topRightHasMoved, Qt::DirectConnection);
    connect(&m_bottomLeft, &HandleGraphicsObject::signal_PosHasChanged, this, &ReportGraphicsProxyWidget::bottomLeftHasMoved, Qt::DirectConnection);
    connect(&m_bottomRight, &HandleGraphicsObject::signal_PosHasChanged, this, &ReportGraphicsProxyWidget::bottomRightHasMoved, Qt::DirectConnection);
    m_topLeft.SetHandleKind(1);
    m_topRight.SetHandleKind(2);
    m_bottomLeft.SetHandleKind(3);
    m_bottomRight.SetHandleKind(4);
    // Sends the handles' events through sceneEventFilter first; without it the handle lock would
    // have no effect.
    setFiltersChildEvents(true);
}

ReportGraphicsProxyWidget::~ReportGraphicsProxyWidget()
{
    // The handles are members: out of the item tree and the scene before they go.
    QGraphicsScene *s = scene();
    for (HandleGraphicsObject *h : {&m_topLeft, &m_topRight, &m_bottomLeft, &m_bottomRight}) {
        h->SetSignalling(false);
        // As with any child item, losing the parent does not take the handle out of the scene; the
        // removal below does that.
        h->setParentItem(nullptr);
        if (s && h->scene() == s)
            s->removeItem(h);
    }
}

// The number depends on the embedded widget, so it is -1 until one of the three known boxes has
// been set, and code that sorts items by type must not ask earlier.
int ReportGraphicsProxyWidget::type() const
{
    if (asTextBox(widget()))
        return 5;
    if (asNotesTable(widget()))
        return 4;
    if (asPictureBox(widget()))
        return 7;
    return -1;
}

QRectF ReportGraphicsProxyWidget::boundingRect() const { return m_itemRect; }

void ReportGraphicsProxyWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsProxyWidget::paint(painter, option, widget);
    painter->setPen(QColor(49, 49, 49));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_itemRect);
}

QRectF ReportGraphicsProxyWidget::SceneRectToFrame(const QPointF &a, const QPointF &b) const
{
    const QRectF scene(a, b);
    return mapRectFromScene(scene);
}

// Each flag selects a handle to put on its corner of m_itemRect. A slot answering a drag can leave
// out the dragged handle, whose position has just defined the rectangle.
void ReportGraphicsProxyWidget::PutHandles(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    if (topLeft)
        m_topLeft.setPos(m_itemRect.topLeft());
    if (topRight)
        m_topRight.setPos(m_itemRect.topRight());
    if (bottomLeft)
        m_bottomLeft.setPos(m_itemRect.bottomLeft());
    if (bottomRight)
        m_bottomRight.setPos(m_itemRect.bottomRight());
}

// Fractions are cut off after one is added to the width: a rectangle of 200.6 x 100.9 makes a
// widget of 201 x 100. SetItemRect uses the same rule, so both places have to change together.
void ReportGraphicsProxyWidget::ResizeToItemRect()
{
    const QSize size(static_cast<int>(m_itemRect.width() + 1), static_cast<int>(m_itemRect.height()));
    resize(size);
    if (m_content)
        m_content->resize(size);
}

void ReportGraphicsProxyWidget::SetItemRect(const QRectF &rect)
{
    prepareGeometryChange();
    const QSize size(static_cast<int>(rect.width() + 1), static_cast<int>(rect.height()));
    resize(size);
    if (m_content)
        m_content->resize(size);
    for (HandleGraphicsObject *h : {&m_topRight, &m_bottomLeft, &m_bottomRight})
        h->SetSignalling(false);
    // The given rectangle is in the parent's coordinates and is stored in the item's own. For an
    // unscaled, unrotated item at (20, 30), the rectangle at (50, 60) sized 200 x 100 is stored at
    // (30, 30) with the same size. GetItemRect maps the corners the other way.
    m_itemRect = parentItem() ? mapRectFromParent(rect) : QRectF(rect.topLeft() - pos(), rect.size());
    PutHandles(true, true, true, true);
    for (HandleGraphicsObject *h : {&m_topRight, &m_bottomLeft, &m_bottomRight})
        h->SetSignalling(true);
    if (scene())
        scene()->update();
}

QRectF ReportGraphicsProxyWidget::GetItemRect() const
{
    const QPointF a = mapToParent(m_itemRect.topLeft());
    const QPointF b = mapToParent(m_itemRect.bottomRight());
    return QRectF(a, QSizeF(b.x() - a.x(), b.y() - a.y()));
}

// Each of the four "will move" slots tests the proposed position against the diagonally opposite
// handle, which stays put during the drag. The comparisons are strict, so the rectangle cannot
// collapse or turn over: with the bottom right at (100, 50), a top left of (99, 49) is accepted
// and (100, 10) is refused. The answer is left in the handle, which reads it after its emit.
void ReportGraphicsProxyWidget::topLeftWillMove(QPointF p)
{
    const QPointF br = m_bottomRight.pos();
    m_topLeft.SetMoveAccepted(p.x() < br.x() && p.y() < br.y());
}

void ReportGraphicsProxyWidget::topRightWillMove(QPointF p)
{
    const QPointF bl = m_bottomLeft.pos();
    m_topRight.SetMoveAccepted(p.x() > bl.x() && p.y() < bl.y());
}

void ReportGraphicsProxyWidget::bottomLeftWillMove(QPointF p)
{
    const QPointF tr = m_topRight.pos();
    m_bottomLeft.SetMoveAccepted(p.x() < tr.x() && p.y() > tr.y());
}

void ReportGraphicsProxyWidget::bottomRightWillMove(QPointF p)
{
    const QPointF tl = m_topLeft.pos();
    m_bottomRight.SetMoveAccepted(p.x() > tl.x() && p.y() > tl.y());
}

void ReportGraphicsProxyWidget::bottomRightHasMoved()
{
    // The two diagonal corners are taken in scene coordinates and mapped back together, so the
    // result is in the item's own coordinates like the handle positions.
    const QRectF r = SceneRectToFrame(m_topLeft.scenePos(), m_bottomRight.scenePos());
    // Needed before m_itemRect changes, since boundingRect returns it and the scene would
    // otherwise keep working with the old extent.
    prepareGeometryChange();
    m_itemRect = r;
    PutHandles(true, true, true, false);
    if (scene())
        scene()->update();
    ResizeToItemRect();
}

void ReportGraphicsProxyWidget::topLeftHasMoved()
{
    const QRectF r = SceneRectToFrame(m_topLeft.scenePos(), m_bottomRight.scenePos());
    prepareGeometryChange();
    m_itemRect = r;
    PutHandles(false, true, true, true);
    setGeometry(m_itemRect);
}

void ReportGraphicsProxyWidget::topRightHasMoved()
{
    const QPointF bl = m_bottomLeft.scenePos();
    const QPointF tr = m_topRight.scenePos();
    prepareGeometryChange();
    // This diagonal gives the other two corners crosswise: left and bottom come from the
    // bottom-left handle, right and top from the top-right one. Handles at (10, 90) and (110, 20)
    // make a rectangle from (10, 20) to (110, 90).
    m_itemRect = SceneRectToFrame(QPointF(bl.x(), tr.y()), QPointF(tr.x(), bl.y()));
    PutHandles(true, false, true, true);
}

void ReportGraphicsProxyWidget::bottomLeftHasMoved()
{
    const QPointF bl = m_bottomLeft.scenePos();
    const QPointF tr = m_topRight.scenePos();
    prepareGeometryChange();
    m_itemRect = SceneRectToFrame(QPointF(bl.x(), tr.y()), QPointF(tr.x(), bl.y()));
    PutHandles(true, true, true, true);
}

void ReportGraphicsProxyWidget::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    auto *report = qobject_cast<ReportGraphicsScene *>(scene());
    if (!report)
        return;
    // Leaves this box as the only selected item before the menu opens; exec returns only after the
    // menu has closed.
    report->clearSelection();
    setSelected(true);
    QMenu *menu = nullptr;
    if (asTextBox(widget()))
        menu = report->TextBoxMenu();
    else if (asNotesTable(widget()))
        menu = report->NotesTableMenu();
    else if (QNewLabel *box = asPictureBox(widget())) {
        menu = report->PictureMenu();
        // The submenu belongs to the scene and serves all picture boxes, so its state is set
        // afresh for the clicked one each time, before the menu is shown.
        if (QMenu *info = report->AdditionalInfoMenu())
            info->setEnabled(box->GetJpgPlusImg()->IsValid());
    }
    if (menu)
        menu->exec(event->screenPos());
}

// These three empty bodies replace the proxy's own handling, which would pass the drag on to the
// embedded widget. The item handles the drop itself in dropEvent.
void ReportGraphicsProxyWidget::dragEnterEvent(QGraphicsSceneDragDropEvent *) {}
void ReportGraphicsProxyWidget::dragLeaveEvent(QGraphicsSceneDragDropEvent *) {}
void ReportGraphicsProxyWidget::dragMoveEvent(QGraphicsSceneDragDropEvent *) {}

void ReportGraphicsProxyWidget::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    // Only a drag that starts in a plain QListWidget of this program counts: source() is null for
    // a drag from another application, and a list of a derived class is turned away by the exact
    // class test. The path comes from the list's current item, not from the dragged data.
    auto *list = qobject_cast<QListWidget *>(event->source());
    if (!list || list->metaObject() != &QListWidget::staticMetaObject || !list->currentItem())
        return;
    const QString path = list->currentItem()->data(Qt::UserRole).toString();
    if (m_content && !path.isEmpty())
        LoadFromFile(path);
}

void ReportGraphicsProxyWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsProxyWidget::mouseReleaseEvent(event);
}

// Returning true swallows the event, so with the handles locked a corner can neither be dragged
// nor released. Other events, and those of other child items, pass through unchanged.
bool ReportGraphicsProxyWidget::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    if (watched->type() == HandleGraphicsObject::Kind
        && (event->type() == QEvent::GraphicsSceneMouseMove || event->type() == QEvent::GraphicsSceneMouseRelease))
        return m_handlesLocked;
    return false;
}

// The content decides what is taken from the file: a note, the picture itself or label/value
// pairs. Without known content nothing happens, and a failed load is not reported to the caller.
void ReportGraphicsProxyWidget::LoadFromFile(const QString &path)
{
    if (path.isEmpty())
        return;
    if (QNewLineEdit2 *box = asTextBox(m_content))
        box->LoadFileNote(path);
    else if (QNewLabel *picture = asPictureBox(m_content))
        picture->LoadFile(path);
    else if (QNewTextComment2 *table = asNotesTable(m_content))
        table->LoadFileInfoPairs(path);
}

void ReportGraphicsProxyWidget::OpenInEditor()
{
    if (QNewLabel *picture = asPictureBox(m_content))
        picture->EditImage();
}

// 0 stands for "no font size here", as with a picture box or no content; SetFontSize ignores the
// same cases.
int ReportGraphicsProxyWidget::GetFontSize() const
{
    if (QNewLineEdit2 *box = asTextBox(m_content))
        return box->GetFontSize();
    if (QNewTextComment2 *table = asNotesTable(m_content))
        return table->GetFontSize();
    return 0;
}

void ReportGraphicsProxyWidget::SetFontSize(int pixelSize)
{
    if (QNewLineEdit2 *box = asTextBox(m_content))
        box->SetFontSize(pixelSize);
    else if (QNewTextComment2 *table = asNotesTable(m_content))
        table->SetFontSize(pixelSize);
}
