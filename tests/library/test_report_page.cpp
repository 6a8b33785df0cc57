// The report page: pages and their numbers, zoom and page size, the page frame at 96 dpi,
// the logo, text boxes placed and sized with the mouse through the view, the grip, moving
// a box from below its text, the shared header, outside resources in HTML, and the
// remembered item after it was deleted.
#include "HandleGraphicsObject.h"
#include "QNewLineEdit2.h"
#include "QSharedTextEdit.h"
#include "ReportGraphicsItemLogo.h"
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsProxyWidget.h"
#include "ReportGraphicsScene.h"
#include "ReportTestSupport.h"
#include "TempAppDir.h"
#include "WidgetReport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Google Test finds this printer by argument-dependent lookup, which searches the namespace of
// QString, so it has to stand outside the unnamed namespace below. With it, a failed comparison
// shows the text in quotes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using reporttest::drag;
using reporttest::flushDeletes;
using reporttest::moveWith;

// Base fixture for the tests. Page resolution, shared header texts, logo image and logo choice are
// static state that outlives a scene, so SetUp puts them to known values and the tests can run in
// any order.
class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before a page is built, so that the sizes and positions expected below rest on 96
        // dpi and not on the screen of the machine.
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(96, 96);
        // Text typed into a header in one test would otherwise turn up in the headers of the next.
        QSharedTextEdit::ResetSharedTexts();
        // The logo test ends with an empty image set; this brings a real one back for whichever
        // test follows.
        ReportGraphicsItemLogo::LoadDefaultImage();
        ReportGraphicsItemPage::SetLogoChoice(true);
    }
    void TearDown() override
    {
        // Pending deletions run while the resolution is still set, and only then is it put back to
        // zero.
        flushDeletes();
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(0, 0);
    }
    static QString pageNumberText(ReportGraphicsItemPage *page) { return page->PageNumberItem()->toPlainText(); }
    // Paints the scene once, as a view would.
    static void paintOnce(QGraphicsScene &scene)
    {
        // The image is neither filled nor read: what counts is that the items' paint code has run
        // before a test looks at their state.
        QImage image(200, 200, QImage::Format_ARGB32);
        QPainter p(&image);
        scene.render(&p, QRectF(0, 0, 200, 200), scene.sceneRect());
    }
    // Counts direct children whose type() lies in 4 to 7. A text box is 5, so it counts; a page is
    // 0 and a resize handle 1000, so they do not.
    static int contentItems(ReportGraphicsItemPage *page)
    {
        int n = 0;
        for (QGraphicsItem *c : page->childItems())
            n += (c->type() >= 4 && c->type() <= 7) ? 1 : 0;
        return n;
    }
    // The type check makes the static_cast valid. childItems() comes in stacking order, so among
    // boxes of equal Z value last() is the one added most recently.
    static QList<ReportGraphicsProxyWidget *> textBoxes(ReportGraphicsItemPage *page)
    {
        QList<ReportGraphicsProxyWidget *> out;
        for (QGraphicsItem *c : page->childItems())
            if (c->type() == 5)
                out.append(static_cast<ReportGraphicsProxyWidget *>(c));
        return out;
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it outlasts what a
    // test body creates.
    TempAppDir app;
};

TEST_F(ReportTest, NewSceneHasOneA4PageNumberedOneOfOne)
{
    ReportGraphicsScene scene;
    // Starting at -1 makes an output argument that was never written fail the checks, since 0 is a
    // valid page index.
    int current = -1, count = -1;
    scene.GetPageInfo(current, count);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(scene.GetZoom(), 1.0);
    EXPECT_EQ(scene.GetPageSize(), 0);
    // The label counts from one while the index counts from zero: index 0 of 1 page reads "1/1".
    EXPECT_EQ(pageNumberText(scene.Page(0)), QStringLiteral("1/1"));
    EXPECT_EQ(scene.Page(0)->type(), 0);
    EXPECT_TRUE(scene.Page(0)->isVisible());
}

