// The report page's picture strip and its folder chooser: the chooser's tree over the
// library folders, its placement and hiding, the strip's listing, search, import cascade,
// editing and showing in the file manager (a recording desktop), its menu, and pictures
// dragged from the strip onto report items. Also the chooser's dialog form, the plain drag
// list and the empty item-properties form.
#include "DesktopShell.h"
#include "LibraryTestFiles.h"
#include "DlgReportSelectDir.h"
#include "PictureFixture.h"
#include "ProgramSettings.h"
#include "QDragListWidget.h"
#include "QNewLabel.h"
#include "QNewLineEdit2.h"
#include "QNewTextComment2.h"
#include "ReportDropTarget.h"
#include "ReportGraphicsItemLogo.h"
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsProxyWidget.h"
#include "ReportGraphicsScene.h"
#include "ReportItemPros.h"
#include "ReportTestSupport.h"
#include "TempAppDir.h"
#include "WidgetEditImage.h"
#include "WidgetReport.h"
#include "WidgetReportSelectDir.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsSceneDragDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <future>
#include <ostream>

// GoogleTest looks this overload up through the argument's namespace. QString lives in the global
// one, so the function must stand outside the unnamed namespace below to make failed comparisons
// print readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace PictureFixture;
using namespace librarytest;

// A radiometric picture with a note.
bool saveRadiometric(const QString &path, const QString &note, const QString &pairs = QString())
{
    // Save reports the end of the write through a future. The && keeps get() from being called
    // when Save itself returns false, since get() on a future that was never filled is undefined.
    JpgPlusImg picture;
    fill(picture, 64, 48, rampFrame(64, 48, 10.0f, 40.0f), calibrationBlock());
    picture.SetNote(note);
    // Without pairs the setter is not called at all, so the first drop test saves a picture that
    // carries a note but was never given pairs.
    if (!pairs.isEmpty())
        picture.SetInfoPairs(pairs);
    std::shared_future<bool> written;
    return picture.Save(path, true, &written) && written.get();
}

// Asks for the strip's own icon size, 132 x 90, so pixel (66, 45) is the middle of the picture.
// RGB32 drops the alpha channel, leaving plain colours to compare.
QImage iconImage(const QListWidgetItem *item)
{
    return item->icon().pixmap(QSize(132, 90)).toImage().convertToFormat(QImage::Format_RGB32);
}

// Names in row order without the hidden rows. The search hides rows and does not remove them, so
// this list can be shorter than count().
QStringList shownNames(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            out << list->item(i)->text();
    return out;
}

// Looks at direct children and column 0 only, and gives the first match or nullptr; callers assert
// on the result before using it.
QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    return nullptr;
}

// Keeps the static state that these tests change (page resolution, library folders and the two
// WidgetReport hooks) and puts it back, so that one test cannot influence the next.
class StripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before a test builds its WidgetReport and reset to (0, 0) in TearDown. The value is
        // static, so it is shared by whatever pages exist in the process.
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(96, 96);
        ReportGraphicsItemLogo::LoadDefaultImage();
        savedDirs = LibraryDirs;
        // Both accessors return a reference to a shared function object. Copies are kept here
        // because tests assign their own lambdas through the same reference.
        adderDefault = WidgetReport::pictureAdder();
        editorDefault = WidgetReport::editorRunner();
        // Stands in for the editor so that a test needs nobody to close it. It returns 0, which
        // the edit test treats as cancelled, and it captures this, so it must not stay installed
        // once the fixture is gone.
        WidgetReport::editorRunner() = [this](ImageEditor &) {
            ++editorRuns;
            return 0;
        };
    }
    void TearDown() override
    {
        // By now the test body's locals are destroyed, and a hook set there may still refer to
        // them. Putting the defaults back comes first, before flushDeletes runs anything that is
        // still pending.
        WidgetReport::pictureAdder() = adderDefault;
        WidgetReport::editorRunner() = editorDefault;
        LibraryDirs = savedDirs;
        reporttest::flushDeletes();
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(0, 0);
    }
    // mkpath also creates missing parents and accepts a folder that already exists, so "lib/F/A/B"
    // makes A on the way and repeated calls do no harm.
    QString dir(const QString &name)
    {
        const QString path = app.file(name);
        QDir().mkpath(path);
        return path;
    }

    TempAppDir app;
    QStringList savedDirs;
    // Arguments are the scene, the zero-based page index, the rectangle on the page and the
    // picture's path.
    std::function<bool(ReportGraphicsScene &, int, const QRectF &, const QString &)> adderDefault;
    std::function<int(ImageEditor &)> editorDefault;
    int editorRuns = 0;
};

