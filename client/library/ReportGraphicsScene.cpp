/*
 * Keeps a report as a list of page items in one graphics scene, of which the one at m_current is
 * shown. Content frames and arrows are children of a page, so they move, scale and hide with it.
 * After the current index or a page's size changes, ShowCurrentPage brings visibility and the
 * scene rectangle back in step. Mouse presses create items according to insertionMode, menu
 * actions work on the selected child of the current page, and drags from the picture strip go to
 * the topmost drop target. Printing and PDF export share RenderPages, which changes m_current, so
 * its callers save and restore it.
 */
#include "ReportGraphicsScene.h"

#include "AtomicFileWrite.h"
#include "JpgPlusImg.h"
#include "PictureOverlays.h"
#include "QNewLabel.h"
#include "QNewLineEdit2.h"
#include "QNewTextComment2.h"
#include "ReportGraphicsArrow.h"
#include "ReportGraphicsItemLogo.h"
#include "ReportGraphicsItemPage.h"
#include "ReportDropTarget.h"
#include "ReportGraphicsProxyWidget.h"
#include "ReportRepFile.h"
#include "WidgetReport.h"
#include "UiTextTable.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QListWidget>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <cmath>

ReportGraphicsScene::ReportGraphicsScene(QObject *parent) : QGraphicsScene(parent)
{
    // Without an index the scene finds items by going through them all, so no lookup tree has to
    // follow items as they move or are deleted.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    ReportGraphicsItemPage *first = NewPage();
    first->SetPageNumber(1);
    first->setVisible(false);
    m_pages.append(first);
    m_current = 0;
    m_pages.first()->setVisible(true);
    // Besides the scale this sets the scene rectangle, through ShowCurrentPage, so the first page
    // must be in the list by now.
    SetZoom(1.0);
}

// Both ways of making a picture frame, by mouse and through AddBlankImageItem, take their box from
// here, so each box has its editor set. The box has no parent until a frame takes it over.
QNewLabel *ReportGraphicsScene::newPictureBox() const
{
    auto *box = new QNewLabel;
    box->setImageEditor(m_makeEditor);
    return box;
}

ReportGraphicsScene::~ReportGraphicsScene()
{
    // clear() deletes the page items, so the list gives up its pointers first and Page() returns
    // null from here on.
    m_pages.clear();
    clear();
}

ReportGraphicsItemPage *ReportGraphicsScene::NewPage()
{
    auto *page = new ReportGraphicsItemPage(this);
    addItem(page);
    return page;
}

// An index outside the list gives null rather than an assertion, and the methods that use the
// current page test for that.
ReportGraphicsItemPage *ReportGraphicsScene::Page(int index) const
{
    return (index >= 0 && index < m_pages.size()) ? m_pages.at(index) : nullptr;
}

void ReportGraphicsScene::GetPageInfo(int &current, int &count) const
{
    current = m_current;
    count = m_pages.size();
}

void ReportGraphicsScene::ShowCurrentPage()
{
    ReportGraphicsItemPage *current = Page(m_current);
    if (!current)
        return;
    // Exactly one page stays visible as long as m_current is a valid index.
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setVisible(i == m_current);
    // The mapped rectangle includes the page's zoom, while the 10 units added below it do not
    // scale: a page 1000 high at zoom 0.5 gives a scene height of 510.
    QRectF r = current->mapRectToScene(current->boundingRect());
    r.setHeight(r.height() + 10);
    setSceneRect(r);
}

QRectF ReportGraphicsScene::GetCurrentPageRect() const
{
    ReportGraphicsItemPage *current = Page(m_current);
    return current ? current->mapRectToScene(current->boundingRect()) : QRectF();
}

void ReportGraphicsScene::NextPage()
{
    if (m_current + 1 < m_pages.size()) {
        ++m_current;
        ShowCurrentPage();
    }
}

void ReportGraphicsScene::PreviousPage()
{
    if (m_current > 0) {
        --m_current;
        ShowCurrentPage();
    }
}

void ReportGraphicsScene::Renumber()
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->SetPageNumber(i + 1);
}

