// Sequence playback in the editor offscreen, over real sequence files: the frame counter and
// slider, the end with and without repeat, the rate table, stepping and scrubbing, a turn kept
// on every frame, parameters carried to later frames, and the capture of the frame shown
// through the save-as dialog (checked with djpeg and the picture reader).
#include "AbandonedWorkers.h"
#include "DlgSaveAs2Report.h"
#include "EventLoopHeartbeat.h"
#include "EditImageGraphicsItem.h"
#include "EditImageGraphicsScene.h"
#include "EditImageItemPoint.h"
#include "JpgPlusImg.h"
#include "MeasureBlock.h"
#include "PictureFixture.h"
#include "ProgramSettings.h"
#include "SeqTestFiles.h"
#include "SeqVideoMap.h"
#include "SeqVideoThread.h"
#include "TempAppDir.h"
#include "WidgetEditImage.h"
#include "ui_WidgetEditImage.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr int W = 64;
constexpr int H = 48;

// Frame i: a ramp whose cold end warms with i, so every frame's raw pixels differ; its note
// names it.
std::vector<int16_t> frameRaw(int i)
{
    return PictureFixture::rampFrame(W, H, 20.0f + 0.1f * float(i), 40.0f);
}

QByteArray frameBlock(int i, bool withItems = false)
{
    JpgPlusImg picture;
    PictureFixture::fill(picture, W, H, frameRaw(i), PictureFixture::calibrationBlock());
    MT_IMG_INFO info = picture.GetImageParams();
    info.stResolution[RESOLUTION_TYPE_DIGITAL].x = decltype(info.stResolution[0].x)(W);
    info.stResolution[RESOLUTION_TYPE_DIGITAL].y = decltype(info.stResolution[0].y)(H);
    picture.SetImageParams(info);
    picture.SetPalette(2);
    picture.SetNote(QStringLiteral("frame %1").arg(i));
    if (withItems)
        picture.SetMtObjects({PictureFixture::spot(0, 10, 20)}, {}, {PictureFixture::box(0, 5, 6, 30, 25)});
    int length = 0;
    const uint8_t *bytes = picture.BuildMeasureBlock(&length, nullptr);
    QByteArray block(reinterpret_cast<const char *>(bytes), length);
    // Taken at a fixed time in the past: a save must not restamp the frames it leaves alone.
    block.replace(int(JpgPlusHeader::OffCreated), int(JpgPlusHeader::CreatedTextLength), "2026/03/04 05:06:07");
    return block;
}

QString writeSequence(const QString &path, int frames, bool itemsInFrameZero = false)
{
    std::vector<QByteArray> blocks;
    for (int i = 0; i < frames; ++i)
        blocks.push_back(frameBlock(i, itemsInFrameZero && i == 0));
    EXPECT_TRUE(SeqTestFiles::writeFile(path, SeqTestFiles::sequence(SeqTestFiles::header(frames), blocks)));
    return path;
}

// The rewrite of a sequence runs on a worker: its end, with a bound.
constexpr int kSaveBoundMs = 60000;
bool saveEnds(WidgetEditImage &d)
{
    return QTest::qWaitFor([&d] { return !d.isSaving(); }, kSaveBoundMs);
}

QString shownNote(WidgetEditImage &d)
{
    return d.scene()->GetJpgPlusImg()->GetNote();
}

QString counter(WidgetEditImage &d)
{
    return d.form()->_labelCurFrameIndex->text();
}

struct Player
{
    QTemporaryDir dir;
    QString path;
    WidgetEditImage dialog;
    explicit Player(int frames = 100)
    {
        path = writeSequence(dir.filePath(QStringLiteral("s.seq")), frames);
        dialog.SetFileModeBySuffix(path);
        dialog.SetFileList({path}, 0);
    }
    void tick() { dialog.slot_updateMt(); } // the timer's tick, driven directly
    Ui::WidgetEditImage *ui() { return dialog.form(); }
};

