// The window's session reaches the real picture: display settings, face boxes, snapshots,
// the AVI recorder's overlay; and the session's and overlay's signals reach their receivers.
#include "DebugExeParams.h"
#include "EventDialogView.h"
#include "FaceCameraLoopback.h"
#include "HalvoCamera.h"
#include "LiveviewTestSupport.h"
#include "ProgramSettings.h"
#include "RecordThread.h"
#include "WindowSessionDecoder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace LiveviewTest;

namespace {

// Messages of the program while a test runs.
std::mutex g_logLock;
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    std::lock_guard<std::mutex> l(g_logLock);
    g_log << text;
}

bool logged(const QString &fragment)
{
    std::lock_guard<std::mutex> l(g_logLock);
    for (const QString &line : g_log)
        if (line.contains(fragment))
            return true;
    return false;
}

class WindowSessionWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = QStringList{defaultImgPath, defaultVideoPath, alarmCaptureDir};
        savedCapture = {int(AutoCapture), captureMode, AlarmCaptureTime, recordingMode, RecordDelayTime};
        alarmCaptureDir = dir.filePath("alarm") + "/";
        RecordDelayTime = 30;
        defaultImgPath = dir.filePath("pics") + "/";
        defaultVideoPath = dir.filePath("video") + "/";
        QDir().mkpath(defaultImgPath);
        QDir().mkpath(defaultVideoPath);
        controller.setVideoWindow(&window);
        controller.attachVideoTile();
        {
            std::lock_guard<std::mutex> l(g_logLock);
            g_log.clear();
        }
        previous = qInstallMessageHandler(captureLog);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        defaultImgPath = saved[0];
        defaultVideoPath = saved[1];
        alarmCaptureDir = saved[2];
        RecordDelayTime = savedCapture[4];
        AutoCapture = savedCapture[0] != 0;
        captureMode = savedCapture[1];
        AlarmCaptureTime = savedCapture[2];
        recordingMode = savedCapture[3];
    }

    QTemporaryDir dir;
    QStringList saved;
    std::vector<int> savedCapture;
    QtMessageHandler previous = nullptr;
    RecordingWindow window{0};
    WOP_Control_videoPlayerContainer controller;
};

TEST_F(WindowSessionWiring, DisplaySettingsOfTheSessionReachTheDecoder)
{
    PyranoThread &session = *controller.pyranoThread();
    RtpDecodeh264 &decoder = *controller.decoder();

    for (int palette : {0, 5, 11}) {
        session.SetColorRule(palette);
        EXPECT_EQ(decoder.GetPalette(), palette);
    }

    // AGC and lens act on the raw processor, which the first raw frame makes.
    decoder.OpenDecoder();
    decoder.SetRawStreamMode(true);
    std::vector<uint16_t> frame(384 * 288, 7000);
    QByteArray processed;
    ASSERT_TRUE(decoder.renderRawFrame(frame.data(), 384, 288, processed, false));
    struct
    {
        int imageMode;
        int agc;
    } rows[] = {{3, 3}, {1, 1}, {3, 3}}; // the processor reports the interface's codes
    for (const auto &r : rows) {
        session.SetImageMode(r.imageMode);
        EXPECT_EQ(decoder.GetAgcMode(), r.agc) << "image mode " << r.imageMode;
    }
    session.slot_ChangeLenCoff(100);
    EXPECT_TRUE(logged("Reruvere-VID SetLenCoff 2"));

    // New data-link parameters switch the play thread's frame sources off.
    decoder.SetExternalFrameMode(true);
    decoder.SetRawAgcMode(true);
    session.SetDataLinkParams(PlayerSettings{}, false);
    EXPECT_FALSE(decoder.IsExternalFrameMode());
    EXPECT_FALSE(decoder.IsRawAgcMode());
    decoder.CloseDecoder();
}

