// The report's content items: picture boxes (rendering at their size, the redraw after a
// resize, plain pictures, failed loads, the editor), measurement notes tables, arrows, the
// measurement blocks of a picture, pictures from the library, and a picture box in a PDF.
#include "PictureColouring.h"
#include "PictureOverlays.h"
#include "QNewLabel.h"
#include "QNewLineEdit2.h"
#include "QNewTextComment2.h"
#include "QSharedTextEdit.h"
#include "ReportGraphicsArrow.h"
#include "ReportGraphicsItemLogo.h"
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsProxyWidget.h"
#include "ReportGraphicsScene.h"
#include "ReportPictures.h"
#include "ReportTestSupport.h"
#include "TableItemValueEdit.h"
#include "WidgetEditImage.h"
#include "WidgetReport.h"
#include "ui_WidgetEditImage.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <ostream>

// inline lets the same definition stand in several test files that are linked into one program.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using reporttest::flushDeletes;

QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    // The compare tool used below writes its figure to standard error, so both channels have to be
    // read as one.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Up to 60 s to start and 120 s to finish. Either wait failing makes the whole run count as
    // not finished.
    const bool finished = p.waitForStarted(60000) && p.waitForFinished(120000);
    // The condition covers the whole && chain. A program that did not start, ran out of time or
    // crashed gives -1, which cannot be mistaken for a success of 0.
    if (exitCode)
        *exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Pixels that differ between two images of one size.
int differing(const QImage &a, const QImage &b)
{
    // A difference in size gives -1, which fails a check for 0 as well as a check for more than 0,
    // so it cannot pass as "equal" or as "different".
    if (a.size() != b.size())
        return -1;
    // One common format makes the comparison about colour only: two images with the same colours
    // but another pixel layout count as equal. The comparison is exact, without a tolerance.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            n += x.pixel(c, r) != y.pixel(c, r);
    return n;
}

QImage toImage(const cv::Mat &bgr)
{
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    // The QImage made here only points at rgb's memory, which is freed when the function returns,
    // so copy() has to take the pixels along. The step is passed because a matrix row need not be
    // laid out the way QImage would assume.
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

// Waits, on a busy machine too, until the condition holds; false after `ms`.
TestWait::Outcome waitUntil(const std::function<bool()> &condition, int ms = 60000)
{
    // The event loop has to run while waiting, because most conditions here depend on a box's
    // redraw timer, which could not fire in a plain sleep.
    return TestWait::withEventLoopAndDeletes(condition, ms);
}

// Gives each test its own folder with one radiometric and one plain picture, and sets the static
// state that the report classes share to known values. TearDown puts back what a test may have
// replaced.
class ItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The resolution is static and shared by the pages. Fixed at 96 dots per inch it makes
        // positions independent of the machine's screen, and lets the PDF test compare page units
        // with pixels one to one.
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(96, 96);
        QSharedTextEdit::ResetSharedTexts();
        ReportGraphicsItemLogo::LoadDefaultImage();
        ReportGraphicsItemPage::SetLogoChoice(true);
        radiometric = file("hall.jpg");
        ASSERT_TRUE(reporttest::writeRadiometric(radiometric));
        plain = file("plain.jpg");
        ASSERT_TRUE(reporttest::writePlain(plain));
    }
    void TearDown() override
    {
        // A test may have left a runner that refers to its own local variables. Putting the plain
        // exec() back here works even after a failed ASSERT, since TearDown still runs then.
        QNewLabel::editorRunner() = [](ImageEditor &e) { return e.exec(); };
        flushDeletes();
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(0, 0);
    }
    QString file(const QString &name) const { return dir.filePath(name); }

    // The fixture picture coloured and, when asked, marked and overlaid at w x h: what a box
    // of that size should show.
    QImage expected(int w, int h, bool marks, bool overlay)
    {
        // Rebuilds the picture step by step from the file, through the drawing functions and not
        // through a box, so that it can stand as an independent measure: raw values to grey, grey
        // to colour, marks and scaling, and the overlay last.
        JpgPlusImg p;
        EXPECT_TRUE(p.Load(radiometric, false, nullptr));
        int pw = 0;
        int ph = 0;
        p.GetSize(&pw, &ph);
        cv::Mat gray = RawToGray8(reinterpret_cast<const int16_t *>(p.GetRawData()), pw, ph, p.GetHistBuffer());
        // The clone gives the drawing below pixels of its own, apart from the palette's result.
        cv::Mat work = ApplyPalette(gray, p.GetPalette()).clone();
        // Both ways end at the same size. The plain one has to round the width down to a multiple
        // of 4 itself, 50 becoming 48, or differing() would see two sizes and return -1 instead of
        // a count.
        if (marks)
            DrawMtObjectsScaled(p, work, w, h);
        else
            cv::resize(cv::Mat(work), work, cv::Size(w / 4 * 4, h));
        // Drawn after the scaling, so the overlay has the scale of the box and is not stretched
        // with the picture.
        if (overlay)
            DrawImageInfo(work, p.GetPalette(), p.GetMaxTemper(), p.GetMinTemper(), true, true, false, false,
                          p.GetTempUnit());
        return toImage(work);
    }

    QTemporaryDir dir;
    QString radiometric;
    QString plain;
};

// ---- Picture box ----