TEST(EditorPlayback, OpensPlayingAndCountsEveryFrameToTheEndThenPauses)
{
    Player p;
    Ui::WidgetEditImage *ui = p.ui();
    EXPECT_EQ(p.dialog.fileMode(), 1);
    EXPECT_FALSE(ui->_widgetVideoToolBar->isHidden());
    EXPECT_TRUE(p.dialog.updateTimer()->isActive());
    EXPECT_EQ(p.dialog.updateTimer()->interval(), 66); // "15fps" chosen at construction
    EXPECT_EQ(ui->_comboBoxFps->currentText(), QStringLiteral("15fps"));
    EXPECT_EQ(counter(p.dialog), QStringLiteral("0/99"));
    EXPECT_EQ(ui->_horizontalSliderControlFrame->minimum(), 0);
    EXPECT_EQ(ui->_horizontalSliderControlFrame->maximum(), 99);
    EXPECT_EQ(ui->_horizontalSliderControlFrame->toolTip(), QStringLiteral("0(0~99)"));
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 0"));
    EXPECT_FALSE(ui->_btnPauseSeq->isHidden());
    EXPECT_TRUE(ui->_btnPlaySeq->isHidden());
    // A sequence keeps no remark or notes of its own: those sections are hidden.
    EXPECT_TRUE(ui->_textEditRemarks->isHidden());
    EXPECT_TRUE(ui->_tableNotes->isHidden());

    for (int i = 1; i <= 99; ++i) {
        p.tick();
        ASSERT_EQ(shownNote(p.dialog), QStringLiteral("frame %1").arg(i));
        ASSERT_EQ(counter(p.dialog), QStringLiteral("%1/99").arg(i));
        ASSERT_EQ(ui->_horizontalSliderControlFrame->value(), i);
    }
    EXPECT_EQ(ui->_horizontalSliderControlFrame->toolTip(), QStringLiteral("99(0~99)"));
    // The end without repeat pauses and shows Play.
    p.tick();
    EXPECT_EQ(p.dialog.fileMode(), 2);
    EXPECT_EQ(p.dialog.updateTimer()->interval(), 700);
    EXPECT_FALSE(ui->_btnPlaySeq->isHidden());
    EXPECT_TRUE(ui->_btnPauseSeq->isHidden());
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 99"));
    // Play from the end shows frame 0, then goes on with frame 1.
    ui->_btnPlaySeq->click();
    EXPECT_EQ(p.dialog.fileMode(), 1);
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 0"));
    EXPECT_EQ(counter(p.dialog), QStringLiteral("0/99"));
    EXPECT_TRUE(ui->_btnPlaySeq->isHidden());
    EXPECT_FALSE(ui->_btnPauseSeq->isHidden());
    p.tick();
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 1"));
}

TEST(EditorPlayback, RepeatShowsFrameZeroAfterTheLastAndOneFrameSequencePauses)
{
    Player p;
    p.ui()->_btnLoopPlay->setChecked(true);
    // A move while playing: playback goes on after the chosen frame.
    p.ui()->_horizontalSliderControlFrame->setValue(97);
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 0")) << "playing: the slider only moves the index";
    p.tick();
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 98"));
    p.tick();
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 99"));
    p.tick();
    EXPECT_EQ(p.dialog.fileMode(), 1);
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 0"));
    EXPECT_EQ(counter(p.dialog), QStringLiteral("0/99"));
    p.tick();
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 1"));

    Player one(1);
    one.ui()->_btnLoopPlay->setChecked(true);
    EXPECT_EQ(counter(one.dialog), QStringLiteral("0/0"));
    one.tick();
    EXPECT_EQ(one.dialog.fileMode(), 2);
    EXPECT_EQ(shownNote(one.dialog), QStringLiteral("frame 0"));
}

TEST(EditorPlayback, RateTableRestartsTheTimerOnlyWhilePlaying)
{
    Player p;
    struct Case
    {
        const char *text;
        int interval;
    };
    const Case cases[] = {{"50fps", 20}, {"24fps", 41}, {"20fps", 50}, {"15fps", 66},
                          {"10fps", 100}, {"5fps", 200}, {"1fps", 1000}};
    for (const Case &c : cases) {
        p.ui()->_comboBoxFps->setCurrentText(QString::fromLatin1(c.text));
        EXPECT_EQ(p.dialog.frameInterval(), c.interval) << c.text;
        EXPECT_EQ(p.dialog.updateTimer()->interval(), c.interval) << c.text;
        EXPECT_TRUE(p.dialog.updateTimer()->isActive()) << c.text;
    }
    // Paused: the rate is kept for the next Play; the timer stays at the refresh pace.
    p.ui()->_btnPauseSeq->click();
    p.ui()->_comboBoxFps->setCurrentText(QStringLiteral("24fps"));
    EXPECT_EQ(p.dialog.frameInterval(), 41);
    EXPECT_EQ(p.dialog.updateTimer()->interval(), 700);
    p.ui()->_btnPlaySeq->click();
    EXPECT_EQ(p.dialog.updateTimer()->interval(), 41);
    // A text that is no rate changes nothing.
    p.dialog.on__comboBoxFps_currentIndexChanged(QStringLiteral("fastfps"));
    p.dialog.on__comboBoxFps_currentIndexChanged(QStringLiteral("0fps"));
    EXPECT_EQ(p.dialog.frameInterval(), 41);
}

