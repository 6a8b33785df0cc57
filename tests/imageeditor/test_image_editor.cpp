// The image analysis editor offscreen: the picture item's measurements, spots drawn through
// the viewport, the rotate and zoom pop-ups, the dialog's protocol and its saves, checked with
// djpeg, identify and exiftool.
#include "EditImageGraphicsItem.h"
#include "EditImageGraphicsScene.h"
#include "EditImageGraphicsView.h"
#include "EditImageItemPoint.h"
#include "JpgPlusImg.h"
#include "PictureFixture.h"
#include "UiTextTable.h"
#include "WidgetEditImage.h"
#include "ui_WidgetEditImage.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <future>

namespace {

// Exercises the editor from the single picture item up to the whole dialog. Radiometric pictures
// are made from a small ramp, in a temporary folder or in memory, and loaded into a bare scene and
// view or into WidgetEditImage. The tests act through direct calls, button clicks and synthetic
// mouse and key events, and compare measured values with the fixture's temperature for the same
// raw value. Modal runs go through execWith, which queues the action before exec blocks. Saves are
// judged by reloading, by external decoders and by file hashes taken before and after.
constexpr int W = 384;
// Differs from W so that a quarter turn shows in the size: 384 x 288 becomes 288 x 384.
constexpr int H = 288;

struct Tool
{
    int code = -1;
    QString out;
};

// Waits up to 30 s for the program to finish. The merged channels put its error output into out as
// well, so a failed check can print it; in exact comparisons a warning counts as a difference.
Tool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    Tool t;
    // An exit code means something only after a normal exit, so a crash is mapped to -1.
    t.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    t.out = QString::fromUtf8(p.readAll());
    return t;
}

// A file that cannot be opened gives empty bytes, which never equal a real 32-byte hash. A file
// that vanished during a save therefore fails the comparison with its earlier hash.
QByteArray sha(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The tests call this again to work out expected temperatures, so it has to give the same frame
// that went into the picture.
std::vector<int16_t> ramp()
{
    return PictureFixture::rampFrame(W, H, 20.0f, 60.0f);
}

// A radiometric picture file: the ramp, one stored spot, a note and label/value pairs.
QString writePicture(const QString &path, const PointInfoList &spots = {PictureFixture::spot(0, 100, 50)})
{
    JpgPlusImg p;
    PictureFixture::fill(p, W, H, ramp(), PictureFixture::calibrationBlock());
    p.SetMtObjects(spots, {}, {});
    p.SetNote(QStringLiteral("bearing 3 warm"));
    p.SetInfoPairs(QStringLiteral("Site(^_^)North hall"));
    std::shared_future<bool> written;
    // Save reports through the future whether the write succeeded, and get() waits for that. The
    // && keeps get() from being called when Save itself returned false, as the future may then be
    // empty.
    EXPECT_TRUE(p.Save(path, false, &written) && written.get());
    return path;
}

// A picture without measurement data. Its width of 64 differs from W, so the width shows which
// picture is loaded.
QString writePlainJpeg(const QString &path)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    EXPECT_TRUE(img.save(path, "JPG"));
    return path;
}

// GoogleTest makes a new fixture object for each test, so each one starts with an empty folder of
// its own, removed at its end.
class EditorTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
};

// A scene in a view of a fixed size, as the dialog shows it.
struct SceneInView
{
    // Declared before the view, so the view is destroyed first, while the scene it shows still
    // exists.
    EditImageGraphicsScene scene;
    EditImageGraphicsView view;
    SceneInView()
    {
        view.setScene(&scene);
        view.resize(1000, 600);
        view.show();
        // The same numbers as the resize above; the scale expected in the first test is worked out
        // from them.
        scene.FitToView(1000, 600);
    }
    EditImageGraphicsItem *item() { return scene.GetImageItem(); }
};