TEST_F(ItemsTest, APictureBoxDrawsMarksAndOverlayAtItsOwnSize)
{
    // The sizes lie around the limits for the overlay: 200 x 50 gets none while 160 x 51 does, so
    // a height of 50 is too little and 51 is enough, and 50 x 120 is tall enough but too narrow.
    // The width 50 also tests the rounding, to 48.
    const struct
    {
        int w, h;
        bool overlay;
    } cases[] = {{384, 288, true}, {720, 576, true}, {200, 50, false}, {50, 120, false}, {160, 51, true}};
    for (const auto &c : cases) {
        QNewLabel box;
        box.setImageEditor(WidgetEditImage::pageEditor());
        // The size is set before loading because the picture is rendered for the box as it is at
        // that moment.
        box.resize(c.w, c.h);
        ASSERT_TRUE(box.LoadFile(radiometric)) << c.w << "x" << c.h;
        const QImage shown = box.ShownPixmap().toImage();
        // The marks' drawing keeps the width a multiple of 4.
        EXPECT_EQ(shown.size(), QSize(c.w / 4 * 4, c.h));
        EXPECT_EQ(differing(shown, expected(c.w, c.h, true, c.overlay)), 0) << c.w << "x" << c.h;
        // The marks are really there, and the overlay exactly when the box is large enough.
        EXPECT_GT(differing(shown, expected(c.w, c.h, false, false)), 0) << c.w << "x" << c.h;
        // Compares two truths: the picture differs from the one without overlay exactly when an
        // overlay is expected.
        EXPECT_EQ(differing(shown, expected(c.w, c.h, true, false)) > 0, c.overlay) << c.w << "x" << c.h;
        EXPECT_TRUE(box.GetJpgPlusImg()->IsValid());
        EXPECT_EQ(box.FilePath(), radiometric);
    }
}

TEST_F(ItemsTest, AResizedBoxIsRedrawnSharpOnceAfterTheLastStep)
{
    QNewLabel box;
    box.setImageEditor(WidgetEditImage::pageEditor());
    box.resize(384, 288);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box)) << "not within 5 s";
    ASSERT_TRUE(box.LoadFile(radiometric));
    // Showing and loading may have started a redraw of their own. Only when it is over is the draw
    // count a sound base for the "+ 1" below.
    ASSERT_TRUE(waitUntil([&] { return !box.RedrawTimer()->isActive(); }));
    const int drawsBefore = box.DrawCount();
    // Multiplying before dividing makes the last step land exactly on 720 x 576; the first is 426
    // x 324. No event loop runs between the steps, so the timer cannot fire in the middle of the
    // drag.
    for (int step = 1; step <= 8; ++step)
        box.resize(384 + (720 - 384) * step / 8, 288 + (576 - 288) * step / 8);
    // During the drag the old picture is stretched.
    EXPECT_EQ(box.ShownPixmap().size(), QSize(384, 288));
    EXPECT_EQ(box.DrawCount(), drawsBefore);
    ASSERT_TRUE(waitUntil([&] { return box.ShownPixmap().size() == QSize(720, 576); }));
    // Eight resizes cost a single drawing, and it is made for the final size.
    EXPECT_EQ(box.DrawCount(), drawsBefore + 1);
    EXPECT_EQ(differing(box.ShownPixmap().toImage(), expected(720, 576, true, true)), 0);
    // And then it rests: no redraw a second for as long as the box lives.
    EXPECT_FALSE(box.RedrawTimer()->isActive());
    // Long enough for two ticks of a redraw that came once a second, which would raise the count.
    QTest::qWait(2500);
    EXPECT_EQ(box.DrawCount(), drawsBefore + 1);
}

TEST_F(ItemsTest, APlainPictureIsStretchedAndAFailedLoadKeepsThePicture)
{
    QNewLabel box;
    box.setImageEditor(WidgetEditImage::pageEditor());
    box.resize(300, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box)) << "not within 5 s";
    EXPECT_EQ(box.text(), QStringLiteral("Image"));
    ASSERT_TRUE(box.LoadFile(plain));
    // The pixmap keeps the file's own 64 x 48. The stretching happens only when the box paints, as
    // the grab below shows.
    EXPECT_EQ(box.ShownPixmap().size(), QSize(64, 48));
    EXPECT_FALSE(box.GetJpgPlusImg()->IsValid());
    const QImage painted = box.grab().toImage();
    // Opposite corners of the 300 x 200 box have one colour, so the one-coloured picture fills it
    // without a margin.
    EXPECT_EQ(painted.pixelColor(2, 2), painted.pixelColor(297, 197));
    // The tolerance of 8 allows for what JPEG compression does to the colour.
    EXPECT_NEAR(painted.pixelColor(150, 100).green(), 140, 8);
    // The first redraw tick finds no radiometric picture and stops.
    box.resize(310, 210);
    ASSERT_TRUE(box.RedrawTimer()->isActive());
    ASSERT_TRUE(waitUntil([&] { return !box.RedrawTimer()->isActive(); }));
    EXPECT_EQ(box.ShownPixmap().size(), QSize(64, 48));

    ASSERT_TRUE(box.LoadFile(radiometric));
    // The key changes with any new or redrawn pixmap, even one with equal pixels. An unchanged key
    // below therefore proves that the picture was not touched at all.
    const qint64 shown = box.ShownPixmap().cacheKey();
    QFile text(file("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a picture") > 0);
    text.close();
    // Three ways to fail: no such file, a file that is no picture, and an empty path. All come
    // after a good load, so each has something to destroy.
    for (const QString &bad : {file("missing.jpg"), file("notes.txt"), QString()}) {
        EXPECT_FALSE(box.LoadFile(bad)) << bad.toStdString();
        EXPECT_TRUE(box.GetJpgPlusImg()->IsValid()) << bad.toStdString();
        EXPECT_EQ(box.FilePath(), radiometric) << bad.toStdString();
        EXPECT_EQ(box.ShownPixmap().cacheKey(), shown) << bad.toStdString();
    }
    // What a failed load left is still what a save keeps.
    int length = 0;
    // The measurement block must still be the one of the radiometric picture, with its data and
    // not merely a non-null pointer, hence the check of its length.
    EXPECT_NE(box.GetMeasureBlock(&length), nullptr);
    EXPECT_GT(length, 1024);
}