// Inserts the new page right after the current one and moves to it: from index 1 of three pages
// the new one gets index 2 and the old third becomes page 4.
bool ReportGraphicsScene::AddPage()
{
    ReportGraphicsItemPage *page = NewPage();
    m_pages.insert(m_current + 1, page);
    ++m_current;
    page->setVisible(true);
    for (ReportGraphicsItemPage *p : qAsConst(m_pages))
        p->setVisible(false);
    Renumber();
    ShowCurrentPage();
    // A new page starts without the report's zoom, so the present zoom is applied to all pages
    // again.
    return SetZoom(m_zoom);
}

void ReportGraphicsScene::DeletePage()
{
    // The last remaining page cannot be deleted, so the list does not become empty here.
    if (m_pages.size() < 2)
        return;
    ReportGraphicsItemPage *page = m_pages.takeAt(m_current);
    removeItem(page);
    delete page;
    Renumber();
    // The index is kept, which shows the page that followed the deleted one. After deleting index
    // 2 of three pages nothing follows, and the index drops to 1.
    if (m_current >= m_pages.size())
        m_current = m_pages.size() - 1;
    ShowCurrentPage();
}

// Empties the report down to its first page, which is kept as an object along with the zoom and
// page size.
void ReportGraphicsScene::ClearReport()
{
    DeletePageItems(m_pages.first());
    while (m_pages.size() > 1) {
        ReportGraphicsItemPage *page = m_pages.takeLast();
        // The content is taken off the page first, because deleting the page destroys its
        // remaining children at once, while DeleteItemLater lets a frame outlive a handler that is
        // still running.
        DeletePageItems(page);
        removeItem(page);
        delete page;
    }
    m_current = 0;
    ShowCurrentPage();
}

// Adds a hidden page at the end without numbering it or making it current. FinishLoadedPages does
// both for the whole batch once the pages are in.
ReportGraphicsItemPage *ReportGraphicsScene::AppendPage()
{
    ReportGraphicsItemPage *page = NewPage();
    page->setVisible(false);
    page->setScale(m_zoom);
    m_pages.append(page);
    return page;
}

void ReportGraphicsScene::FinishLoadedPages()
{
    m_current = 0;
    for (ReportGraphicsItemPage *p : qAsConst(m_pages))
        p->setVisible(false);
    Renumber();
    ShowCurrentPage();
}

// With a widget given, its page size index is saved; without one, the scene's own m_pageSize is
// used.
bool ReportGraphicsScene::SaveRep(const QString &path, const WidgetReport *page)
{
    return ReportRepFile::Save(*this, path, page ? page->GetPageSizeIndex() : m_pageSize);
}

bool ReportGraphicsScene::LoadRep(const QString &path)
{
    // -1 means that no size was read, and the present page size is then kept. A size that was read
    // is applied whatever Load returns, and SetPageSize also puts the zoom back to 1.0.
    int pageSize = -1;
    const bool loaded = ReportRepFile::Load(*this, path, &pageSize);
    // The report comes back in the page size it was saved in.
    if (pageSize >= 0)
        SetPageSize(pageSize);
    return loaded;
}

// These are the kinds that the delete commands may remove. Other children of a page stay, such as
// a frame whose type is -1.
bool ReportGraphicsScene::IsContentKind(int kind) { return kind >= 4 && kind <= 7; }

// The item leaves the scene and its parent page at once, so it is no longer drawn or found, but
// its memory is released only when the event loop handles deferred deletions. The caller must not
// delete it as well.
void ReportGraphicsScene::DeleteItemLater(QGraphicsItem *item)
{
    // A frame may be deleted from its own context menu: its widget goes once the menu is done.
    if (item->scene())
        item->scene()->removeItem(item);
    if (QGraphicsObject *object = item->toGraphicsObject()) {
        object->deleteLater();
    } else {
        // An arrow may be deleted from its own context menu too: it goes with the next
        // round of deferred deletions.
        auto *holder = new QObject;
        // A plain graphics item has no deleteLater, so the holder's destroyed signal stands in for
        // it.
        QObject::connect(holder, &QObject::destroyed, [item] { delete item; });
        holder->deleteLater();
    }
}

