/*
 * Builds a white page item with its fixed frame and keeps that frame in place when the page size
 * changes. Logo, page number and lines are members set as child items, while the header and footer
 * are text edits inside heap-allocated proxies that the item tree owns. PlaceFrame positions all
 * of them from the current height, so it has to run after each size change. Whether logos show is
 * a file-level choice that a new page reads in its constructor.
 */
#include "ReportGraphicsItemPage.h"

#include "QSharedTextEdit.h"
#include "ReportGraphicsScene.h"
#include "UiTextTable.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPrinter>

namespace {
bool logoVisible = true;
} // namespace

QPointF &ReportGraphicsItemPage::ReportPageResolution()
{
    static QPointF resolution(0, 0);
    return resolution;
}

QSizeF ReportGraphicsItemPage::ReportPageSize(int index)
{
    QPointF dpi = ReportPageResolution();
    // An unset resolution is asked from a printer at each call and not stored, so a value put into
    // ReportPageResolution later still takes effect. At 96 dpi index 0 gives 793.92 x 1122.24 and
    // index 1 gives 816 x 1056.
    if (dpi.x() <= 0 || dpi.y() <= 0) {
        QPrinter printer(QPrinter::ScreenResolution);
        dpi = QPointF(printer.logicalDpiX(), printer.logicalDpiY());
    }
    switch (index) {
    case 0: return QSizeF(dpi.x() * 8.27, dpi.y() * 11.69);
    case 1: return QSizeF(dpi.x() * 8.5, dpi.y() * 11);
    case 2: return QSizeF(dpi.x() * 8.5, dpi.y() * 14);
    default: return QSizeF(794, 1123);
    }
}

ReportGraphicsItemPage::ReportGraphicsItemPage(QGraphicsScene *scene)
    : QGraphicsItem(nullptr), m_logo(nullptr), m_pageNumber(nullptr), m_topLine(nullptr), m_bottomLine(nullptr)
{
    const QSizeF size = ReportPageSize(0);
    m_width = size.width();
    m_height = size.height();
    m_logo.setParentItem(this);
    m_pageNumber.setParentItem(this);
    m_pageNumber.setPlainText(QStringLiteral("0/0"));
    m_topLine.setParentItem(this);
    m_bottomLine.setParentItem(this);

    auto *header = new QSharedTextEdit;
    header->SetShareIndex(0);
    header->setPlaceholderText(UiTextTable::text(272)); // "Click to change page header"
    header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header->setStyleSheet(QStringLiteral("QTextEdit{background: transparent;font-size: 20px;border:0px;}"));
    header->resize(464, 86);
    auto *footer = new QSharedTextEdit;
    footer->SetShareIndex(1);
    footer->setPlaceholderText(UiTextTable::text(273)); // "Click to change page foot"
    footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setStyleSheet(QStringLiteral("QTextEdit{background: transparent;border:0px;}"));
    footer->resize(464, 30);
    // With a scene, addWidget creates the proxy already in it; without one, the proxies enter a
    // scene together with the page, as its children. Either way the proxy owns its text edit.
    if (scene) {
        m_header = scene->addWidget(header);
        m_footer = scene->addWidget(footer);
    } else {
        m_header = new QGraphicsProxyWidget;
        m_header->setWidget(header);
        m_footer = new QGraphicsProxyWidget;
        m_footer->setWidget(footer);
    }
    m_header->setParentItem(this);
    m_footer->setParentItem(this);
    PlaceFrame();
    // Passing the stored choice back in leaves it unchanged and only applies it to this page's
    // logo.
    SetLogoVisible(logoVisible);
}

ReportGraphicsItemPage::~ReportGraphicsItemPage()
{
    // The member items must leave the item tree before they go, and before the base
    // class would delete its children (they are not heap objects).
    m_logo.setParentItem(nullptr);
    m_pageNumber.setParentItem(nullptr);
    m_topLine.setParentItem(nullptr);
    m_bottomLine.setParentItem(nullptr);
    // Items without a parent remain in the scene as top-level items, so the scene would keep
    // pointers to destroyed members. Header and footer are left out: they are heap objects, and
    // the base class deletes them as children.
    if (QGraphicsScene *s = scene()) {
        for (QGraphicsItem *member : std::initializer_list<QGraphicsItem *>{&m_logo, &m_pageNumber, &m_topLine, &m_bottomLine})
            if (member->scene() == s)
                s->removeItem(member);
    }
}

// The top parts have fixed places and the bottom parts hang from the page height: at a height of
// 1123 the lower line lies at 1048 and page number and footer start at 1053. The lines run from x
// 50 to 757 for every page size.
void ReportGraphicsItemPage::PlaceFrame()
{
    const double h = m_height;
    m_logo.setPos(70, 35);
    m_pageNumber.setPos(70, h - 70);
    m_topLine.setLine(50, 130, 757, 130);
    m_bottomLine.setLine(50, h - 75, 757, h - 75);
    if (m_header)
        m_header->setPos(290, 40);
    if (m_footer)
        m_footer->setPos(290, h - 70);
}

QRectF ReportGraphicsItemPage::boundingRect() const { return QRectF(0, 0, m_width, m_height); }

void ReportGraphicsItemPage::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boundingRect(), QColor(255, 255, 255, 255));
}

int ReportGraphicsItemPage::type() const { return 0; }

void ReportGraphicsItemPage::ApplyPageSize(int index)
{
    // Has to come before the width and height change, because boundingRect is made from them and
    // the scene needs the old area to clear it.
    prepareGeometryChange();
    const QSizeF size = ReportPageSize(index);
    m_width = size.width();
    m_height = size.height();
    update();
    PlaceFrame();
}

bool ReportGraphicsItemPage::LogoVisible() { return logoVisible; }
// Changes only the choice that later pages take; pages that exist keep their logo state.
// SetLogoVisible changes both the choice and its own page.
void ReportGraphicsItemPage::SetLogoChoice(bool show) { logoVisible = show; }

void ReportGraphicsItemPage::SetLogoVisible(bool show)
{
    logoVisible = show;
    m_logo.setVisible(show);
}

void ReportGraphicsItemPage::SetPageNumber(int n) { m_pageNumber.SetPageNumber(n); }

QSharedTextEdit *ReportGraphicsItemPage::HeaderEdit() const
{
    // Null when there is no proxy or when its widget is gone, so callers have to check.
    return m_header ? qobject_cast<QSharedTextEdit *>(m_header->widget()) : nullptr;
}

QSharedTextEdit *ReportGraphicsItemPage::FooterEdit() const
{
    return m_footer ? qobject_cast<QSharedTextEdit *>(m_footer->widget()) : nullptr;
}

void ReportGraphicsItemPage::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    auto *report = qobject_cast<ReportGraphicsScene *>(scene());
    if (!report)
        return;
    report->clearSelection();
    setSelected(true); // without effect: a page is not selectable
    if (QMenu *menu = report->PageMenu())
        menu->exec(event->screenPos());
}