TEST_F(ItemsTest, ADroppedPictureLoadsIntoTheBox)
{
    // The field radiometric says whether the box holds a valid radiometric picture after the drop.
    // In the rows below the same name means the fixture's file path.
    const struct
    {
        QString path;
        bool taken;
        bool radiometric;
    } cases[] = {{radiometric, true, true}, {plain, true, false}, {file("none.jpg"), false, false}, {QString(), false, false}};
    for (const auto &c : cases) {
        QNewLabel box;
        box.setImageEditor(WidgetEditImage::pageEditor());
        box.resize(200, 150);
        // Called through the ReportDropTarget interface, which the notes table offers too, so both
        // are tested the way a caller would use them who knows only the interface.
        ReportDropTarget *target = &box;
        EXPECT_EQ(target->DropPictureFile(c.path), c.taken) << c.path.toStdString();
        EXPECT_EQ(box.GetJpgPlusImg()->IsValid(), c.radiometric) << c.path.toStdString();
        EXPECT_EQ(box.ShownPixmap().isNull(), !c.taken) << c.path.toStdString();
    }
}

// The editor runs as the operator would: it adds a spot and saves, or is cancelled.
TEST_F(ItemsTest, ADoubleClickOpensTheEditorAndOnlyAnAcceptedRunChangesTheBox)
{
    enum Source { File, Memory, DeletedFile };
    // The picture starts with one spot. A saved edit of the file adds one and gives 2, an accepted
    // edit in memory sets three new ones, and a cancelled edit leaves 1. With the file deleted the
    // editor does not run, so "accept" has no effect there.
    const struct
    {
        const char *name;
        Source source;
        bool accept;
        size_t spotsAfter;
        bool editorRuns;
    } cases[] = {
        {"file, saved", File, true, 2, true},
        {"file, cancelled", File, false, 1, true},
        {"in memory, accepted", Memory, true, 3, true},
        {"in memory, cancelled", Memory, false, 1, true},
        {"file since deleted", DeletedFile, true, 1, false},
    };
    for (const auto &c : cases) {
        // The row's index makes the file name, so a spot saved by one case cannot be found by the
        // next.
        const QString path = file(QStringLiteral("edit-%1.jpg").arg(int(&c - cases)));
        ASSERT_TRUE(reporttest::writeRadiometric(path));
        QNewLabel box;
        box.setImageEditor(WidgetEditImage::pageEditor());
        box.resize(384, 288);
        // This box gets its picture as a block of bytes from another box. It has no file, so its
        // path is empty and the edit has to go by memory alone. The explicit RenderImage gives it
        // a pixmap before the key is noted below.
        if (c.source == Memory) {
            QNewLabel source;
            source.setImageEditor(WidgetEditImage::pageEditor());
            ASSERT_TRUE(source.LoadFile(path));
            int n = 0;
            const uint8_t *block = source.GetMeasureBlock(&n);
            ASSERT_TRUE(box.SetMeasureBlock(block, n));
            box.RenderImage();
            EXPECT_TRUE(box.FilePath().isEmpty());
        } else {
            ASSERT_TRUE(box.LoadFile(path));
        }
        if (c.source == DeletedFile) {
            // Deleted only after the load: the box still shows the picture and holds its path, but
            // the path now leads nowhere.
            ASSERT_TRUE(QFile::remove(path));
        }
        const qint64 before = box.ShownPixmap().cacheKey();
        bool ran = false;
        // Stands in for the modal run. It refers to variables of this loop pass, so it may be
        // called only while the pass lasts; the next pass or TearDown replaces it.
        QNewLabel::editorRunner() = [&](ImageEditor &opened) {
            // A cast to a reference throws when the editor is of another type, so a wrong editor
            // cannot go unnoticed.
            auto &editor = dynamic_cast<WidgetEditImage &>(opened);
            ran = true;
            // No dialog is shown for a picture in memory: the spots are set directly on the
            // editor's picture, and the dialog's result code is returned as if the operator had
            // closed it.
            if (c.source == Memory) {
                EXPECT_EQ(editor.fileMode(), 0);
                JpgPlusImg *edited = editor.GetJpgPlusImg();
                if (c.accept && edited)
                    edited->SetMtObjects({PictureFixture::spot(0, 10, 10), PictureFixture::spot(1, 100, 100),
                                          PictureFixture::spot(2, 300, 200)},
                                         {}, {});
                return c.accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            const QRectF r = editor.scene()->sceneRect();
            // The position is given as parts of the scene's size, so it lies inside the picture at
            // whatever scale the editor shows it.
            editor.scene()->AddSpotAt(QPointF(0.6 * r.width(), 0.3 * r.height()));
            // Queued before exec(), it runs as soon as the dialog's own event loop starts and
            // closes the dialog from within. Without it exec() would wait for an operator. accept
            // is copied, the editor outlives the call.
            QTimer::singleShot(0, &editor, [&editor, accept = c.accept] {
                if (accept)
                    editor.form()->_btnSaveAndClose->click();
                else
                    editor.reject();
            });
            return editor.exec();
        };
        // The double click is delivered directly and the editor runs inside it, so when this line
        // is done the edit is over and its result can be checked.
        QTest::mouseDClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        EXPECT_EQ(ran, c.editorRuns) << c.name;
        EXPECT_EQ(box.GetJpgPlusImg()->Spots().size(), c.spotsAfter) << c.name;
        // The pixmap is renewed only by an accepted run; after a cancelled one the key is the
        // same, so not even an equal picture was drawn again.
        EXPECT_EQ(box.ShownPixmap().cacheKey() != before, c.accept && c.editorRuns) << c.name;
        if (c.source == File) {
            // Reads the file afresh: 2 spots after saving, still 1 after cancelling, whatever the
            // box itself holds.
            JpgPlusImg onDisk;
            ASSERT_TRUE(onDisk.Load(path, false, nullptr));
            EXPECT_EQ(onDisk.Spots().size(), c.spotsAfter) << c.name;
        }
    }
}

// ---- Notes table ----

QStringList cells(const QNewTextComment2 &t)
{
    // Label before value, row by row, which is the order of the parts in the table's text.
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r)
        out << t.LabelCell(r)->text() << t.ValueCell(r)->text();
    return out;
}