void ReportGraphicsScene::DeletePageItems(ReportGraphicsItemPage *page)
{
    if (!page)
        return;
    // Works on a copy of the child list, since DeleteItemLater takes children off the page during
    // the loop.
    const QList<QGraphicsItem *> children = page->childItems();
    for (QGraphicsItem *child : children)
        if (IsContentKind(child->type()))
            DeleteItemLater(child);
}

// Looks at direct children of any kind. If several are selected, the first in childItems() order
// is returned.
QGraphicsItem *ReportGraphicsScene::GetSelectedChild(ReportGraphicsItemPage *page) const
{
    if (!page)
        return nullptr;
    const QList<QGraphicsItem *> children = page->childItems();
    for (QGraphicsItem *child : children)
        if (child->isSelected())
            return child;
    return nullptr;
}

bool ReportGraphicsScene::SetZoom(double z)
{
    // Both limits are exclusive, so 0.11 itself is refused. Written as a negated range, the test
    // also refuses NaN, for which every comparison is false. A refused value changes nothing.
    if (!(z > 0.11 && z < 3.09))
        return false;
    m_zoom = z;
    // Only the pages: other items keep their own scale.
    for (ReportGraphicsItemPage *p : qAsConst(m_pages))
        p->setScale(z);
    ShowCurrentPage();
    return true;
}

// ExportPdf reads index 1 as Letter, 2 as Legal and anything else as A4.
void ReportGraphicsScene::SetPageSize(int index)
{
    m_pageSize = index;
    SetZoom(1.0);
    for (ReportGraphicsItemPage *p : qAsConst(m_pages))
        p->ApplyPageSize(index);
    // SetZoom has already shown the page, but with its old size, so the scene rectangle has to be
    // taken again.
    ShowCurrentPage();
    update();
}

// Returns a frame without parent, position or scene; the caller must put it on a page. Empty text
// leaves the field empty with a hint, which RenderPages takes out while printing.
ReportGraphicsProxyWidget *ReportGraphicsScene::NewTextFrame(const QString &text)
{
    auto *frame = new ReportGraphicsProxyWidget;
    auto *box = new QNewLineEdit2;
    if (text.isEmpty())
        box->setPlaceholderText(UiTextTable::text(274)); // "Click to add text"
    else
        box->setText(text);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setStyleSheet(QStringLiteral("QTextEdit{background: transparent;border:0px;}"));
    frame->setWidget(box);
    frame->SetContentWidget(box);
    return frame;
}

// The rectangle is in page coordinates, so it does not depend on the zoom. The page is tested
// before anything is created, so a null result leaves nothing behind.
ReportGraphicsProxyWidget *ReportGraphicsScene::AddTextItem(ReportGraphicsItemPage *page, const QRectF &rect, const QString &text)
{
    if (!page)
        return nullptr;
    ReportGraphicsProxyWidget *frame = NewTextFrame(text);
    frame->setParentItem(page);
    frame->setPos(rect.topLeft());
    frame->SetItemRect(rect);
    return frame;
}

// The proxy takes ownership of the widget, so content must be a widget without a parent and must
// not be deleted separately.
ReportGraphicsProxyWidget *ReportGraphicsScene::NewFrame(QWidget *content)
{
    auto *frame = new ReportGraphicsProxyWidget;
    frame->setWidget(content);
    frame->SetContentWidget(content);
    return frame;
}

ReportGraphicsProxyWidget *ReportGraphicsScene::AddTextCommentItem(ReportGraphicsItemPage *page, const QRectF &rect,
                                                                   const QString &text)
{
    if (!page)
        return nullptr;
    auto *table = new QNewTextComment2;
    ReportGraphicsProxyWidget *frame = NewFrame(table);
    frame->setParentItem(page);
    frame->setPos(rect.topLeft());
    frame->SetItemRect(rect);
    if (!text.isEmpty())
        table->SetText(text);
    return frame;
}