TEST(EditorPlayback, PausedSliderAndStepButtonsShowTheFrameAtOnce)
{
    Player p;
    Ui::WidgetEditImage *ui = p.ui();
    ui->_btnPauseSeq->click();
    EXPECT_EQ(p.dialog.fileMode(), 2);
    const int values[] = {57, 3, 99, 0, 42};
    for (int v : values) {
        ui->_horizontalSliderControlFrame->setValue(v);
        EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame %1").arg(v));
        EXPECT_EQ(counter(p.dialog), QStringLiteral("%1/99").arg(v));
    }
    ui->_btnPlayNextSeq->click();
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 43"));
    ui->_btnPlayLastSeq->click();
    ui->_btnPlayLastSeq->click();
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 41"));
    // Previous on frame 0 and Next on the last only pause.
    ui->_horizontalSliderControlFrame->setValue(0);
    ui->_btnPlaySeq->click();
    ui->_btnPlayLastSeq->click();
    EXPECT_EQ(p.dialog.fileMode(), 2);
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 0"));
    ui->_horizontalSliderControlFrame->setValue(99);
    ui->_btnPlayNextSeq->click();
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 99"));
    EXPECT_FALSE(ui->_btnPlaySeq->isHidden());
}

// The recorder's file of `frames` blocks as a camera session pushes them: 640 x 480 frames
// with the camera's spot and box in every block, each block's note naming its frame.
QString recordSequence(const QString &path, int frames)
{
    constexpr int RW = 640, RH = 480;
    SeqVideoThread recorder;
    recorder.SetDeviceName(QStringLiteral("192.0.2.7"));
    recorder.SetImageSize(RW, RH);
    // Every block fits in the ring at once: none waits for the writer, none is dropped.
    EXPECT_LT(frames, SeqVideoThread::RingSlots);
    recorder.StartRecord(path);
    for (int i = 0; i < frames; ++i) {
        JpgPlusImg picture;
        PictureFixture::fill(picture, RW, RH, PictureFixture::rampFrame(RW, RH, 20.0f + 0.1f * float(i), 40.0f),
                             PictureFixture::calibrationBlock());
        MT_IMG_INFO info = picture.GetImageParams();
        info.stResolution[RESOLUTION_TYPE_DIGITAL].x = decltype(info.stResolution[0].x)(RW);
        info.stResolution[RESOLUTION_TYPE_DIGITAL].y = decltype(info.stResolution[0].y)(RH);
        picture.SetImageParams(info);
        picture.SetNote(QStringLiteral("frame %1").arg(i));
        picture.SetMtObjects({PictureFixture::spot(0, 100, 120)}, {}, {PictureFixture::box(0, 5, 6, 300, 250)});
        int length = 0;
        const uint8_t *bytes = picture.BuildMeasureBlock(&length, nullptr);
        recorder.SetMeasureParams(picture.GetImageParams());
        recorder.PushFrame(bytes, length);
    }
    recorder.StopRecord();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(recorder.DroppedFrames(), 0u);
    return path;
}

constexpr int kPlayBoundMs = 30000;

