// The overlay dialog: relayed scene signals, enter and leave, the record pair, resizes.
#include "OverlayFakes.h"
#include "ui_WidgetOnlinePreview_GraphicsView.h"

#include <QPushButton>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Dlg = WidgetOnlinePreview_GraphicsView;
using Scene = QGraphicsSceneDraw;

// One row per relayed signal: emit it on the scene, expect it once on the dialog with the
// same arguments.
struct RelayCase
{
    // Passed to SCOPED_TRACE in the loop, so a failure names its row.
    const char *name;
    std::function<void(Scene *)> emitOnScene;
    // The function returns a spy made with new, and the caller owns it; the loop below puts it in
    // a unique_ptr at once.
    std::function<QSignalSpy *(Dlg *)> spyOnDialog;
    QVariantList args;
};

// Each signal has its own member pointer type, so the rows could not share one vector with the
// pointers as they are. Capturing the pointer in a std::function hides that type, and it also
// delays making the spy until a dialog exists.
template <typename Signal>
std::function<QSignalSpy *(Dlg *)> spy(Signal s)
{
    return [s](Dlg *d) { return new QSignalSpy(d, s); };
}

TEST(OverlayDialog, RelaysTheSceneSignals)
{
    // Four rows (InfraredVideoSetting, saveMtConfig, InfraredImageSetting, IrImageConfig) call a
    // slot of the scene instead of emitting, so they also cover the step from that slot to the
    // dialog's signal.
    const std::vector<RelayCase> cases = {
        {"ResetDrawMode", [](Scene *s) { emit s->signal_ResetDrawMode(); }, spy(&Dlg::signal_ResetDrawMode), {}},
        {"AlarmPoint", [](Scene *s) { emit s->signal_AlarmPoint(1, 2, 3.5f, 4.5f); }, spy(&Dlg::signal_AlarmPoint),
         {1, 2, 3.5f, 4.5f}},
        {"AlarmLine", [](Scene *s) { emit s->signal_AlarmLine(1, 2, 3.5f, 4.5f); }, spy(&Dlg::signal_AlarmLine),
         {1, 2, 3.5f, 4.5f}},
        {"AlarmRect", [](Scene *s) { emit s->signal_AlarmRect(1, 2, 3.5f, 4.5f); }, spy(&Dlg::signal_AlarmRect),
         {1, 2, 3.5f, 4.5f}},
        {"LocalParams_Point", [](Scene *s) { emit s->signal_LocalParams_Point(1, 950, 20.5f, 30); },
         spy(&Dlg::signal_LocalParams_Point), {1, 950, 20.5f, 30}},
        {"LocalParams_Line", [](Scene *s) { emit s->signal_LocalParams_Line(1, 950, 20.5f, 30); },
         spy(&Dlg::signal_LocalParams_Line), {1, 950, 20.5f, 30}},
        {"LocalParams_Rect", [](Scene *s) { emit s->signal_LocalParams_Rect(1, 950, 20.5f, 30); },
         spy(&Dlg::signal_LocalParams_Rect), {1, 950, 20.5f, 30}},
        {"CaptureImage", [](Scene *s) { emit s->signal_CaptureImage(); }, spy(&Dlg::signal_CaptureImage), {}},
        {"InfraredVideoSetting", [](Scene *s) { s->slot_InfraredVideoSetting(); }, spy(&Dlg::signal_InfraredVideoSetting),
         {}},
        {"saveMtConfig", [](Scene *s) { s->slot_SaveMtConfig(); }, spy(&Dlg::signal_saveMtConfig), {}},
        {"InfraredImageSetting", [](Scene *s) { s->slot_infraredImageSetting(); },
         spy(&Dlg::signal_InfraredImageSetting), {}},
        {"IrImageConfig", [](Scene *s) { s->slot_IrImageConfig(); }, spy(&Dlg::signal_IrImageConfig), {}},
        {"Event", [](Scene *s) { emit s->signal_Event(); }, spy(&Dlg::signal_Event), {}},
        {"MtAlarm", [](Scene *s) { emit s->signal_MtAlarm(); }, spy(&Dlg::signal_MtAlarm), {}},
        {"GotoWebPage", [](Scene *s) { emit s->signal_GotoWebPage(); }, spy(&Dlg::signal_GotoWebPage), {}},
        {"GoToSdCard", [](Scene *s) { emit s->signal_GoToSdCard(); }, spy(&Dlg::signal_GoToSdCard), {}},
        {"ExitFullScreen", [](Scene *s) { emit s->signal_ExitFullScreen(); }, spy(&Dlg::signal_ExitFullScreen), {}},
        {"StartRecordVideo", [](Scene *s) { emit s->signal_StartRecordVideo(); }, spy(&Dlg::signal_StartRecordVideo),
         {}},
        {"StopRecordVideo", [](Scene *s) { emit s->signal_StopRecordVideo(); }, spy(&Dlg::signal_StopRecordVideo), {}},
        {"StartRecordAlarmVideo", [](Scene *s) { emit s->signal_StartRecordAlarmVideo(2, 7); },
         spy(&Dlg::signal_StartRecordAlarmVideo), {2, 7}},
        {"AdditionalTasks", [](Scene *s) { emit s->signal_AdditionalTasks(); }, spy(&Dlg::signal_AdditionalTasks), {}},
    };
    // Pins the size of the table: adding or dropping a relay row means changing this number too.
    EXPECT_EQ(cases.size(), 21u);
    Dlg dlg;
    // One dialog serves all rows, but the spy is new for each, so a count of 1 belongs to the
    // current row alone.
    for (const RelayCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QSignalSpy> s(c.spyOnDialog(&dlg));
        c.emitOnScene(dlg.scene());
        // Has to be an ASSERT: with no emission recorded, at(0) below would read past the end of
        // an empty list.
        ASSERT_EQ(s->count(), 1);
        ASSERT_EQ(s->at(0).size(), c.args.size());
        // Arguments are compared as text, so the numeric type held in the QVariant does not
        // matter: an int 30 in a row equals a float 30 from the signal, as both read "30".
        for (int i = 0; i < c.args.size(); ++i)
            EXPECT_EQ(s->at(0).at(i).toString(), c.args.at(i).toString());
    }
}