// A relative position maps to a pixel by multiplying with the size and cutting the fraction: (0.1,
// 0.9) gives 38.4 and 259.2, so column 38 and row 259. The expected temperature comes from the
// ramp at exactly that index, so a neighbouring pixel with another raw value would fail.
TEST_F(EditorTest, PictureItemMeasuresTheLibrarysTemperatureOfTheRawValue)
{
    SceneInView s;
    ASSERT_TRUE(s.scene.LoadFile(writePicture(file("a.jpg"))));
    ASSERT_TRUE(s.item()->isRadiometric());
    const std::vector<int16_t> raw = ramp();
    struct Case
    {
        double rx, ry;
        int x, y;
    };
    const Case cases[] = {{0.0, 0.0, 0, 0},       {0.5, 0.5, 192, 144}, {0.999, 0.999, 383, 287},
                          {0.25, 0.75, 96, 216}, {0.1, 0.9, 38, 259}};
    for (const Case &c : cases) {
        // Starts at a value outside the ramp, so a call that returns true without setting t cannot
        // pass.
        float t = -999;
        ASSERT_TRUE(s.item()->TempAtPoint(c.rx, c.ry, &t, 1000, 20.0f, 0)) << c.rx << "," << c.ry;
        EXPECT_FLOAT_EQ(t, PictureFixture::celsiusFor(raw[size_t(c.y * W + c.x)])) << c.rx << "," << c.ry;
        EXPECT_EQ(s.item()->ToRawPoint(c.rx, c.ry), QPointF(c.x, c.y));
    }
    float t = 0;
    // The range is half open: 1.0 would be column 384 or row 288, one past the last, and -0.01
    // lies before the first.
    for (auto rel : {std::pair{1.0, 0.5}, std::pair{0.5, 1.0}, std::pair{-0.01, 0.5}})
        EXPECT_FALSE(s.item()->TempAtPoint(rel.first, rel.second, &t, 1000, 20.0f, 0));

    // The spot stores the pixel it measures.
    EditImageItemPoint *spot = s.scene.AddSpotAt(QPointF(0.5 * s.scene.sceneRect().width(), 0.5 * s.scene.sceneRect().height()));
    // The same three parameters as in the TempAtPoint calls above, so both ways of measuring can
    // be held against the same expected value.
    spot->SetLocalParams(1000, 20.0f, 0);
    ASSERT_TRUE(spot->UpdateMt());
    // Half of 384 is 192 and half of 288 is 144; the raw value is then at index 144 * 384 + 192 =
    // 55488.
    EXPECT_EQ(spot->record().spot.stPt.x, 192);
    EXPECT_EQ(spot->record().spot.stPt.y, 144);
    EXPECT_FLOAT_EQ(spot->record().spot.Temper, PictureFixture::celsiusFor(raw[size_t(144 * W + 192)]));

    // 1000 / 384 > 600 / 288: the height decides.
    EXPECT_DOUBLE_EQ(s.item()->scale(), (600.0 - 10.0) / 288.0);
}

// Loading the plain picture first shows that a later radiometric one switches measuring on. A
// failed load then has to leave all of it alone: path, radiometric state and spots stay those of
// the last good load.
TEST_F(EditorTest, PlainJpegMeasuresNothingAndMissingFileKeepsThePicture)
{
    SceneInView s;
    ASSERT_TRUE(s.scene.LoadFile(writePlainJpeg(file("plain.jpg"))));
    float t = 0;
    EXPECT_FALSE(s.item()->TempAtPoint(0.5, 0.5, &t, 1000, 20.0f, 0));
    EXPECT_DOUBLE_EQ(s.item()->pictureWidth(), 64.0);

    ASSERT_TRUE(s.scene.LoadFile(writePicture(file("a.jpg"))));
    ASSERT_EQ(s.scene.spots().size(), 1);
    EXPECT_FALSE(s.scene.LoadFile(file("missing.jpg")));
    EXPECT_EQ(s.item()->filePath(), file("a.jpg"));
    EXPECT_TRUE(s.item()->isRadiometric());
    EXPECT_EQ(s.scene.spots().size(), 1);
}