TEST_F(WindowSessionWiring, FaceBoxesSnapshotsAndRecorderOverlayUseTheWindowsObjects)
{
    RtpDecodeh264 &decoder = *controller.decoder();
    WindowSessionDecoder adapter(decoder, &controller.aviRecorder());
    ASSERT_EQ(adapter.GetOpenglWidget(), &window.tile);

    // Face boxes land on this window's tile.
    HalvoCamera face;
    face.SetVideoTile(static_cast<SessionDecoder *>(&adapter));
    const std::vector<uint8_t> report = FaceCameraLoopback::report({{960, 540, 192, 108}, {10, 10, 20, 20}});
    face.forwardReport(report.data(), report.size());
    EXPECT_EQ(window.tile.FaceRectCount(), 2);

    // A snapshot request writes the next picture to the given path.
    const QString path = dir.filePath("snap.jpg");
    adapter.RequestSnapshot(path);
    EXPECT_TRUE(decoder.IsSnapshotRequested());
    std::vector<uint8_t> i420(16 * 16 * 3 / 2, 128);
    decoder.HandleRecordAndSnapshot(i420.data(), 16, 16);
    EXPECT_TRUE(waitFor([&] { return QFileInfo(path).size() > 0; }, 30000));

    // Measured items go into the AVI recorder's frames, scaled to the video.
    RecordThread *record = controller.aviRecorder().recorder();
    ASSERT_NE(record, nullptr);
    record->SetVideoSize(640, 480);
    record->SetMeasureImageSize(320, 240);
    PointInfo spot;
    spot.index = 0;
    spot.colour = QColor(255, 0, 0);
    spot.spot.stPt = MtXY{100, 100};
    adapter.SetRecorderMarkers({spot}, {}, {});
    cv::Mat frame(480, 640, CV_8UC3, cv::Scalar(0, 0, 0));
    record->DrawOverlay(frame);
    const cv::Vec3b crossing = frame.at<cv::Vec3b>(200, 200);
    EXPECT_EQ(crossing[2], 255); // red in BGR
    EXPECT_EQ(frame.at<cv::Vec3b>(100, 400)[2], 0);

    // The recorder's state as the session's AutoRecord reads it.
    EXPECT_FALSE(adapter.IsAviRecording());
    decoder.SetRecordPath(dir.filePath("video/a.avi"));
    decoder.StartRecord();
    EXPECT_TRUE(adapter.IsAviRecording());
    decoder.StopRecord();
    EXPECT_TRUE(waitFor([&] { return !adapter.IsAviRecording(); }, 30000));
}

TEST_F(WindowSessionWiring, SessionSignalsReachTheWindow)
{
    PyranoThread &session = *controller.pyranoThread();
    session.SetDeviceAddress("10.20.30.40", 4321);

    QSignalSpy log(&controller, &WOP_Control_videoPlayerContainer::logMsg);
    emit session.logMsg("SpecialDebug 10004");
    ASSERT_TRUE(waitFor([&] { return log.count() == 1; }, 10000));
    EXPECT_EQ(log.at(0).at(0).toString(), "10.20.30.40");
    EXPECT_EQ(log.at(0).at(1).toString(), "SpecialDebug 10004");

    // The alarm's AutoRecord asks the window for an AVI recording of the given base name (the
    // recorder ends by itself here: no picture has given it a size).
    RecordThread *record = controller.aviRecorder().recorder();
    const QString base = dir.filePath("video/alarm-1");
    emit session.signal_requestStartRecording(1, base);
    ASSERT_TRUE(waitFor([&] { return record->FilePath() == base + ".avi"; }, 10000)) << record->FilePath().toStdString();
    controller.StopRecording();
    ASSERT_TRUE(waitFor([&] { return !controller.decoder()->IsRecording(); }, 30000));

    // An alarm recording of item (4, 0) goes to the camera's alarm folder.
    emit session.signal_StartRecordAlarmVideo(4, 0);
    ASSERT_TRUE(waitFor([&] { return controller.decoder()->IsAlarmKey(4, 0); }, 10000));
    EXPECT_TRUE(record->FilePath().startsWith(alarmCaptureDir + "10.20.30.40-")) << record->FilePath().toStdString();
    controller.StopRecording();
    ASSERT_TRUE(waitFor([&] { return !controller.decoder()->IsRecording(); }, 30000));
}