ReportGraphicsArrow *ReportGraphicsScene::AddArrowItem(ReportGraphicsItemPage *page, const QLineF &line, const QColor &color)
{
    if (!page)
        return nullptr;
    auto *arrow = new ReportGraphicsArrow;
    arrow->setParentItem(page);
    arrow->ResetAt(line.p1());
    arrow->SetLine(line);
    arrow->SetColor(color);
    return arrow;
}

ReportGraphicsProxyWidget *ReportGraphicsScene::AddBlankImageItem(ReportGraphicsItemPage *page, const QRectF &rect)
{
    if (!page)
        return nullptr;
    ReportGraphicsProxyWidget *frame = NewFrame(newPictureBox());
    frame->setParentItem(page);
    frame->setPos(rect.topLeft());
    frame->SetItemRect(rect);
    return frame;
}

// A bad page index gives null by way of Page() and AddBlankImageItem. A returned frame does not
// tell whether the picture loaded, since LoadFromFile gives no result.
ReportGraphicsProxyWidget *ReportGraphicsScene::AddImageItem(int pageIndex, const QString &path, const QRectF &rect)
{
    ReportGraphicsProxyWidget *frame = AddBlankImageItem(Page(pageIndex), rect);
    // Loaded at its final size, so the marks are drawn once, for that size.
    if (frame)
        frame->LoadFromFile(path);
    return frame;
}

JpgPlusImg *ReportGraphicsScene::SelectedPicture() const
{
    auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(GetSelectedChild(Page(m_current)));
    // The class must be exactly QNewLabel: a subclass has another meta-object and is refused. This
    // test is what makes the static_cast below valid. With nothing or an arrow selected, frame is
    // already null.
    if (!frame || !frame->widget() || frame->widget()->metaObject() != &QNewLabel::staticMetaObject)
        return nullptr;
    return static_cast<QNewLabel *>(frame->widget())->GetJpgPlusImg();
}

// The block spans 160 to 460 down the page, so the parameters block, which starts at 470, lies 10
// units below it.
void ReportGraphicsScene::slot_AddMtInfo()
{
    if (JpgPlusImg *picture = SelectedPicture())
        AddTextCommentItem(Page(m_current), QRectF(10, 160, 245, 300), BuildMtResultText(*picture));
}

void ReportGraphicsScene::slot_AddMtParams()
{
    if (JpgPlusImg *picture = SelectedPicture())
        AddTextCommentItem(Page(m_current), QRectF(10, 470, 245, 300), BuildMtParamPairs(*picture));
}

void ReportGraphicsScene::slot_AddMtTextNote()
{
    if (JpgPlusImg *picture = SelectedPicture())
        AddTextCommentItem(Page(m_current), QRectF(10, 180, 245, 300), picture->GetInfoPairs());
}

void ReportGraphicsScene::slot_AddMtRemarks()
{
    if (JpgPlusImg *picture = SelectedPicture())
        AddTextItem(Page(m_current), QRectF(10, 190, 245, 300), picture->GetNote());
}

void ReportGraphicsScene::slot_AddAllMt() { AddAllMtBlocks(SelectedPicture()); }

// Takes the picture as an argument so that the menu can pass the selected one and
// AddAllMtBlocksFromFile one that is in no frame.
void ReportGraphicsScene::AddAllMtBlocks(JpgPlusImg *picture)
{
    ReportGraphicsItemPage *page = Page(m_current);
    if (!picture || !picture->IsValid() || !page)
        return;
    AddTextCommentItem(page, QRectF(10, 160, 245, 300), BuildMtResultText(*picture));
    AddTextCommentItem(page, QRectF(10, 470, 245, 300), BuildMtParamPairs(*picture));
    AddTextCommentItem(page, QRectF(10, 180, 245, 300), picture->GetInfoPairs());
    AddTextItem(page, QRectF(10, 190, 245, 300), picture->GetNote());
}

void ReportGraphicsScene::AddAllMtBlocksFromFile(const QString &path)
{
    // A local picture is enough: the blocks are filled with text before it goes out of scope.
    JpgPlusImg picture;
    if (picture.Load(path, false, nullptr))
        AddAllMtBlocks(&picture);
}