// Goes the way of a user: press the tool button, then click into the viewport. A tool serves for
// one spot; after the click the select tool is checked again and the draw mode is 0.
TEST_F(EditorTest, SpotToolClickThroughTheViewportAndNumbering)
{
    WidgetEditImage dialog;
    dialog.resize(1400, 720);
    dialog.SetFileModeBySuffix(file("a.jpg"));
    dialog.SetFileList({writePicture(file("a.jpg"), {})}, 0);
    dialog.show();
    // clickAt converts scene positions to viewport pixels, which needs the final layout of a
    // window that is really shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << "not within 5 s";
    EditImageGraphicsScene *scene = dialog.scene();
    QGraphicsView *view = dialog.form()->_graphicsView;

    // Arms the tool anew for each click, since it falls back to selecting after a spot. Positions
    // are fractions of the scene rectangle, so they do not depend on the scale.
    auto clickAt = [&](double rx, double ry) {
        dialog.on__btnToolDrawPoint_clicked();
        EXPECT_TRUE(dialog.form()->_btnToolDrawPoint->isChecked());
        const QRectF r = scene->sceneRect();
        const QPoint at = view->mapFromScene(QPointF(r.left() + rx * r.width(), r.top() + ry * r.height()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    };
    clickAt(0.3, 0.4);
    ASSERT_EQ(scene->spots().size(), 1);
    EditImageItemPoint *sp1 = scene->spots().at(0);
    EXPECT_EQ(sp1->labelName(), QStringLiteral("Sp1"));
    EXPECT_FALSE(sp1->valueText().isEmpty());
    EXPECT_TRUE(dialog.form()->_btnToolSelect->isChecked());
    EXPECT_FALSE(dialog.form()->_btnToolDrawPoint->isChecked());
    EXPECT_EQ(scene->GetDrawMode(), 0);

    clickAt(0.5, 0.5);
    clickAt(0.7, 0.6);
    ASSERT_EQ(scene->spots().size(), 3);
    EditImageItemPoint *sp2 = scene->spots().at(1);
    EXPECT_EQ(sp2->labelName(), QStringLiteral("Sp2"));
    // Leaves sp2 as the one selected item, so that the deletion cannot take another spot along.
    // The pointer sp2 must not be used after deleteCurItem.
    scene->clearSelection();
    sp2->setSelected(true);
    scene->deleteCurItem();
    ASSERT_EQ(scene->spots().size(), 2);
    // Three were drawn and one deleted, so the names must close up again to Sp1, Sp2, Sp3. A
    // counter that only went up would give Sp1, Sp3, Sp4.
    clickAt(0.2, 0.8);
    QStringList names;
    for (EditImageItemPoint *s : scene->spots())
        names << s->labelName();
    EXPECT_EQ(names, (QStringList{"Sp1", "Sp2", "Sp3"}));

    // Emissivity 0.95 reaches every spot as 950.
    scene->SetEmissivity(0.95f);
    for (EditImageItemPoint *s : scene->spots())
        EXPECT_EQ(s->record().spot.EmissX1000, 950);
}

// A label shows the number plus one. With {4, 4} one spot keeps 4 and reads Sp5, while the other
// takes the lowest free number, 0, and reads Sp1. With {-5, 20000, 2} the 2 stays as Sp3, and the
// two numbers out of range become 0 and 1.
TEST_F(EditorTest, StoredNumbersRepeatedOrOutOfRangeGetFreeOnes)
{
    struct Case
    {
        QList<int> stored;
        QStringList labels;
    };
    const Case cases[] = {
        {{0, 1, 2}, {"Sp1", "Sp2", "Sp3"}},
        {{4, 4}, {"Sp1", "Sp5"}},
        {{0, 0, 0}, {"Sp1", "Sp2", "Sp3"}},
        {{-5, 20000, 2}, {"Sp1", "Sp2", "Sp3"}},
    };
    for (const Case &c : cases) {
        PointInfoList records;
        int x = 10;
        // x grows before each use, so the spots stand apart at 40, 70 and 100.
        for (int n : c.stored)
            records << PictureFixture::spot(n, x += 30, 40);
        // The picture file numbers its spots by position; a picture handed in (or written by
        // another program) may carry any numbers.
        JpgPlusImg picture;
        PictureFixture::fill(picture, W, H, ramp(), PictureFixture::calibrationBlock());
        picture.SetMtObjects(records, {}, {});
        SceneInView s;
        s.scene.SetJpgPlusImg(picture);
        ASSERT_EQ(s.scene.spots().size(), c.stored.size());
        QStringList labels;
        std::set<int> numbers;
        for (EditImageItemPoint *spot : s.scene.spots()) {
            labels << spot->labelName();
            EXPECT_EQ(spot->labelName(), QStringLiteral("Sp%1").arg(spot->number() + 1));
            numbers.insert(spot->number());
        }
        // Both lists are sorted because it is left open which of two equal numbers is kept; only
        // the resulting set of labels counts.
        labels.sort();
        QStringList want = c.labels;
        want.sort();
        EXPECT_EQ(labels, want) << c.stored.size();
        // A set drops repeats, so equal sizes prove that the numbers are distinct.
        EXPECT_EQ(numbers.size(), size_t(c.stored.size()));
        // The scene's own record of taken numbers has to agree with what the items carry, or a
        // later spot could get a number in use.
        EXPECT_EQ(s.scene.spotNumbers(), numbers);
    }
}

// In relative coordinates a clockwise turn takes (x, y) to (1 - y, x), and a counterclockwise one
// to (y, 1 - x). The spot at (0.25, 0.5) thus goes to (0.5, 0.25) or (0.5, 0.75).
TEST_F(EditorTest, RotatePopupTurnsPictureAndShapes)
{
    struct Case
    {
        bool clockwise;
        QPointF want;
    };
    const Case cases[] = {{true, QPointF(0.5, 0.25)}, {false, QPointF(0.5, 0.75)}};
    for (const Case &c : cases) {
        WidgetEditImage dialog;
        dialog.SetFileList({writePicture(file("r.jpg"), {})}, 0);
        EditImageGraphicsScene *scene = dialog.scene();
        const QRectF r = scene->sceneRect();
        EditImageItemPoint *spot = scene->AddSpotAt(QPointF(0.25 * r.width(), 0.5 * r.height()));
        if (c.clockwise)
            dialog.rotatePopup()->rightButton()->click();
        else
            dialog.rotatePopup()->leftButton()->click();
        EXPECT_NEAR(spot->GetRelPos().x(), c.want.x(), 1e-9);
        EXPECT_NEAR(spot->GetRelPos().y(), c.want.y(), 1e-9);
        int w = 0, h = 0;
        scene->GetJpgPlusImg()->GetSize(&w, &h);
        // One quarter turn swaps the sides, hence H before W.
        EXPECT_EQ(QSize(w, h), QSize(H, W));
    }
    // Four turns either way give back the raw frame, the size and the shapes.
    for (bool clockwise : {true, false}) {
        WidgetEditImage dialog;
        dialog.SetFileList({writePicture(file("r4.jpg"))}, 0);
        EditImageGraphicsScene *scene = dialog.scene();
        JpgPlusImg *img = scene->GetJpgPlusImg();
        // This constructor copies the bytes, so the turns below cannot change the frame that is
        // compared against.
        const QByteArray before(reinterpret_cast<const char *>(img->GetRawData()), img->GetRawLength());
        const QPointF pos = scene->spots().at(0)->GetRelPos();
        const float temp = scene->spots().at(0)->record().spot.Temper;
        for (int i = 0; i < 4; ++i)
            clockwise ? scene->slot_rotateRight() : scene->slot_rotateLeft();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(img->GetRawData()), img->GetRawLength()), before);
        int w = 0, h = 0;
        img->GetSize(&w, &h);
        EXPECT_EQ(QSize(w, h), QSize(W, H));
        EXPECT_NEAR(scene->spots().at(0)->GetRelPos().x(), pos.x(), 1e-9);
        EXPECT_NEAR(scene->spots().at(0)->GetRelPos().y(), pos.y(), 1e-9);
        EXPECT_FLOAT_EQ(scene->spots().at(0)->record().spot.Temper, temp);
        // The count wraps after a full circle in either direction, so it is neither 4 nor -4 here.
        EXPECT_EQ(scene->GetRotateCount(), 0);
    }
}

