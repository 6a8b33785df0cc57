// The event dialog against the camera simulator: a camera record fills its pages, its
// buttons, boxes and slider reach the camera through the decoder's slots in order, and
// without a picture size nothing is applied.
#include "CommandChannelSource.h"
#include "DecoderEventSettings.h"
#include "DialogEvent.h"
#include "EventRecordBytes.h"
#include "ProgramSettings.h"
#include "RequestTable.h"
#include "RtpDecodeh264.h"
#include "DecoderSession.h"
#include "WaitUntil.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace RequestTable;
using namespace EventRecordBytes;

namespace {

struct Session : CommandChannelSource
{
    HaiSiTcpThead *channel = nullptr;
    HaiSiTcpThead *GetHaiSiTcpThead() override { return channel; }
};

template <class T>
T *child(DialogEvent &d, const char *name)
{
    T *w = d.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Two lines, three invasion polygons, one motion polygon, markers and events on, sensitivity 3.
QByteArray cameraRecord(bool global)
{
    QByteArray b = emptyRecord();
    putArea(b, 4, 0, true, 3, 4, {QPoint(10, 10), QPoint(100, 10), QPoint(100, 100), QPoint(10, 100)});
    putArea(b, 196, 0, true, 3, 3, {QPoint(20, 20), QPoint(60, 20), QPoint(40, 70)});
    putArea(b, 196, 2, true, 3, 3, {QPoint(200, 20), QPoint(260, 20), QPoint(240, 70)});
    putArea(b, 196, 4, true, 3, 4, {QPoint(20, 200), QPoint(90, 200), QPoint(90, 260), QPoint(20, 260)});
    putArea(b, 388, 1, true, 3, 2, {QPoint(30, 150), QPoint(350, 150)});
    putArea(b, 388, 3, true, 3, 2, {QPoint(190, 10), QPoint(190, 280)});
    b[584] = char(global ? 1 : 0);  // globalMotionDetection
    b[585] = 1;                     // u8EventEnableF
    b[586] = 1;                     // u8GDisplayF
    b[587] = 3;                     // sensitivity
    return b;
}

// The dialog bound to the decoder's event settings exactly as the decoder binds it.
struct Bound
{
    DialogEvent dialog;
    DecoderEventSettings settings;
    Session session;
    QByteArray record;

    explicit Bound(HaiSiTcpThead *channel)
    {
        session.channel = channel;
        settings.SetSession(&session);
        settings.SetEventDialog(&dialog);
        dialog.SetEventIniSource([this] { return record; });
        QObject::connect(&dialog, &DialogEvent::signal_EnableEvent, &settings, &DecoderEventSettings::slot_EnableEvent);
        QObject::connect(&dialog, &DialogEvent::signal_SaveMotionDetection_Poly, &settings,
                         &DecoderEventSettings::slot_SaveMotionDetection_Poly);
        QObject::connect(&dialog, &DialogEvent::signal_SaveCrossBorder, &settings,
                         &DecoderEventSettings::slot_SaveCrossBorder);
        QObject::connect(&dialog, &DialogEvent::signal_SaveRegionalInvasion, &settings,
                         &DecoderEventSettings::slot_SaveRegionalInvasion);
        QObject::connect(&dialog, &DialogEvent::signal_SaveToFlash, &settings,
                         &DecoderEventSettings::slot_SaveEventToFlash);
        QObject::connect(&dialog, &DialogEvent::signal_ShowAllMarkers, &settings,
                         &DecoderEventSettings::slot_ShowAllMarkers);
        QObject::connect(&dialog, &DialogEvent::signal_EnableGlobalPolyMotionDetection, &settings,
                         &DecoderEventSettings::slot_EnableGlobalPolyMotionDetection);
        QObject::connect(&dialog, &DialogEvent::signal_SetEventSensitivity, &settings,
                         &DecoderEventSettings::slot_SetEventSensitivity);
    }
};

TEST(DialogEvent, RowsShowTheirPagesAndNoneTheGrid)
{
    DialogEvent d;
    auto *list = child<QListWidget>(d, "_listWidget");
    auto *stack = child<QStackedWidget>(d, "_stackedWidget");
    ASSERT_TRUE(list && stack);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(d.CurrentRow(), 0);
    EXPECT_EQ(stack->currentIndex(), 3);
    const int pageOfRow[][2] = {{1, 1}, {2, 2}, {0, 3}, {7, 3}};
    for (const auto &r : pageOfRow) {
        if (r[0] < list->count())
            list->setCurrentRow(r[0]);
        else
            d.on__listWidget_currentRowChanged(r[0]);
        EXPECT_EQ(stack->currentIndex(), r[1]) << "row " << r[0];
    }
}

TEST(DialogEvent, VoiceAlarmBoxesSetTheSwitchForEveryCamera)
{
    SoundAlarmMotionDetection_Poly = SoundAlarmCrossBorderAlarm = SoundAlarmRegionalInvasion = false;
    DialogEvent first;
    const char *const boxes[] = {"_checkBoxSoundAlarmMotionDetection_Poly", "_checkBoxSoundAlarmCrossBorderAlarm",
                                 "_checkBoxSoundAlarmRegionalInvasion"};
    for (const char *name : boxes) {
        auto *box = child<QCheckBox>(first, name);
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isChecked()) << name;
    }
    child<QCheckBox>(first, boxes[0])->click();
    child<QCheckBox>(first, boxes[2])->click();
    EXPECT_TRUE(SoundAlarmMotionDetection_Poly);
    EXPECT_FALSE(SoundAlarmCrossBorderAlarm);
    EXPECT_TRUE(SoundAlarmRegionalInvasion);
    DialogEvent second;
    EXPECT_TRUE(child<QCheckBox>(second, boxes[0])->isChecked());
    EXPECT_FALSE(child<QCheckBox>(second, boxes[1])->isChecked());
    EXPECT_TRUE(child<QCheckBox>(second, boxes[2])->isChecked());
    SoundAlarmMotionDetection_Poly = SoundAlarmRegionalInvasion = false;
}

TEST(DialogEvent, EmbeddedHasNoTitleStrip)
{
    QWidget stack;
    DialogEvent *page = DialogEvent::MakeEventSettingsPage(&stack, nullptr, nullptr);
    EXPECT_EQ(page->parentWidget(), &stack);
    EXPECT_FALSE(page->isWindow());
    stack.show();
    page->show();
    EXPECT_FALSE(child<QWidget>(*page, "_widgetTitle")->isVisible());
    EXPECT_TRUE(child<QWidget>(*page, "_widgetStatusBar")->isVisible());
}

TEST(DialogEventToCamera, RecordFillsThePagesAndControlsReachTheCameraInOrder)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    Bound b(&f.channel);
    DialogEvent &d = b.dialog;
    d.SetVideoSize(384, 288);
    QSignalSpy sensitivitySpy(&d, &DialogEvent::signal_SetEventSensitivity);
    auto *global = child<QCheckBox>(d, "_checkBoxEnableGlobalMotionDetection");
    auto *local = child<QGroupBox>(d, "_groupBoxLocal");
    auto *slider = child<QSlider>(d, "_horizontalSliderSensitivity");
    auto *value = child<QLabel>(d, "_labelSensitivityValue");
    ASSERT_TRUE(global && local && slider && value);