// Builds F with sub-folders A (holding B) and Z, plus a picture in F and one in A that must not
// turn into tree nodes.
TEST_F(StripTest, ChooserTreeOverTheLibraryFolders)
{
    const QString f = dir(QStringLiteral("lib/F"));
    dir(QStringLiteral("lib/F/A/B"));
    dir(QStringLiteral("lib/F/Z"));
    ASSERT_TRUE(savePlain(f + QStringLiteral("/shot.jpg"), Qt::red));
    ASSERT_TRUE(savePlain(f + QStringLiteral("/A/inner.jpg"), Qt::red));
    // Sub-folders are announced by absolute path, while a top folder is announced exactly as it
    // was passed in, trailing slash included. Hence the expected path of B is built separately.
    const QString bPath = QDir(f + QStringLiteral("/A/B")).absolutePath();

    WidgetReportSelectDir chooser;
    QSignalSpy announced(&chooser, &WidgetReportSelectDir::signal_loadDirImage);
    QTreeWidget *tree = chooser.GetTreeWidget();
    // The cases share one chooser, so LoadDirs has to replace the earlier tree: the counts run 1,
    // 0, 2. If it added to the tree, the last case would show 3.
    const struct {
        const char *name;
        std::vector<QString> dirs;
        int topLevel;
    } cases[] = {
        {"missing folder skipped, slash kept", {app.file(QStringLiteral("lib/G")), f + QStringLiteral("/")}, 1},
        {"empty list", {}, 0},
        {"same folder twice", {f, f}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        chooser.LoadDirs(c.dirs);
        ASSERT_EQ(tree->topLevelItemCount(), c.topLevel);
        // With no folders there is no top item, and topLevelItem(0) would return a null pointer.
        if (c.topLevel == 0)
            continue;
        QTreeWidgetItem *top = tree->topLevelItem(0);
        EXPECT_EQ(top->text(0), QStringLiteral("F"));
        EXPECT_TRUE(top->isExpanded());
        // Sub-folders only, by name; files never.
        ASSERT_EQ(top->childCount(), 2);
        EXPECT_EQ(top->child(0)->text(0), QStringLiteral("A"));
        EXPECT_EQ(top->child(1)->text(0), QStringLiteral("Z"));
        QTreeWidgetItem *a = childNamed(top, QStringLiteral("A"));
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->isExpanded());
        ASSERT_EQ(a->childCount(), 1);
        QTreeWidgetItem *b = a->child(0);
        EXPECT_EQ(b->text(0), QStringLiteral("B"));
        EXPECT_FALSE(b->isExpanded());
        EXPECT_EQ(b->childCount(), 0);

        // Drops the signals of the previous case so that the two clicks below are numbers 0 and 1.
        // The slot is called directly, which spares showing the tree.
        announced.clear();
        chooser.on__treeWidget_itemClicked(top, 0);
        chooser.on__treeWidget_itemClicked(b, 0);
        ASSERT_EQ(announced.count(), 2);
        // The last folder given is the one behind the first top item in both cases that get here:
        // in one the missing folder before it is skipped, in the other both entries are equal.
        EXPECT_EQ(announced.at(0).at(0).toString(), c.dirs.back());
        EXPECT_EQ(announced.at(1).at(0).toString(), bPath);
    }

    // The page's single-folder filling walks the same way.
    WidgetReport page;
    page.setImageEditor(WidgetEditImage::pageEditor());
    QTreeWidget single;
    page.LoadDirTree(&single, f + QStringLiteral("/"));
    ASSERT_EQ(single.topLevelItemCount(), 1);
    // In the page's version the folder path is read from the item's tooltip, again with the slash
    // kept for the top folder and an absolute path for those below.
    EXPECT_EQ(single.topLevelItem(0)->data(0, Qt::ToolTipRole).toString(), f + QStringLiteral("/"));
    EXPECT_TRUE(single.topLevelItem(0)->isExpanded());
    QTreeWidgetItem *a = childNamed(single.topLevelItem(0), QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->child(0)->data(0, Qt::ToolTipRole).toString(), bPath);
    EXPECT_EQ(single.topLevelItem(0)->childCount(), 2);
    // A missing folder must still empty the tree: the one top item from the call before has to go.
    page.LoadDirTree(&single, app.file(QStringLiteral("lib/G")));
    EXPECT_EQ(single.topLevelItemCount(), 0);
}