TEST(OverlayDialog, EnterShowsTheButtonsAndLeaveHidesThemAndTheDialog)
{
    OverlayFixture f;
    auto *ui = f.dlg.form();
    QSignalSpy update(&f.dlg, &Dlg::signal_UpdateTempData);
    // isHidden() reads the button's own hidden flag. isVisible() would also be false while a
    // parent is not shown, and so would not tell the buttons' state from the dialog's.
    EXPECT_TRUE(ui->_btnScreenShots->isHidden() && ui->_btnCloseVideo->isHidden() && ui->_btnRecording->isHidden());
    QEvent enter(QEvent::Enter);
    // sendEvent() delivers before it returns, so the results can be checked straight away without
    // running an event loop.
    QApplication::sendEvent(&f.dlg, &enter);
    EXPECT_TRUE(f.dlg.mouseInside);
    EXPECT_FALSE(ui->_btnScreenShots->isHidden());
    EXPECT_FALSE(ui->_btnCloseVideo->isHidden());
    EXPECT_FALSE(ui->_btnRecording->isHidden());
    // Entering brings up only one of the record pair; nothing is being recorded, so the stop
    // button stays away.
    EXPECT_TRUE(ui->_btnStopRecording->isHidden());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.dlg, &leave);
    EXPECT_FALSE(f.dlg.mouseInside);
    EXPECT_TRUE(ui->_btnScreenShots->isHidden() && ui->_btnCloseVideo->isHidden() && ui->_btnRecording->isHidden());
    EXPECT_TRUE(f.dlg.isHidden());
    EXPECT_EQ(update.count(), 1);
    // Leaving also makes a probe call on the container, with position (0, 0) and the probe
    // switched off.
    EXPECT_EQ(f.container.probe, QPoint(0, 0));
    EXPECT_FALSE(f.container.probeEnabled);

    Dlg alone; // no controller: the same, without a probe call
    QSignalSpy update2(&alone, &Dlg::signal_UpdateTempData);
    QApplication::sendEvent(&alone, &leave);
    EXPECT_EQ(update2.count(), 1);
}