// Plays the open sequence from frame 0 at `rate` on the editor's own timer and pauses as the
// tick that shows `frame` returns, as a Pause pressed between two ticks does.
::testing::AssertionResult playAndPauseAt(WidgetEditImage &d, const QString &rate, int frame)
{
    Ui::WidgetEditImage *ui = d.form();
    const int last = d.scene()->GetSeqFrameCount() - 1;
    // Opened playing at 15fps: it plays through to the last frame and pauses there.
    if (!QTest::qWaitFor([&d] { return d.fileMode() == 2; }, kPlayBoundMs))
        return ::testing::AssertionFailure() << "not played to the end within " << kPlayBoundMs << " ms";
    if (counter(d) != QStringLiteral("%1/%1").arg(last))
        return ::testing::AssertionFailure() << "ended on " << counter(d).toStdString();
    ui->_comboBoxFps->setCurrentText(rate);
    const QString wanted = QStringLiteral("%1/%2").arg(frame).arg(last);
    // Connected after the editor's own slot: runs after the tick has shown its frame.
    const QMetaObject::Connection pauser = QObject::connect(d.updateTimer(), &QTimer::timeout, &d, [&d, ui, wanted] {
        if (d.fileMode() == 1 && counter(d) == wanted)
            ui->_btnPauseSeq->click();
    });
    ui->_btnPlaySeq->click(); // from the end: frame 0 at once
    const bool paused = QTest::qWaitFor([&d] { return d.fileMode() == 2; }, kPlayBoundMs);
    QObject::disconnect(pauser);
    if (!paused)
        return ::testing::AssertionFailure() << "no pause on " << wanted.toStdString() << " within " << kPlayBoundMs
                                             << " ms (at " << counter(d).toStdString() << ")";
    if (counter(d) != wanted)
        return ::testing::AssertionFailure() << "paused on " << counter(d).toStdString() << ", not "
                                             << wanted.toStdString();
    // A few of the paused refresh ticks pass before the step, as they do for the operator.
    int refreshes = 0;
    const QMetaObject::Connection count =
        QObject::connect(d.updateTimer(), &QTimer::timeout, &d, [&refreshes] { ++refreshes; });
    const bool refreshed = QTest::qWaitFor([&refreshes] { return refreshes >= 2; }, kPlayBoundMs);
    QObject::disconnect(count);
    if (!refreshed)
        return ::testing::AssertionFailure() << "no two paused refresh ticks within " << kPlayBoundMs << " ms";
    if (counter(d) != wanted)
        return ::testing::AssertionFailure() << "paused counter moved to " << counter(d).toStdString();
    return ::testing::AssertionSuccess();
}

// Pause lands on frame 1, 2 or a later middle frame at the operator's rate; Next and Previous
// Frame then step by one each press, the picture, the counter and the slider together. Over
// the fixture's frames and over a file the recorder wrote.
TEST(EditorPlayback, StepButtonsAfterAPauseInPlaybackMoveByOneFrame)
{
    struct Case
    {
        const char *rate;
        int pauseAt;
    };
    const Case cases[] = {{"1fps", 1}, {"1fps", 2}, {"15fps", 2}, {"15fps", 5}, {"50fps", 6}};
    QTemporaryDir dir;
    const QString made = writeSequence(dir.filePath(QStringLiteral("made.seq")), 9);
    const QString recorded = recordSequence(dir.filePath(QStringLiteral("recorded.seq")), 9);
    {
        SeqVideoMap map;
        ASSERT_TRUE(map.OpenSeqFile(recorded));
        ASSERT_EQ(map.GetFrameCount(), 9);
        EXPECT_EQ(map.Header().frameCount(), 9);
    }
    for (const QString &path : {made, recorded}) {
        for (const Case &c : cases) {
            const std::string name = QFileInfo(path).fileName().toStdString() + " at " + c.rate + ", paused on "
                                     + std::to_string(c.pauseAt);
            WidgetEditImage d;
            d.SetFileModeBySuffix(path);
            d.SetFileList({path}, 0);
            ASSERT_EQ(counter(d), QStringLiteral("0/8")) << name;
            ASSERT_TRUE(playAndPauseAt(d, QString::fromLatin1(c.rate), c.pauseAt)) << name;
            EXPECT_EQ(shownNote(d), QStringLiteral("frame %1").arg(c.pauseAt)) << name;
            Ui::WidgetEditImage *ui = d.form();
            const int steps[] = {+1, +1, -1, -1, -1};
            int expected = c.pauseAt;
            for (int step : steps) {
                (step > 0 ? ui->_btnPlayNextSeq : ui->_btnPlayLastSeq)->click();
                expected += step;
                EXPECT_EQ(d.fileMode(), 2) << name;
                EXPECT_EQ(shownNote(d), QStringLiteral("frame %1").arg(expected)) << name << ", step " << step;
                EXPECT_EQ(counter(d), QStringLiteral("%1/8").arg(expected)) << name << ", step " << step;
                EXPECT_EQ(ui->_horizontalSliderControlFrame->value(), expected) << name << ", step " << step;
                EXPECT_EQ(d.scene()->GetSeqCurrentIndex(), expected) << name << ", step " << step;
            }
        }
    }
}