TEST_F(WindowSessionWiring, OverlaySignalsReachTheSession)
{
    PyranoThread &session = *controller.pyranoThread();
    WidgetOnlinePreview_GraphicsView &dialog = window.dialog;

    // A camera without command channel (kind 0): object alarms wait for the measurement loop.
    struct
    {
        void (WidgetOnlinePreview_GraphicsView::*signal)(int, int, float, float);
        PyranoThread::AlarmObject type;
    } rows[] = {{&WidgetOnlinePreview_GraphicsView::signal_AlarmPoint, PyranoThread::AlarmPointObject},
                {&WidgetOnlinePreview_GraphicsView::signal_AlarmLine, PyranoThread::AlarmLineObject},
                {&WidgetOnlinePreview_GraphicsView::signal_AlarmRect, PyranoThread::AlarmRectObject}};
    for (const auto &r : rows) {
        ASSERT_FALSE(session.isAlarmRequestPending(r.type));
        emit(dialog.*r.signal)(2, 1, 40.5f, 10.0f);
        PyranoThread::AlarmRequest request;
        ASSERT_TRUE(session.takeAlarmRequest(r.type, request)) << "object type " << int(r.type);
        EXPECT_EQ(request.index, 2);
        EXPECT_EQ(request.mode, 0); // "above high" in the camera's numbering
        EXPECT_FLOAT_EQ(request.high, 40.5f);
    }

    // The overlay's capture button takes a snapshot of the window's picture.
    AutoCapture = true;
    captureMode = 0;
    AlarmCaptureTime = 0;
    emit dialog.signal_CaptureImage();
    EXPECT_TRUE(controller.decoder()->IsSnapshotRequested());
}

// The event dialog as the decoder opens it: counts the session's record refreshes.
class CountingEventDialog : public QObject, public EventDialogView
{
public:
    int ini = 0;
    int iniPlus = 0;
    void SetVideoSize(int, int) override {}
    void SetBackgroundImage(const cv::Mat &) override {}
    bool IsDialogVisible() const override { return true; }
    void open(std::function<void()>) override {}
    QObject *SignalSource() override { return this; }
    void EventIni() override { ++ini; }
    void EventIniPlus() override { ++iniPlus; }
};

TEST_F(WindowSessionWiring, TileAlarmsAndEventRecordsReachTheirReceivers)
{
    PyranoThread &session = *controller.pyranoThread();
    OpenglWidgetEx &tile = window.tile;
    controller.attachVideoTile(); // attaching again adds no second connection

    // Each of the tile's alarms is connected to its session slot exactly once: the first
    // disconnect finds the connection, the second none.
    struct
    {
        const char *name;
        bool (*disconnectOne)(OpenglWidgetEx &, PyranoThread &);
    } rows[] = {
        {"person found",
         [](OpenglWidgetEx &t, PyranoThread &s) {
             return QObject::disconnect(&t, &OpenglWidgetEx::sigFindHumanAlarm, &s, &PyranoThread::CaptureHumanImage);
         }},
        {"sound alarm",
         [](OpenglWidgetEx &t, PyranoThread &s) {
             return QObject::disconnect(&t, &OpenglWidgetEx::signal_SoundAlarmOpen, &s,
                                        &PyranoThread::slot_SoundAlarmOpen);
         }},
        {"I/O alarm",
         [](OpenglWidgetEx &t, PyranoThread &s) {
             return QObject::disconnect(&t, &OpenglWidgetEx::sigIOAlarm, &s, &PyranoThread::slot_humanIOAlarm);
         }},
    };
    for (const auto &r : rows) {
        EXPECT_TRUE(r.disconnectOne(tile, session)) << r.name;
        EXPECT_FALSE(r.disconnectOne(tile, session)) << r.name;
    }

    // The open event dialog takes the session's record refreshes queued; once it is gone
    // they go nowhere.
    CountingEventDialog *opened = nullptr;
    controller.decoder()->SetEventDialogFactory([&opened]() -> std::unique_ptr<EventDialogView> {
        auto d = std::make_unique<CountingEventDialog>();
        opened = d.get();
        return d;
    });
    controller.decoder()->slot_ShowDlg_Event();
    ASSERT_NE(opened, nullptr);
    emit session.signal_queue_EventIni();
    emit session.signal_queue_EventIniPlus();
    emit session.signal_queue_EventIniPlus();
    EXPECT_EQ(opened->ini + opened->iniPlus, 0); // queued
    ASSERT_TRUE(waitFor([&] { return opened->ini == 1 && opened->iniPlus == 2; }, 30000))
        << opened->ini << " " << opened->iniPlus;
    controller.decoder()->SetEventDialogFactory(nullptr);
}

} // namespace
