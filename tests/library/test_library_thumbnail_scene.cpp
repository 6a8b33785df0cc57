// The library's thumbnail scene: the grid to the view's width by name and by date, mark and
// sweep, equal names, what a cell paints for pictures, videos (ffmpeg's AVI) and documents,
// the menu with and without a page (a recording desktop), deleting, and the group strip.
#include "DesktopShell.h"
#include "LibraryTestFiles.h"
#include "GraphicsItemFileInfo.h"
#include "GraphicsItemGroupInfo.h"
#include "GraphicsViewResourceScene.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"
#include "WLF_Control.h"
#include "WidgetLibraryFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGraphicsSceneContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <ostream>

// QString lives in the global namespace, so this overload has to stand there too: googletest finds
// PrintTo through the argument's own namespace. With it a failed comparison prints the text in
// quotes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace librarytest;

// A background no thumbnail or logo uses.
const QColor kBackground(128, 0, 128);

// The cell painted on the background, unselected.
QImage paintCell(GraphicsItemFileInfo *cell)
{
    // The size equals the cell's boundingRect, (0, 0, 145, 126), so pixel positions in the image
    // are the cell's own coordinates and the probes in CellsPaintTheirKind need no conversion.
    QImage image(145, 126, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter p(&image);
    QStyleOptionGraphicsItem option;
    cell->paint(&p, &option, nullptr);
    // Painting has to end before the image is handed back, or a painter would still be active on
    // it while it is returned.
    p.end();
    return image;
}

// Each channel may be off by the tolerance by itself, and alpha is ignored. Against pure red with
// the default 40, (220, 35, 10) passes and (210, 0, 0) fails, being 45 off in red. The width makes
// room for JPEG losses and scaling.
bool near(QRgb c, QColor want, int tolerance = 40)
{
    return std::abs(qRed(c) - want.red()) <= tolerance && std::abs(qGreen(c) - want.green()) <= tolerance
           && std::abs(qBlue(c) - want.blue()) <= tolerance;
}

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lib = app.file(QStringLiteral("lib"));
        QDir().mkpath(lib);
    }
    // Adds the files, then one refresh cycle.
    void refresh(GraphicsViewResourceScene &scene, const QStringList &paths)
    {
        // The order matters: everything is marked first, each path that can still be taken in is
        // seen again, the sweep drops the rest, and only then are the survivors indexed and
        // placed. A path missing from the list, or one whose file has gone, therefore loses its
        // cell.
        scene.MarkAllUnseen();
        for (const QString &p : paths)
            scene.AddOrUpdateFile(p);
        scene.RemoveUnseen();
        scene.RebuildIndexes();
    }
    QStringList makePictures(const QStringList &names)
    {
        QStringList out;
        for (const QString &n : names) {
            const QString p = lib + QLatin1Char('/') + n;
            // EXPECT and not ASSERT, because googletest's fatal assertions return without a value
            // and cannot stand in a function that returns a list.
            EXPECT_TRUE(savePlain(p, Qt::red));
            out << p;
        }
        return out;
    }

    TempAppDir app;
    QString lib;
};