TEST_F(ReportTest, PageOperations)
{
    // Indices are zero-based. Adding on page 2 of 3 starts at index 1 and must end at index 2 of 4
    // pages, directly behind the starting page. Deleting the last of 3 falls back to index 1,
    // while deleting the only page still leaves one.
    struct Case {
        const char *name;
        int pages;    // pages made first
        int goTo;     // current page before the operation
        char op;      // 'a' add, 'd' delete, 'c' clear
        int current;  // expected current index
        int count;    // expected page count
    } cases[] = {
        {"add on page 2 of 3", 3, 1, 'a', 2, 4},
        {"delete the last of 3", 3, 2, 'd', 1, 2},
        {"delete the only page", 1, 0, 'd', 0, 1},
        {"clear 5 pages", 5, 3, 'c', 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportGraphicsScene scene;
        // A new scene already has one page, so a case with 1 page adds none here.
        while (scene.PageCount() < c.pages)
            scene.AddPage();
        // a content item on every page, for clearing
        for (int i = 0; i < scene.PageCount(); ++i)
            scene.AddTextItem(scene.Page(i), QRectF(100, 300, 200, 80), QStringLiteral("box %1").arg(i));
        // This loop can only step backwards, so it relies on AddPage having made the newest page
        // the current one. For goTo 2 of 3 pages it does not step at all.
        while (scene.GetCurrentPage() > c.goTo)
            scene.PreviousPage();
        // Kept for the add case, where this page lives on. After a delete or clear the pointer may
        // be stale, so it is neither compared nor followed there.
        ReportGraphicsItemPage *before = scene.Page(c.goTo);
        if (c.op == 'a')
            scene.AddPage();
        else if (c.op == 'd')
            scene.DeletePage();
        else
            scene.ClearReport();
        // Removed pages and items may still be waiting for deletion; run that before counting and
        // painting.
        flushDeletes();
        int current = -1, count = -1;
        scene.GetPageInfo(current, count);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(count, c.count);
        paintOnce(scene);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(pageNumberText(scene.Page(i)), QStringLiteral("%1/%2").arg(i + 1).arg(count)) << i;
            // Exactly one page shows at a time, and the numbers of the hidden ones must be up to
            // date as well.
            EXPECT_EQ(scene.Page(i)->isVisible(), i == current) << i;
        }
        if (c.op == 'a') {
            // The starting page keeps index 1 and a different page stands at index 2, so the page
            // was inserted behind the current one and did not replace it.
            EXPECT_EQ(scene.Page(1), before);
            EXPECT_NE(scene.Page(2), before);
        }
        if (c.op == 'c') {
            ReportGraphicsItemPage *only = scene.Page(0);
            // The text box is gone, yet the header, footer and top line checked below are still
            // children of the page. Clearing must therefore remove content by kind and not simply
            // empty childItems(), and the frames' types must stay outside 4 to 7.
            EXPECT_EQ(contentItems(only), 0);
            EXPECT_TRUE(only->Logo()->isVisible());
            ASSERT_NE(only->HeaderFrame(), nullptr);
            ASSERT_NE(only->FooterFrame(), nullptr);
            EXPECT_EQ(only->HeaderFrame()->parentItem(), only);
            EXPECT_EQ(only->FooterFrame()->parentItem(), only);
            EXPECT_EQ(only->TopLine()->parentItem(), only);
        }
    }
}