TEST_F(ItemsTest, ANotesTableTravelsAsOneText)
{
    // Parts are taken in pairs, so "a, b, c" gives one row and drops the odd c. A lone separator
    // is one row with two blank cells. Text without the separator, empty text and a lookalike with
    // another middle sign change nothing, so the "x" and "y" set before remain.
    const struct
    {
        QString set;
        QStringList cellsAfter;
        QString textAfter;
    } cases[] = {
        {QStringLiteral("L1(^_^)V1(^_^)L2(^_^)V2"), {"L1", "V1", "L2", "V2"}, QStringLiteral("L1(^_^)V1(^_^)L2(^_^)V2")},
        {QStringLiteral("a(^_^)b(^_^)c(^_^)d(^_^)e(^_^)f"), {"a", "b", "c", "d", "e", "f"},
         QStringLiteral("a(^_^)b(^_^)c(^_^)d(^_^)e(^_^)f")},
        {QStringLiteral("a(^_^)b(^_^)c"), {"a", "b"}, QStringLiteral("a(^_^)b")},
        {QStringLiteral("(^_^)"), {"", ""}, QStringLiteral("(^_^)")},
        {QStringLiteral("no separator"), {"x", "y"}, QStringLiteral("x(^_^)y")},
        {QString(), {"x", "y"}, QStringLiteral("x(^_^)y")},
        {QStringLiteral("a(^-^)b"), {"x", "y"}, QStringLiteral("x(^_^)y")},
    };
    for (const auto &c : cases) {
        QNewTextComment2 table;
        // A new table already has one blank row, which is why its text is a separator and not
        // empty.
        EXPECT_EQ(table.GetText(), QStringLiteral("(^_^)"));
        EXPECT_EQ(table.LabelCell(0)->lineEdit()->placeholderText(), QStringLiteral("Label"));
        EXPECT_EQ(table.ValueCell(0)->lineEdit()->placeholderText(), QStringLiteral("Value"));
        // Gives the table known contents first; otherwise an ignored text could not be told from
        // one that cleared the table.
        table.SetText(QStringLiteral("x(^_^)y"));
        table.SetText(c.set);
        EXPECT_EQ(cells(table), c.cellsAfter) << c.set.toStdString();
        EXPECT_EQ(table.GetText(), c.textAfter) << c.set.toStdString();
    }
}

TEST_F(ItemsTest, TheRowButtonsAddBelowAndNeverRemoveTheLastRow)
{
    QNewTextComment2 table;
    table.resize(300, 200);
    table.SetText(QStringLiteral("A(^_^)1(^_^)B(^_^)2(^_^)C(^_^)3"));
    // The buttons belong to the value cell and are looked up afresh for each click, since adding
    // or removing a row moves the ones below it.
    auto button = [&](int row, const char *name) {
        return table.ValueCell(row)->findChild<QPushButton *>(QLatin1String(name));
    };
    ASSERT_NE(button(0, "_btnAdd"), nullptr);
    // Adding at row 0 puts the blank row at 1 and moves B to 2, which is why the next click on
    // remove goes to row 2.
    button(0, "_btnAdd")->click();
    EXPECT_EQ(cells(table), (QStringList{"A", "1", "", "", "B", "2", "C", "3"}));
    flushDeletes();
    button(2, "_btnSub")->click();
    flushDeletes();
    EXPECT_EQ(cells(table), (QStringList{"A", "1", "", "", "C", "3"}));
    // Four clicks meet three rows. The first two take A and the blank row; the other two find C
    // alone and must leave it.
    for (int i = 0; i < 4; ++i) {
        button(0, "_btnSub")->click();
        flushDeletes();
    }
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(cells(table), (QStringList{"C", "3"}));
    // The label cell never shows buttons.
    EXPECT_TRUE(table.LabelCell(0)->buttonsLocked());
}