TEST_F(SceneTest, GridFollowsTheViewWidth)
{
    // A cell of 145 x 126 with a gap of 15 gives steps of 160 and 141, so column c and row r start
    // at (15 + 160c, 15 + 141r). Columns are width / 160 but at least one: 640 gives 4, 150 gives
    // 1. The four expected heights fit 63 + 141 * (cells / columns + 1) in whole numbers: 5 cells
    // in 4 columns give 63 + 282 = 345, 3 cells in one column 63 + 564 = 627. A full last row thus
    // still counts one row more.
    const struct {
        const char *name;
        int width;
        int cells;
        int mode;
        QList<QPointF> at;
        qreal height;
    } cases[] = {
        {"640 wide: four columns", 640, 5, 0, {{15, 15}, {175, 15}, {335, 15}, {495, 15}, {15, 156}}, 345},
        {"below 160: one column", 150, 3, 0, {{15, 15}, {15, 156}, {15, 297}}, 627},
        {"by date, 320 wide", 320, 3, 2, {{15, 15}, {175, 15}, {15, 156}}, 345},
        {"exactly one row", 480, 3, 0, {{15, 15}, {175, 15}, {335, 15}}, 345},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names;
        // The numbered names sort in the order they are made, so cell i belongs at position i of
        // the expected list.
        for (int i = 0; i < c.cells; ++i)
            names << QStringLiteral("cell%1.jpg").arg(i);
        const QStringList paths = makePictures(names);
        GraphicsViewResourceScene scene;
        scene.SetMode(c.mode);
        scene.SetViewSize(c.width, 480);
        refresh(scene, paths);
        EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, c.width, c.height));
        for (int i = 0; i < c.cells; ++i) {
            GraphicsItemFileInfo *cell = scene.CellOf(paths[i]);
            // Stops the test before a missing cell is dereferenced below.
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->scene(), &scene);
            EXPECT_EQ(cell->pos(), c.at[i]) << i;
            EXPECT_EQ(cell->toolTip(), paths[i]);
            EXPECT_EQ(cell->Name(), names[i]);
            EXPECT_EQ(cell->GetFileKind(), 1);
            EXPECT_EQ(cell->Thumbnail().size(), QSize(160, 120));
            EXPECT_EQ(cell->boundingRect(), QRectF(0, 0, 145, 126));
            EXPECT_TRUE(cell->flags() & QGraphicsItem::ItemIsSelectable);
            EXPECT_FALSE(cell->flags() & QGraphicsItem::ItemIsMovable);
        }
        for (const QString &p : paths)
            QFile::remove(p);
    }
}

TEST_F(SceneTest, OtherModesLeaveCellsAndSelectionAlone)
{
    const QStringList paths = makePictures({QStringLiteral("Alpha.jpg"), QStringLiteral("beta.jpg"), QStringLiteral("gamma.jpg")});
    GraphicsViewResourceScene scene;
    refresh(scene, paths);
    const QPointF before = scene.CellOf(paths[2])->pos();
    ASSERT_EQ(before, QPointF(335, 15));

    // Mode 4 stands for a view that is not the grid. At width 150 a grid would have one column and
    // put the third cell at (15, 297), so the unchanged (335, 15) shows that Relayout left the
    // cells alone.
    scene.SetMode(4);
    scene.SetViewSize(150, 480);
    scene.Relayout();
    EXPECT_EQ(scene.CellOf(paths[2])->pos(), before);
    // All three names contain an "a", so an empty selection can only come from the mode, not from
    // the text.
    scene.SelectByName(QStringLiteral("a"));
    EXPECT_TRUE(scene.selectedItems().isEmpty());

    // The search is a part-of-name match that ignores case. The rows run on one scene, so each
    // also checks that a search replaces the last selection: "ALP" has to deselect the two cells
    // that "A" had selected, and "zzz" has to clear everything.
    const struct {
        const char *text;
        QList<bool> selected;
    } searches[] = {
        {"A", {true, true, true}},
        {"ALP", {true, false, false}},
        {"mm", {false, false, true}},
        {"zzz", {false, false, false}},
    };
    scene.SetMode(0);
    for (const auto &s : searches) {
        SCOPED_TRACE(s.text);
        scene.SelectByName(QString::fromLatin1(s.text));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(scene.CellOf(paths[i])->isSelected(), s.selected[i]) << i;
    }
}