TEST_F(StripTest, ChooserHidesOnCloseAndOnDeactivation)
{
    WidgetReportSelectDir chooser;
    EXPECT_EQ(chooser.size(), QSize(210, 430));
    EXPECT_TRUE(chooser.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(chooser.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(chooser.findChild<QLabel *>(QStringLiteral("_labelText"))->text(), QStringLiteral("Folder"));
    DlgReportSelectDir dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("DlgReportSelectDir"));
    EXPECT_EQ(dialog.size(), QSize(210, 430));

    // The chooser and its dialog form have to behave alike. The list type is spelled out because
    // the two pointers have different types and could not be deduced to a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{&chooser, &dialog}) {
        SCOPED_TRACE(w->objectName().toStdString());
        auto *close = w->findChild<QPushButton *>(QStringLiteral("_btnClose"));
        ASSERT_NE(close, nullptr);
        w->show();
        ASSERT_TRUE(w->isVisible());
        close->click();
        EXPECT_FALSE(w->isVisible());

        w->show();
        // The event is handed straight to the filter, so the check does not depend on a window
        // manager really moving the focus.
        QEvent deactivate(QEvent::WindowDeactivate);
        // True means the filter consumed the event; hiding happens inside the filter, before it
        // returns.
        EXPECT_TRUE(w->eventFilter(w, &deactivate));
        EXPECT_FALSE(w->isVisible());
        // Any other event passes through untouched.
        w->show();
        QEvent other(QEvent::WindowActivate);
        EXPECT_FALSE(w->eventFilter(w, &other));
        EXPECT_TRUE(w->isVisible());
        w->hide();
    }
}

// Covers where the chooser opens, that it refills only when opened from hidden, and that a folder
// clicked in it reaches the strip.
TEST_F(StripTest, FolderButtonOpensTheChooserAboveItOnce)
{
    const QString f = dir(QStringLiteral("lib/F"));
    const QString h = dir(QStringLiteral("lib/H"));
    LibraryDirs = QStringList{f};
    WidgetReport page;
    page.setImageEditor(WidgetEditImage::pageEditor());
    page.resize(1024, 778);
    page.show();
    auto *button = page.findChild<QPushButton *>(QStringLiteral("_btnSelectDir"));
    ASSERT_NE(button, nullptr);
    WidgetReportSelectDir *chooser = page.SelectDirWidget();
    ASSERT_FALSE(chooser->isVisible());

    const QRect area = button->screen()->availableGeometry();
    // Above the button, 100 pixels to its left, kept on the screen.
    const auto expected = [&]() {
        // The corner is the button's bottom left pixel. With it at (400, 700) and a chooser 430
        // high, the wanted position is (300, 270), so the chooser's last row is 699.
        const QPoint corner = button->mapToGlobal(QPoint(0, button->height() - 1));
        const QPoint wanted(corner.x() - 100, corner.y() - chooser->height());
        // QRect::right() is the last pixel inside, hence the + 1. On an area from 0 to 1919 a
        // chooser 210 wide can start at 1920 - 210 = 1710 at most. Bottom works the same way.
        return QPoint(qBound(area.left(), wanted.x(), area.right() + 1 - chooser->width()),
                      qBound(area.top(), wanted.y(), area.bottom() + 1 - chooser->height()));
    };
    // Starting 150 pixels in leaves room for the shift of 100. At the very edge the wanted x falls
    // left of the screen, so the chooser is held at area.left() and fits is false.
    const struct {
        const char *name;
        QPoint pagePos;
        bool fits;
    } places[] = {
        {"room on the left", QPoint(area.left() + 150, area.top() - 40), true},
        {"at the screen's left edge", QPoint(area.left(), area.top()), false},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.name);
        page.move(p.pagePos);
        // Lets the move take effect before the button's global position is used, both by the click
        // and by expected().
        QCoreApplication::processEvents();
        button->click();
        ASSERT_TRUE(chooser->isVisible());
        EXPECT_EQ(chooser->pos(), expected());
        const QPoint corner = button->mapToGlobal(QPoint(0, button->height() - 1));
        // Compares two truth values, so it also fails if the chooser sits at the unshifted place
        // in the case where it should have been pushed back.
        EXPECT_EQ(chooser->x() == corner.x() - 100, p.fits);
        EXPECT_TRUE(area.contains(chooser->frameGeometry().topLeft()));
        // Must be hidden again, because a press while it is open leaves it where it is and the
        // next place would not be tested.
        chooser->hide();
    }
    button->click();
    ASSERT_EQ(chooser->GetTreeWidget()->topLevelItemCount(), 1);

    // Open already: a second press neither moves nor refills it.
    LibraryDirs = QStringList{f, h};
    chooser->move(chooser->pos() + QPoint(7, 9));
    const QPoint moved = chooser->pos();
    button->click();
    EXPECT_EQ(chooser->pos(), moved);
    EXPECT_EQ(chooser->GetTreeWidget()->topLevelItemCount(), 1);

    // Hidden, the next press refills it from the library folders.
    chooser->hide();
    button->click();
    EXPECT_EQ(chooser->GetTreeWidget()->topLevelItemCount(), 2);

    // A folder clicked in the chooser fills the strip.
    ASSERT_TRUE(savePlain(h + QStringLiteral("/one.jpg"), Qt::blue));
    // Item 1 is H, as the tree keeps the order of LibraryDirs. Nothing here calls the page, so the
    // listing also proves that the chooser's signal is connected to it.
    chooser->on__treeWidget_itemClicked(chooser->GetTreeWidget()->topLevelItem(1), 0);
    EXPECT_EQ(shownNames(page.FileList()), QStringList{QStringLiteral("one.jpg")});
    chooser->hide();
}

