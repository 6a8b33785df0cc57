// The client's entry point: brings the subsystems up in order, runs the event loop and takes
// everything down again, saving every settings and data file.

#include "DialogEvent.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetRemoteConfiguration.h"
#include "AlarmDialogs.h"
#include "ChannelMtDialogs.h"
#include "AlarmFileStore.h"
#include "AppHelpers.h"
#include "AppPaths.h"
#include "AppResources.h"
#include "AppTiming.h"
#include "CameraSettingsDialogs.h"
#include "RemoteConfigurationDialog.h"
#include "CommonResources.h"
#include "CrashHandler.h"
#include "CrashSupervisor.h"
#include "DUZ_SDK_Firewall.h"
#include "DUZ_SDK_Onvif.h"
#include "DebugExeParams.h"
#include "DebugOutput.h"
#include "DialogTip.h"
#include "DisplayLossGuard.h"
#include "FaceBoxSettings.h"
#include "GuiSettingsFile.h"
#include "HalvoCamera.h"
#include "ImageStyleHelpers.h"
#include "MainDialogRef.h"
#include "MainWindowFactory.h"
#include "OpenCvCodecs.h"
#include "PeriodicSaver.h"
#include "PictureShownLog.h"
#include "ProgramSettings.h"
#include "RestorePoint.h"
#include "SaveLog.h"
#include "SeqFileIcon.h"
#include "SerialJobQueue.h"
#include "SessionAlarmFileStore.h"
#include "SessionAlarmPeers.h"
#include "SettingsHelpers.h"
#include "SingleInstanceGuard.h"
#include "SystemConfig.h"
#include "TemperatureLogService.h"
#include "AlarmPictureSink.h"
#include "Dummy.h"
#include "AlarmPushSink.h"
#include "SingaporeWebPush.h"
#include "WebEngineSetup.h"
#include "TemperatureSamples.h"
#include "GuiSettingsGroups.h"
#include "PageSwitches.h"
#include "TerminationSignals.h"
#include "TipDialogRef.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QPixmapCache>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <SDL2/SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cstdlib>
#include <memory>
#include <new>