TEST_F(SceneTest, MarkAndSweepDropsVanishedAndUnreadableFiles)
{
    QStringList paths = makePictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    // This one has a picture's suffix but no picture inside, while notes.txt has another suffix
    // altogether. Neither may get a cell, and neither may disturb the three real pictures.
    const QString broken = lib + QStringLiteral("/broken.jpg");
    const QString text = lib + QStringLiteral("/notes.txt");
    ASSERT_TRUE(writeBytes(broken, "not a picture"));
    ASSERT_TRUE(writeBytes(text, "x"));
    GraphicsViewResourceScene scene;
    refresh(scene, paths + QStringList{broken, text});
    EXPECT_EQ(scene.Files().size(), 3);
    EXPECT_EQ(scene.items().size(), 3);

    ASSERT_TRUE(QFile::remove(paths[1]));
    // The deleted b.jpg is still in the list, so the refresh itself has to notice that the file is
    // gone.
    refresh(scene, paths + QStringList{broken, text});
    EXPECT_EQ(scene.Files().keys(), (QStringList{paths[0], paths[2]}));
    EXPECT_EQ(scene.items().size(), 2);
    // The third picture moves up into the freed second place, 15 + 160 = 175.
    EXPECT_EQ(scene.CellOf(paths[2])->pos(), QPointF(175, 15));

    scene.ClearAll();
    EXPECT_TRUE(scene.Files().isEmpty());
    EXPECT_TRUE(scene.items().isEmpty());
}

TEST_F(SceneTest, EqualNamesPlaceOnlyTheLaterPath)
{
    QDir().mkpath(lib + QStringLiteral("/x"));
    QDir().mkpath(lib + QStringLiteral("/y"));
    const QString first = lib + QStringLiteral("/x/same.jpg");
    const QString later = lib + QStringLiteral("/y/same.jpg");
    ASSERT_TRUE(savePlain(first, Qt::red));
    ASSERT_TRUE(savePlain(later, Qt::blue));
    GraphicsViewResourceScene scene;
    // The later path is added first, so the result cannot simply be the order of adding: by name,
    // the path that sorts last takes the place.
    refresh(scene, {later, first});
    ASSERT_NE(scene.CellOf(first), nullptr);
    // The cell exists and CellOf returns it, yet it is in no scene. A cell that is not null is
    // therefore no proof that it is shown.
    EXPECT_EQ(scene.CellOf(first)->scene(), nullptr);
    EXPECT_EQ(scene.CellOf(later)->scene(), &scene);
    EXPECT_EQ(scene.CellOf(later)->pos(), QPointF(15, 15));
    // By date both are placed: their keys differ by path.
    scene.SetMode(2);
    scene.RebuildIndexes();
    EXPECT_EQ(scene.CellOf(first)->scene(), &scene);
    EXPECT_EQ(scene.items().size(), 2);
}