TEST_F(ItemsTest, TheFontSizeReachesEveryCell)
{
    QNewTextComment2 table;
    table.SetText(QStringLiteral("a(^_^)b(^_^)c(^_^)d(^_^)e(^_^)f"));
    EXPECT_EQ(table.GetFontSize(), 14);
    // Starts with the size already set, then goes up and down, so setting the same value and
    // shrinking are covered too.
    for (int size : {14, 20, 9}) {
        table.SetFontSize(size);
        EXPECT_EQ(table.GetFontSize(), size);
        for (int r = 0; r < table.rowCount(); ++r)
            for (TableItemValueEdit *cell : {table.LabelCell(r), table.ValueCell(r)})
                EXPECT_EQ(cell->lineEdit()->font().pixelSize(), size) << r;
    }
    // Rows added later take the present size.
    table.AddLineNotes(table.ValueCell(0));
    EXPECT_EQ(table.LabelCell(1)->lineEdit()->font().pixelSize(), 9);
}

TEST_F(ItemsTest, ADroppedPictureGivesTheTableItsPairs)
{
    // The radiometric file replaces the old text with its own pairs. The plain picture, which a
    // picture box accepts, is refused here because it has no pairs to give, and a refusal leaves
    // the text as it was.
    const struct
    {
        QString path;
        bool taken;
        QString text;
    } cases[] = {
        {radiometric, true, QStringLiteral("Site(^_^)North hall(^_^)Operator(^_^)Ann")},
        {plain, false, QStringLiteral("keep(^_^)me")},
        {file("none.jpg"), false, QStringLiteral("keep(^_^)me")},
    };
    for (const auto &c : cases) {
        QNewTextComment2 table;
        table.SetText(QStringLiteral("keep(^_^)me"));
        ReportDropTarget *target = &table;
        EXPECT_EQ(target->DropPictureFile(c.path), c.taken) << c.path.toStdString();
        EXPECT_EQ(table.GetText(), c.text) << c.path.toStdString();
    }
}

// ---- Measurement blocks of a picture ----

// Opens the frame's menu with a right click and reads whether the submenu is enabled.
bool additionalInfoEnabled(ReportGraphicsScene &scene, QGraphicsView &view, ReportGraphicsProxyWidget *frame)
{
    bool enabled = false;
    bool seen = false;
    // The menu may hold up the event that opens it until it is closed, so the closing has to come
    // from a timer that fires inside the menu's own loop, every 20 ms until a popup is there.
    // Without it the test would hang.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            seen = true;
            enabled = scene.AdditionalInfoMenu()->isEnabled();
            popup->close();
        }
    });
    closer.start(20);
    const QPoint at = view.mapFromScene(frame->mapToScene(frame->ItemRect().center()));
    // The event carries the point twice, in the viewport's coordinates to find the frame and in
    // screen coordinates to place the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    // Tells "no menu came up" from "the submenu is disabled"; both would return false.
    EXPECT_TRUE(seen);
    return enabled;
}

TEST_F(ItemsTest, AllAboveAddsTheFourBlocksOfTheBoxPicture)
{
    ReportGraphicsScene scene;
    scene.setImageEditor(WidgetEditImage::pageEditor());
    QGraphicsView view(&scene);
    scene.CreateMenus(&view);
    view.resize(900, 1000);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view)) << "not within 5 s";
    ReportGraphicsProxyWidget *box = scene.AddImageItem(0, radiometric, QRectF(300, 600, 384, 288));
    ASSERT_NE(box, nullptr);
    // The right click also selects the box, and the slot below works on that selection, so this
    // call is a step of the test and not only a check.
    EXPECT_TRUE(additionalInfoEnabled(scene, view, box));
    EXPECT_TRUE(box->isSelected());
    scene.slot_AddAllMt();
    QList<QPair<int, QPointF>> added;
    for (QGraphicsItem *c : scene.Page(0)->childItems())
        if (c != box && c->type() >= 4 && c->type() <= 7)
            added.append({c->type(), static_cast<ReportGraphicsProxyWidget *>(c)->GetItemRect().topLeft()});
    // The list is compared in the order of the page's children, so the order of adding counts as
    // well as the positions. Three blocks are notes tables of type 4, the last is of type 5.
    EXPECT_EQ(added, (QList<QPair<int, QPointF>>{{4, QPointF(10, 160)}, {4, QPointF(10, 470)}, {4, QPointF(10, 180)},
                                                  {5, QPointF(10, 190)}}));
    JpgPlusImg picture;
    ASSERT_TRUE(picture.Load(radiometric, false, nullptr));
    QStringList texts;
    // Only type 4 holds a notes table, so the filter has to come before the casts; the texts then
    // stand in the order of the blocks above.
    for (QGraphicsItem *c : scene.Page(0)->childItems())
        if (c->type() == 4)
            texts << qobject_cast<QNewTextComment2 *>(static_cast<ReportGraphicsProxyWidget *>(c)->widget())->GetText();
    EXPECT_EQ(texts.value(2), picture.GetInfoPairs());
    EXPECT_TRUE(texts.value(0).startsWith(QStringLiteral("Sp1(^_^)"))) << texts.value(0).toStdString();

    ReportGraphicsProxyWidget *flat = scene.AddImageItem(0, plain, QRectF(300, 100, 200, 150));
    EXPECT_FALSE(additionalInfoEnabled(scene, view, flat));
    // Called directly, past the disabled submenu: the slot itself must also do nothing for a
    // picture without measurements.
    scene.slot_AddAllMt();
    int count = 0;
    for (QGraphicsItem *c : scene.Page(0)->childItems())
        count += c->type() >= 4 && c->type() <= 7;
    // The radiometric box, its four blocks and the plain box make 6. Any block for the plain
    // picture would raise the count.
    EXPECT_EQ(count, 6);
}