// Covers tool tips, button texts, pop-up labels and the item menu. A widget with a fixed text, or
// with the text of another entry, does not show the expected marker.
TEST_F(EditorTest, ButtonsTipsAndMenusTakeTheUiTextTable)
{
    // Every text is replaced in the table, as a language file does, before the editor is made.
    struct Replaced
    {
        std::vector<std::pair<int, QString>> kept;
        // The table is shared by the whole process. Restoring it in a destructor also works when
        // an ASSERT leaves the test early; otherwise later tests would see the markers.
        ~Replaced()
        {
            for (const auto &k : kept)
                UiTextTable::assign(k.first, k.second);
        }
    } replaced;
    // The marker carries the entry's number, so a failed check shows which entry the widget took
    // instead.
    auto marked = [](int n) { return QStringLiteral("#%1").arg(n); };
    // A number checked below has to be in this list, or its text would still be the real one and
    // not the marker.
    const int numbers[] = {429, 430, 431, 393, 392, 394, 395, 396, 400, 397, 398, 399, 117, 65, 368, 36,
                           645, 646, 647, 639, 640, 192, 193, 72};
    for (int n : numbers) {
        // The old text is saved before it is overwritten, as the next line loses it.
        replaced.kept.emplace_back(n, UiTextTable::text(n));
        UiTextTable::assign(n, marked(n));
    }
    // Made after replaced, so the dialog is gone before the real texts come back.
    WidgetEditImage dialog;
    Ui::WidgetEditImage *f = dialog.form();
    const std::pair<QWidget *, int> tips[] = {
        {f->_btnToolSelect, 429},       {f->_btnToolDrawPoint, 430},          {f->_btnToolDrawCircle, 431},
        {f->_btnToolDrawLine, 393},     {f->_btnToolDrawRect, 392},           {f->_btnRotate, 394},
        {f->_btnSelectPalettes, 395},   {f->_btnAutoAdjustRegion, 396},       {f->_btnInfraredImagingSettings, 400},
        {f->_btnZoom, 397},             {f->_btnRestore, 398},                {f->_btnMax, 399},
        {f->_btnClose, 117},            {dialog.rotatePopup()->leftButton(), 646},
        {dialog.rotatePopup()->rightButton(), 647}, {dialog.zoomPopup()->inButton(), 639},
        {dialog.zoomPopup()->outButton(), 640},
    };
    for (const auto &t : tips)
        EXPECT_EQ(t.first->toolTip().toStdString(), marked(t.second).toStdString()) << t.first->objectName().toStdString();
    const std::pair<QAbstractButton *, int> texts[] = {{f->_btnSave, 65}, {f->_btnSaveAndClose, 368}, {f->_btnCancel, 36}};
    for (const auto &t : texts)
        EXPECT_EQ(t.first->text().toStdString(), marked(t.second).toStdString()) << t.first->objectName().toStdString();
    const QLabel *rotateLabel = dialog.rotatePopup()->findChild<QLabel *>(QStringLiteral("_label"));
    const QLabel *zoomLabel = dialog.zoomPopup()->findChild<QLabel *>(QStringLiteral("_label"));
    ASSERT_TRUE(rotateLabel && zoomLabel);
    EXPECT_EQ(rotateLabel->text().toStdString(), marked(645).toStdString());
    EXPECT_EQ(zoomLabel->text().toStdString(), marked(397).toStdString());
    ASSERT_TRUE(dialog.scene()->itemMenu());
    QStringList menu;
    for (const QAction *a : dialog.scene()->itemMenu()->actions())
        if (!a->isSeparator())
            menu << a->text();
    EXPECT_EQ(menu.join(QLatin1Char('|')).toStdString(), "#193|#192"); // "Edit", "Delete"
}