void ReportGraphicsScene::slot_OpenImage()
{
    if (auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(GetSelectedChild(Page(m_current))))
        frame->OpenInEditor();
}

void ReportGraphicsScene::SetLogoVisible(bool show)
{
    for (ReportGraphicsItemPage *p : qAsConst(m_pages))
        p->SetLogoVisible(show);
}

void ReportGraphicsScene::UseDefaultLogo() { ReportGraphicsItemLogo::LoadDefaultImage(); }

void ReportGraphicsScene::SetLogoImage(const QString &path)
{
    const QImage picture(path);
    // A file that cannot be read as an image leaves the present logo in place.
    if (!picture.isNull())
        ReportGraphicsItemLogo::SetImage(picture);
}

void ReportGraphicsScene::CreateMenus(QWidget *view)
{
    // The menus are built once; later calls return here, whatever view they pass. The menus belong
    // to the first view, the actions to the scene.
    if (m_pageMenu)
        return;
    auto action = [this](int text, void (ReportGraphicsScene::*slot)()) {
        auto *a = new QAction(UiTextTable::text(text), this);
        connect(a, &QAction::triggered, this, slot);
        m_actions.append(a);
        return a;
    };
    QAction *edit = action(328, &ReportGraphicsScene::slot_OpenImage);           // "Edit tempearture measure image"
    // This action and the next two differ in caption only. slot_ReadImage hands the file to the
    // selected frame, which does the loading for its kind.
    QAction *loadPicture = action(329, &ReportGraphicsScene::slot_ReadImage);    // "Loading tempearture measure image..."
    QAction *loadPairs = action(330, &ReportGraphicsScene::slot_ReadImage);      // "Loading text remark..."
    QAction *loadRemark = action(331, &ReportGraphicsScene::slot_ReadImage); // "Loading remark..."
    QAction *back = action(332, &ReportGraphicsScene::slot_SendToBack);      // "Send to back"
    QAction *front = action(333, &ReportGraphicsScene::slot_SendToFront);    // "Send to front"
    QAction *del = action(192, &ReportGraphicsScene::slot_DeleteItem);       // "Delete"
    QAction *delAll = action(72, &ReportGraphicsScene::slot_DeleteAllItem);  // "Delete All"
    QAction *refresh = action(334, &ReportGraphicsScene::slot_RefreshScene); // "Refresh"
    QAction *info = action(335, &ReportGraphicsScene::slot_AddMtInfo);       // "Temp. Measurement Info."
    QAction *params = action(336, &ReportGraphicsScene::slot_AddMtParams);   // "Temp. Measurement Params."
    QAction *pairs = action(417, &ReportGraphicsScene::slot_AddMtTextNote);  // "Text remark:"
    QAction *remarks = action(232, &ReportGraphicsScene::slot_AddMtRemarks); // "Remark"
    QAction *all = action(337, &ReportGraphicsScene::slot_AddAllMt);         // "All Above"
    // The same action objects are put into several menus, so disabling or renaming one shows in
    // each menu that holds it.
    m_notesTableMenu = new QMenu(view);
    m_notesTableMenu->addActions({back, front, del});
    m_notesTableMenu->addSeparator();
    m_notesTableMenu->addAction(loadPairs);
    m_arrowMenu = new QMenu(view);
    m_arrowMenu->addActions({back, front, del});
    m_pictureMenu = new QMenu(view);
    m_pictureMenu->addActions({loadPicture, edit, back, front, del});
    m_additionalInfoMenu = m_pictureMenu->addMenu(UiTextTable::text(338)); // "Show Additional Info."
    m_additionalInfoMenu->addActions({info, params, pairs, remarks, all});
    m_textBoxMenu = new QMenu(view);
    m_textBoxMenu->addAction(back);
    m_textBoxMenu->addAction(front);
    m_textBoxMenu->addAction(del);
    m_textBoxMenu->addSeparator();
    m_textBoxMenu->addAction(loadRemark);
    m_pageMenu = new QMenu(view);
    m_pageMenu->addAction(refresh);
    m_pageMenu->addSeparator();
    m_pageMenu->addAction(delAll);
}