TEST(EditorPlayback, TurnResultsAndParametersHoldOnEveryFrame)
{
    Player p;
    EditImageGraphicsScene *scene = p.dialog.scene();
    const QRectF r = scene->sceneRect();
    EditImageItemPoint *spot = scene->AddSpotAt(QPointF(0.25 * r.width(), 0.5 * r.height()));
    ASSERT_NE(spot, nullptr);
    scene->slot_rotateRight();
    ASSERT_EQ(scene->GetRotateCount(), 1);
    p.dialog.form()->_tableWidgetParameter->item(0, 1)->setText(QStringLiteral("0.9"));
    for (int i = 1; i <= 5; ++i) {
        p.tick();
        ASSERT_EQ(shownNote(p.dialog), QStringLiteral("frame %1").arg(i));
        int w = 0, h = 0;
        scene->GetJpgPlusImg()->GetSize(&w, &h);
        EXPECT_EQ(QSize(w, h), QSize(H, W)) << "frame " << i << " is shown turned";
        EXPECT_EQ(scene->GetImageItem()->pixmap().size(), QSize(H, W)) << i;
        // Later frames carry the edited emissivity; the spot measures on every frame.
        EXPECT_FLOAT_EQ(scene->GetJpgPlusImg()->GetImageParams().stMtPara.Emissivity, 0.9f) << i;
        ASSERT_EQ(p.dialog.pointResults().size(), 1);
        EXPECT_EQ(p.dialog.pointResults().at(0).spot.EmissX1000, 900);
        EXPECT_EQ(p.dialog.form()->_tableWidgetMeasuring->item(0, 0)->text(), QStringLiteral("Sp1"));
    }
    // The same pixel of the turned frame: the raw value there is the unturned frame's.
    const PointInfo rec = p.dialog.pointResults().at(0);
    const std::vector<int16_t> raw = frameRaw(5);
    const auto *shown = reinterpret_cast<const int16_t *>(scene->GetJpgPlusImg()->GetRawData());
    const int tx = rec.spot.stPt.x, ty = rec.spot.stPt.y; // in the turned frame (H wide)
    ASSERT_LT(tx, H);
    ASSERT_LT(ty, W);
    // A clockwise turn: turned (tx, ty) is unturned (ty, H - 1 - tx).
    EXPECT_EQ(shown[ty * H + tx], raw[size_t((H - 1 - tx) * W + ty)]);
    // Paused, the slider shows its frame turned too.
    p.dialog.form()->_btnPauseSeq->click();
    p.dialog.form()->_horizontalSliderControlFrame->setValue(70);
    int w = 0, h = 0;
    scene->GetJpgPlusImg()->GetSize(&w, &h);
    EXPECT_EQ(QSize(w, h), QSize(H, W));
    EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 70"));
}

TEST(EditorPlayback, InvalidSequenceAfterAValidOneReceivesNothingOnSave)
{
    QTemporaryDir dir;
    const QString a = writeSequence(dir.filePath(QStringLiteral("a.seq")), 3);
    const QString b = dir.filePath(QStringLiteral("b.seq"));
    ASSERT_TRUE(SeqTestFiles::writeFile(b, QByteArray("not a sequence at all", 21)));
    const QByteArray aBefore = SeqTestFiles::readFile(a), bBefore = SeqTestFiles::readFile(b);
    WidgetEditImage dialog;
    dialog.SetFileModeBySuffix(a);
    dialog.SetFileList({a, b}, 0);
    dialog.form()->_btnNext->click();
    dialog.form()->_btnSave->click();
    EXPECT_EQ(SeqTestFiles::readFile(b), bBefore);
    EXPECT_EQ(SeqTestFiles::readFile(a), aBefore);
    EXPECT_FALSE(dialog.isSaved());
}