TEST_F(SceneTest, CellsPaintTheirKind)
{
    const QString jpg = lib + QStringLiteral("/shot.jpg");
    const QString avi = lib + QStringLiteral("/clip.avi");
    const QString badAvi = lib + QStringLiteral("/bad.avi");
    const QString pdf = lib + QStringLiteral("/doc.pdf");
    const QString rep = lib + QStringLiteral("/day.rep");
    ASSERT_TRUE(savePlain(jpg, Qt::red));
    ASSERT_TRUE(makeVideo(avi));
    // A video that cannot be decoded still gets a cell, unlike the broken picture in the mark and
    // sweep test. The suffix decides the kind, and the thumbnail stays black.
    ASSERT_TRUE(writeBytes(badAvi, QByteArray(4096, '\x5a')));
    ASSERT_TRUE(makePdf(pdf));
    ASSERT_TRUE(writeBytes(rep, QByteArray(42, '\0')));
    GraphicsViewResourceScene scene;
    refresh(scene, {jpg, avi, badAvi, pdf, rep});

    // The probe lies in the thumbnail area and outside every logo (for the video in the test
    // pattern's cyan bar); (71, 53) lies in the video mark.
    const struct {
        const char *name;
        QString path;
        int kind;
        bool thumbnailShown;
        QPoint probe;
        QColor atCorner;
        bool videoMark;
    } cases[] = {
        {"picture", jpg, 1, true, {20, 20}, Qt::red, false},
        {"video: first frame with the mark", avi, 2, true, {40, 50}, QColor(0, 255, 255), true},
        {"unreadable video: black with the mark", badAvi, 2, true, {20, 20}, Qt::black, true},
        {"pdf: only its logo", pdf, 3, false, {20, 20}, kBackground, false},
        {"report: only its logo", rep, 4, false, {20, 20}, kBackground, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsItemFileInfo *cell = scene.CellOf(c.path);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetFileKind(), c.kind);
        const QImage image = paintCell(cell);
        // Despite its name this is the pixel at the case's probe point, not at the image's corner.
        const QRgb corner = image.pixel(c.probe);
        EXPECT_TRUE(near(corner, c.atCorner)) << std::hex << corner;
        if (c.videoMark) {
            EXPECT_TRUE(near(image.pixel(71, 53), Qt::white, 30)) << std::hex << image.pixel(71, 53);
        }
        if (!c.thumbnailShown) {
            // The logo stands in the middle, nothing of the black thumbnail shows.
            EXPECT_FALSE(near(image.pixel(70, 57), kBackground, 5));
            // To the right of the logo the background has to show through. A black thumbnail
            // painted beneath the logo would fail here.
            EXPECT_TRUE(near(image.pixel(125, 57), kBackground, 5));
        }
    }
    // The lookup ignores case and expects the dot. A .png gives 0, the value for no known kind,
    // although Qt itself could read such a file.
    EXPECT_EQ(fileKindFromSuffix(QStringLiteral(".BMP")), 1);
    EXPECT_EQ(fileKindFromSuffix(QStringLiteral(".word")), 5);
    EXPECT_EQ(fileKindFromSuffix(QStringLiteral(".png")), 0);
}

TEST_F(SceneTest, MenuWithAndWithoutAPage)
{
    const QString pdf = lib + QStringLiteral("/doc.pdf");
    ASSERT_TRUE(makePdf(pdf));
    const QString jpg = lib + QStringLiteral("/a.jpg");
    ASSERT_TRUE(savePlain(jpg, Qt::green));
    // Collects the open and reveal requests as text in the order they come, such as "open " plus
    // the path, so the test can compare them.
    RecordingDesktop desktop;
    QWidget host;
    GraphicsViewResourceScene scene;
    scene.CreateMenu(&host);
    refresh(scene, {pdf, jpg});
    QStringList texts;
    for (QAction *a : scene.Menu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Open"), QStringLiteral("Open in Windows Explorer"),
                                  QStringLiteral("Create report"), QStringLiteral("|"),
                                  QStringLiteral("Export data set..."), QStringLiteral("|"), QStringLiteral("Delete")}));
    QSignalSpy report(&scene, &GraphicsViewResourceScene::signal_CreateReport);
    GraphicsItemFileInfo *pdfCell = scene.CellOf(pdf);
    // The event goes straight to the scene, so no view is needed: the scene position chooses the
    // cell, the screen position is where the menu appears. sendEvent returns only when the handler
    // has, so the menu must be shown without blocking, and its visibility can be checked at once.
    const auto menuAt = [&scene](const QPointF &pos) {
        QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
        event.setScenePos(pos);
        event.setScreenPos(QPoint(10, 10));
        QCoreApplication::sendEvent(&scene, &event);
    };

    // Empty space: no menu, nothing selected.
    menuAt(QPointF(600, 400));
    EXPECT_FALSE(scene.Menu()->isVisible());
    EXPECT_TRUE(scene.selectedItems().isEmpty());

    // On a cell: it joins the selection.
    scene.CellOf(jpg)->setSelected(true);
    menuAt(pdfCell->mapToScene(QPointF(70, 60)));
    EXPECT_TRUE(scene.Menu()->isVisible());
    EXPECT_TRUE(pdfCell->isSelected());
    EXPECT_TRUE(scene.CellOf(jpg)->isSelected());
    scene.Menu()->hide();

    // Without a page nothing opens and nothing breaks.
    scene.slot_OpenItem();
    scene.slot_ExportAllData();
    EXPECT_FALSE(scene.OpenPath(pdf));
    EXPECT_TRUE(desktop.calls.isEmpty());
    // Separators count in this index: 0 is Open, 1 is Open in Windows Explorer, 2 is Create
    // report.
    scene.Menu()->actions().at(2)->trigger();
    EXPECT_EQ(report.count(), 1);

    // Both cells are selected, yet one request is expected, for the PDF on which the menu was
    // opened.
    scene.slot_OpenInWindowsExplore();
    EXPECT_EQ(desktop.calls, QStringList{QStringLiteral("reveal ") + pdf});

    // With the library page the file opens through its controller.
    LibraryDirs = QStringList{lib};
    WidgetLibraryFiles page;
    page.GetControl()->UpdateLibraryDirs();
    scene.SetPage(&page);
    scene.slot_OpenItem();
    // value(1) is the request after the reveal. If none came it yields an empty string, so the
    // comparison fails without an out-of-range access.
    EXPECT_EQ(desktop.calls.value(1), QStringLiteral("open ") + pdf);
    LibraryDirs.clear();
}