// Compares addresses without touching the item, so a pointer kept from earlier can be looked up
// even if its item has since been deleted. Items on hidden pages count too.
bool ReportGraphicsScene::ContainsItem(const QGraphicsItem *item) const
{
    if (!item)
        return false;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *i : all)
        if (i == item)
            return true;
    return false;
}

void ReportGraphicsScene::slot_ReadImage()
{
    const QString path = QFileDialog::getOpenFileName(nullptr, UiTextTable::text(327), m_lastImportFolder, // "Import file"
                                                      QStringLiteral("Image (*.jpg )"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // A cancelled dialog gives an empty path and leaves the remembered folder alone.
    if (path.isEmpty())
        return;
    m_lastImportFolder = QFileInfo(path).absolutePath();
    if (auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(GetSelectedChild(Page(m_current))))
        frame->LoadFromFile(path);
}

// Moves the item down by one step of Z, not below all others: an item at 2 goes to 1 and still
// lies above one at 0. slot_SendToFront is the reverse step.
void ReportGraphicsScene::slot_SendToBack()
{
    if (QGraphicsItem *child = GetSelectedChild(Page(m_current)))
        child->setZValue(child->zValue() - 1);
    update();
}

void ReportGraphicsScene::slot_SendToFront()
{
    if (QGraphicsItem *child = GetSelectedChild(Page(m_current)))
        child->setZValue(child->zValue() + 1);
    update();
}

void ReportGraphicsScene::slot_DeleteItem()
{
    ReportGraphicsItemPage *page = Page(m_current);
    if (!page)
        return;
    // Does its own search instead of using GetSelectedChild, so that a selected child that is not
    // content is passed over rather than ending the search. One item is deleted per call.
    const QList<QGraphicsItem *> children = page->childItems();
    for (QGraphicsItem *child : children)
        if (child->isSelected() && IsContentKind(child->type())) {
            DeleteItemLater(child);
            return;
        }
}

void ReportGraphicsScene::slot_DeleteAllItem() { DeletePageItems(Page(m_current)); }

void ReportGraphicsScene::slot_RefreshScene() { update(); }

void ReportGraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QGraphicsScene::contextMenuEvent(event);
}

void ReportGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Other buttons stop here without reaching the base class, so a right press does not change
    // the selection by itself.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPoint = event->scenePos();
    m_created = nullptr;
    ReportGraphicsItemPage *page = Page(m_current);
    // Modes 1 to 3 make a text box, a text table and a picture frame, 4 makes an arrow, and 0
    // means a plain press.
    if (insertionMode >= 1 && insertionMode <= 3 && page) {
        ReportGraphicsProxyWidget *frame = insertionMode == 1 ? NewTextFrame(QString())
                                           : insertionMode == 2 ? NewFrame(new QNewTextComment2)
                                                                : NewFrame(newPictureBox());
        frame->setParentItem(page);
        // Mapping to the page takes out the zoom: with the page's origin at the scene's origin and
        // zoom 2, a press at (200, 100) places the frame at (100, 50).
        frame->setPos(page->mapFromScene(m_pressPoint));
        m_created = frame;
    } else if (insertionMode == 4 && page) {
        // The second end's grip lies under the press, so the drag that follows gives the
        // arrow its length.
        auto *arrow = new ReportGraphicsArrow;
        // The arrow is not put into m_created, so a click without a drag does not remove it on
        // release as it does a frame.
        arrow->setParentItem(page);
        arrow->ResetAt(page->mapFromScene(m_pressPoint));
    }
    // Passed on last, so the new item is already in the scene when the press is delivered to
    // whatever lies under it.
    QGraphicsScene::mousePressEvent(event);
}

void ReportGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event) { QGraphicsScene::mouseMoveEvent(event); }

void ReportGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class goes first, so the item holding the mouse has finished its drag before the
    // frame may be removed.
    QGraphicsScene::mouseReleaseEvent(event);
    m_releasePoint = event->scenePos();
    // The tolerance amounts to equality: a frame is dropped again if the mouse was released where
    // it was pressed, and the smallest real drag keeps it.
    if (std::abs(m_releasePoint.x() - m_pressPoint.x()) < 1e-12 && std::abs(m_releasePoint.y() - m_pressPoint.y()) < 1e-12
        && insertionMode >= 1 && insertionMode <= 3 && m_created) {
        DeleteItemLater(m_created);
        m_created = nullptr;
    }
    // The mode serves for one press and release; the next item needs it set again.
    insertionMode = 0;
    m_created = nullptr;
    // A frame dropped above has already left the scene and is not reported. The item is null where
    // nothing lies under the point.
    emit signal_SceneClicked(itemAt(m_releasePoint, QTransform()));
}

void ReportGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(49, 49, 49));
}

// Draws each page onto its own sheet. The painter must already be active on the device. On return
// m_current and the visible page are the last ones drawn, so the caller has to put them back.
void ReportGraphicsScene::RenderPages(QPainter &painter, QPagedPaintDevice &device)
{
    // "Click to add text" and the like are hints for editing, not report text: an empty
    // field prints empty.
    QList<QPair<QPointer<QTextEdit>, QString>> hints;
    // Covers the hidden pages as well, so all hints are out before the first page is drawn.
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all)
        if (auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(item))
            if (auto *edit = qobject_cast<QTextEdit *>(proxy->widget()))
                if (!edit->placeholderText().isEmpty()) {
                    hints.append({edit, edit->placeholderText()});
                    edit->setPlaceholderText(QString());
                }
    for (int i = 0; i < m_pages.size(); ++i) {
        // render() draws whatever is visible inside the source rectangle, so the other pages are
        // hidden for this turn.
        for (int j = 0; j < m_pages.size(); ++j)
            m_pages.at(j)->setVisible(j == i);
        // GetCurrentPageRect below goes by this index.
        m_current = i;
        update();
        const QRectF target(painter.viewport());
        // The source rectangle carries the zoom, so the sheet comes out the same size at any zoom.
        // The page is fitted, not stretched: 600 x 900 on a 9000 x 12000 viewport is scaled by
        // 13.33 to 8000 x 12000.
        render(&painter, target, GetCurrentPageRect(), Qt::KeepAspectRatio);
        // A sheet is started between pages but not after the last, so three pages take two calls.
        // If one fails, the loop ends and the hints are still put back.
        if (i + 1 < m_pages.size() && !device.newPage())
            break;
    }
    for (const auto &hint : qAsConst(hints))
        if (hint.first)
            hint.first->setPlaceholderText(hint.second);
}

void ReportGraphicsScene::slot_print(QPrinter *printer)
{
    if (!printer || m_pages.isEmpty())
        return;
    const int current = m_current;
    QPainter painter;
    if (!painter.begin(printer)) {
        qWarning().noquote() << "Report not printed: the printer could not be started";
        return;
    }
    RenderPages(painter, *printer);
    painter.end();
    // Puts back the index alone; the last page drawn is still the visible one until PrintPreview
    // calls ShowCurrentPage after its dialog.
    m_current = current;
}

bool ReportGraphicsScene::ExportPdf(const QString &path)
{
    if (m_pages.isEmpty())
        return false;
    // Selection marks and a text cursor would otherwise be painted into the PDF.
    clearSelection();
    clearFocus();
    const int current = m_current;
    // A PDF writer rather than a printer in PDF mode: on a printer Qt paints embedded widgets
    // (header, footer, text boxes) into screen-resolution pictures, so their words would be
    // neither sharp nor searchable. Same pages, paper and resolution.
    // Written beside the target and renamed over it when whole: a full disk leaves an older
    // PDF of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << QStringLiteral("Report PDF not written: %1 cannot be written (%2)")
                                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    QPdfWriter writer(&file);
    // Resolution, margins and paper have to be set before the painter begins, because they fix the
    // viewport that RenderPages fills. A4 at 1200 dpi is about 9900 dots wide.
    writer.setResolution(1200);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(m_pageSize == 1 ? QPageSize(QPageSize::Letter)
                                       : m_pageSize == 2 ? QPageSize(QPageSize::Legal) : QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&writer)) {
        qWarning().noquote() << QStringLiteral("Report PDF not written: %1 cannot be written").arg(QDir::toNativeSeparators(path));
        return false;
    }
    RenderPages(painter, writer);
    // Ending the painter writes the closing part of the PDF, so it must come before the file is
    // finished.
    painter.end();
    m_current = current;
    ShowCurrentPage();
    QString error;
    if (!AtomicFileWrite::finish(file, &error)) {
        qWarning().noquote() << QStringLiteral("Report PDF not written: %1 (%2)").arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    return true;
}