TEST(OverlayDialog, RecordPairFollowsTheRecordingState)
{
    struct Case
    {
        bool inside, recording, recordShown, stopShown;
    };
    // The whole truth table: stop is shown exactly while recording, wherever the pointer is, and
    // record only when the pointer is inside and nothing is recorded.
    const Case cases[] = {{true, true, false, true}, {true, false, true, false}, {false, true, false, true},
                          {false, false, false, false}};
    for (const Case &c : cases) {
        Dlg dlg;
        // The flag is set directly, without an Enter event, so the button states checked below
        // come from setRecordingState() alone.
        dlg.mouseInside = c.inside;
        dlg.setRecordingState(c.recording);
        EXPECT_EQ(!dlg.form()->_btnRecording->isHidden(), c.recordShown);
        EXPECT_EQ(!dlg.form()->_btnStopRecording->isHidden(), c.stopShown);
    }
    // Record pressed, then the pointer leaves: the stop button stays until recording ends.
    OverlayFixture f;
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&f.dlg, &enter);
    // SignalRecording is overloaded, so its plain address would be ambiguous; QOverload<> picks
    // the version without arguments.
    QSignalSpy rec(&f.dlg, QOverload<>::of(&Dlg::SignalRecording));
    f.dlg.form()->_btnRecording->click();
    EXPECT_EQ(rec.count(), 1);
    // The test has not called setRecordingState(true) itself, so the click must have led to the
    // recording state that keeps the stop button up here.
    QApplication::sendEvent(&f.dlg, &leave);
    EXPECT_FALSE(f.dlg.form()->_btnStopRecording->isHidden());
    // The pointer is already outside, so this is the {false, false} row of the table: both buttons
    // go.
    f.dlg.setRecordingState(false);
    EXPECT_TRUE(f.dlg.form()->_btnStopRecording->isHidden());
    EXPECT_TRUE(f.dlg.form()->_btnRecording->isHidden());
}

TEST(OverlayDialog, ButtonsAndTexts)
{
    Dlg dlg;
    QSignalSpy close(&dlg, &Dlg::signal_closeVideo);
    QSignalSpy warn(&dlg, &Dlg::signal_Switch_HaiKang_Warning);
    QSignalSpy motion(&dlg, &Dlg::SignalMotionDetection);
    dlg.form()->_btnCloseVideo->click();
    dlg.form()->_btnOpenHaikangWarning->click();
    dlg.form()->_btnCloseHaikangWarning->click();
    // The button works as a toggle: the first click reports true, the second false.
    dlg.form()->_btnMotionDetection->click();
    dlg.form()->_btnMotionDetection->click();
    EXPECT_EQ(close.count(), 1);
    ASSERT_EQ(warn.count(), 2);
    EXPECT_TRUE(warn.at(0).at(0).toBool());
    EXPECT_FALSE(warn.at(1).at(0).toBool());
    ASSERT_EQ(motion.count(), 2);
    EXPECT_TRUE(motion.at(0).at(0).toBool());
    EXPECT_FALSE(motion.at(1).at(0).toBool());
    dlg.setFps(25);
    EXPECT_EQ(dlg.form()->_labelFPS->text(), QStringLiteral("25 fps"));
    dlg.setRawFps(12.5f);
    EXPECT_EQ(dlg.form()->_labelRawFPS->text(), QStringLiteral("12.5 fps"));
    Dlg::setDrawMode(DrawBox);
    EXPECT_EQ(QGraphicsSceneDraw::DrawTool, DrawBox);
    // DrawTool is static and outlives this dialog, so DrawBox would carry over into tests that run
    // later in the same process.
    Dlg::setDrawMode(DrawHand);
}