TEST_F(StripTest, FolderListsOnlyJpgNewestNameFirst)
{
    const QString d = dir(QStringLiteral("shots"));
    for (const char *name : {"a.jpg", "b.jpg", ".hidden.jpg"})
        ASSERT_TRUE(savePlain(d + QLatin1Char('/') + QLatin1String(name), Qt::green));
    // A good picture that is left out for its upper-case ending alone: the listing matches ".jpg"
    // by case, unlike the search.
    ASSERT_TRUE(savePlain(d + QStringLiteral("/C.JPG"), Qt::green));
    ASSERT_TRUE(savePlain(d + QStringLiteral("/d.bmp"), Qt::green, "BMP"));
    // The name passes the filter, so only the failed decoding can keep this file out of the list.
    ASSERT_TRUE(writeBytes(d + QStringLiteral("/broken.jpg"), QByteArray("not a picture")));
    // The link leads to a good picture with the right ending, so it can be missing from the list
    // only because it is a link.
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/a.jpg"), d + QStringLiteral("/link.jpg")));

    WidgetReport page;

    page.setImageEditor(WidgetEditImage::pageEditor());
    QListWidget *list = page.FileList();
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    EXPECT_EQ(list->iconSize(), QSize(132, 90));
    EXPECT_EQ(list->flow(), QListView::TopToBottom);
    EXPECT_TRUE(list->dragEnabled());
    EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);

    // The folder with pictures comes first, so the two cases after it also show that the old rows
    // are cleared. Reversed order puts ".hidden.jpg" last, since a dot sorts before letters.
    const struct {
        const char *name;
        QString folder;
        QStringList shown;
    } cases[] = {
        {"jpg only, reversed name order, hidden kept, links and undecodable left out", d,
         {QStringLiteral("b.jpg"), QStringLiteral("a.jpg"), QStringLiteral(".hidden.jpg")}},
        {"folder that does not exist", app.file(QStringLiteral("gone")), {}},
        {"empty text", QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        page.slot_loadDirImage(c.folder);
        // The label takes the text as given, even for a folder that does not exist.
        EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("_labelDirPath"))->text(), c.folder);
        EXPECT_EQ(shownNames(list), c.shown);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            // Row contents are checked against the absolute path, which is held both as the item's
            // user data and as its tooltip. For the two empty listings the loop does not run.
            const QString path = QFileInfo(d + QLatin1Char('/') + item->text()).absoluteFilePath();
            EXPECT_EQ(item->data(Qt::UserRole).toString(), path);
            EXPECT_EQ(item->data(Qt::ToolTipRole).toString(), path);
            EXPECT_EQ(item->sizeHint(), QSize(180, 113));
            EXPECT_FALSE(item->icon().isNull());
        }
    }
}