TEST(EditorPlayback, SavingATurnedMappedSequenceRewritesOnlyHeaderAndFrameZero)
{
    QTemporaryDir dir;
    const QString path = writeSequence(dir.filePath(QStringLiteral("t.seq")), 10, true);
    const QByteArray before = SeqTestFiles::readFile(path);
    const int block0 = frameBlock(0, true).size();
    {
        WidgetEditImage dialog;
        dialog.SetFileModeBySuffix(path);
        dialog.SetFileList({path}, 0);
        EditImageGraphicsScene *scene = dialog.scene();
        ASSERT_EQ(scene->spots().size(), 1);
        ASSERT_EQ(scene->boxes().size(), 1);
        scene->slot_rotateRight();
        for (int i = 0; i < 3; ++i)
            dialog.slot_updateMt();
        ASSERT_EQ(shownNote(dialog), QStringLiteral("frame 3"));
        // Saved while the file is mapped and playing.
        dialog.form()->_btnSave->click();
        ASSERT_TRUE(saveEnds(dialog)) << "the rewrite did not end within " << kSaveBoundMs << " ms";
        EXPECT_TRUE(dialog.isSaved());
        EXPECT_TRUE(dialog.updateTimer()->isActive());
        // Playback goes on from the same frame, still turned.
        EXPECT_EQ(shownNote(dialog), QStringLiteral("frame 3"));
        int w = 0, h = 0;
        scene->GetJpgPlusImg()->GetSize(&w, &h);
        EXPECT_EQ(QSize(w, h), QSize(H, W));
        dialog.slot_updateMt();
        EXPECT_EQ(shownNote(dialog), QStringLiteral("frame 4"));
    }
    const QByteArray after = SeqTestFiles::readFile(path);
    ASSERT_EQ(after.size(), before.size());
    // cmp -l lists every differing byte (1-based offset, two octal values).
    const QString original = dir.filePath(QStringLiteral("original.seq"));
    ASSERT_TRUE(SeqTestFiles::writeFile(original, before));
    QProcess cmp;
    cmp.start(QStringLiteral("cmp"), {QStringLiteral("-l"), original, path});
    ASSERT_TRUE(cmp.waitForFinished(30000)) << "not within 30 s";
    EXPECT_EQ(cmp.exitCode(), 1); // they differ
    const QStringList differences = QString::fromUtf8(cmp.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_FALSE(differences.isEmpty());
    for (const QString &line : differences) {
        const qint64 offset = line.simplified().section(QLatin1Char(' '), 0, 0).toLongLong() - 1;
        ASSERT_GE(offset, 0) << line.toStdString();
        ASSERT_LT(offset, 256 + block0) << "byte " << offset << " lies past frame 0's block: " << line.toStdString()
                                        << " of " << differences.size();
    }
    // The items sit on the unturned frame's pixels again.
    SeqVideoMap map;
    ASSERT_TRUE(map.OpenSeqFile(path));
    ASSERT_EQ(map.GetFrameCount(), 10);
    JpgPlusImg *first = map.FrameAt(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Spots().size(), 1);
    EXPECT_EQ(first->Spots().at(0).spot.stPt.x, 10);
    EXPECT_EQ(first->Spots().at(0).spot.stPt.y, 20);
    ASSERT_EQ(first->Boxes().size(), 1);
    EXPECT_EQ(first->Boxes().at(0).box.TopLeft.x, 5);
    EXPECT_EQ(first->Boxes().at(0).box.TopLeft.y, 6);
    EXPECT_EQ(first->Boxes().at(0).box.DownRight.x, 30);
    EXPECT_EQ(first->Boxes().at(0).box.DownRight.y, 25);
    int w = 0, h = 0;
    first->GetSize(&w, &h);
    EXPECT_EQ(QSize(w, h), QSize(W, H));
    map.Close();
    // The independent reader walks every block to the end.
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral(MORAVEL_SOURCE_DIR "/tests/radiometry/check_seq_files.py"), path});
    ASSERT_TRUE(py.waitForFinished(30000)) << "not within 30 s";
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), path + QStringLiteral(" 10 10 end"));
}

TEST(EditorPlayback, TurnedRecordsGoBackToTheUnturnedFrame)
{
    // A 6 x 4 frame: spot pixel (1, 2), box edges (1, 0)-(4, 3), after 0 to 4 clockwise turns.
    struct Case
    {
        int turns;
        int w, h;           // the turned frame
        int sx, sy;         // the spot's pixel there
        int x1, y1, x2, y2; // the box's edges there
    };
    const Case cases[] = {
        {0, 6, 4, 1, 2, 1, 0, 4, 3},
        {1, 4, 6, 1, 1, 1, 1, 4, 4},
        {2, 6, 4, 4, 1, 2, 1, 5, 4},
        {3, 4, 6, 2, 4, 0, 2, 3, 5},
        {4, 6, 4, 1, 2, 1, 0, 4, 3},
    };
    for (const Case &c : cases) {
        PointInfoList points{PictureFixture::spot(0, c.sx, c.sy)};
        LineInfoList lines{PictureFixture::line(0, c.sx, c.sy, c.sx, c.sy)};
        RectInfoList rects{PictureFixture::box(0, c.x1, c.y1, c.x2, c.y2)};
        EditImageGraphicsScene::UnturnRecords(points, lines, rects, c.w, c.h, c.turns);
        EXPECT_EQ(points[0].spot.stPt.x, 1) << c.turns;
        EXPECT_EQ(points[0].spot.stPt.y, 2) << c.turns;
        EXPECT_EQ(lines[0].line.StartPt.x, 1) << c.turns;
        EXPECT_EQ(lines[0].line.EndPt.y, 2) << c.turns;
        EXPECT_EQ(rects[0].box.TopLeft.x, 1) << c.turns;
        EXPECT_EQ(rects[0].box.TopLeft.y, 0) << c.turns;
        EXPECT_EQ(rects[0].box.DownRight.x, 4) << c.turns;
        EXPECT_EQ(rects[0].box.DownRight.y, 3) << c.turns;
    }
}

