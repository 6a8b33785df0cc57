// Shows the analysis panel, the thermal control panel and the log panel filled from one
// record set, with a palette range strip, and saves a screenshot:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/overlay/panels_screenshot [out.png [language [dialog]]]
// With a dialog name (setup, colour, file) the analysis panel opens that dialog and the whole
// screen is saved, so the dialog shows as the window of its own it is.
#include "MtObjectCount.h"
#include "MtStallLensInfo.h"
#include "PanelRecords.h"
#include "ProgramSettings.h"
#include "WidgetHistogram.h"
#include "WidgetOnlinePreview_Log.h"
#include "WidgetOnlinePreview_ProArea.h"
#include "WidgetOnlinePreview_ThermalControl.h"
#include "widgetTwoHandles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStringLiteral(MORAVEL_BINARY_DIR "/panels_screenshot.png");
    // Set before any panel is built, because the analysis panel picks language-dependent text
    // during construction. An argument that is not a number converts to 0.
    s_LanguageType = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : Lan_English;

    QWidget window;
    window.setWindowTitle(QStringLiteral("panels"));
    window.setStyleSheet(QStringLiteral("QWidget#panels{background-color:rgb(30,30,30);}"));
    // The name matches the style sheet's selector, which keeps the dark background to this window
    // and off the panels inside it.
    window.setObjectName(QStringLiteral("panels"));
    auto *row = new QHBoxLayout(&window);

    auto *left = new QVBoxLayout;
    auto *thermal = new WidgetOnlinePreview_ThermalControl;
    thermal->setFixedSize(200, 160);
    left->addWidget(thermal);
    auto *log = new WidgetOnlinePreview_Log;
    log->setFixedWidth(320);
    left->addWidget(log);
    auto *strip = new WidgetHistogram;
    strip->setFixedSize(320, 28);
    strip->setStyleSheet(QStringLiteral("QWidget#WidgetHistogram{background-color:qlineargradient(x1:0,y1:0,x2:1,y2:0,"
                                        "stop:0 #200040,stop:0.5 #e05000,stop:1 #fff080);}"));
    const char *handleStyle = "background-color:rgb(255,255,255);border:1px solid black;";
    for (int i = 0; i < 3; ++i) {
        auto *h = new widgetTwoHandles(strip);
        h->setHandleType(HandleType(i));
        // The handles stand at x 40, 150 and 260, so all three fit in the 320 pixel strip.
        h->setGeometry(40 + 110 * i, 0, 8, 28);
        h->setStyleSheet(QString::fromLatin1(handleStyle));
    }
    left->addWidget(strip);
    left->addStretch();
    row->addLayout(left);

    auto *analysis = new WidgetOnlinePreview_ProArea;
    analysis->setFixedSize(300, 1000);
    row->addWidget(analysis);

    // One record set: two spots (one alarming), one line, one box, the image information.
    const PointInfoList spots = {spotInfo(0, 36.5f, alarmBlock(0, 0.0f, 36.0f, 1)), spotInfo(16, 35.5f)};
    // Code 2 is the alarm inside a range, here 30 to 40; flag 0 makes its state row read No.
    const LineInfoList lines = {lineInfo(0, 41.2f, 22.3f, 30.4f, alarmBlock(2, 30.0f, 40.0f, 0))};
    const RectInfoList boxes = {boxInfo(1, 45.0f, 20.1f, 28.8f)};
    // Code 0 with a limit of 35 brings up the two whole-image alarm rows, which codes 1 to 4 leave
    // out.
    MT_IMG_INFO info = imageInfo(48.3f, 0, 35.0f);
    info.reserved1[2] = 1;
    // With the flag above set, the panel takes its reference temperature from the midpoint of
    // these two, 35.5, the value also passed to setReferenceSourceTemp below.
    info.SensorTemper[3] = 35.0f;
    info.SensorTemper[4] = 36.0f;
    MtObjectCount counts;
    counts.points = 4;
    WindowStatus status;
    status.recording = true;
    // Paths count from zero, so this one is listed as Tour 1; -1 stands for none.
    status.cruisePath = 0;

    analysis->setDeviceName(QStringLiteral("192.168.1.117"));
    analysis->updateParameterTable(info, counts, 0);
    analysis->setReferenceSourceTemp(35.5f);
    analysis->updateTemperatureTableGlobal(info, spots, lines, boxes, 0);
    analysis->updateTaskTable(status);
    analysis->setRecordingState(true);
    analysis->setHumanBodyEnabled(true);

    // Three ranges are laid out by hand: the lows fill bytes 4 to 9 and the highs bytes 16 to 21,
    // two bytes each with the low byte first.
    uint8_t stall[MT_STALL_LENS_INFO::kSize] = {};
    stall[2] = 3;
    stall[3] = 1;
    const int16_t lows[3] = {-200, 0, 2000}, highs[3] = {1500, 3500, 12000};
    for (int i = 0; i < 3; ++i) {
        // Going through uint16_t keeps the sign out of the shift: -200 becomes 0xFF38, stored as
        // 38 FF.
        stall[4 + 2 * i] = uint8_t(uint16_t(lows[i]) & 0xFF);
        stall[5 + 2 * i] = uint8_t(uint16_t(lows[i]) >> 8);
        stall[16 + 2 * i] = uint8_t(uint16_t(highs[i]) & 0xFF);
        stall[17 + 2 * i] = uint8_t(uint16_t(highs[i]) >> 8);
    }
    thermal->setUpdatingFromDevice(true);
    thermal->updateRangeList(MT_STALL_LENS_INFO::fromBytes(stall), 0);
    thermal->setRawFps(250);
    thermal->setImageMode(0);
    thermal->setUpdatingFromDevice(false);

    log->slot_logMsg(QStringLiteral("192.168.1.117"), QStringLiteral("Online"));
    log->slot_logMsg(QStringLiteral("192.168.1.118"), QStringLiteral("Connect failed"));
    log->slot_logMsg(QStringLiteral("SpecialDebug"), QStringLiteral("5000"));
    log->slot_logMsg(QStringLiteral("192.168.1.117"), QStringLiteral("离线"));

    const QString dialog = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    window.move(0, 0);
    window.show();
    if (!dialog.isEmpty()) {
        // A name other than setup or colour, even a misspelt one, ends at the export path button.
        const char *button = dialog == QLatin1String("setup")    ? "_btnSetup"
                             : dialog == QLatin1String("colour") ? "_btnColorFirstAlarm"
                                                                 : "_btnSelectExportPath";
        // Clicks 300 ms in, well before the grab at 800 ms, so the dialog has time to appear. The
        // click does not block, as the dialogs open without waiting.
        QTimer::singleShot(300, [analysis, button] {
            if (auto *b = analysis->findChild<QAbstractButton *>(QLatin1String(button)))
                b->click();
        });
    }
    QTimer::singleShot(800, [&] {
        // A dialog is a window of its own that window.grab would miss, so that case captures the
        // whole screen.
        const QPixmap shot = dialog.isEmpty() ? window.grab() : QGuiApplication::primaryScreen()->grabWindow(0);
        const bool ok = shot.save(out);
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