    // Loading shows the record and sends nothing back.
    b.record = cameraRecord(false);
    EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &) { d.slot_EventIni(); }), QStringList());
    EXPECT_EQ(d.LineScene()->CountLines(), 2);
    EXPECT_EQ(d.InvasionScene()->CountPolygons(), 3);
    EXPECT_EQ(d.MotionScene()->CountPolygons(), 1);
    EXPECT_TRUE(child<QCheckBox>(d, "_checkBoxShowMarkers")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "_checkBoxOpenAllEvent")->isChecked());
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(value->text(), "3");
    EXPECT_EQ(sensitivitySpy.count(), 0);
    EXPECT_FALSE(global->isChecked());
    EXPECT_TRUE(local->isEnabled());
    // The areas come back where the camera has them.
    const QVector<EventAreaDraw> lines = d.GetCrossBorderLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[1].inUse && lines[3].inUse);
    EXPECT_FALSE(lines[0].inUse);

    // Full-screen motion detection: no motion polygon, the local group off; a later record
    // with it clear restores both.
    b.record = cameraRecord(true);
    EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &) { d.slot_EventIni(); }), QStringList());
    EXPECT_TRUE(global->isChecked());
    EXPECT_FALSE(local->isEnabled());
    EXPECT_EQ(d.MotionScene()->CountPolygons(), 0);
    EXPECT_EQ(d.InvasionScene()->CountPolygons(), 3);
    b.record = cameraRecord(false);
    d.slot_EventIni();
    EXPECT_FALSE(global->isChecked());
    EXPECT_TRUE(local->isEnabled());
    EXPECT_EQ(d.MotionScene()->CountPolygons(), 1);

    // The three Apply buttons: blocks of kinds 1, 2, 0 with the slider's sensitivity.
    const QStringList applied = f.framesOf([&](HaiSiTcpThead &) {
        child<QPushButton>(d, "_btnSave_PolyMotionDetection")->click();
        child<QPushButton>(d, "_btnRegionalInvasion")->click();
        child<QPushButton>(d, "_btnSaveCrossBorder")->click();
    });
    ASSERT_EQ(applied.size(), 3) << applied.join(' ').toStdString();
    const char *const kinds[] = {"01", "02", "00"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(applied[i].startsWith(QStringLiteral("2749:") + kinds[i] + QStringLiteral("010103")))
            << applied[i].toStdString();
        EXPECT_EQ(applied[i].size(), 5 + 2 * 192);
    }

    // The loaded areas go back to the camera as it had them.
    EXPECT_TRUE(applied[0].contains("040000000a000a0064000a00640064000a006400"));
    EXPECT_TRUE(applied[2].contains("020000001e0096005e019600"));
    EXPECT_TRUE(applied[2].contains("02000000be000a00be001801"));

    // Switches, Save, and the slider stepped from 0 to 5.
    const QStringList switches = f.framesOf([&](HaiSiTcpThead &) {
        child<QCheckBox>(d, "_checkBoxShowMarkers")->click();  // now off
        child<QCheckBox>(d, "_checkBoxOpenAllEvent")->click(); // now off
        global->click();                                       // now on
        child<QPushButton>(d, "_btnSaveToFlash")->click();
        {
            const QSignalBlocker quiet(slider);
            slider->setValue(0);
        }
        for (int v = 1; v <= 5; ++v)
            slider->setValue(v);
    });
    EXPECT_EQ(switches, QStringList({frame(0x274d, "00000000"), frame(0x274a, "00000000"), frame(0x276f, "01000000"),
                                     frame(0x274b), frame(0x2772, "01000000"), frame(0x2772, "02000000"),
                                     frame(0x2772, "03000000"), frame(0x2772, "04000000"),
                                     frame(0x2772, "05000000")}));
    EXPECT_FALSE(local->isEnabled());
    f.stop();
}