TEST_F(ReportTest, PageLabelsFollowZoomPagesAndClear)
{
    // Drives the whole widget through its real buttons. Children are looked up by object name at
    // run time, so renaming one in the form breaks this test without a compile error.
    WidgetReport page;
    auto *zoom = page.findChild<QLabel *>(QStringLiteral("_labelZoomValue"));
    auto *number = page.findChild<QLabel *>(QStringLiteral("_labelPageNumber"));
    auto *name = page.findChild<QLabel *>(QStringLiteral("_labelReportName"));
    auto *sizes = page.findChild<QComboBox *>(QStringLiteral("_cbPageSize"));
    auto click = [&](const char *button) { page.findChild<QPushButton *>(QLatin1String(button))->click(); };
    ASSERT_TRUE(zoom && number && name && sizes);
    EXPECT_EQ(number->text(), QStringLiteral("1/1"));
    EXPECT_EQ(zoom->text(), QStringLiteral("100%"));
    EXPECT_EQ(sizes->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(name->text(), QStringLiteral("New report"));

    // Eight steps of 10 points lead from 100 % to 20 %; the ninth click must stay at the lower
    // limit.
    const char *down[] = {"90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%", "20%"};
    for (const char *expected : down) {
        click("_btnZoomOut");
        EXPECT_EQ(zoom->text(), QLatin1String(expected));
    }
    // A tolerance is used because repeated steps of 0.1 are not exact in binary. The label must
    // still show round figures.
    EXPECT_NEAR(page.Scene()->GetZoom(), 0.2, 1e-9);
    for (int i = 0; i < 8; ++i)
        click("_btnZoomIn");
    EXPECT_EQ(zoom->text(), QStringLiteral("100%"));
    // From 100 %, 20 clicks of 10 points reach exactly 300 %, and the extra click after that shows
    // the upper limit.
    for (int i = 0; i < 20; ++i)
        click("_btnZoomIn");
    EXPECT_EQ(zoom->text(), QStringLiteral("300%"));
    click("_btnZoomIn");
    EXPECT_EQ(zoom->text(), QStringLiteral("300%"));
    // Zoom is applied as the scale of the page item itself, so its children grow with it.
    EXPECT_NEAR(page.Scene()->Page(0)->scale(), 3.0, 1e-9);

    // 150 % then Letter: back to 100 %
    while (page.Scene()->GetZoom() > 1.55)
        click("_btnZoomOut");
    // The loop limit of 1.55 lies midway between the steps 1.5 and 1.6, so a small rounding error
    // cannot make it stop a step early or late.
    EXPECT_EQ(zoom->text(), QStringLiteral("150%"));
    // Changing the index in code emits the combo box's change signal, so this takes the same path
    // as a choice by the user.
    sizes->setCurrentIndex(1);
    EXPECT_EQ(zoom->text(), QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(page.Scene()->GetZoom(), 1.0);
    EXPECT_EQ(page.GetPageSizeIndex(), 1);

    // at most 99 pages
    while (page.GetPageCount() < 98)
        click("_btnAddPage");
    EXPECT_EQ(number->text(), QStringLiteral("98/98"));
    click("_btnAddPage");
    EXPECT_EQ(number->text(), QStringLiteral("99/99"));
    // The click at the limit must change neither the count nor the label.
    click("_btnAddPage");
    EXPECT_EQ(page.GetPageCount(), 99);
    EXPECT_EQ(number->text(), QStringLiteral("99/99"));
    click("_btnPreviousPage");
    EXPECT_EQ(number->text(), QStringLiteral("98/99"));
    // Index 97 of 99 goes and the former last page takes its place, so the current number stays 98
    // while the total drops to 98. Only deleting the last page moves the current index back.
    click("_btnDeletePage");
    EXPECT_EQ(number->text(), QStringLiteral("98/98"));

    // A name other than the default is set first, otherwise the check after closing would pass
    // without any reset.
    name->setText(QStringLiteral("old.rep"));
    click("_btnClose");
    EXPECT_EQ(name->text(), QStringLiteral("New report"));
    EXPECT_EQ(number->text(), QStringLiteral("1/1"));
}

TEST_F(ReportTest, ArrowColourSwatchTakesAChosenColourOnly)
{
    WidgetReport page;
    auto *swatch = page.findChild<QLabel *>(QStringLiteral("_labelArrowColor"));
    ASSERT_NE(swatch, nullptr);
    // Renders the label and reads its centre pixel. The image starts black, so a label that paints
    // nothing gives a definite wrong colour instead of leftover memory.
    auto shown = [&] {
        QImage image(swatch->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        swatch->render(&image);
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    // The cases share one widget and their order matters. The invalid colour, which is what a
    // cancelled QColorDialog returns, must leave the colour of the case before it, 0,128,255, in
    // place.
    struct Case {
        QColor chosen, shown;
    } cases[] = {{QColor(0, 128, 255), QColor(0, 128, 255)}, {QColor(), QColor(0, 128, 255)}, {QColor(10, 200, 30), QColor(10, 200, 30)}};
    for (const Case &c : cases) {
        // Replaces the modal dialog, which would wait for a user. The lambda holds references to
        // locals, so it is valid only during this pass of the loop.
        WidgetReport::colorChooser() = [&](QWidget *) { return c.chosen; };
        page.findChild<QPushButton *>(QStringLiteral("_btnSelectArrowColor"))->click();
        EXPECT_EQ(shown(), c.shown) << c.chosen.name().toStdString();
    }
    // The hook is static and outlives this test, so the dialog goes back in; the last lambda would
    // otherwise refer to a case that no longer exists.
    WidgetReport::colorChooser() = [](QWidget *parent) {
        return QColorDialog::getColor(Qt::white, parent, QString(), QColorDialog::DontUseNativeDialog);
    };
}

TEST_F(ReportTest, PageSizesAndFrameAt96Dpi)
{
    // Sizes are inches times 96. For index 0, 8.27 x 96 = 793.92 and 11.69 x 96 = 1122.24; for
    // index 2, 8.5 x 96 = 816 and 14 x 96 = 1344. Index 7 gives whole pixels.
    struct Case {
        int index;
        double width, height;
    } cases[] = {{0, 793.92, 1122.24}, {1, 816, 1056}, {2, 816, 1344}, {7, 794, 1123}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        ReportGraphicsScene scene;
        scene.SetPageSize(c.index);
        ReportGraphicsItemPage *page = scene.Page(0);
        EXPECT_NEAR(page->boundingRect().width(), c.width, 1e-9);
        EXPECT_NEAR(page->boundingRect().height(), c.height, 1e-9);
        // The header and the line ends keep fixed positions whatever the width, while the lower
        // parts hang on the page height. With 1056 the bottom line lies at 981 and the page number
        // at 986.
        const double h = c.height;
        EXPECT_EQ(page->Logo()->pos(), QPointF(70, 35));
        EXPECT_EQ(page->HeaderFrame()->pos(), QPointF(290, 40));
        EXPECT_EQ(page->TopLine()->line(), QLineF(50, 130, 757, 130));
        EXPECT_NEAR(page->BottomLine()->line().y1(), h - 75, 1e-9);
        EXPECT_NEAR(page->BottomLine()->line().x2(), 757, 1e-9);
        EXPECT_NEAR(page->PageNumberItem()->pos().y(), h - 70, 1e-9);
        EXPECT_NEAR(page->FooterFrame()->pos().y(), h - 70, 1e-9);
        EXPECT_EQ(page->HeaderFrame()->size(), QSizeF(464, 86));
        EXPECT_EQ(page->FooterFrame()->size(), QSizeF(464, 30));
    }
    // SetPageSize acts on the page already there: 1344 - 75 = 1269 and 1344 - 70 = 1274. Pages of
    // one report can thus differ in size.
    ReportGraphicsScene legal;
    legal.SetPageSize(2);
    EXPECT_DOUBLE_EQ(legal.Page(0)->BottomLine()->line().y1(), 1269);
    EXPECT_DOUBLE_EQ(legal.Page(0)->PageNumberItem()->pos().y(), 1274);
    // a page added later starts as A4
    legal.AddPage();
    EXPECT_NEAR(legal.Page(1)->boundingRect().height(), 1122.24, 1e-9);
}

TEST_F(ReportTest, LogoKeepsItsProportionsAtHeight90AndHiddenStaysHidden)
{
    // The drawn width is w x 90 / h: 400 x 100 becomes 360 wide, 100 x 100 becomes 90, and 210 x
    // 90 stays as it is.
    struct Case {
        int w, h, drawn;
    } cases[] = {{400, 100, 360}, {100, 100, 90}, {210, 90, 210}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.w);
        QImage logo(c.w, c.h, QImage::Format_ARGB32);
        logo.fill(QColor(255, 0, 0));
        ReportGraphicsItemLogo::SetImage(logo);
        ReportGraphicsScene scene;
        ReportGraphicsItemLogo *item = scene.Page(0)->Logo();
        // Larger than the widest expected drawing, 360 x 90, so a logo drawn too big is measured
        // and not cut off at the image edge.
        QImage out(600, 200, QImage::Format_ARGB32);
        out.fill(Qt::white);
        {
            QPainter p(&out);
            // Painting directly puts the logo's own origin at pixel 0,0, without page offset or
            // zoom. The option and widget are null, so paint() must not rely on them. The
            // enclosing block ends the painter before the pixels are read.
            item->paint(&p, nullptr, nullptr);
        }
        // Collects the largest x and y that are pure red. These are indices, so one is added to
        // get a size: a last column of 359 means a width of 360.
        int right = -1, bottom = -1;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                if (out.pixelColor(x, y) == QColor(255, 0, 0)) {
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(right + 1, c.drawn);
        EXPECT_EQ(bottom + 1, 90);
        EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 210, 90));
    }
    ReportGraphicsItemLogo::SetImage(QImage());
    {
        ReportGraphicsScene scene;
        QImage out(300, 120, QImage::Format_ARGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        scene.Page(0)->Logo()->paint(&p, nullptr, nullptr);
        // The painter has to finish before the image it draws on is read.
        p.end();
        EXPECT_NE(out.pixelColor(0, 0), QColor(Qt::white)) << "the empty logo's outline";
    }

    WidgetReport page;
    auto *useLogo = page.findChild<QCheckBox *>(QStringLiteral("_checkBoxUseLogo"));
    useLogo->click();
    // isVisibleTo(page) asks about the logo's own state. Plain isVisible() would also be false for
    // any logo whose page is hidden because another page is current.
    EXPECT_FALSE(page.Scene()->Page(0)->Logo()->isVisibleTo(page.Scene()->Page(0)));
    page.findChild<QPushButton *>(QStringLiteral("_btnAddPage"))->click();
    // The choice is shared, so a page made while the box is unchecked starts without its logo, and
    // checking it again must reach both pages, not just the current one.
    EXPECT_FALSE(page.Scene()->Page(1)->Logo()->isVisibleTo(page.Scene()->Page(1)));
    useLogo->click();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(page.Scene()->Page(i)->Logo()->isVisibleTo(page.Scene()->Page(i))) << i;
}

// Adds a shown WidgetReport, so that mouse events sent to the viewport travel through the view and
// the scene to the items. Coordinates in its tests are page coordinates, converted by viewPoint
// and pagePoint.
class ReportViewTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        page = new WidgetReport;
        page->resize(1280, 1000);
        page->show();
        // A fatal failure in SetUp makes Google Test skip the test body but still call TearDown,
        // so page must already be assigned here or still be null.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page)) << "not within 5 s";
        view = page->findChild<QGraphicsView *>(QStringLiteral("_graphicsView"));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The widget goes before the base TearDown, so deletions it leaves pending are flushed
        // there, before the resolution is reset.
        delete page;
        ReportTest::TearDown();
    }
    ReportGraphicsItemPage *current() { return page->Scene()->GetCurrentPageItem(); }
    // mapFromScene gives whole pixels, so going to the view and back does not return exactly the
    // same page point. Tests that need tight limits compute their expectation with pagePoint from
    // the rounded pixel.
    QPoint viewPoint(const QPointF &pagePoint) { return view->mapFromScene(current()->mapToScene(pagePoint)); }
    QPointF pagePoint(const QPoint &viewPos) { return current()->mapFromScene(view->mapToScene(viewPos)); }
    void insertText() { page->findChild<QPushButton *>(QStringLiteral("_btnInsertText"))->click(); }
    WidgetReport *page = nullptr;
    QGraphicsView *view = nullptr;
};

TEST_F(ReportViewTest, ViewOpensAtThePageTop)
{
    // the logo's top-left corner is in sight
    const QPoint logo = viewPoint(QPointF(70, 35));
    EXPECT_TRUE(view->viewport()->rect().contains(logo)) << logo.x() << "," << logo.y();
}

TEST_F(ReportViewTest, InsertTextByDragClickAndRightPress)
{
    ReportGraphicsScene *scene = page->Scene();
    struct Case {
        QPointF from, to;
    } drags[] = {{{120, 200}, {420, 330}}, {{60, 450}, {300, 520}}};
    for (const Case &c : drags) {
        insertText();
        EXPECT_EQ(scene->insertionMode, 1);
        const QPoint a = viewPoint(c.from), b = viewPoint(c.to);
        drag(view->viewport(), a, b);
        EXPECT_EQ(scene->insertionMode, 0);
        const auto boxes = textBoxes(current());
        ASSERT_FALSE(boxes.isEmpty());
        const QRectF r = boxes.last()->GetItemRect();
        // The box is compared with the pixels really pressed and released, not with c.from and
        // c.to, which allows the limit of 1e-6.
        const QPointF pa = pagePoint(a), pb = pagePoint(b);
        EXPECT_NEAR(r.x(), pa.x(), 1e-6);
        EXPECT_NEAR(r.y(), pa.y(), 1e-6);
        EXPECT_NEAR(r.right(), pb.x(), 1e-6);
        EXPECT_NEAR(r.bottom(), pb.y(), 1e-6);
        // The widget is one unit wider than the item rectangle but equally high, and fractions are
        // cut off: a rectangle 300 x 130 gives 301 x 130.
        EXPECT_EQ(boxes.last()->size().toSize(), QSize(int(r.width() + 1), int(r.height())));
        EXPECT_EQ(boxes.last()->ContentWidget()->size(), QSize(int(r.width() + 1), int(r.height())));
    }
    const int made = textBoxes(current()).size();
    EXPECT_EQ(made, 2);

    // a click adds nothing and ends the mode
    insertText();
    const QPoint at = viewPoint(QPointF(500, 600));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // A box begun by the press may be dropped by deferred deletion, so flush before counting.
    flushDeletes();
    EXPECT_EQ(textBoxes(current()).size(), made);
    EXPECT_EQ(scene->insertionMode, 0);

    // a right press keeps the mode armed; its release ends it
    insertText();
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(scene->insertionMode, 1);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(scene->insertionMode, 0);
    EXPECT_EQ(textBoxes(current()).size(), made);
}

TEST_F(ReportViewTest, SetItemRectAndTheGrip)
{
    ReportGraphicsScene *scene = page->Scene();
    // Page coordinates go in. The top left becomes pos(), ItemRect() starts at 0,0, and
    // GetItemRect() gives the page rectangle back. The handles sit on the corners of ItemRect, at
    // 245, not at the widget's width of 246.
    ReportGraphicsProxyWidget *frame = scene->AddTextItem(current(), QRectF(10, 160, 245, 300), QString());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->type(), 5);
    EXPECT_EQ(frame->pos(), QPointF(10, 160));
    EXPECT_EQ(frame->ItemRect(), QRectF(0, 0, 245, 300));
    EXPECT_EQ(frame->size(), QSizeF(246, 300));
    EXPECT_EQ(frame->ContentWidget()->size(), QSize(246, 300));
    EXPECT_EQ(frame->GetItemRect(), QRectF(10, 160, 245, 300));
    EXPECT_EQ(frame->BottomRightHandle()->pos(), QPointF(245, 300));
    EXPECT_EQ(frame->TopRightHandle()->pos(), QPointF(245, 0));
    EXPECT_EQ(frame->BottomLeftHandle()->pos(), QPointF(0, 300));

    // The cases run in turn on one box. A drag past the left or top edge is refused as a whole:
    // for 5,400 the height does not grow to 240 either. The last one is accepted: from 10,160 to
    // 310,260 gives 300 x 100.
    struct Case {
        const char *name;
        QPointF to;       // page point the grip is dragged to
        QRectF expected;  // item rectangle afterwards, page coordinates
    } cases[] = {
        {"left of the corner", {5, 400}, {10, 160, 245, 300}},
        {"above the corner", {200, 150}, {10, 160, 245, 300}},
        {"up and left of it", {0, 0}, {10, 160, 245, 300}},
        {"beyond it", {310, 260}, {10, 160, 300, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case, because the grip sits wherever the previous case left it.
        const QPointF grip = frame->mapToParent(frame->BottomRightHandle()->pos());
        const QPoint from = viewPoint(grip);
        const QPoint to = viewPoint(c.to);
        drag(view->viewport(), from, to, 1);
        const QRectF got = frame->GetItemRect();
        // the grip follows the view's whole pixels
        const QPointF expectedCorner = c.expected == QRectF(10, 160, 245, 300) ? c.expected.bottomRight() : pagePoint(to);
        EXPECT_NEAR(got.x(), 10, 1e-6);
        EXPECT_NEAR(got.y(), 160, 1e-6);
        EXPECT_NEAR(got.right(), expectedCorner.x(), 1e-6);
        EXPECT_NEAR(got.bottom(), expectedCorner.y(), 1e-6);
        EXPECT_EQ(frame->size().toSize(), QSize(int(got.width() + 1), int(got.height())));
    }
    // only the bottom-right handle moves
    for (HandleGraphicsObject *h : {frame->TopLeftHandle(), frame->TopRightHandle(), frame->BottomLeftHandle()})
        EXPECT_FALSE(h->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(frame->BottomRightHandle()->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_EQ(frame->BottomRightHandle()->type(), 1000);
    // The rectangle reaches 5 units to the left and above the corner point and 6 to the right and
    // below, so the grip can be caught from outside the box too.
    EXPECT_EQ(frame->BottomRightHandle()->boundingRect(), QRectF(-5, -5, 11, 11));
}

TEST_F(ReportViewTest, PressAtTextBottomDragsOnePixelHigherEdits)
{
    ReportGraphicsScene *scene = page->Scene();
    ReportGraphicsProxyWidget *frame =
        scene->AddTextItem(current(), QRectF(100, 300, 300, 200), QStringLiteral("first line of text"));
    auto *box = static_cast<QNewLineEdit2 *>(frame->ContentWidget());
    const int bottom = box->TextBottom();
    // TextBottom is the laid-out document height plus 10, cut to an integer. It is the border
    // between the two behaviours: a press above it edits, a press at or below it moves the box.
    EXPECT_EQ(bottom, int(box->document()->size().height() + 10.0));
    // The box is 200 high; without free space under the text there would be nothing to grab in the
    // steps below.
    ASSERT_LT(bottom, 200);

    // one pixel higher: the text edit places its cursor (at the end of the only line)
    QTextCursor start = box->textCursor();
    // The cursor starts at 0 so that a click which reaches the editor visibly moves it.
    start.setPosition(0);
    box->setTextCursor(start);
    const QPointF editAt = frame->mapToParent(QPointF(290, bottom - 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, viewPoint(editAt));
    // characterCount() includes the closing paragraph separator, so the end of the text is one
    // less: 18 characters give a count of 19 and position 18. The click at x 290 lies to the right
    // of the text.
    EXPECT_EQ(box->textCursor().position(), box->document()->characterCount() - 1);
    EXPECT_EQ(frame->pos(), QPointF(100, 300));

    // at TextBottom: a drag moves the whole box and leaves the cursor alone
    box->setTextCursor(start);
    const QPointF grab = frame->mapToParent(QPointF(150, bottom));
    const QPoint from = viewPoint(grab);
    drag(view->viewport(), from, from + QPoint(40, 30), 4);
    EXPECT_EQ(box->textCursor().position(), 0);
    const QPointF moved = frame->pos() - QPointF(100, 300);
    // The difference of two page points cancels scrolling and follows the zoom, so it is the path
    // the mouse covered in page units.
    const QPointF expected = pagePoint(from + QPoint(40, 30)) - pagePoint(from);
    EXPECT_NEAR(moved.x(), expected.x(), 1.0);
    EXPECT_NEAR(moved.y(), expected.y(), 1.0);

    // a right press below the text neither edits nor drags
    const QPointF pos = frame->pos();
    // Mapped again through the frame, since the drag above has moved it.
    const QPoint below = viewPoint(frame->mapToParent(QPointF(150, bottom + 20)));
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, below);
    moveWith(view->viewport(), below + QPoint(30, 30), Qt::RightButton);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, below + QPoint(30, 30));
    EXPECT_EQ(frame->pos(), pos);
    EXPECT_EQ(box->textCursor().position(), 0);
}

TEST_F(ReportViewTest, HeaderTypedOnPageOneShowsOnPageTwo)
{
    QSharedTextEdit *header = current()->HeaderEdit();
    QSharedTextEdit *footer = current()->FooterEdit();
    ASSERT_TRUE(header && footer);
    EXPECT_EQ(header->placeholderText(), QStringLiteral("Click to change page header"));
    EXPECT_EQ(footer->placeholderText(), QStringLiteral("Click to change page foot"));
    header->setFocus();
    // The keys go to the header of page one. After the new page is added, current() means page
    // two, so the checks read a different edit object.
    QTest::keyClicks(header, QStringLiteral("Plant 4 inspection"));
    page->findChild<QPushButton *>(QStringLiteral("_btnAddPage"))->click();
    ASSERT_EQ(page->Scene()->GetCurrentPage(), 1);
    EXPECT_EQ(current()->HeaderEdit()->toPlainText(), QStringLiteral("Plant 4 inspection"));
    EXPECT_EQ(current()->FooterEdit()->toPlainText(), QString());
    // a field of share index 2 keeps its own text
    QSharedTextEdit own;
    // The header's shared text has index 0. Writing to a field with index 2 must leave it as
    // typed, which the last check confirms.
    own.SetShareIndex(2);
    own.setPlainText(QStringLiteral("mine"));
    own.show();
    EXPECT_EQ(own.toPlainText(), QStringLiteral("mine"));
    EXPECT_EQ(QSharedTextEdit::SharedText(0), QStringLiteral("Plant 4 inspection"));
}

TEST_F(ReportTest, HtmlLoadsNoOutsideResources)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString file = app.file(QStringLiteral("outside.png"));
    // The picture really exists on disk, so an editor that followed the link would get a 40 x 30
    // image.
    ASSERT_TRUE(picture.save(file));
    const QUrl url = QUrl::fromLocalFile(file);
    const QString html = QStringLiteral("<html><body><p>look</p><img src=\"%1\"></body></html>").arg(url.toString());
    QNewLineEdit2 box;
    QSharedTextEdit header;
    // Both editor classes go through the same steps by way of their QTextEdit base. setText
    // recognises the string as HTML because of its tags.
    for (QTextEdit *edit : std::initializer_list<QTextEdit *>{&box, &header}) {
        edit->resize(300, 200);
        edit->setText(html);
        edit->document()->size(); // lays the document out, which asks for its images
        QImage out(300, 200, QImage::Format_ARGB32);
        edit->render(&out);
        const QVariant got = edit->document()->resource(QTextDocument::ImageResource, url);
        const QImage image = got.value<QImage>();
        EXPECT_NE(image.size(), QSize(40, 30));
        // Accepts an empty image, width 0, as well as a placeholder one pixel wide.
        EXPECT_LE(image.width(), 1);
    }
    // a plain text document still knows the same file, so the file is readable
    QTextDocument plain;
    plain.setHtml(html);
    plain.size();
    EXPECT_EQ(plain.resource(QTextDocument::ImageResource, url).value<QImage>().size(), QSize(40, 30));
}

TEST_F(ReportViewTest, FontSizeFollowsTheClickedBoxAndADeletedBoxIsNotTouched)
{
    ReportGraphicsScene *scene = page->Scene();
    ReportGraphicsProxyWidget *frame = scene->AddTextItem(current(), QRectF(100, 300, 300, 200), QString());
    auto *box = static_cast<QNewLineEdit2 *>(frame->ContentWidget());
    EXPECT_EQ(box->GetFontSize(), 20);
    box->SetFontSize(20);
    EXPECT_EQ(box->GetFontSize(), 20);
    auto *combo = page->findChild<QComboBox *>(QStringLiteral("_cbTextFontSize"));
    auto *stack = page->findChild<QStackedWidget *>(QStringLiteral("_stackedWidgetItemPros"));
    ASSERT_EQ(combo->count(), 16);

    // click the box's lower part (a press there does not edit)
    const QPoint at = viewPoint(frame->mapToParent(QPointF(150, 190)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("_pageText"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("20"));
    ASSERT_EQ(page->SelectedItem(), frame);
    // The change signal of the combo box carries the new size to the box the page remembers as
    // selected.
    combo->setCurrentText(QStringLiteral("14"));
    EXPECT_EQ(box->GetFontSize(), 14);

    // click the empty page: nothing selected
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, viewPoint(QPointF(600, 650)));
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("_pageNull"));
    EXPECT_EQ(page->SelectedItem(), nullptr);

    // select again, delete through the scene; the page forgets it
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(page->SelectedItem(), frame);
    // Marks the frame in the scene's own selection, which is separate from the item the page
    // remembers.
    frame->setSelected(true);
    scene->slot_DeleteItem();
    flushDeletes();
    EXPECT_EQ(page->SelectedItem(), nullptr);
    // a new box may take the old address; the page still does not take it for the old one
    ReportGraphicsProxyWidget *again = scene->AddTextItem(current(), QRectF(100, 300, 300, 200), QString());
    combo->setCurrentText(QStringLiteral("36"));
    // 36 was not chosen before, so the combo box does report a change. The new box must keep its
    // starting size of 20, because no item is selected.
    EXPECT_EQ(static_cast<QNewLineEdit2 *>(again->ContentWidget())->GetFontSize(), 20);
    EXPECT_EQ(page->SelectedItem(), nullptr);
}

} // namespace