TEST_F(StripTest, SearchFiltersByNameIgnoringCase)
{
    const QString d = dir(QStringLiteral("day1"));
    const QString e = dir(QStringLiteral("day2"));
    for (const char *name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(savePlain(d + QLatin1Char('/') + QLatin1String(name), Qt::gray));
    for (const char *name : {"cab.jpg", "dog.jpg", "Axe.jpg"})
        ASSERT_TRUE(savePlain(e + QLatin1Char('/') + QLatin1String(name), Qt::gray));

    WidgetReport page;

    page.setImageEditor(WidgetEditImage::pageEditor());
    auto *search = page.findChild<QLineEdit *>(QStringLiteral("_lineEditSearch"));
    ASSERT_NE(search, nullptr);
    page.slot_loadDirImage(d);
    // The texts are typed one after another into the same listing. The empty text after "A" must
    // bring b.jpg back, which works only if rows are hidden and not deleted.
    const struct {
        const char *text;
        QStringList shown;
    } typed[] = {
        {"A", {QStringLiteral("a.jpg")}},
        {"", {QStringLiteral("b.jpg"), QStringLiteral("a.jpg")}},
        {".JPG", {QStringLiteral("b.jpg"), QStringLiteral("a.jpg")}},
        {"x", {}},
        {"day1", {}}, // the folder is not part of the name
    };
    for (const auto &t : typed) {
        SCOPED_TRACE(t.text);
        // setText raises textChanged but not textEdited, and no Enter follows, so the filter has
        // to react to the change of text itself.
        search->setText(QString::fromLatin1(t.text));
        EXPECT_EQ(shownNames(page.FileList()), t.shown);
    }
    // A new folder with a search text shows only its matches.
    search->setText(QStringLiteral("a"));
    page.slot_loadDirImage(e);
    // All three files are loaded and dog.jpg is merely hidden, which is why count() is 3 while two
    // names are shown. Clearing the text then brings it back without a new listing.
    EXPECT_EQ(page.FileList()->count(), 3);
    EXPECT_EQ(shownNames(page.FileList()), (QStringList{QStringLiteral("cab.jpg"), QStringLiteral("Axe.jpg")}));
    search->clear();
    EXPECT_EQ(shownNames(page.FileList()).size(), 3);
}

TEST_F(StripTest, ImportCascadesSelectedPicturesOnTheCurrentPage)
{
    const QString d = dir(QStringLiteral("import"));
    for (const char *name : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"})
        ASSERT_TRUE(savePlain(d + QLatin1Char('/') + QLatin1String(name), Qt::yellow));
    struct Placed {
        int page;
        QRectF rect;
        QString name;
    };
    QList<Placed> placed;
    // Records the requests in place of placing pictures, and answers true as for a picture that
    // was added. It refers to a local list, which is declared before the page and so outlives it.
    WidgetReport::pictureAdder() = [&placed](ReportGraphicsScene &, int page, const QRectF &rect, const QString &path) {
        placed.append({page, rect, QFileInfo(path).fileName()});
        return true;
    };
    WidgetReport page;
    page.setImageEditor(WidgetEditImage::pageEditor());
    // Three pages with the middle one current, so an import that went to the first or the last
    // page would be noticed by the page index.
    page.on__btnAddPage_clicked();
    page.on__btnAddPage_clicked();
    page.on__btnPreviousPage_clicked(); // page 2 of 3
    ASSERT_EQ(page.Scene()->GetCurrentPage(), 1);
    page.slot_loadDirImage(d); // p4, p3, p2, p1
    QListWidget *list = page.FileList();
    ASSERT_EQ(list->count(), 4);

    // Picture i goes to (50 + 6i, 140 + 6i). In the second case p1 takes step 0, the removed p4
    // uses up step 1 and p3 lands at step 2, (62, 152). Rows 3, 0, 1 show that the order of
    // selection counts, not the row order.
    const struct {
        const char *name;
        QList<int> select; // rows, in selection order
        const char *removed;
        QList<QPointF> at;
        QStringList names;
    } cases[] = {
        {"three pictures", {0, 1, 2}, nullptr, {{50, 140}, {56, 146}, {62, 152}},
         {QStringLiteral("p4.jpg"), QStringLiteral("p3.jpg"), QStringLiteral("p2.jpg")}},
        {"a vanished file still advances the cascade", {3, 0, 1}, "p4.jpg", {{50, 140}, {62, 152}},
         {QStringLiteral("p1.jpg"), QStringLiteral("p3.jpg")}},
        {"nothing selected", {}, nullptr, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        placed.clear();
        list->clearSelection();
        for (int row : c.select)
            list->item(row)->setSelected(true);
        // The file goes after the folder was listed, so its row is still there and can be
        // selected.
        if (c.removed) {
            ASSERT_TRUE(QFile::remove(d + QLatin1Char('/') + QLatin1String(c.removed)));
        }
        const int pages = page.GetPageCount();
        page.slot_CreateRreport();
        // Stops the test on a wrong number, as the loop below indexes the expected places and
        // names by the same i.
        ASSERT_EQ(placed.size(), c.at.size());
        for (int i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].page, 1);
            EXPECT_EQ(placed[i].rect, QRectF(c.at[i], QSizeF(384, 288)));
            EXPECT_EQ(placed[i].name, c.names[i]);
        }
        EXPECT_EQ(page.GetPageCount(), pages);
    }
}

TEST_F(StripTest, EditImageRenewsTheIconOnlyWhenAccepted)
{
    const QString d = dir(QStringLiteral("edit"));
    const QString path = d + QStringLiteral("/pic.jpg");
    ASSERT_TRUE(savePlain(path, Qt::black));
    ASSERT_TRUE(savePlain(d + QStringLiteral("/other.jpg"), Qt::black));
    WidgetReport page;
    page.setImageEditor(WidgetEditImage::pageEditor());
    page.slot_loadDirImage(d);
    QListWidget *list = page.FileList();

    // No current item: the editor does not open.
    list->setCurrentItem(nullptr);
    // The runner from SetUp is still installed here, so its counter shows whether the editor was
    // opened.
    page.slot_EditImage();
    EXPECT_EQ(editorRuns, 0);

    // Both cases write white to the file and differ only in the editor's result. A cancelled edit
    // must therefore keep the black icon although the file has changed.
    const struct {
        const char *name;
        int result;
        QColor saved;
        QColor shown;
    } cases[] = {
        {"cancelled", 0, Qt::white, Qt::black},
        {"accepted", 1, Qt::white, Qt::white},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the file back to black and lists it again, since the round before left it white.
        // Listing makes new items, so the item is looked up afresh and not kept from earlier.
        ASSERT_TRUE(savePlain(path, Qt::black));
        page.slot_loadDirImage(d);
        QListWidgetItem *item = list->findItems(QStringLiteral("pic.jpg"), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        list->setCurrentItem(item);
        int runs = 0;
        // Captures locals of this round by reference, so it is valid only until the round ends;
        // the next round, or the code after the loop, replaces it before the editor can run again.
        WidgetReport::editorRunner() = [&](ImageEditor &) {
            ++runs;
            // The editor saves the picture back.
            EXPECT_TRUE(savePlain(path, c.saved));
            return c.result;
        };
        page.on__listWidget_itemDoubleClicked(item);
        EXPECT_EQ(runs, 1);
        // JPEG is lossy, so the red value may be off by up to 15 from 0 for black or 255 for
        // white. Red alone is enough because both colours are grey tones.
        const QRgb centre = iconImage(item).pixel(66, 45);
        EXPECT_LT(std::abs(qRed(centre) - c.shown.red()), 16) << qRed(centre);
    }

    // A file that vanished meanwhile opens nothing.
    int runs = 0;
    WidgetReport::editorRunner() = [&runs](ImageEditor &) { return ++runs; };
    ASSERT_TRUE(QFile::remove(path));
    // The item from the last round is still current, so it is the missing file, not a missing
    // selection, that keeps the editor shut.
    page.slot_EditImage();
    EXPECT_EQ(runs, 0);
}

TEST_F(StripTest, OpenIncludedFolderHandsTheExactPathToTheDesktop)
{
    // Quotes, a semicolon, an ampersand, blanks and $( ) mean something to a shell. The path must
    // arrive unchanged, neither quoted nor split.
    const QString d = dir(QStringLiteral("odd 'name' \"x\" ; $(y)"));
    const QString path = QFileInfo(d + QStringLiteral("/a b&c.jpg")).absoluteFilePath();
    ASSERT_TRUE(savePlain(path, Qt::cyan));
    // Never handed to the page, yet it receives the page's calls; it has to exist before
    // slot_OpenDir runs. Calls are noted as text such as "reveal " and the path.
    RecordingDesktop desktop;
    WidgetReport page;
    page.setImageEditor(WidgetEditImage::pageEditor());
    page.slot_loadDirImage(d);
    QListWidget *list = page.FileList();
    ASSERT_EQ(list->count(), 1);

    list->setCurrentItem(nullptr);
    page.slot_OpenDir();
    EXPECT_TRUE(desktop.calls.isEmpty());

    list->setCurrentRow(0);
    page.slot_OpenDir();
    EXPECT_EQ(desktop.calls, QStringList{QStringLiteral("reveal ") + path});

    ASSERT_TRUE(QFile::remove(path));
    // The row is still current but its file is gone, so the number of calls must stay at 1.
    page.slot_OpenDir();
    EXPECT_EQ(desktop.calls.size(), 1);
}

TEST_F(StripTest, ListMenuOnlyWithACurrentPicture)
{
    const QString d = dir(QStringLiteral("menu"));
    WidgetReport page;
    page.setImageEditor(WidgetEditImage::pageEditor());
    page.show();
    QMenu *menu = page.FileListMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Import report"), QStringLiteral("Edit image"), QStringLiteral("|"),
                                  QStringLiteral("Open included folder")}));

    page.slot_loadDirImage(d);
    // The folder is still empty, so the list has no current item and the menu must stay shut.
    page.on__listWidget_customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(menu->isVisible());

    ASSERT_TRUE(savePlain(d + QStringLiteral("/one.jpg"), Qt::red));
    // The picture was written after the first listing, so the folder has to be listed again before
    // there is a row to make current.
    page.slot_loadDirImage(d);
    page.FileList()->setCurrentRow(0);
    // Opens even when the click is not on the current picture.
    page.on__listWidget_customContextMenuRequested(QPoint(900, 100));
    // Reaching this line with the menu open shows that the request does not wait for the menu to
    // close; a blocking menu would hang the test.
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