TEST(DialogEventToCamera, WithoutAPictureSizeApplySendsNothingAndSaysWhy)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    Bound b(&f.channel);
    const char *const buttons[] = {"_btnSave_PolyMotionDetection", "_btnRegionalInvasion", "_btnSaveCrossBorder"};
    for (const char *name : buttons)
        EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &) { child<QPushButton>(b.dialog, name)->click(); }), QStringList())
            << name;
    EXPECT_TRUE(f.log.contains("no picture size known"));
    // A frame gives the size: Apply then sends.
    b.dialog.SetBackgroundImage(cv::Mat(288, 384, CV_8UC3, cv::Scalar(30, 30, 30)));
    EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &) { child<QPushButton>(b.dialog, buttons[2])->click(); }).size(), 1);
    f.stop();
}

TEST(DialogEventToCamera, RefreshAsksAndTheNamesGoAsTheirTable)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    Bound b(&f.channel);
    DialogEvent &d = b.dialog;
    // Without a channel neither button sends.
    EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &) {
        d.on__btnFresh_clicked();
        d.on__btnSaveNames_clicked();
    }), QStringList());
    d.SetCommandChannel(&b.session);
    EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &) { d.findChild<QPushButton *>("_btnFresh")->click(); }),
              QStringList({frame(0x274c)}));

    // A record with names fills the table but for the full-screen row; a name of 16 bytes
    // or more goes as an empty slot.
    QByteArray record = emptyRecord(true);
    const char *const names[16] = {"door", "gate", "", "", "", "global", "hall", "", "", "", "",
                                   "yard", "", "", "", "roof-north-side"};
    for (int i = 0; i < 16; ++i)
        record.replace(592 + 16 * i, int(qstrlen(names[i])), names[i]);
    b.record = record;
    d.slot_EventIniPlus();
    auto *table = d.findChild<QTableWidget *>("_tableWidgetNames");
    ASSERT_TRUE(table && table->item(0, 0) && table->item(11, 0));
    EXPECT_EQ(table->item(11, 0)->text(), "yard");
    EXPECT_EQ(table->item(5, 0), nullptr);
    table->item(11, 0)->setText("a-name-of-16-byt");
    QByteArray expected(256, '\0');
    for (int i : {0, 1, 6, 15})
        expected.replace(16 * i, int(qstrlen(names[i])), names[i]);
    EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &) { d.findChild<QPushButton *>("_btnSaveNames")->click(); }),
              QStringList({frame(0x2778, expected)}));
    f.stop();
}