// ---- Arrow ----

TEST_F(ItemsTest, TheArrowHeadOpensTowardTheFirstEnd)
{
    // Each stroke is 16 long and leans about 30 degrees from the shaft. For the first line the tip
    // is (100, 0) and one end (86.17, -8.05): 13.83 back and 8.05 aside, and the root of 191.3 +
    // 64.8 is 16.0. The vertical lines show that the head turns with the direction.
    const struct
    {
        QLineF line;
        QPointF a, b;
    } cases[] = {
        {QLineF(0, 0, 100, 0), QPointF(86.17, -8.05), QPointF(86.11, 7.94)},
        {QLineF(0, 0, 0, 100), QPointF(8.01, 86.15), QPointF(-7.99, 86.14)},
        {QLineF(0, 100, 0, 0), QPointF(-8.05, 13.83), QPointF(7.94, 13.89)},
    };
    for (const auto &c : cases) {
        QGraphicsScene scene;
        auto *arrow = new ReportGraphicsArrow;
        scene.addItem(arrow);
        arrow->ResetAt(c.line.p1());
        arrow->SetLine(c.line);
        QPointF a;
        QPointF b;
        arrow->HeadEnds(&a, &b);
        // HeadEnds answers in the arrow's own coordinates. The arrow has no parent item, so
        // mapping to the parent gives scene positions, as in the table.
        a = arrow->mapToParent(a);
        b = arrow->mapToParent(b);
        EXPECT_NEAR(a.x(), c.a.x(), 0.01);
        EXPECT_NEAR(a.y(), c.a.y(), 0.01);
        EXPECT_NEAR(b.x(), c.b.x(), 0.01);
        EXPECT_NEAR(b.y(), c.b.y(), 0.01);
        // Rendered: the strokes' middles are drawn in the arrow's colour, the ground between
        // the strokes beyond the head is not.
        QImage image(240, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // The scene is drawn at its own scale with (-120, -120) at the image's corner, so
            // scene point (0, 0) is pixel (120, 120). The same offset is added to the points
            // probed below.
            scene.render(&painter, QRectF(0, 0, 240, 240), QRectF(-120, -120, 240, 240));
        }
        const QPointF tip = c.line.p2();
        for (const QPointF &end : {c.a, c.b}) {
            const QPointF mid = (tip + end) / 2 + QPointF(120, 120);
            const QColor px = image.pixelColor(int(std::floor(mid.x())), int(std::floor(mid.y())));
            // Wide limits, because a thin slanted stroke with smoothed edges mixes its colour with
            // the white ground.
            EXPECT_GT(px.red(), 150) << mid.x() << "," << mid.y();
            EXPECT_LT(px.green(), 200) << mid.x() << "," << mid.y();
        }
        // Six units past the tip in the line's direction: for the first line (106, 0), which is
        // pixel (226, 120).
        const QPointF outside = tip + (tip - c.line.p1()) / c.line.length() * 6 + QPointF(120, 120);
        EXPECT_EQ(image.pixelColor(outside.toPoint()), QColor(Qt::white));
    }
    // Both ends on one point: nothing painted.
    QGraphicsScene scene;
    auto *dot = new ReportGraphicsArrow;
    scene.addItem(dot);
    // ResetAt puts both ends on one point, so the line has no length and no direction for a head.
    dot->ResetAt(QPointF(10, 10));
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
    painter.end();
    QImage white(100, 100, QImage::Format_ARGB32);
    white.fill(Qt::white);
    EXPECT_EQ(differing(image, white), 0);
}

// Adds a real, exposed report window to the fixture, because these tests send mouse events through
// the view and need its mapping from page to pixels.
class ReportViewTest : public ItemsTest
{
protected:
    void SetUp() override
    {
        // Has to come first: the page is built with the fixed resolution and the shared state that
        // the base sets.
        ItemsTest::SetUp();
        page = new WidgetReport;
        page->setImageEditor(WidgetEditImage::pageEditor());
        page->resize(1280, 1000);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page)) << "not within 5 s";
        view = page->findChild<QGraphicsView *>(QStringLiteral("_graphicsView"));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the base's TearDown, which sets the resolution back to zero and
        // must not do so under a living page.
        delete page;
        // The colour test leaves a chooser that refers to its loop variable. This one holds
        // nothing and returns an invalid colour, which stands for no choice.
        WidgetReport::colorChooser() = [](QWidget *) { return QColor(); };
        ItemsTest::TearDown();
    }
    ReportGraphicsItemPage *current() { return page->Scene()->GetCurrentPageItem(); }
    // From page units through the scene to whole view pixels. The rounding is the reason why
    // results of drags are checked to within 1.5.
    QPoint viewPoint(const QPointF &p) { return view->mapFromScene(current()->mapToScene(p)); }
    WidgetReport *page = nullptr;
    QGraphicsView *view = nullptr;
};