TEST_F(SceneTest, DeleteRemovesFilesAndCellsAndKeepsWhatStays)
{
    const QStringList paths = makePictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                                            QStringLiteral("d.jpg"), QStringLiteral("e.jpg")});
    GraphicsViewResourceScene scene;
    refresh(scene, paths);
    QSignalSpy count(&scene, &GraphicsViewResourceScene::signal_updateSelectedCount);

    // Nothing selected: nothing happens.
    scene.slot_Delete();
    EXPECT_EQ(scene.Files().size(), 5);
    EXPECT_EQ(count.count(), 0);

    // e.jpg turns into a folder that holds a file: it cannot be removed as a file.
    ASSERT_TRUE(QFile::remove(paths[4]));
    ASSERT_TRUE(QDir().mkpath(paths[4] + QStringLiteral("/inside")));
    // b.jpg stays unselected, so the test has one file that is kept by choice and one, e.jpg, that
    // is kept because its removal fails.
    for (int i : {0, 2, 3, 4})
        scene.CellOf(paths[i])->setSelected(true);
    // Forgets the signals that selecting the cells may have sent, so that the last check sees only
    // those of the deletion.
    count.clear();
    scene.slot_Delete();
    for (int i : {0, 2, 3})
        EXPECT_FALSE(QFile::exists(paths[i])) << i;
    EXPECT_EQ(scene.Files().keys(), (QStringList{paths[1], paths[4]}));
    EXPECT_EQ(scene.items().size(), 2);
    EXPECT_EQ(scene.CellOf(paths[1])->pos(), QPointF(15, 15));
    // The kept cells close ranks: e.jpg moves from the second row to the second place of the
    // first.
    EXPECT_EQ(scene.CellOf(paths[4])->pos(), QPointF(175, 15));
    ASSERT_GE(count.count(), 1);
}

TEST(GroupStrip, HeaderStripGeometry)
{
    GraphicsItemGroupInfo group;
    EXPECT_EQ(group.boundingRect(), QRectF(0, 0, 2000, 22));
    EXPECT_EQ(group.type(), 1);
    EXPECT_TRUE(group.HasStripPicture());
    EXPECT_TRUE(group.Text().isEmpty());
    // Narrower than the strip's 2000, so only its left 300 pixels are painted. The white filling
    // lets the last check tell a painted strip from an empty one.
    QImage image(300, 22, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QStyleOptionGraphicsItem option;
    group.paint(&p, &option, nullptr);
    p.end();
    EXPECT_FALSE(near(image.pixel(150, 11), Qt::white, 5));
}

} // namespace