// The session a window's decoder sees: its requests go to the simulator's channel, its
// notifier carries the stored-record signals.
class SessionNotifier : public QObject
{
    Q_OBJECT
signals:
    void signal_queue_EventIni();
    void signal_queue_EventIniPlus();
};

struct WindowSession : DecoderSession
{
    HaiSiTcpThead *channel = nullptr;
    SessionNotifier notifier;
    void GetImageSize(int *w, int *h) const override { *w = 384, *h = 288; }
    int GetVideoFrameRate() const override { return 25; }
    int GetRawDataFrameRate() const override { return 9; }
    QString GetCameraIp() const override { return "127.0.0.1"; }
    void RequestIntelligentAnalysis() override { channel->Send_GetIntelligentAnalysis(); }
    bool IsCommandChannelRunning() const override { return true; }
    HaiSiTcpThead *GetHaiSiTcpThead() override { return channel; }
    void ConnectEventDialog(EventDialogView *dialog) override
    {
        QObject::connect(&notifier, &SessionNotifier::signal_queue_EventIni, dialog->SignalSource(),
                         [dialog] { dialog->EventIni(); }, Qt::QueuedConnection);
        QObject::connect(&notifier, &SessionNotifier::signal_queue_EventIniPlus, dialog->SignalSource(),
                         [dialog] { dialog->EventIniPlus(); }, Qt::QueuedConnection);
    }
};

TestWait::Outcome processUntil(const std::function<bool()> &done)
{
    return TestWait::withEventLoop(done, 20000);
}

TEST(DialogEventToCamera, WindowDecoderOpensItAndCarriesItsSignals)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    WindowSession session;
    session.channel = &f.channel;
    RtpDecodeh264 decoder;
    decoder.SetPyranoThread(&session);
    decoder.ApplyFrameSize(384, 288);
    QPointer<DialogEvent> opened;
    QByteArray record = cameraRecord(false);
    decoder.SetEventDialogFactory([&]() -> std::unique_ptr<EventDialogView> {
        auto d = std::make_unique<DialogEvent>();
        d->SetEventIniSource([&] { return record; });
        opened = d.get();
        return d;
    });

    // Opening asks the camera once.
    EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &) { decoder.slot_ShowDlg_Event(); }), QStringList({frame(0x274c)}));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    // The camera's answer arrives queued and draws at the window's picture size.
    emit session.notifier.signal_queue_EventIni();
    ASSERT_TRUE(processUntil([&] { return opened->InvasionScene()->CountPolygons() == 3; }));
    EXPECT_EQ(opened->LineScene()->CountLines(), 2);
    EXPECT_EQ(decoder.GetEventDialog(), static_cast<EventAreaSource *>(opened.data()));
    // Apply and Save go through the decoder's slots.
    const QStringList sent = f.framesOf([&](HaiSiTcpThead &) {
        opened->findChild<QPushButton *>("_btnSaveCrossBorder")->click();
        opened->findChild<QPushButton *>("_btnSaveToFlash")->click();
    });
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].startsWith("2749:00010103"));
    EXPECT_EQ(sent[1], frame(0x274b));
    // Closing detaches it and lets it go.
    opened->findChild<QPushButton *>("_btnClose")->click();
    ASSERT_TRUE(processUntil([&] { return opened.isNull(); }));
    EXPECT_EQ(decoder.GetEventDialog(), nullptr);
    f.stop();
}

} // namespace

#include "test_dialog_event.moc"