TEST_F(ReportViewTest, APress7PixelsBesideTheLineGrabsIt8PixelsDoesNot)
{
    // A level line, pressed at x = 350, halfway and far from both end grips, so the vertical
    // offset alone is the distance to the line.
    ReportGraphicsArrow *arrow = page->Scene()->AddArrowItem(current(), QLineF(100, 400, 600, 400), Qt::red);
    const struct
    {
        double off;
        bool grabs;
    } cases[] = {{0, true}, {7, true}, {-7, true}, {8, false}, {-8, false}};
    // Presses at exact page positions (a view's pixels need not fall on whole page units).
    auto send = [&](QEvent::Type type, const QPointF &at) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(current()->mapToScene(at));
        event.setScreenPos(view->viewport()->mapToGlobal(view->mapFromScene(event.scenePos())));
        event.setButton(Qt::LeftButton);
        // On a release no button is held any more, while button() still names the one let go.
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(page->Scene(), &event);
    };
    for (const auto &c : cases) {
        page->Scene()->clearSelection();
        send(QEvent::GraphicsSceneMousePress, QPointF(350, 400 + c.off));
        EXPECT_EQ(page->Scene()->mouseGrabberItem() == arrow, c.grabs) << c.off;
        EXPECT_EQ(arrow->isSelected(), c.grabs) << c.off;
        // The release also follows presses that missed. It ends the arrow's hold on the mouse,
        // which would otherwise spoil the next case's check of the grabber.
        send(QEvent::GraphicsSceneMouseRelease, QPointF(350, 400 + c.off));
    }
}

TEST_F(ReportViewTest, AtZoomTwoTheEndGripsScaleWithTheirPageOnly)
{
    ReportGraphicsArrow *arrow = page->Scene()->AddArrowItem(current(), QLineF(100, 400, 300, 500), Qt::red);
    for (double zoom : {1.0, 2.0, 0.5}) {
        ASSERT_TRUE(page->Scene()->SetZoom(zoom));
        // The grip has no scale of its own: the zoom reaches it through the page, so its 18 units
        // become 36 at zoom 2 and 9 at zoom 0.5.
        for (HandleArrow *h : {arrow->FirstHandle(), arrow->SecondHandle()}) {
            EXPECT_DOUBLE_EQ(h->scale(), 1.0) << zoom;
            EXPECT_DOUBLE_EQ(h->sceneTransform().m11(), zoom) << zoom;
            EXPECT_DOUBLE_EQ(h->sceneBoundingRect().width(), 18 * zoom) << zoom;
        }
        // The ends are kept in page units, so zooming must not change them.
        EXPECT_EQ(arrow->GetLine(), QLineF(100, 400, 300, 500));
    }
}

TEST_F(ReportViewTest, AnArrowIsDrawnByDraggingAndTheColourGoesOnlyToASelectedOne)
{
    page->findChild<QPushButton *>(QStringLiteral("_btnInsertArrow"))->click();
    reporttest::drag(view->viewport(), viewPoint(QPointF(200, 300)), viewPoint(QPointF(400, 450)), 6);
    QList<ReportGraphicsArrow *> arrows;
    for (QGraphicsItem *c : current()->childItems())
        if (c->type() == ReportGraphicsArrow::Kind)
            arrows.append(static_cast<ReportGraphicsArrow *>(c));
    ASSERT_EQ(arrows.size(), 1);
    const QLineF drawn = arrows[0]->GetLine();
    EXPECT_NEAR(drawn.x1(), 200, 1.5);
    EXPECT_NEAR(drawn.y1(), 300, 1.5);
    EXPECT_NEAR(drawn.x2(), 400, 1.5);
    EXPECT_NEAR(drawn.y2(), 450, 1.5);
    // Drawing one arrow ends the insertion, so the following click on the line selects and does
    // not start another arrow.
    EXPECT_EQ(page->Scene()->insertionMode, 0);

    ReportGraphicsArrow *arrow = arrows[0];
    auto *stack = page->findChild<QStackedWidget *>(QStringLiteral("_stackedWidgetItemPros"));
    auto *colourButton = page->findChild<QPushButton *>(QStringLiteral("_btnSelectArrowColor"));
    // Clicked on its line: selected, its properties shown.
    const QPoint onLine = viewPoint(QPointF(300, 375));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onLine);
    ASSERT_TRUE(arrow->isSelected());
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("_pageArrow"));
    // The rows act on one arrow in turn, so each starts with the colour the last one left. Blue is
    // ignored because the arrow is not selected, and the invalid colour, a cancelled choice, also
    // keeps (10, 20, 30).
    const struct
    {
        bool selected;
        QColor chosen;
        QColor after;
    } cases[] = {
        {true, QColor(10, 20, 30), QColor(10, 20, 30)},
        {false, QColor(0, 0, 255), QColor(10, 20, 30)},
        {true, QColor(), QColor(10, 20, 30)},
        {true, QColor(0, 200, 0), QColor(0, 200, 0)},
    };
    for (const auto &c : cases) {
        arrow->setSelected(c.selected);
        WidgetReport::colorChooser() = [&c](QWidget *) { return c.chosen; };
        colourButton->click();
        EXPECT_EQ(arrow->GetColor(), c.after) << c.chosen.name().toStdString();
    }
}

// ---- Pictures from the library, and in a PDF ----