// Runs `action` on the save-as dialog once it is open.
void onSaveAsDialog(std::function<void(DlgSaveAs2Report *)> action)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<DlgSaveAs2Report *>(w); d && d->isVisible()) {
                poll->stop();
                poll->deleteLater();
                action(d);
                return;
            }
    });
    poll->start();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST(EditorPlayback, ScreenshotSavesTheFrameShownWhenPressedAndCancelWritesNothing)
{
    TempAppDir app;
    QDir(app.path()).mkpath(QStringLiteral("lib"));
    const QString folder = app.file(QStringLiteral("lib"));
    LibraryDirs = QStringList{folder};
    LastSaveAsFolder.clear();
    {
        Player p;
        // The test's ticks are the playback's only ones: the save-as dialog's event loop would
        // also run the player's own timer, which on a slow machine fires while it is open.
        p.dialog.updateTimer()->stop();
        for (int i = 0; i < 5; ++i)
            p.tick();
        ASSERT_EQ(shownNote(p.dialog), QStringLiteral("frame 5"));
        QString typeEntry;
        onSaveAsDialog([&](DlgSaveAs2Report *d) {
            typeEntry = d->findChild<QComboBox *>(QStringLiteral("_cbSaveType"))->currentText();
            // Playback goes on while the operator names the file.
            p.tick();
            p.tick();
            d->findChild<QLineEdit *>(QStringLiteral("_lineEditName"))->setText(QStringLiteral("cap"));
            d->findChild<QPushButton *>(QStringLiteral("_btnSave"))->click();
        });
        p.ui()->_btnCaptureSeq->click();
        EXPECT_EQ(typeEntry, QStringLiteral("*.jpg - plus"));
        EXPECT_EQ(shownNote(p.dialog), QStringLiteral("frame 7"));

        // Cancel writes nothing.
        onSaveAsDialog([](DlgSaveAs2Report *d) {
            d->findChild<QLineEdit *>(QStringLiteral("_lineEditName"))->setText(QStringLiteral("never"));
            d->findChild<QPushButton *>(QStringLiteral("_btnCancel"))->click();
        });
        p.ui()->_btnCaptureSeq->click();
    }
    const QString path = folder + QStringLiteral("/cap.jpg");
    JpgPlusImg back;
    ASSERT_TRUE(back.Load(path, false, nullptr)); // waits for the queued write
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("cap.jpg")});
    EXPECT_EQ(back.GetNote(), QStringLiteral("frame 5"));
    int w = 0, h = 0;
    back.GetSize(&w, &h);
    ASSERT_EQ(QSize(w, h), QSize(W, H));
    const std::vector<int16_t> raw = frameRaw(5);
    ASSERT_EQ(back.GetRawLength(), int(raw.size() * 2));
    EXPECT_EQ(std::memcmp(back.GetRawData(), raw.data(), raw.size() * 2), 0);
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), path});
    ASSERT_TRUE(djpeg.waitForFinished(30000)) << "not within 30 s";
    EXPECT_EQ(djpeg.exitCode(), 0);
    EXPECT_TRUE(djpeg.readAllStandardOutput().startsWith("P6\n64 48\n"));
    LibraryDirs.clear();
    LastSaveAsFolder.clear();
}