// Stands where a picture box or a notes table lies on a page: records what it takes.
class RecordingTarget : public QGraphicsRectItem, public ReportDropTarget
{
public:
    RecordingTarget(const QRectF &rect, QGraphicsItem *parent, bool takes) : QGraphicsRectItem(rect, parent), m_takes(takes) {}
    // Records the path before answering, so a refused drop can be told apart from one that was
    // never offered. The answer decides whether the drop event ends up accepted.
    bool DropPictureFile(const QString &path) override
    {
        dropped << path;
        return m_takes;
    }
    QStringList dropped;

private:
    bool m_takes;
};

TEST_F(StripTest, PictureDroppedFromTheStripGoesToTheItemUnderIt)
{
    const QString d = dir(QStringLiteral("drop"));
    const QString noted = QFileInfo(d + QStringLiteral("/z_noted.jpg")).absoluteFilePath();
    const QString plain = QFileInfo(d + QStringLiteral("/a_plain.jpg")).absoluteFilePath();
    ASSERT_TRUE(saveRadiometric(noted, QStringLiteral("north wall, 14:05")));
    ASSERT_TRUE(savePlain(plain, Qt::red));

    WidgetReport page;

    page.setImageEditor(WidgetEditImage::pageEditor());
    page.slot_loadDirImage(d);
    QListWidget *strip = page.FileList();
    ASSERT_EQ(strip->count(), 2); // z_noted, a_plain
    ReportGraphicsScene *scene = page.Scene();
    ReportGraphicsItemPage *sheet = scene->GetCurrentPageItem();
    ReportGraphicsProxyWidget *text = scene->AddTextItem(sheet, QRectF(40, 60, 200, 80), QStringLiteral("before"));
    ASSERT_NE(text, nullptr);
    auto *box = new RecordingTarget(QRectF(0, 0, 150, 100), sheet, true);
    box->setPos(300, 300);
    auto *refusing = new RecordingTarget(QRectF(0, 0, 100, 100), sheet, false);
    refusing->setPos(300, 500);
    auto *edit = qobject_cast<QNewLineEdit2 *>(text->widget());
    ASSERT_NE(edit, nullptr);
    QListWidget otherList;

    const QPointF onText = text->mapToScene(text->boundingRect().center());
    const QPointF onBox = box->mapToScene(QPointF(75, 50));
    const QPointF onRefusing = refusing->mapToScene(QPointF(50, 50));
    const QPointF onBlank = sheet->mapToScene(QPointF(40, 600));
    // The cases build on each other, as text and drop count carry over. The note set by the second
    // case stays to the end, and the count stays 1 once the third case has dropped its picture.
    const struct {
        const char *name;
        QWidget *source;
        int row;
        QPointF at;
        bool accepted;
        const char *text;
        int boxDrops;
    } cases[] = {
        {"plain picture onto the text box: no note, text kept", strip, 1, onText, false, "before", 0},
        {"radiometric picture onto the text box: its note", strip, 0, onText, true, "north wall, 14:05", 0},
        {"onto the picture box stand-in", strip, 1, onBox, true, "north wall, 14:05", 1},
        {"onto an item that refuses", strip, 0, onRefusing, false, "north wall, 14:05", 1},
        {"onto the bare page", strip, 0, onBlank, false, "north wall, 14:05", 1},
        {"from no list", nullptr, 0, onBox, false, "north wall, 14:05", 1},
        {"from a list with no current item", &otherList, -1, onBox, false, "north wall, 14:05", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.source == strip)
            strip->setCurrentRow(c.row);
        // Left empty on purpose of the check: the path has to come from the current item of the
        // source list, not from the dragged data.
        QMimeData mime;
        for (QEvent::Type type : {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDragMove, QEvent::GraphicsSceneDrop}) {
            QGraphicsSceneDragDropEvent event(type);
            event.setScenePos(c.at);
            event.setSource(c.source);
            event.setMimeData(&mime);
            event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
            event.setProposedAction(Qt::CopyAction);
            // Events are created as accepted, so this is cleared first; an accepted event
            // afterwards means that the scene accepted it.
            event.setAccepted(false);
            QCoreApplication::sendEvent(scene, &event);
            if (type == QEvent::GraphicsSceneDragEnter) {
                if (c.source == strip) {
                    EXPECT_TRUE(event.isAccepted());
                }
            } else if (type == QEvent::GraphicsSceneDragMove) {
                // A move is accepted over any of the three items, even the refusing one and the
                // text box with a picture that has no note. Whether the picture is really taken is
                // known only at the drop.
                EXPECT_EQ(event.isAccepted(), c.source == strip && c.at != onBlank);
            } else {
                EXPECT_EQ(event.isAccepted(), c.accepted);
            }
        }
        EXPECT_EQ(edit->toPlainText(), QString::fromUtf8(c.text));
        EXPECT_EQ(box->dropped.size(), c.boxDrops);
    }
    EXPECT_EQ(box->dropped, QStringList{plain});
    // The item that refused was still offered the picture, exactly once.
    EXPECT_EQ(refusing->dropped, QStringList{noted});
}

