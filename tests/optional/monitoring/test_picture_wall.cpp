// The picture wall and its cells: the grid, selection, maximising and the alarm title and
// sound on the offscreen platform, and the cells' download threads against a picture server
// written in Python (normal, slow, never answering, HTML-error and 404 answers) on loopback.
#include "JpgWidgetEx.h"
#include "LogCapture.h"
#include "PictureServer.h"
#include "PictureWallTestSupport.h"
#include "WidgetIntelligentMonitoring_PictureItem.h"
#include "WidgetIntelligentMonitoring_PictureItemThread.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"

#include <QAction>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills in only the number and the name; the other fields keep the record's defaults.
CameraInfoRecord camera(int no, const QString &name)
{
    CameraInfoRecord r;
    r.cameraNo = no;
    r.name = name;
    return r;
}

// Reads one pixel, (150, 100) for a 300 x 200 picture, well away from the borders. The picture
// must not be null, since a null image has no pixel to read.
QColor centre(const QImage &picture)
{
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// JPEG changes colours slightly, so each channel may be off by up to 23. Against 220 a value of
// 197 still matches and 196 does not.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

// Compares the whole text and returns null if no entry has it. The tests use the result directly,
// so the text they pass must be exactly that of a menu entry.
QAction *menuAction(WidgetIntelligentMonitoring_PicturePreview &wall, const QString &text)
{
    for (QAction *a : wall.layoutMenu()->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Keeps the order of shownCells, so a comparison with range checks the order of the cells as well
// as the choice.
QList<int> shownIndexes(const WidgetIntelligentMonitoring_PicturePreview &wall)
{
    QList<int> out;
    for (auto *cell : wall.shownCells())
        out << cell->index();
    return out;
}

// The upper end is left out: range(0, 9) is 0 to 8, the cells of a 3 x 3 grid, and equal ends give
// an empty list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i < to; ++i)
        out << i;
    return out;
}

// ---------------------------------------------------------------------------------------
// The grid, the selection and maximising.

TEST(PictureWall, StartsThreeByThreeWithCellZeroSelectedAndDarkEmptyCells)
{
    // Declared before the wall it is handed to, so that it is destroyed after it.
    WallState state;
    WidgetIntelligentMonitoring_PicturePreview wall;
    state.handTo(wall);
    wall.resize(883, 648);
    wall.show();
    EXPECT_EQ(shownIndexes(wall), range(0, 9));
    EXPECT_EQ(wall.layoutMenu()->actions().size(), 10);
    EXPECT_EQ(wall.layoutMenu()->actions().first()->text(), QStringLiteral("切换 1*1"));
    EXPECT_EQ(wall.layoutMenu()->actions().last()->text(), QStringLiteral("切换 10*10"));
    EXPECT_TRUE(menuAction(wall, QStringLiteral("切换 3*3"))->isChecked());
    auto *button = wall.findChild<QPushButton *>("_btnAlarmSound");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_FALSE(wall.cell(9)->isVisible());
    // The frame lines carry the selection: white around the selected cell, mid-grey around the
    // others.
    EXPECT_EQ(wall.cell(0)->findChild<QFrame *>("_lineTop")->styleSheet(),
              QStringLiteral("background-color: rgb(255, 255, 255);"));
    EXPECT_EQ(wall.cell(1)->findChild<QFrame *>("_lineTop")->styleSheet(),
              QStringLiteral("background-color: rgb(128, 128, 128);"));
    // Before any picture: a dark grey area and an empty title.
    WidgetIntelligentMonitoring_PictureItem *cell = wall.cell(4);
    EXPECT_TRUE(cell->titleText().isEmpty());
    // grab renders the widget into a pixmap, so what is checked is what the cell paints and not
    // merely the picture it holds.
    const QImage shot = cell->pictureArea()->grab().toImage();
    EXPECT_EQ(centre(shot), QColor(49, 49, 49));
}

TEST(PictureWall, GridChoicesSelectionAndMaximising)
{
    struct Case
    {
        const char *name;
        int select;            // cell clicked in the 3 x 3 grid
        const char *choice;    // menu entry, or null
        int doubleClicks;      // on the selected cell, after the choice
        QList<int> shown;
        int active;
        bool maximised;
    };
    // A selection survives a new grid only if its cell is still shown. A 2 x 2 grid shows cells 0
    // to 3, so cell 7 gives way to cell 0, while cell 2 stays selected in a 4 x 4 grid. A
    // double-click leaves the selection alone and switches between the one cell and the former
    // grid.
    const QList<Case> cases = {
        {"2x2 with cell 7 selected selects cell 0", 7, "切换 2*2", 0, range(0, 4), 0, false},
        {"4x4 keeps cell 2", 2, "切换 4*4", 0, range(0, 16), 2, false},
        {"10x10 shows every cell", 8, "切换 10*10", 0, range(0, 100), 8, false},
        {"1x1 selects cell 0", 5, "切换 1*1", 0, {0}, 0, false},
        {"double-click shows cell 5 alone", 5, nullptr, 1, {5}, 5, true},
        {"a second double-click restores 3x3", 5, nullptr, 2, range(0, 9), 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WallState state;
        WidgetIntelligentMonitoring_PicturePreview wall;
        state.handTo(wall);
        wall.resize(883, 648);
        wall.show();
        // The click comes first because both the menu choice and the double-clicks act on the
        // current selection.
        QTest::mouseClick(wall.cell(c.select), Qt::LeftButton);
        EXPECT_EQ(activeCellIndex, c.select);
        if (c.choice)
            menuAction(wall, QString::fromUtf8(c.choice))->trigger();
        // The target is looked up anew each time, as the menu choice may have moved the selection.
        // The first double-click maximises the cell and the second one restores the grid.
        for (int i = 0; i < c.doubleClicks; ++i)
            QTest::mouseDClick(wall.cell(activeCellIndex), Qt::LeftButton);
        EXPECT_EQ(shownIndexes(wall), c.shown);
        EXPECT_EQ(activeCellIndex, c.active);
        EXPECT_EQ(wallMaximised, c.maximised);
        for (int i : c.shown)
            EXPECT_TRUE(wall.cell(i)->isVisible()) << i;
        // The white frame has to follow the selection; a right index with the frame left on the
        // old cell would fail here.
        EXPECT_EQ(wall.cell(c.active)->findChild<QFrame *>("_lineLeft")->styleSheet(),
                  QStringLiteral("background-color: rgb(255, 255, 255);"));
    }
}

// The grid and the maximised flag are separate state. Cell 1 is maximised, then the menu shows
// cells 0 to 3 but leaves the flag set. The next double-click therefore counts as the second of a
// pair: it clears the flag and shows the same four cells again.
TEST(PictureWall, GridChosenWhileMaximisedKeepsTheFlagAndTheNextDoubleClickRestoresIt)
{
    WallState state;
    WidgetIntelligentMonitoring_PicturePreview wall;
    state.handTo(wall);
    wall.show();
    QTest::mouseClick(wall.cell(1), Qt::LeftButton);
    QTest::mouseDClick(wall.cell(1), Qt::LeftButton);
    ASSERT_EQ(shownIndexes(wall), QList<int>{1});
    menuAction(wall, QStringLiteral("切换 2*2"))->trigger();
    EXPECT_EQ(shownIndexes(wall), range(0, 4));
    EXPECT_TRUE(wallMaximised);
    // Restores the chosen grid rather than maximising.
    QTest::mouseDClick(wall.cell(1), Qt::LeftButton);
    EXPECT_EQ(shownIndexes(wall), range(0, 4));
    EXPECT_FALSE(wallMaximised);
}

TEST(PictureWall, IndexesOutsideTheCellsAreIgnored)
{
    WallState state;
    WidgetIntelligentMonitoring_PicturePreview wall;
    state.handTo(wall);
    wall.setCellCamera(-1, camera(5, "x"));
    wall.setCellCamera(100, camera(5, "x"));
    wall.setCellAlarm(100, 3);
    wall.setCellPictureUrl(-1, "http://127.0.0.1:1/a.jpg");
    // Giving a cell a camera is what creates its download thread, so a null thread in all the
    // cells shows that neither -1 nor 100 was redirected to a valid cell.
    for (int i = 0; i < WidgetIntelligentMonitoring_PicturePreview::kCellCount; ++i)
        ASSERT_EQ(wall.cell(i)->downloadThread(), nullptr) << i;
    // For an index without a cell the answer is -1, which differs from the 0 of a cell without
    // alarms. The count of 3 given to cell 100 must not start the sound either.
    EXPECT_EQ(wall.cellAlarm(100), -1);
    EXPECT_EQ(state.sound.plays, 0);
    // The product decides: 11 x 10 asks for 110 cells, ten more than exist.
    wall.setGrid(11, 10); // more than 100 cells: the wall stays empty
    EXPECT_TRUE(wall.shownCells().isEmpty());
}

// ---------------------------------------------------------------------------------------
// The alarm title and the shared alarm sound.

TEST(PictureWall, AlarmTitleAndSound)
{
    struct Case
    {
        const char *name;
        bool switchOff; // "_btnAlarmSound" clicked once
        bool loaded;
        bool playing;
        int count;
        int plays;
        bool red;
    };
    // The title depends on the count alone: above 0 it is red. The sound also needs the button on,
    // the sound loaded and nothing playing, so each silent red case takes away just one of these
    // conditions.
    const QList<Case> cases = {
        {"pending alarms play once at 0.8", false, true, false, 2, 1, true},
        {"a playing sound is never restarted", false, true, true, 1, 0, true},
        {"sound off: red in silence", true, true, false, 4, 0, true},
        {"sound not loaded: red in silence", false, false, false, 1, 0, true},
        {"no pending alarm: grey, silent", false, true, false, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WallState state;
        state.sound.loaded = c.loaded;
        state.sound.playing = c.playing;
        WidgetIntelligentMonitoring_PicturePreview wall;
        state.handTo(wall);
        wall.show();
        // The button starts out checked, so one click switches the sound off. This has to precede
        // setCellAlarm, which decides about the sound at once.
        if (c.switchOff)
            QTest::mouseClick(wall.findChild<QPushButton *>("_btnAlarmSound"), Qt::LeftButton);
        EXPECT_EQ(alarmSoundEnabled, !c.switchOff);
        wall.setCellAlarm(3, c.count);
        EXPECT_EQ(state.sound.plays, c.plays);
        // Loops and volume mean something only after a play, so they are not looked at in the
        // silent cases.
        if (c.plays) {
            EXPECT_EQ(state.sound.lastLoops, 1);
            EXPECT_FLOAT_EQ(state.sound.lastVolume, 0.8f);
        }
        EXPECT_EQ(wall.cell(3)->findChild<QLabel *>("_labelTitle")->styleSheet(),
                  c.red ? QStringLiteral("QLabel{ color:white; background-color: rgb(96, 0, 0);}")
                        : QStringLiteral("QLabel{ color:white; background-color: rgb(96, 96, 96);}"));
        EXPECT_EQ(wall.cell(3)->isAlarmShown(), c.red);
    }
}

TEST(PictureWall, SoundRepeatsOnlyAfterItEndedAndTheTitleTurnsBackWhenHandled)
{
    WallState state;
    WidgetIntelligentMonitoring_PicturePreview wall;
    state.handTo(wall);
    // The first call starts the sound, which then counts as playing, so the next two calls add
    // nothing and the count stays at 1.
    wall.setCellAlarm(0, 1);
    wall.setCellAlarm(1, 1); // a second camera in the same refresh: still one sound
    wall.setCellAlarm(0, 1);
    EXPECT_EQ(state.sound.plays, 1);
    state.sound.playing = false; // it ended
    // Cell 0 was red already and its count has not changed, yet the sound starts again. What
    // matters is that alarms are pending and nothing plays, not that an alarm is new.
    wall.setCellAlarm(0, 1);
    EXPECT_EQ(state.sound.plays, 2);
    // A count of 0 clears this cell only; the alarm of cell 1 is independent of it.
    wall.setCellAlarm(0, 0);
    EXPECT_FALSE(wall.cell(0)->isAlarmShown());
    EXPECT_TRUE(wall.cell(1)->isAlarmShown());
}

// ---------------------------------------------------------------------------------------
// The picture area.

TEST(PictureArea, DrawsTheWholePictureSqueezedIntoTheArea)
{
    // 1920 x 1080 with a green band along the top and blue along the bottom: squeezed into
    // 300 x 200 both bands reach the area's edges; letterboxed they would not.
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    // Each band is 108 of 1080 rows, a tenth, and so 20 of the area's 200 rows after squeezing.
    // Rows 2 and 197, read below, lie inside the bands. With the proportions kept, the picture
    // would be about 169 rows high and leave some 15 empty rows above and below, where those two
    // points fall.
    for (int y = 0; y < 108; ++y)
        for (int x = 0; x < 1920; ++x)
            picture.setPixelColor(x, y, QColor(0, 200, 0));
    for (int y = 972; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            picture.setPixelColor(x, y, QColor(0, 0, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG", 95));
    JpgWidgetEx area;
    area.resize(300, 200);
    // A null pointer or a length of 0 is refused with false, even if the other argument looks
    // usable.
    EXPECT_FALSE(area.setImageData(nullptr, 10));
    EXPECT_FALSE(area.setImageData(reinterpret_cast<const uchar *>(bytes.constData()), 0));
    ASSERT_TRUE(area.setImageData(reinterpret_cast<const uchar *>(bytes.constData()), int(bytes.size())));
    const QImage shot = area.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(300, 200));
    EXPECT_TRUE(near(shot.pixelColor(150, 2), QColor(0, 200, 0))) << shot.pixelColor(150, 2).name().toStdString();
    EXPECT_TRUE(near(shot.pixelColor(150, 197), QColor(0, 0, 200))) << shot.pixelColor(150, 197).name().toStdString();
    // The middle row is red out to both sides, so the picture also fills the width.
    EXPECT_TRUE(near(shot.pixelColor(2, 100), QColor(200, 0, 0)));
    EXPECT_TRUE(near(shot.pixelColor(297, 100), QColor(200, 0, 0)));
    // Bytes that are no JPEG leave no picture: dark grey.
    const QByteArray html("<html><body>error</body></html>");
    EXPECT_FALSE(area.setImageData(reinterpret_cast<const uchar *>(html.constData()), int(html.size())));
    EXPECT_EQ(centre(area.grab().toImage()), QColor(49, 49, 49));
}

// ---------------------------------------------------------------------------------------
// The cells' download threads against the picture server.

class CellDownload : public ::testing::Test
{
protected:
    // setCamera creates the cell's download thread and starts it. Waiting until it runs lets every
    // test begin with an idle thread that is ready for an address.
    void SetUp() override
    {
        state.handTo(cell);
        ASSERT_GT(server.port(), 0);
        server.put("red.jpg", QColor(220, 0, 0));
        server.put("blue.jpg", QColor(0, 0, 220));
        server.put("green.jpg", QColor(0, 200, 0));
        cell.resize(300, 230);
        cell.show();
        cell.setCamera(camera(7, QStringLiteral("cam7")));
        ASSERT_NE(cell.downloadThread(), nullptr);
        ASSERT_TRUE(waitFor([this] { return cell.downloadThread()->isRunning(); }));
    }
    // Hands the address over and waits until its download has ended.
    ::testing::AssertionResult fetch(const QString &path)
    {
        // SetPicturePath refuses an address that repeats the last one, comes while another is
        // pending, or reaches a stopped thread. A refusal is reported as a failure at once,
        // because waiting would find nothing pending and look like a finished download.
        if (!cell.downloadThread()->SetPicturePath(server.url(path)))
            return ::testing::AssertionFailure() << "the download thread refused " << path.toStdString();
        return waitFor([this] { return !cell.downloadThread()->isPending(); });
    }
    // Only usable while the cell holds a picture; hasPicture tells whether it does.
    QColor shown() const { return centre(cell.pictureArea()->picture()); }
    bool hasPicture() const { return !cell.pictureArea()->picture().isNull(); }

    WallState state;
    // The argument is the number of seconds by which the server holds back its slow answers. The
    // cell is declared after the server and so is destroyed before it.
    PictureServer server{2.0};
    WidgetIntelligentMonitoring_PictureItem cell;
};

TEST_F(CellDownload, AnswersOfThePictureServer)
{
    struct Case
    {
        const char *path;
        bool picture; // a picture after the download
        QColor colour;
        const char *line;
    };
    // All cases run on one cell, and each failing one follows a picture. An empty cell afterwards
    // therefore shows that a bad answer removes the old picture, not just that none arrived. The
    // slow answer comes within the limit and counts as a normal one.
    const QList<Case> cases = {
        {"red.jpg", true, QColor(220, 0, 0), "Reruvere-VID: download Http true "},
        {"html/red.jpg", false, {}, "Reruvere-VID: download Http false "},
        {"blue.jpg", true, QColor(0, 0, 220), "Reruvere-VID: download Http true "},
        {"missing/blue.jpg", false, {}, "Reruvere-VID: download Http false "},
        {"slow/green.jpg", true, QColor(0, 200, 0), "Reruvere-VID: download Http true "},
        {"nothere.jpg", false, {}, "Reruvere-VID: download Http false "},
    };
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        ASSERT_TRUE(fetch(QString::fromUtf8(c.path)));
        EXPECT_EQ(hasPicture(), c.picture);
        if (c.picture) {
            EXPECT_TRUE(near(shown(), c.colour)) << shown().name().toStdString();
        }
        EXPECT_EQ(log.count(QString::fromUtf8(c.line)), 1) << log.joined().toStdString();
        EXPECT_TRUE(log.contains(server.url(QString::fromUtf8(c.path))));
        // Each path occurs once in the table and is counted by itself, so a second request would
        // mean that the thread had retried.
        EXPECT_EQ(server.requestCount(QString::fromUtf8(c.path)), 1);
    }
    // The area shows what it holds once the repaint crossed over.
    EXPECT_TRUE(waitFor([this] { return cell.pictureArea()->grab().toImage().pixelColor(150, 100) == QColor(49, 49, 49); }));
}

TEST_F(CellDownload, TheSameAddressIsFetchedOnce)
{
    ASSERT_TRUE(fetch("red.jpg"));
    // Nothing is pending here, so the refusal comes from the comparison with the last address.
    EXPECT_FALSE(cell.downloadThread()->SetPicturePath(server.url("red.jpg")));
    // The cell's own setter takes the same path but reports nothing back; the request count at the
    // end shows that it was refused as well.
    cell.setPictureUrl(server.url("red.jpg"));
    ASSERT_TRUE(fetch("blue.jpg")); // a later one is taken, so the repeats were not pending
    EXPECT_EQ(server.requestCount("red.jpg"), 1);
    EXPECT_EQ(server.requestCount("blue.jpg"), 1);
}

TEST_F(CellDownload, AnAddressWhileOneIsPendingIsDroppedAndTakenLater)
{
    ASSERT_TRUE(cell.downloadThread()->SetPicturePath(server.url("slow/red.jpg")));
    // The server holds the first answer two seconds: the second address finds it pending.
    EXPECT_FALSE(cell.downloadThread()->SetPicturePath(server.url("blue.jpg")));
    // The refused address is dropped, not queued: when the slow download ends, the server has
    // still not been asked for blue.jpg.
    ASSERT_TRUE(waitFor([this] { return !cell.downloadThread()->isPending(); }));
    EXPECT_TRUE(near(shown(), QColor(220, 0, 0)));
    EXPECT_EQ(server.requestCount("blue.jpg"), 0);
    // The refused address was not remembered as the last one, otherwise this second attempt would
    // be turned down as a repeat.
    ASSERT_TRUE(fetch("blue.jpg"));
    EXPECT_TRUE(near(shown(), QColor(0, 0, 220)));
    EXPECT_EQ(server.requestCount("blue.jpg"), 1);
}

TEST_F(CellDownload, NoAnswerWithinTheLimitKeepsTheOldPicture)
{
    ASSERT_TRUE(fetch("red.jpg"));
    // 300 ms keeps the test short, since this path gets no answer and the download ends only
    // through the limit.
    cell.setDownloadLimit(300);
    LogCapture log;
    ASSERT_TRUE(fetch("hang/blue.jpg"));
    // A timeout differs from a bad answer here: with no bytes received there is nothing to replace
    // the picture, so the red one stays.
    EXPECT_TRUE(near(shown(), QColor(220, 0, 0)));
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: download Http false ")));
    EXPECT_TRUE(log.contains(server.url("hang/blue.jpg")));
    // The next address is taken afterwards.
    cell.setDownloadLimit(60000);
    ASSERT_TRUE(fetch("green.jpg"));
    EXPECT_TRUE(near(shown(), QColor(0, 200, 0)));
}

TEST_F(CellDownload, OnlyHttpAddressesAreFetched)
{
    LogCapture log;
    // The addresses are accepted, so SetPicturePath does not look at the scheme; the thread turns
    // them down when it comes to download. Waiting after each one matters, because the next would
    // be refused while this one is pending.
    for (const char *address : {"file:///etc/passwd", "d:/wqk/p.jpg", "ftp://127.0.0.1/x.jpg"}) {
        ASSERT_TRUE(cell.downloadThread()->SetPicturePath(QString::fromUtf8(address)));
        ASSERT_TRUE(waitFor([this] { return !cell.downloadThread()->isPending(); }));
    }
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: download Http false not an http address")), 3);
    EXPECT_FALSE(hasPicture());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CellDownload, SetCameraOnARunningCellKeepsItsThread)
{
    WidgetIntelligentMonitoring_PictureItemThread *thread = cell.downloadThread();
    ASSERT_TRUE(fetch("red.jpg"));
    cell.setCamera(camera(8, QStringLiteral("cam8")));
    // Comparing the pointer shows that a new camera reuses the thread. Only the number and the
    // title change, and the downloads go on as before.
    EXPECT_EQ(cell.downloadThread(), thread);
    EXPECT_TRUE(thread->isRunning());
    EXPECT_EQ(cell.cameraNo(), 8);
    EXPECT_EQ(cell.titleText(), QStringLiteral("cam8"));
    EXPECT_TRUE(near(shown(), QColor(220, 0, 0))); // the picture stays until a new one comes
    ASSERT_TRUE(fetch("blue.jpg"));
    EXPECT_TRUE(near(shown(), QColor(0, 0, 220)));
}

TEST_F(CellDownload, AnIdleThreadWakesOnlyForANewAddress)
{
    WidgetIntelligentMonitoring_PictureItemThread *thread = cell.downloadThread();
    // waitFor runs its full 300 ms here, which gives a thread that polls by itself the time to
    // raise the count.
    waitFor([] { return false; }, 300); // negative check: the idle thread does not wake meanwhile
    EXPECT_EQ(thread->wakeCount(), 0);
    ASSERT_TRUE(fetch("red.jpg"));
    EXPECT_EQ(thread->wakeCount(), 1);
    // A repeated address has to be rejected before the thread is signalled. If the thread woke
    // first and compared afterwards, the count would rise to 2.
    cell.setPictureUrl(server.url("red.jpg"));
    waitFor([] { return false; }, 300); // negative check: the same address wakes nothing
    EXPECT_EQ(thread->wakeCount(), 1);
}

TEST_F(CellDownload, AStoppedThreadRefusesAddressesUntilItStartsAgain)
{
    // Stopping ends the run but keeps the thread object, so it can still be questioned and started
    // again.
    cell.stopDownload();
    EXPECT_FALSE(cell.downloadThread()->isRunning());
    EXPECT_FALSE(cell.downloadThread()->SetPicturePath(server.url("red.jpg")));
    cell.setCamera(camera(7, QStringLiteral("cam7")));
    // The address refused during the stop is accepted now, so that refusal did not store it as the
    // last one. An address may be handed over as soon as setCamera has returned.
    ASSERT_TRUE(fetch("red.jpg"));
    EXPECT_TRUE(near(shown(), QColor(220, 0, 0)));
}

// ---------------------------------------------------------------------------------------
// The whole wall.

TEST(PictureWallCells, StoppingHundredCellsStuckInDownloadsTakesLessThanOneLimit)
{
    WallState state;
    PictureServer server;
    ASSERT_GT(server.port(), 0);
    WidgetIntelligentMonitoring_PicturePreview wall;
    state.handTo(wall);
    // Long enough that no download reaches its limit while the hundred requests are still being
    // collected.
    const int limitMs = 120000;
    wall.setDownloadLimit(limitMs);
    for (int i = 0; i < 100; ++i)
        wall.setCellCamera(i, camera(100 + i, QStringLiteral("cam%1").arg(i)));
    for (int i = 0; i < 100; ++i)
        wall.setCellPictureUrl(i, server.url(QStringLiteral("hang/%1.jpg").arg(i)));
    // Only when the server has seen all 100 requests is every thread known to be inside a
    // download. A stop before that would partly meet idle threads and prove less.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 100; }, 120000)) << server.requests().size();
    QElapsedTimer stop;
    stop.start();
    // Stopped one by one with a full wait each, the cells would need up to 100 x 120 s. Staying
    // below a single limit requires that running downloads are broken off.
    wall.stopAllCells();
    // One after another each would wait out its limit.
    EXPECT_LT(stop.elapsed(), limitMs);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(wall.cell(i)->downloadThread()->isRunning());
        // Stopped, not just idle: the cell takes no new address and keeps its camera.
        EXPECT_FALSE(wall.cell(i)->downloadThread()->isTaskRunning());
        EXPECT_FALSE(wall.cell(i)->downloadThread()->SetPicturePath(server.url(QStringLiteral("after/%1.jpg").arg(i))));
        EXPECT_EQ(wall.cell(i)->titleText(), QStringLiteral("cam%1").arg(i));
    }
    // A picture handed over after the stop is not asked of the server.
    server.put(QStringLiteral("after/0.jpg"), QColor(220, 0, 0));
    wall.setCellPictureUrl(0, server.url(QStringLiteral("after/0.jpg")));
    EXPECT_EQ(server.requestCount(QStringLiteral("after/0.jpg")), 0);
    EXPECT_TRUE(wall.cell(0)->pictureArea()->picture().isNull());
}

TEST(PictureWallCells, HiddenCellsKeepDownloadingAndShowAtOnceInALargerGrid)
{
    WallState state;
    PictureServer server;
    ASSERT_GT(server.port(), 0);
    WidgetIntelligentMonitoring_PicturePreview wall;
    state.handTo(wall);
    wall.resize(883, 648);
    wall.show();
    // Twenty cells get a camera and a picture while the 3 x 3 grid shows only nine. Each has its
    // own colour: cell 12 gets (120, 100, 140). Red rises by 10 per cell, so with the tolerance of
    // 24 a picture from three or more cells away is noticed.
    for (int i = 0; i < 20; ++i) {
        server.put(QStringLiteral("cam%1/p.jpg").arg(i), QColor(10 * i, 100, 200 - 5 * i));
        wall.setCellCamera(i, camera(100 + i, QStringLiteral("cam%1").arg(i)));
        wall.setCellPictureUrl(i, server.url(QStringLiteral("cam%1/p.jpg").arg(i)));
    }
    ASSERT_TRUE(waitFor([&] {
        for (int i = 0; i < 20; ++i) {
            if (wall.cell(i)->pictureArea()->picture().isNull())
                return false;
        }
        return true;
    }));
    EXPECT_FALSE(wall.cell(12)->isVisible());
    // A 5 x 5 grid shows cells 0 to 24, which takes in all the filled ones.
    menuAction(wall, QStringLiteral("切换 5*5"))->trigger();
    // Begins at 9, the first cell that was hidden until now. There is no wait between the menu
    // choice and the grab, so the picture must have been in the cell already.
    for (int i = 9; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(wall.cell(i)->isVisible());
        EXPECT_EQ(wall.cell(i)->titleText(), QStringLiteral("cam%1").arg(i));
        const QImage shot = wall.cell(i)->pictureArea()->grab().toImage();
        EXPECT_TRUE(near(centre(shot), QColor(10 * i, 100, 200 - 5 * i))) << centre(shot).name().toStdString();
    }
    wall.stopAllCells();
}

} // namespace