namespace {

const char *const kFirewallRuleName = "Veltrano-Qt597";
// Exit status when the application folder cannot be used.
constexpr int kAppDirExitCode = 3;

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

std::u16string wide(const QString &text)
{
    return text.toStdU16String();
}

// Exit steps, also reached straight from the single-instance guard. `ownsRule` is false for
// an instance that found another one running: the rule is that instance's, not ours.
int exitSteps(bool ownsRule, SingleInstanceGuard &guard, const QString &programPath)
{
    DebugOutput::write("Reruvere-VID: keep-awake released\n");
    if (ownsRule)
        DUZ_FirewallDeleteRule(reinterpret_cast<const uint16_t *>(wide(QString::fromLatin1(kFirewallRuleName)).c_str()));
    if (ownsRule && RestorePoint::requested())
        RestorePoint::applyAtExit(programPath);
    guard.release();
    return 0;
}

// Ends every open modal dialog, innermost first (a dialog that refuses to close, as the screen
// lock does, is ended all the same: the program is going away).
void endModalDialogs()
{
    QSet<QWidget *> seen;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (seen.contains(modal))
            break; // neither a dialog nor willing to close
        seen.insert(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}

// The application folder holds the lock, the log and every settings file; without it the
// client cannot run. Said plainly, as the lock alone would read as another instance.
int appDirUnusable(SingleInstanceGuard &guard, const QString &programPath, QString reason)
{
    if (reason.isEmpty())
        reason = QStringLiteral("cannot be written");
    const QString text =
        QStringLiteral("The application folder \"%1\" %2.\nThe client cannot run without it and ends now.")
            .arg(QDir::toNativeSeparators(AppPaths::appDir()), reason);
    DebugOutput::write(QStringLiteral("Reruvere-VID: %1\n").arg(text).toUtf8());
    QMessageBox::critical(nullptr, QStringLiteral("Application folder"), text, QMessageBox::Ok);
    exitSteps(false, guard, programPath);
    return kAppDirExitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    // The system's time zone, named once: with TZ unset the C library looks at
    // "/etc/localtime" again at every local-time conversion, thousands of them while the
    // window is built. A change of the system's zone is then seen at the next start.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");

    // The watchdog role: the same program, started by a client to stand by for its crash.
    if (argc >= 3 && qstrcmp(argv[1], CrashHandler::kSupervisorSwitch) == 0) {
        QApplication app(argc, argv);
        SaveLog::instance()->start();
        const int fd = QByteArray(argv[2]).toInt();
        return CrashSupervisor::run(fd, QCoreApplication::applicationFilePath());
    }

    std::set_new_handler(logOutOfMemory);
    // Before the log starts, so its first lines land in a folder made just now.
    const QString appDirProblem = AppPaths::prepareAppDir();
    // Keep-awake has no counterpart here: the desktop's own idle policy applies.
    DebugOutput::write("Reruvere-VID: keep-awake requested (nothing to do on this platform)\n");
    SaveLog::instance()->start();
    logApp(QStringLiteral("Start Run: ") + now());
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    logApp(QStringLiteral("Enable High Dpi Scaling"));
    WebEngineSetup::prepareBeforeApplication(); // the web pages' browser, should it be opened
    QApplication app(argc, argv);
    initCommonResources();
    initAppResources();
    // The history strip and the file library draw sequences by their first frame.
    InstallSeqFileIcons();
    loadAppStyleSheet(QStringLiteral(":/qss/checkBoxes"));
    DisplayLossGuard::install();
    const QString programPath = QCoreApplication::applicationFilePath();

    DUZ_FirewallAddApp(reinterpret_cast<const uint16_t *>(wide(programPath).c_str()),
                       reinterpret_cast<const uint16_t *>(wide(QString::fromLatin1(kFirewallRuleName)).c_str()));
    DUZ_FirewallWidenRule(reinterpret_cast<const uint16_t *>(wide(QString::fromLatin1(kFirewallRuleName)).c_str()));

    CrashHandler::install(programPath);

    // A restarted instance (its own path as the only argument) waits for the one that
    // started it to let go of the lock.
    const bool restarted = argc == 2 && QString::fromLocal8Bit(argv[1]) == programPath;
    SingleInstanceGuard guard;
    if (!guard.acquire(restarted ? AppTiming::get().instanceWaitMs : 0)) {
        if (!guard.heldByAnother())
            return appDirUnusable(guard, programPath, appDirProblem);
        QMessageBox::information(nullptr, QStringLiteral("Tip"), QStringLiteral("Clinet is running"),
                                 QMessageBox::Ok);
        return exitSteps(false, guard, programPath);
    }

    // Caught from here on; one that arrives before the window exists is handled once the
    // event loop runs.
    TerminationSignals termination;

    DebugExeParams::load();

    QScreen *screen = QGuiApplication::primaryScreen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    logApp(QStringLiteral("devicePixelRatio: %1").arg(app.devicePixelRatio()));
    logApp(QStringLiteral("LogDpiX: %1 LogDpiY: %2").arg(dpiX).arg(dpiY));
    g_scaleFactorX = dpiX / 96.0;
    g_scaleFactorY = dpiY / 96.0;
    const double physX = screen ? screen->physicalDotsPerInchX() : 96.0;
    const double physY = screen ? screen->physicalDotsPerInchY() : 96.0;
    logApp(QStringLiteral("GetDeviceCaps LogDpiX: %1 LogDpiY: %2").arg(physX).arg(physY));

    QCoreApplication::addLibraryPath(QStringLiteral("./plugins"));
    app.setWindowIcon(QIcon(QStringLiteral(":/Image/res/medCamera.png")));

    avformat_network_init();
    logApp(QStringLiteral("FFmpeg Versioin:%1").arg(avcodec_version()));
    av_log_set_level(AV_LOG_QUIET);

    // The sessions' global alarm table lives in "AlarmData.bin".
    static SessionAlarmFileStore alarmFiles;
    AlarmFileStore::set(&alarmFiles);
    AlarmFileStore::instance().readAlarmOutParams();
    loadGuiSettings();
    mainStartupHook();
    AlarmFileStore::instance().readAlarmData();
    loadSetupJson();

    logApp(QStringLiteral("main id: %1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId())));
    logApp(QStringLiteral("logPort %1").arg(LogPort));
    logApp(QStringLiteral("Virtual memory limit %1 G").arg(double(Virtual_Memory_Limit)));
    logApp(QStringLiteral("Renderer 0:D3D, 1:GDI: 2:OpenGL Value=%1").arg(RendererType));

    const QString storage = readTextSetting(defaultImgPath);
    if (!storage.isEmpty() && !QDir(storage).exists() && QDir().mkpath(storage))
        logApp(QStringLiteral("Create Dir Success ") + storage);

    auto *tip = new DialogTip();
    setTipDialog(tip);
    tip->hide();

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0)
        logApp(QStringLiteral("Ini SDL-- SDL_INIT_VIDEO, SDL_INIT_AUDIO "));
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    logApp(QStringLiteral("SDL2 Version: %1.%2.%3").arg(sdl.major).arg(sdl.minor).arg(sdl.patch));

    HalvoCamera::Client_Setup();
    // The alarm sound every camera session shares, made on this thread before any session;
    // the items and the monitoring wall play it too (the services record hands it to them).
    sharedAlarmSound();
    // The program's services, handed down to the main window and what it opens.
    const ClientServices services = MainWindowFactory::services();
    SystemConfig::loadPresetMarkers();

    logApp(QStringLiteral("Main GUI Ready Construct!-----------------"));
    DUZ_Onvif_Ini();

    // The temperature log's writer: relay, controller and worker thread, made after the
    // application object and only while the page is switched on.
    std::unique_ptr<TemperatureLogService> temperatureLog;
    if (PageSwitches::enabled(QStringLiteral("TemperatureLog"))) {
        temperatureLog = std::make_unique<TemperatureLogService>(TemperatureLogSettings::load());
        TemperatureLogService::setInstance(temperatureLog.get());
        setTemperatureSampleSink([](const QVector<TemperatureSample> &samples) {
            if (TemperatureLogService *log = TemperatureLogService::instance())
                for (const TemperatureSample &s : samples)
                    log->addSample(s.mac, s.ip, s.name, s.max, s.avg, s.min);
        });
        // Every temperature-alarm picture a session writes goes to the alarm list.
        // Announced on the sessions' writer threads: the relay's signal queues to the controller;
        // the sink is cleared after the sessions have ended, before the relay goes.
        setAlarmPictureSink([relay = temperatureLog->relay()](const AlarmPicture &p) {
            relay->emitInsertAlarmItem(p.mac, p.type, p.max, p.path);
        });
    }

    // The alarm web push: its worker runs only while switched on with a service address.
    std::unique_ptr<SingaporeWebPush> webPush;
    if (const WebPushSettings pushSettings = WebPushSettings::load(); pushSettings.active()) {
        webPush = std::make_unique<SingaporeWebPush>(pushSettings);
        webPush->startTask();
        SingaporeWebPush *push = webPush.get();
        setAlarmPushSink([push](const AlarmPush &a) { push->pushAlarm(a.ip, a.name, a.model, a.temperature, a.x, a.y); });
    }

    QWidget *window = MainWindowFactory::createMainWindow(services);
    // The pixmap cache is held to 1 KB for the run, but only once the window is built: its
    // pages polish their style sheets again and again as they are put together, and without
    // a cache each polish decodes the same button pictures anew (some 4,000 decodes, most of
    // a second of the start).
    QPixmapCache::setCacheLimit(1);
    setMainDialog(window);
    logApp(QStringLiteral("Main GUI Success Construct!-----------------"));
    // Without a window manager the maximised state is only a hint; the window covers the
    // screen's available area either way.
    if (screen)
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    window->activateWindow();

    // A desktop logout or kill closes the client as closing its window does. A modal dialog
    // (the screen lock among them) runs its own event loop, which would hold the window's
    // close back for as long as it is open: each one is ended first, and the window closes
    // once their loops have returned.
    QObject::connect(&termination, &TerminationSignals::terminationRequested, window, [window](int signal) {
        logApp(QStringLiteral("Signal %1: closing").arg(signal));
        endModalDialogs();
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    });

    // What the crash handler cannot save, kept current on disk.
    PeriodicSaver autosave(AppTiming::get().autosaveMs);
    CrashHandler::armTestCrash();

    // A precise timer: Qt lets a coarse one of two seconds fire up to 100 ms late.
    QTimer::singleShot(AppTiming::get().replayDelayMs, Qt::PreciseTimer, window, [window] {
        MainWindowFactory::playHistoryDevice(window);
    });
    // OpenCV's codecs load on a thread of their own as the event loop starts, well before a
    // picture file or a camera's JPEG frame needs them.
    QTimer::singleShot(0, [] {
        if (PictureShownLog *log = PictureShownLog::Global())
            log->NoteEventLoop();
        OpenCvCodecs::preload();
    });

    logApp(QStringLiteral("Get Message: ") + now());
    app.exec();

    MainWindowFactory::stopHubForExit(window);
    logApp(QStringLiteral("Exe End!-----------------"));
    SDL_Quit();
    HalvoCamera::Client_Cleanup();
    SystemConfig::savePresetMarkers();
    setMainDialog(nullptr);
    delete window;
    // The sessions are asked to stop above and have ended with their windows: only now can
    // no writer of theirs announce an alarm picture or push into what goes here.
    setTemperatureSampleSink({});
    setAlarmPictureSink({});
    temperatureLog.reset();
    setAlarmPushSink({});
    // A push still under way when its stop bound ran out is left to the process's end rather
    // than freed under its thread.
    if (webPush && !webPush->stopTask())
        (void)webPush.release();
    webPush.reset();
    saveGuiSettings();
    DebugExeParams::save();
    AlarmFileStore::instance().writeAlarmOutParams();
    AlarmFileStore::instance().writeAlarmData();
    saveSetupJson();
    // A camera call that was running when its device went ends within the library's call
    // limit on its worker; the program does not exit under it. The files are saved first, so
    // a camera that stopped answering only delays the end.
    const bool onvifCallsEnded = SerialJobQueue::waitForDetached(15000);
    if (!onvifCallsEnded)
        logApp(QStringLiteral("Reruvere-VID: an ONVIF call still runs after 15 s; ending without it"));
    setTipDialog(nullptr);
    tip->close();
    delete tip;
    avformat_network_deinit();
    const int code = exitSteps(true, guard, programPath);
    // A temperature-log worker still waiting on a database that stopped answering may be
    // inside the SQL driver: every file is saved, so the program ends here, without the
    // application's and the libraries' clean-up that would pull that driver from under it.
    // The same for an ONVIF call that outlived its wait.
    if (TemperatureLogService::workerLeftBehind() || !onvifCallsEnded)
        std::_Exit(code);
    return code;
}
