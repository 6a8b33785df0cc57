#pragma once

#include "ReportGraphicsItemLogo.h"
#include "ReportGraphicsLineItem.h"
#include "ReportGraphicsTextItemPageNo.h"

#include <QGraphicsItem>
#include <QPointF>
#include <QSizeF>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QSharedTextEdit;

// A white report page with its frame: logo, header text, line under it, line above the
// foot, page number and footer text. The page owns its frame and, through the item tree,
// every item placed on it.
class ReportGraphicsItemPage : public QGraphicsItem
{
public:
    explicit ReportGraphicsItemPage(QGraphicsScene *scene);
    ~ReportGraphicsItemPage() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override;

    void ApplyPageSize(int index);
    void SetLogoVisible(bool show);
    void SetPageNumber(int n);

    // The choice every new page takes.
    // The width and height of page size `index` (0 A4, 1 Letter, 2 Legal; any other
    // 794 x 1123) in scene units, from the resolution of ReportPageResolution. (A member:
    // the program settings hold a value of the same name, the report's stored page size.)
    static QSizeF ReportPageSize(int index);
    // The resolution (dots per inch, x and y) the page sizes are made with. (0, 0), the
    // start value, asks a printer in screen-resolution mode; tests put a fixed value here.
    static QPointF &ReportPageResolution();

    static bool LogoVisible();
    static void SetLogoChoice(bool show);

    ReportGraphicsItemLogo *Logo() { return &m_logo; }
    ReportGraphicsTextItemPageNo *PageNumberItem() { return &m_pageNumber; }
    ReportGraphicsLineItem *TopLine() { return &m_topLine; }
    ReportGraphicsLineItem *BottomLine() { return &m_bottomLine; }
    QGraphicsProxyWidget *HeaderFrame() const { return m_header; }
    QGraphicsProxyWidget *FooterFrame() const { return m_footer; }
    QSharedTextEdit *HeaderEdit() const;
    QSharedTextEdit *FooterEdit() const;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    void PlaceFrame();

    ReportGraphicsItemLogo m_logo;
    ReportGraphicsTextItemPageNo m_pageNumber;
    ReportGraphicsLineItem m_topLine;
    ReportGraphicsLineItem m_bottomLine;
    QGraphicsProxyWidget *m_header = nullptr;
    QGraphicsProxyWidget *m_footer = nullptr;
    double m_width = 0;
    double m_height = 0;
};