TEST(ReportForms, ItemPropertiesFormIsEmptyAndDragListIsAList)
{
    ReportItemPros pros;
    EXPECT_EQ(pros.objectName(), QStringLiteral("ReportItemPros"));
    EXPECT_EQ(pros.size(), QSize(280, 266));
    EXPECT_EQ(pros.windowTitle(), QStringLiteral("Form"));
    EXPECT_TRUE(pros.findChildren<QWidget *>().isEmpty());

    QWidget holder;
    // Created on the heap because the holder owns its children and deletes the list when it goes
    // out of scope.
    auto *list = new QDragListWidget(&holder);
    EXPECT_EQ(list->parentWidget(), &holder);
    list->addItem(QStringLiteral("x"));
    EXPECT_EQ(list->count(), 1);
}

} // namespace

namespace {
// Plays a whole drag of one strip row to a scene position. The flag is overwritten in each round,
// so the result is the answer to the drop itself, not to the enter or move before it.
bool dropFromStrip(ReportGraphicsScene *scene, QListWidget *strip, int row, const QPointF &at)
{
    strip->setCurrentRow(row);
    QMimeData mime;
    bool accepted = false;
    for (QEvent::Type type : {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDragMove, QEvent::GraphicsSceneDrop}) {
        QGraphicsSceneDragDropEvent event(type);
        event.setScenePos(at);
        event.setSource(strip);
        event.setMimeData(&mime);
        event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
        event.setProposedAction(Qt::CopyAction);
        event.setAccepted(false);
        QCoreApplication::sendEvent(scene, &event);
        accepted = event.isAccepted();
    }
    return accepted;
}
} // namespace