// A sequence of some 220 MB, one large frame repeated, with items in frame 0.
QString writeLargeSequence(const QString &path, int frames)
{
    constexpr int LW = 384, LH = 288;
    JpgPlusImg picture;
    PictureFixture::fill(picture, LW, LH, PictureFixture::rampFrame(LW, LH, 20.0f, 40.0f),
                         PictureFixture::calibrationBlock());
    MT_IMG_INFO info = picture.GetImageParams();
    info.stResolution[RESOLUTION_TYPE_DIGITAL].x = decltype(info.stResolution[0].x)(LW);
    info.stResolution[RESOLUTION_TYPE_DIGITAL].y = decltype(info.stResolution[0].y)(LH);
    picture.SetImageParams(info);
    int length = 0;
    const uint8_t *bytes = picture.BuildMeasureBlock(&length, nullptr);
    const QByteArray plain(reinterpret_cast<const char *>(bytes), length);
    picture.SetMtObjects({PictureFixture::spot(0, 100, 120)}, {}, {PictureFixture::box(0, 5, 6, 300, 250)});
    bytes = picture.BuildMeasureBlock(&length, nullptr);
    std::vector<QByteArray> blocks(size_t(frames), plain);
    blocks[0] = QByteArray(reinterpret_cast<const char *>(bytes), length);
    EXPECT_TRUE(SeqTestFiles::writeFile(path, SeqTestFiles::sequence(SeqTestFiles::header(frames), blocks)));
    return path;
}

// Saving a large sequence leaves the GUI thread running, also when the editor is closed and
// deleted while the rewrite runs; the file then written is the synchronous writer's, byte for
// byte, and no temporary file stays behind.
TEST(EditorPlayback, SavingALargeSequenceKeepsTheGuiRunningAndWritesWhatTheWriterWrites)
{
    struct Case
    {
        const char *name;
        bool closeDuringWrite;
    };
    const Case cases[] = {{"editor stays open", false}, {"editor closed and deleted during the write", true}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = writeLargeSequence(dir.filePath(QStringLiteral("large.seq")), 1000);
        const QByteArray before = SeqTestFiles::readFile(path);
        auto *dialog = new WidgetEditImage;
        dialog->SetFileModeBySuffix(path);
        dialog->SetFileList({path}, 0);
        dialog->show();
        ASSERT_EQ(dialog->scene()->spots().size(), 1) << c.name;
        QTest::qWait(0);
        // What the save hands to the writer: the items as measured now, on the unturned frame.
        PointInfoList points;
        LineInfoList lines;
        RectInfoList rects;
        dialog->scene()->GatherMtObjects(points, lines, rects);
        JpgPlusImg items;
        items.SetMtObjects(points, lines, rects);

        EventLoopHeartbeat heartbeat(10);
        dialog->form()->_btnSave->click();
        EXPECT_TRUE(dialog->isSaving()) << c.name;
        if (c.closeDuringWrite) {
            dialog->form()->_btnClose->click(); // closing is taken during the write
            EXPECT_FALSE(dialog->isVisible()) << c.name;
            delete dialog;
            heartbeat.run(300);
            EXPECT_LE(heartbeat.largestGapMs(), kGuiStallBoundMs) << c.name << ": the GUI thread stalled";
            // The rewrite goes on without the editor; the test thread waits here for its end.
            AbandonedWorkers::joinAll();
            QCoreApplication::processEvents();
        } else {
            ASSERT_TRUE(saveEnds(*dialog)) << c.name << ": the rewrite did not end within " << kSaveBoundMs << " ms";
            EXPECT_TRUE(dialog->isSaved()) << c.name;
            EXPECT_EQ(dialog->scene()->GetImageItem()->seqFrameCount(), 1000) << c.name;
            heartbeat.run(50);
            EXPECT_LE(heartbeat.largestGapMs(), kGuiStallBoundMs) << c.name << ": the GUI thread stalled";
            delete dialog;
        }

        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp"))) << c.name;
        const QByteArray after = SeqTestFiles::readFile(path);
        ASSERT_EQ(after.size(), before.size()) << c.name;
        // The synchronous writer over the original, with the same items.
        const QString reference = dir.filePath(QStringLiteral("reference.seq"));
        ASSERT_TRUE(SeqTestFiles::writeFile(reference, before));
        SeqVideoMap writer;
        ASSERT_TRUE(writer.OpenSeqFile(reference)) << c.name;
        ASSERT_TRUE(writer.WriteSeqFile(reference, &items)) << c.name;
        const QByteArray expected = SeqTestFiles::readFile(reference);
        qint64 differs = -1;
        for (qint64 i = 0; i < std::min(expected.size(), after.size()) && differs < 0; ++i)
            if (expected[int(i)] != after[int(i)])
                differs = i;
        EXPECT_TRUE(expected == after) << c.name << ": the files differ from byte " << differs << " (sizes "
                                       << expected.size() << ", " << after.size() << ")";
    }
}

} // namespace