TEST(OverlayDialog, SmallResizeLeavesTheButtonsWhereTheyWere)
{
    OverlayFixture f(400, 300);
    // At a width of 400 the button sits 30 pixels in from the right edge: 400 - 30 = 370.
    EXPECT_EQ(f.dlg.form()->_btnCloseVideo->pos(), QPoint(370, 6));
    // Narrower than that 30 pixel offset, which would put the button at 20 - 30 = -10.
    f.dlg.resize(20, 200);
    // Waits for the scene to take over the new width; the checks below mean nothing before that.
    ASSERT_TRUE(waitUntil([&] { return f.scene()->viewWidth == 20; }));
    EXPECT_EQ(f.dlg.form()->_btnCloseVideo->pos(), QPoint(370, 6));
    // Only the buttons keep their place; the scene and the view still follow the small size.
    EXPECT_EQ(f.scene()->sceneRect(), QRectF(0, 0, 20, 200));
    EXPECT_EQ(f.dlg.graphicsView()->size(), QSize(20, 200));
}

TEST(OverlayDialog, LeftPressAndDoubleClickReachTheGrid)
{
    Dlg dlg;
    QSignalSpy click(&dlg, &Dlg::SpecialMouseClick);
    QSignalSpy dbl(&dlg, &Dlg::SpecialMouseDoubleClick);
    QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(&dlg, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // One from the left press and one from the double click; the right press adds nothing.
    EXPECT_EQ(click.count(), 2); // the double click carries a press too
    EXPECT_EQ(dbl.count(), 1);
}

TEST(OverlayDialog, StaysHiddenWhileTheLivePageIsNotVisible)
{
    bool pageVisible = false;
    OverlayShell shell;
    // Captured by reference, so the callback sees the later change. The flag is declared before
    // the dialog and therefore outlives it.
    shell.livePageVisible = [&pageVisible] { return pageVisible; };
    Dlg dlg;
    dlg.setShell(shell);
    dlg.show();
    EXPECT_TRUE(dlg.isHidden());
    pageVisible = true;
    // The callback is asked again on this call, so an earlier refusal does not stick.
    dlg.show();
    EXPECT_FALSE(dlg.isHidden());
}

// The main window the overlay sits in: records the keys that reach it.
class KeyRecordingWindow : public QWidget
{
public:
    QList<int> keys;

protected:
    // The base class is not called and the event stays accepted, so a key that arrives here is
    // recorded and goes no further.
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

// A key goes to the main window's shortcut handling first, then to the dialog: Escape still
// closes the overlay, and a key the shortcuts took does not reach the main window again on
// its way up; the others do, as without a shell.
TEST(OverlayDialog, KeysGoToTheMainWindowsShortcutsOnce)
{
    struct Case
    {
        const char *name;
        bool shell;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool shortcutTakes;
        bool reachesWindow, overlayCloses;
    };
    // Escape closes the overlay in both of its rows, whether or not the shortcuts took it. Ctrl+1
    // is offered to the shortcuts, declined, and so travels up to the window.
    const Case cases[] = {
        {"Escape, a shortcut", true, Qt::Key_Escape, Qt::NoModifier, true, false, true},
        {"Ctrl+M, a shortcut", true, Qt::Key_M, Qt::ControlModifier, true, false, false},
        {"Ctrl+1, not one", true, Qt::Key_1, Qt::ControlModifier, false, true, false},
        {"Escape without a shell", false, Qt::Key_Escape, Qt::NoModifier, false, false, true},
        {"Ctrl+M without a shell", false, Qt::Key_M, Qt::ControlModifier, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyRecordingWindow window;
        // The window is the parent and deletes the dialog at the end of each round, so there is no
        // delete here.
        auto *dlg = new Dlg(&window);
        QList<int> shortcuts;
        if (c.shell) {
            OverlayShell shell;
            shell.shortcutKey = [&shortcuts, &c](QKeyEvent *event) {
                shortcuts << event->key();
                return c.shortcutTakes;
            };
            dlg->setShell(shell);
        }
        window.resize(400, 300);
        window.show();
        dlg->show();
        QTest::keyClick(dlg, c.key, c.modifiers);
        // Counts the case's own key instead of the list's length: for Ctrl+M the list also holds
        // Key_Control.
        EXPECT_EQ(shortcuts.count(c.key), c.shell ? 1 : 0); // the modifier keys come too
        EXPECT_EQ(window.keys.contains(c.key), c.reachesWindow);
        EXPECT_EQ(dlg->isHidden(), c.overlayCloses);
    }
}

// A right press activates the main window; a left press does not.
TEST(OverlayDialog, ARightPressActivatesTheMainWindow)
{
    int activations = 0;
    OverlayShell shell;
    shell.activateMainWindow = [&activations] { ++activations; };
    Dlg dlg;
    dlg.setShell(shell);
    // The left press comes first, while the counter is still 0, so an activation caused by it
    // could not be mistaken for the right one's.
    QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(activations, 0);
    QTest::mousePress(&dlg, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(activations, 1);
}

} // namespace

namespace {

// Share of pixels in the middle third of the image whose colour is mainly red.
double redShare(const QImage &img)
{
    int red = 0, all = 0;
    // For a 30 x 24 image this covers x 10 to 19 and y 8 to 15, 80 pixels in all; 20 red ones give
    // 0.25.
    for (int y = img.height() / 3; y < 2 * img.height() / 3; ++y)
        for (int x = img.width() / 3; x < 2 * img.width() / 3; ++x, ++all) {
            const QColor c = img.pixelColor(x, y);
            // The comparison adds 0 or 1. The limits on green and blue keep white and light grey
            // out, although their red part is high as well.
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    // An image too small to have a middle third yields 0 instead of a division by zero.
    return all ? double(red) / all : 0.0;
}

} // namespace

// The four tool buttons show drawn pictures, one per state, instead of text.
TEST(OverlayDialog, ToolButtonsShowAPicturePerState)
{
    Dlg dlg;
    auto *ui = dlg.form();
    const struct
    {
        const char *name;
        QPushButton *button;
        bool red;
    } buttons[] = {{"snapshot", ui->_btnScreenShots, false},
                   {"record", ui->_btnRecording, true},
                   {"stop", ui->_btnStopRecording, false},
                   {"close", ui->_btnCloseVideo, false}};
    QList<QImage> normals;
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_TRUE(b.button->text().isEmpty());
        // The dialog itself is never shown; grab() renders the widget into a pixmap without
        // needing it on screen.
        b.button->show();
        const QImage normal = b.button->grab().toImage();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(b.button, &enter);
        const QImage hover = b.button->grab().toImage();
        // setDown() changes the look without emitting clicked(), so no button action runs. The
        // Enter event is still in force, so this is the pressed look under the pointer.
        b.button->setDown(true);
        const QImage pressed = b.button->grab().toImage();
        b.button->setDown(false);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b.button, &leave);
        // Back to the first picture once released and left: neither state may leave a trace.
        EXPECT_EQ(b.button->grab().toImage(), normal);
        EXPECT_NE(normal, hover);
        EXPECT_NE(normal, pressed);
        EXPECT_NE(hover, pressed);
        EXPECT_EQ(redShare(normal) > 0.2, b.red) << redShare(normal);
        // Not an empty plate: the glyph puts light pixels in the middle.
        int light = 0;
        // Looks at the middle half in each direction. The test on red is needed for the record
        // glyph: pure red has a qGray of only 87, well below 150.
        for (int y = normal.height() / 4; y < 3 * normal.height() / 4; ++y)
            for (int x = normal.width() / 4; x < 3 * normal.width() / 4; ++x)
                light += qGray(normal.pixel(x, y)) > 150 || normal.pixelColor(x, y).red() > 180;
        EXPECT_GT(light, 4);
        // Compares with the buttons already done, so after four rounds each pair has been checked
        // once.
        for (const QImage &other : normals)
            EXPECT_NE(other, normal); // every button has its own picture
        normals << normal;
    }
}