// The lower limit is tested as a range because the starting scale comes from the fit. With steps
// of 0.1, a start at 1.74 would end at 0.14, since one more step would fall below 0.1.
TEST_F(EditorTest, ZoomOutStopsBetweenOneAndTwoTenths)
{
    WidgetEditImage dialog;
    dialog.SetFileList({writePicture(file("z.jpg"))}, 0);
    EditImageGraphicsItem *item = dialog.scene()->GetImageItem();
    for (int i = 0; i < 60; ++i)
        dialog.zoomPopup()->outButton()->click();
    EXPECT_GE(item->scale(), 0.1);
    EXPECT_LT(item->scale(), 0.2);
    const double low = item->scale();
    // Clicks beyond the limit must not be saved up: the first step in raises the scale at once by
    // 0.1.
    dialog.zoomPopup()->inButton()->click();
    EXPECT_NEAR(item->scale(), low + 0.1, 1e-9);
}

// The float 0.95f lies slightly below 0.95, so 1000 times its exact value is about 949.99999, and
// cutting the fraction would give 949. The value has to come out as 950 on three separate paths:
// spots loaded with a picture, drawn later, and changed through the scene.
TEST_F(EditorTest, EmissivityOfNinetyFiveHundredthsIsNineHundredFiftyDrawnLoadedAndSet)
{
    JpgPlusImg picture;
    PictureFixture::fill(picture, W, H, ramp(), PictureFixture::calibrationBlock());
    picture.SetEmissivity(0.95f);
    picture.SetMtObjects({PictureFixture::spot(0, 20, 20)}, {}, {});
    SceneInView s;
    s.scene.SetJpgPlusImg(picture);
    ASSERT_EQ(s.scene.spots().size(), 1);
    EXPECT_EQ(s.scene.spots().at(0)->record().spot.EmissX1000, 950); // loaded
    const QRectF r = s.scene.sceneRect();
    EXPECT_EQ(s.scene.AddSpotAt(QPointF(0.5 * r.width(), 0.5 * r.height()))->record().spot.EmissX1000, 950); // drawn
    s.scene.SetEmissivity(0.9f);
    for (EditImageItemPoint *spot : s.scene.spots())
        EXPECT_EQ(spot->record().spot.EmissX1000, 900); // set
}