TEST_F(ItemsTest, CreatingAReportPlacesTheJpgAndIr2PicturesInACascade)
{
    // The upper-case suffix checks that the choice of pictures ignores case. The PNG is a readable
    // picture, yet it gets no box.
    const QString upper = file("A.JPG");
    const QString ir2 = file("b.ir2");
    const QString png = file("c.png");
    ASSERT_TRUE(reporttest::writeRadiometric(upper));
    ASSERT_TRUE(reporttest::writeRadiometric(ir2));
    ASSERT_TRUE(reporttest::writePlain(png, "PNG"));
    WidgetReport page;
    page.setImageEditor(WidgetEditImage::pageEditor());
    page.Scene()->AddPage();
    page.CreateReport({upper, ir2, png});
    flushDeletes();
    EXPECT_EQ(page.Scene()->PageCount(), 1);
    QList<QRectF> rects;
    for (QGraphicsItem *c : page.Scene()->Page(0)->childItems())
        if (c->type() == 7) {
            auto *frame = static_cast<ReportGraphicsProxyWidget *>(c);
            rects.append(frame->GetItemRect());
            EXPECT_TRUE(qobject_cast<QNewLabel *>(frame->widget())->GetJpgPlusImg()->IsValid());
        }
    // The second box is 6 units right of and below the first, from (50, 140) to (56, 146), with
    // the size unchanged.
    EXPECT_EQ(rects, (QList<QRectF>{QRectF(50, 140, 720, 576), QRectF(56, 146, 720, 576)}));
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("_labelPageNumber"))->text(), QStringLiteral("1/1"));
}

TEST_F(ItemsTest, APictureBoxInAPdfLooksAsTheBoxItself)
{
    ReportGraphicsScene scene;
    scene.setImageEditor(WidgetEditImage::pageEditor());
    ReportGraphicsProxyWidget *frame = scene.AddImageItem(0, radiometric, QRectF(50, 140, 480, 360));
    ASSERT_NE(frame, nullptr);
    auto *box = qobject_cast<QNewLabel *>(frame->widget());
    const QString pdf = file("box.pdf");
    ASSERT_TRUE(scene.ExportPdf(pdf));
    int code = 0;
    const QString stem = file("page");
    // At 96 dots per inch, the resolution set in SetUp, a page unit is one pixel, so the frame at
    // (50, 140) is found at that pixel. The single-file option writes exactly the stem plus .png,
    // without a page number. Both pdftoppm and compare have to be installed for this test.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, stem},
        &code);
    ASSERT_EQ(code, 0);
    const QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // The box's own rendering, inside the frame's outline.
    const QImage own = box->ShownPixmap().toImage().scaled(480, 360).copy(4, 4, 472, 352);
    const QImage printed = page.copy(54, 144, 472, 352);
    ASSERT_TRUE(own.save(file("own.png")));
    ASSERT_TRUE(printed.save(file("printed.png")));
    // The exit code is not asked for, because compare reports differing images with a code other
    // than 0, and two renderings are hardly ever equal to the pixel.
    const QString out = run(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("RMSE"), file("own.png"),
                                                        file("printed.png"), QStringLiteral("null:")});
    // Takes the number in brackets, the error on a scale from 0 to 1. From "1232 (0.0188)" it
    // reads 0.0188, which is under the limit of 0.06.
    const auto m = QRegularExpression(QStringLiteral("\\(([0-9.e-]+)\\)")).match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    EXPECT_LT(m.captured(1).toDouble(), 0.06) << out.toStdString();
    // And not just any picture: a blank area is far off.
    const QImage blank = page.copy(54, 600, 472, 352);
    ASSERT_TRUE(blank.save(file("blank.png")));
    const QString off = run(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("RMSE"), file("own.png"),
                                                        file("blank.png"), QStringLiteral("null:")});
    const auto m2 = QRegularExpression(QStringLiteral("\\(([0-9.e-]+)\\)")).match(off);
    ASSERT_TRUE(m2.hasMatch()) << off.toStdString();
    EXPECT_GT(m2.captured(1).toDouble(), 0.2);
}

} // namespace

namespace {

TEST_F(ReportViewTest, APictureDraggedLargerByItsGripIsDrawnSharpForItsNewSize)
{
    ReportGraphicsProxyWidget *frame = page->Scene()->AddImageItem(0, radiometric, QRectF(50, 140, 384, 288));
    ASSERT_NE(frame, nullptr);
    auto *box = qobject_cast<QNewLabel *>(frame->widget());
    // Resizes still queued for the new box come first.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(waitUntil([&] { return !box->RedrawTimer()->isActive(); }));
    const int drawsBefore = box->DrawCount();
    const QSize before = box->ShownPixmap().size();
    // Pulls the lower right corner from (434, 428) to (770, 716) in 8 steps, which makes 384 x 288
    // into 720 x 576.
    reporttest::drag(view->viewport(), viewPoint(QPointF(50 + 384, 140 + 288)), viewPoint(QPointF(50 + 720, 140 + 576)), 8);
    const QRectF rect = frame->GetItemRect();
    EXPECT_NEAR(rect.width(), 720, 1.5);
    EXPECT_NEAR(rect.height(), 576, 1.5);
    // Stretched at first, drawn once at the new size after the last step, then at rest.
    EXPECT_EQ(box->ShownPixmap().size(), before);
    // Both conditions are needed: the count shows that the drawing has happened, and the resting
    // timer that no further one is on its way.
    ASSERT_TRUE(waitUntil([&] { return box->DrawCount() > drawsBefore && !box->RedrawTimer()->isActive(); }));
    EXPECT_EQ(box->DrawCount(), drawsBefore + 1);
    // The drag may end a pixel off, so the expected size is taken from the box itself, its width
    // again rounded down to a multiple of 4: 719 would give 716.
    EXPECT_EQ(box->ShownPixmap().size(), QSize(box->width() / 4 * 4, box->height()));
    EXPECT_NEAR(box->height(), 576, 1.5);
}

} // namespace