// The strip with the real report items: imported pictures become picture boxes, a picture
// dropped onto a box loads it, onto a notes table gives the table its pairs.
TEST_F(StripTest, ImportAndDropsReachTheRealPictureBoxesAndNotesTables)
{
    const QString d = dir(QStringLiteral("real"));
    const QString noted = QFileInfo(d + QStringLiteral("/z_noted.jpg")).absoluteFilePath();
    const QString plain = QFileInfo(d + QStringLiteral("/a_plain.jpg")).absoluteFilePath();
    // Two pairs of name and value in one string, with (^_^) between all the parts. The table is
    // expected to return this text unchanged.
    const QString pairs = QStringLiteral("Site(^_^)East wall(^_^)Operator(^_^)K. M.");
    ASSERT_TRUE(saveRadiometric(noted, QStringLiteral("east wall"), pairs));
    ASSERT_TRUE(savePlain(plain, Qt::red));

    WidgetReport page;

    page.setImageEditor(WidgetEditImage::pageEditor());
    page.slot_loadDirImage(d);
    QListWidget *strip = page.FileList();
    ASSERT_EQ(strip->count(), 2); // z_noted, a_plain
    ReportGraphicsScene *scene = page.Scene();
    ReportGraphicsItemPage *sheet = scene->GetCurrentPageItem();

    strip->selectAll();
    // No pictureAdder is installed in this test, so the import runs through the default one and
    // creates real items.
    page.slot_CreateRreport();
    QList<QNewLabel *> boxes;
    // The sheet may have other children, so two casts pick out the picture boxes: first to a proxy
    // item, then its widget to QNewLabel.
    for (QGraphicsItem *item : sheet->childItems())
        if (auto *proxy = dynamic_cast<ReportGraphicsProxyWidget *>(item))
            if (auto *label = qobject_cast<QNewLabel *>(proxy->widget()))
                boxes << label;
    ASSERT_EQ(boxes.size(), 2);
    QStringList imported{boxes[0]->FilePath(), boxes[1]->FilePath()};
    // Neither the order of selectAll nor that of the child items matters here, so the paths are
    // sorted; a_plain then comes before z_noted.
    imported.sort();
    EXPECT_EQ(imported, (QStringList{plain, noted}));

    // Placed clear of the import: the second cascade rectangle ends at y 146 + 288 = 434, so
    // nothing imported lies over the drop points further down.
    ReportGraphicsProxyWidget *blank = scene->AddBlankImageItem(sheet, QRectF(60, 600, 200, 150));
    ASSERT_NE(blank, nullptr);
    auto *box = qobject_cast<QNewLabel *>(blank->widget());
    ASSERT_NE(box, nullptr);
    ReportGraphicsProxyWidget *table = scene->AddTextCommentItem(sheet, QRectF(400, 600, 300, 150), QString());
    ASSERT_NE(table, nullptr);
    auto *notes = qobject_cast<QNewTextComment2 *>(table->widget());
    ASSERT_NE(notes, nullptr);
    // Kept because a table made from an empty text need not return an empty text. Comparing with
    // it shows that the drop caused the change.
    const QString tableBefore = notes->GetText();

    EXPECT_TRUE(dropFromStrip(scene, strip, 0, blank->mapToScene(blank->boundingRect().center())));
    EXPECT_EQ(box->FilePath(), noted);
    EXPECT_FALSE(box->ShownPixmap().isNull());

    // Row 0 is z_noted, the picture saved with pairs. The same file that filled the picture box
    // above gives the table its pairs, so the kind of item decides what is taken from it.
    EXPECT_TRUE(dropFromStrip(scene, strip, 0, table->mapToScene(table->boundingRect().center())));
    EXPECT_NE(notes->GetText(), tableBefore);
    EXPECT_EQ(notes->GetText(), pairs);
}