// The zero timer fires once exec runs its event loop, so the action meets an open dialog. The
// action has to end the dialog, or exec does not return. With the dialog as context object, the
// timer is dropped if the dialog is destroyed first. The result is the dialog's own code, Accepted
// or Rejected.
int execWith(WidgetEditImage &dialog, std::function<void()> action)
{
    QTimer::singleShot(0, &dialog, action);
    return dialog.exec();
}

// The dialog lives in an inner scope, so it is closed and destroyed before the file is examined.
TEST_F(EditorTest, SaveAndCloseRewritesThePictureForTheRealDecoders)
{
    const QString path = writePicture(file("s.jpg"));
    QPointF rel;
    float temp = 0;
    {
        WidgetEditImage dialog;
        dialog.SetFileModeBySuffix(path);
        dialog.SetFileList({path}, 0);
        EditImageGraphicsScene *scene = dialog.scene();
        const QRectF r = scene->sceneRect();
        EditImageItemPoint *added = scene->AddSpotAt(QPointF(0.6 * r.width(), 0.3 * r.height()));
        rel = added->GetRelPos();
        const int result = execWith(dialog, [&] { dialog.form()->_btnSaveAndClose->click(); });
        EXPECT_EQ(result, QDialog::Accepted);
        // Read while the dialog still exists, since the spot goes with its scene; the value is
        // compared with the reloaded one below.
        temp = added->record().spot.Temper;
    }
    // No temporary companion may be left beside the picture after a successful save.
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    // P6 is the mark of a colour PNM file; a grayscale JPEG would give P5, and a file djpeg cannot
    // decode would give neither.
    EXPECT_EQ(run("sh", {"-c", QStringLiteral("djpeg -pnm '%1' | head -c 2").arg(path)}).out, QStringLiteral("P6"));
    const Tool identify = run("identify", {"-format", "%m %w %h", path});
    EXPECT_EQ(identify.code, 0) << identify.out.toStdString();
    EXPECT_TRUE(identify.out.startsWith(QStringLiteral("JPEG 384 288"))) << identify.out.toStdString();
    // The threefold -s makes exiftool print bare values, one a line, in the order asked for.
    const Tool exif = run("exiftool", {"-s", "-s", "-s", "-FileType", "-ImageWidth", "-ImageHeight", path});
    EXPECT_EQ(exif.code, 0);
    EXPECT_EQ(exif.out.split('\n', Qt::SkipEmptyParts), (QStringList{"JPEG", "384", "288"})) << exif.out.toStdString();

    // Reopened: both spots on their pixels with their values; note and pairs kept.
    SceneInView s;
    ASSERT_TRUE(s.scene.LoadFile(path));
    ASSERT_EQ(s.scene.spots().size(), 2);
    EditImageItemPoint *back = s.scene.spots().at(1);
    EXPECT_EQ(back->labelName(), QStringLiteral("Sp2"));
    // 0.6 * 384 = 230.4 and 0.3 * 288 = 86.4, so the spot must come back on pixel (230, 86).
    EXPECT_EQ(back->record().spot.stPt.x, uint16_t(0.6 * W));
    EXPECT_EQ(back->record().spot.stPt.y, uint16_t(0.3 * H));
    EXPECT_FLOAT_EQ(back->record().spot.Temper, temp);
    EXPECT_EQ(s.scene.spots().at(0)->record().spot.stPt.x, 100);
    // The stored spot carried no emissivity: it measures with the picture's parameters.
    EXPECT_FLOAT_EQ(s.scene.spots().at(0)->record().spot.Temper, PictureFixture::celsiusFor(ramp()[size_t(50 * W + 100)]));
    EXPECT_EQ(s.scene.GetJpgPlusImg()->GetNote(), QStringLiteral("bearing 3 warm"));
    EXPECT_EQ(s.scene.GetJpgPlusImg()->GetInfoPairs(), QStringLiteral("Site(^_^)North hall"));
    (void)rel;
}