// Returns a reference, so a caller can assign another function to run the preview without opening
// the dialog. It is shared by all scenes, and an empty function would throw when PrintPreview
// calls it.
std::function<int(QPrintPreviewDialog &)> &ReportGraphicsScene::previewRunner()
{
    static std::function<int(QPrintPreviewDialog &)> runner = [](QPrintPreviewDialog &d) { return d.exec(); };
    return runner;
}

void ReportGraphicsScene::PrintPreview()
{
    if (m_pages.isEmpty())
        return;
    clearSelection();
    clearFocus();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog dialog(&printer);
    // The dialog asks for the pages while it runs, possibly more than once, and slot_print draws
    // them all each time.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &ReportGraphicsScene::slot_print);
    previewRunner()(dialog);
    ShowCurrentPage();
}

namespace {
// The picture file dragged from the report's picture strip (the path kept under the user
// role of the strip's current item), or empty for any other drag.
QString stripPicturePath(const QGraphicsSceneDragDropEvent *event)
{
    // For a drag from another application source() is null, which the cast passes on as null.
    auto *list = qobject_cast<QListWidget *>(event->source());
    if (!list || !list->currentItem())
        return QString();
    return list->currentItem()->data(Qt::UserRole).toString();
}
} // namespace

// Goes from the topmost item down and passes through anything that takes no pictures, so a handle
// or label on top does not block the target beneath.
ReportDropTarget *ReportGraphicsScene::DropTargetAt(const QPointF &scenePos) const
{
    const QList<QGraphicsItem *> under = items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : under) {
        if (!item->isVisible())
            continue;
        // The item itself is asked first, then the widget inside a proxy. dynamic_cast is needed
        // because the drop interface is not related to QGraphicsItem or QWidget by inheritance.
        if (auto *target = dynamic_cast<ReportDropTarget *>(item))
            return target;
        if (item->isWidget()) {
            if (auto *proxy = qobject_cast<QGraphicsProxyWidget *>(static_cast<QGraphicsWidget *>(item)))
                if (auto *target = dynamic_cast<ReportDropTarget *>(proxy->widget()))
                    return target;
        }
    }
    return nullptr;
}

void ReportGraphicsScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    if (stripPicturePath(event).isEmpty()) {
        QGraphicsScene::dragEnterEvent(event);
        return;
    }
    // Taken on entry so the view keeps sending moves; each move says whether a drop fits.
    event->acceptProposedAction();
    event->accept();
}

void ReportGraphicsScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (stripPicturePath(event).isEmpty()) {
        QGraphicsScene::dragMoveEvent(event);
        return;
    }
    // This tells only that a target lies here; whether it takes this file is decided by
    // DropPictureFile at the drop.
    if (DropTargetAt(event->scenePos())) {
        event->acceptProposedAction();
        event->accept();
    } else {
        event->ignore();
    }
}

void ReportGraphicsScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    const QString path = stripPicturePath(event);
    if (path.isEmpty()) {
        QGraphicsScene::dropEvent(event);
        return;
    }
    ReportDropTarget *target = DropTargetAt(event->scenePos());
    // If the topmost target refuses the file, targets beneath it are not tried and the drop is
    // ignored.
    if (target && target->DropPictureFile(path)) {
        event->acceptProposedAction();
        event->accept();
        update();
        return;
    }
    qDebug().noquote() << "Picture not taken by the report:" << QDir::toNativeSeparators(path);
    event->ignore();
}