// Save and close on a target that cannot be saved has to end the dialog as Rejected and leave the
// bytes on disk as they were. The cases differ in the reason: no measurement data, other file
// types, a video reached by Next, and a temporary file that cannot be made.
TEST_F(EditorTest, NothingWrittenAndNotAcceptedWhereNothingCanBeSaved)
{
    QImage bmp(32, 24, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    ASSERT_TRUE(bmp.save(file("p.bmp")));
    QFile ir3(file("p.ir3"));
    ASSERT_TRUE(ir3.open(QIODevice::WriteOnly));
    ir3.write(QByteArray(4096, 'x'));
    ir3.close();
    QFile avi(file("v.avi"));
    ASSERT_TRUE(avi.open(QIODevice::WriteOnly));
    // The length is given because the text holds zero bytes: 4 for RIFF, 4 zeros and 8 for the
    // rest make 16. Without it the write would stop after RIFF.
    avi.write("RIFF\0\0\0\0AVI LIST", 16);
    avi.close();
    // A target whose temporary companion cannot be made (a folder of that name stands
    // there): unwritable for root as well.
    const QString roPath = writePicture(file("ro.jpg"));
    ASSERT_TRUE(QDir().mkdir(roPath + ".tmp"));

    struct Case
    {
        QString name;
        std::vector<QString> list;
        unsigned index;
        bool next;
    };
    const std::vector<Case> cases = {
        {"plain jpeg", {writePlainJpeg(file("plain.jpg"))}, 0, false},
        {"bmp", {file("p.bmp")}, 0, false},
        {"avi by Next", {writePicture(file("first.jpg")), file("v.avi")}, 0, true},
        {"ir3", {file("p.ir3")}, 0, false},
        {"unwritable", {roPath}, 0, false},
    };
    for (const Case &c : cases) {
        // With Next, the file that counts is the second of the list, not the one the dialog was
        // opened with.
        const QString target = c.next ? c.list[1] : c.list[c.index];
        const QByteArray before = sha(target);
        // After Next, a save must not fall back on the first picture, which could be written; so
        // its hash is checked too.
        const QByteArray firstBefore = sha(c.list[0]);
        WidgetEditImage dialog;
        dialog.SetFileModeBySuffix(c.list[c.index]);
        dialog.SetFileList(c.list, c.index);
        if (c.next)
            dialog.on__btnNext_clicked();
        const int result = execWith(dialog, [&] { dialog.form()->_btnSaveAndClose->click(); });
        EXPECT_EQ(result, QDialog::Rejected) << c.name.toStdString();
        EXPECT_EQ(sha(target), before) << c.name.toStdString();
        EXPECT_EQ(sha(c.list[0]), firstBefore) << c.name.toStdString();
        // In the unwritable case the ".tmp" folder was made by this test, so its presence says
        // nothing there.
        if (c.name != QLatin1String("unwritable")) {
            EXPECT_FALSE(QFile::exists(target + ".tmp")) << c.name.toStdString();
        }
    }
}

// Index 2 of three entries shows as 3/3, and Next on the last entry changes nothing. The scopes
// keep the dialogs of one part from affecting the next.
TEST_F(EditorTest, DialogListCounterModesPlacementAndClosing)
{
    const QString a = writePicture(file("a.jpg"));
    {
        WidgetEditImage dialog;
        dialog.SetFileList({a, a, a}, 2);
        EXPECT_EQ(dialog.form()->_labelTitleBottom->text(), QStringLiteral("3/3"));
        dialog.on__btnNext_clicked();
        EXPECT_EQ(dialog.form()->_labelTitleBottom->text(), QStringLiteral("3/3"));
        EXPECT_FALSE(dialog.form()->_btnNext->isHidden());
    }
    {
        WidgetEditImage dialog;
        dialog.SetFileList({a}, 0);
        // isHidden works on a dialog that was not shown, as it reports an explicit hide; isVisible
        // would be false for all of its widgets.
        EXPECT_TRUE(dialog.form()->_btnNext->isHidden());
        EXPECT_TRUE(dialog.form()->_labelTitleBottom->isHidden());
    }
    {
        // Only the exact suffixes choose a mode: "A.JPG" leaves the fresh dialog's state.
        QFile::copy(a, file("A.JPG"));
        WidgetEditImage dialog;
        dialog.SetFileModeBySuffix(file("A.JPG"));
        dialog.SetFileList({file("A.JPG")}, 0);
        EXPECT_FALSE(dialog.updateTimer()->isActive());
        EXPECT_FALSE(dialog.form()->_widgetVideoToolBar->isHidden());
        WidgetEditImage still;
        still.SetFileModeBySuffix(a);
        EXPECT_TRUE(still.updateTimer()->isActive());
        // The interval is in milliseconds, so a still picture is refreshed every 0.7 s.
        EXPECT_EQ(still.updateTimer()->interval(), 700);
        EXPECT_TRUE(still.form()->_widgetVideoToolBar->isHidden());
    }
    {
        QDialog mainWindow;
        // The editor places itself by the window of this object name, so that window has to exist
        // before the editor is made.
        mainWindow.setObjectName(QStringLiteral("Dialog"));
        mainWindow.setGeometry(100, 50, 1920, 1040);
        mainWindow.show();
        WidgetEditImage dialog;
        EXPECT_EQ(dialog.pos(), mainWindow.mapToGlobal(QPoint(30, 30)));
        // A margin of 30 on each side: 1920 - 60 = 1860 and 1040 - 60 = 980.
        EXPECT_EQ(dialog.size(), QSize(1860, 980));
    }
    // Cancel, the close button and Escape discard: Rejected.
    const std::vector<std::function<void(WidgetEditImage &)>> closers = {
        [](WidgetEditImage &d) { d.form()->_btnCancel->click(); },
        [](WidgetEditImage &d) { d.form()->_btnClose->click(); },
        [](WidgetEditImage &d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    // A fresh dialog for each way of closing, because the one before has already ended.
    for (const auto &closer : closers) {
        WidgetEditImage dialog;
        dialog.SetFileModeBySuffix(a);
        dialog.SetFileList({a}, 0);
        EXPECT_EQ(execWith(dialog, [&] { closer(dialog); }), QDialog::Rejected);
    }
}

// The dialog has to work on its own copy: the added spot appears in the picture it hands back,
// while the caller's picture still has one spot. No file is involved, yet save and close counts as
// Accepted.
TEST_F(EditorTest, InMemoryPictureComesBackWithTheNewSpotCallersCopyUntouched)
{
    JpgPlusImg callers;
    PictureFixture::fill(callers, W, H, ramp(), PictureFixture::calibrationBlock());
    callers.SetMtObjects({PictureFixture::spot(0, 10, 10)}, {}, {});
    WidgetEditImage dialog;
    dialog.SetFileMode(0);
    dialog.SetJpgPlusImg(&callers);
    ASSERT_EQ(dialog.scene()->spots().size(), 1);
    const QRectF r = dialog.scene()->sceneRect();
    dialog.scene()->AddSpotAt(QPointF(0.5 * r.width(), 0.5 * r.height()));
    const int result = execWith(dialog, [&] { dialog.form()->_btnSaveAndClose->click(); });
    EXPECT_EQ(result, QDialog::Accepted);
    // ASSERT rather than EXPECT, since the lines below use the pointer.
    ASSERT_NE(dialog.GetJpgPlusImg(), nullptr);
    ASSERT_EQ(dialog.GetJpgPlusImg()->Spots().size(), 2);
    EXPECT_EQ(dialog.GetJpgPlusImg()->Spots().at(1).spot.stPt.x, 192);
    EXPECT_EQ(callers.Spots().size(), 1);
}

} // namespace
