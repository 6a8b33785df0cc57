/*
 * Stands in for the shell's pages: each fake controller writes the commands it receives as text
 * into one shared CallLog, and a test emits the controller's signals to play the user's part.
 * FakePages owns the log and hands out factories that create a plain named widget, attach a
 * controller to it as a child and keep a raw pointer to that controller. The pointers are null
 * until the shell has called the factory, and they must not be used after the page is deleted.
 * FakePages has to outlive the pages, because the controllers refer to its log and the factories
 * capture its address.
 */
#pragma once

// Recording stand-ins for the pages and controllers other subsystems provide.
#include "DeviceRegistry.h"
#include "ShellPages.h"

#include <QObject>
#include <QStringList>
#include <QWidget>

#include <functional>

// All controllers append to the same list, so a test can check the order of calls between
// different pages as well as within one. Arguments are part of the text.
struct CallLog
{
    QStringList calls;
    void add(const QString &call) { calls << call; }
    // Matches whole entries only: counting "setManagedDevices" does not find "setManagedDevices
    // 2".
    int count(const QString &call) const { return calls.count(call); }
};

// QObject has to stay the first base, as moc requires. The control interface takes handlers in
// place of signals, and this class connects them to signals of its own that a test can emit.
class FakeLiveView : public QObject, public LiveViewControl
{
    Q_OBJECT
public:
    explicit FakeLiveView(CallLog &log, QObject *parent = nullptr) : QObject(parent), log(log) {}
    void onLockRequested(QObject *context, std::function<void()> handler) override
    {
        // Passing the context object ties the connection to its life, so the handler is not called
        // after that object is gone.
        connect(this, &FakeLiveView::SignalbtnLock, context, std::move(handler));
    }
    void moveGraphicViews() override { log.add("moveGraphicViews"); }
    void closeGraphicViews() override { log.add("closeGraphicViews"); }
    // The bool is formatted as a number, so the entry ends in 1 or 0 and not in true or false.
    void setGraphicViewsTopMost(bool on) override { log.add(QString("setGraphicViewsTopMost %1").arg(on)); }
    void CloseAllVideo() override
    {
        // The entry is written before the hook runs, so whatever the hook logs comes after it.
        log.add("CloseAllVideo");
        if (onCloseAll)
            onCloseAll();
    }
    void CloseAlllVideo_AndRememberHistory() override { log.add("CloseAlllVideo_AndRememberHistory"); }
    void EnableAllMTRecv(bool on) override { log.add(QString("EnableAllMTRecv %1").arg(on)); }
    void exitFullScreen() override { log.add("exitFullScreen"); }
    void resetAllVideoScales() override { log.add("resetAllVideoScales"); }
    void applyChartSettings() override { log.add("applyChartSettings"); }
    void setManagedDevices(const QMap<QString, PtrDeviceData> &map) override
    {
        // The log keeps only the size. A test that needs the entries themselves reads the stored
        // map, which holds the latest one passed in.
        devices = map;
        log.add(QString("setManagedDevices %1").arg(map.size()));
    }
    void fillDeviceList() override { log.add("fillDeviceList"); }
    void timerTick() override { log.add("timerTick"); }
    void refreshVideoGrid() override { log.add("refreshVideoGrid"); }
    bool isHistoryReplayActive() const override { return replayActive; }
    void playDeviceHistory(int window, const QString &ip) override { log.add(QString("play %1 %2").arg(window).arg(ip)); }
    void showWidget_virtualKeyboard() override { log.add("showWidget_virtualKeyboard"); }
    void showWidget_Administrator() override { log.add("showWidget_Administrator"); }
    void showWidget_DialogCorrectMt() override { log.add("showWidget_DialogCorrectMt"); }
    void showWidget_TimingTask() override { log.add("showWidget_TimingTask"); }
    void slot_EnableAiMt(bool on) override { log.add(QString("slot_EnableAiMt %1").arg(on)); }

    CallLog &log;
    // Replay counts as active unless a test clears this.
    bool replayActive = true;
    // Optional hook for a test that has to act, or look at other state, at the moment the videos
    // are closed.
    std::function<void()> onCloseAll;
    QMap<QString, PtrDeviceData> devices;

signals:
    void SignalbtnLock();
};

class FakeDeviceManagement : public QObject, public DeviceManagementControl
{
    Q_OBJECT
public:
    explicit FakeDeviceManagement(CallLog &log, QObject *parent = nullptr) : QObject(parent), log(log) {}
    void useRegistry(DeviceRegistry *r) override
    {
        registry = r;
        // Device changes are logged as refreshManagedTable, which shows that the page would
        // redraw. Each call adds a connection and removes none, so using the same registry twice
        // gives two entries per change.
        connect(r, &DeviceRegistry::devicesChanged, this, [this] { log.add("refreshManagedTable"); });
    }
    void onFindQjDevice(QObject *context, std::function<void(bool)> handler) override
    {
        connect(this, &FakeDeviceManagement::signal_FindQjDevice, context, std::move(handler));
    }
    void addSelectedOnlineDevices() override { log.add("addSelectedOnlineDevices"); }

    CallLog &log;
    DeviceRegistry *registry = nullptr;

signals:
    void signal_FindQjDevice(bool on);
};

class FakeLibrary : public QObject, public LibraryFilesControl
{
    Q_OBJECT
public:
    explicit FakeLibrary(CallLog &log, QObject *parent = nullptr) : QObject(parent), log(log) {}
    void onOpenReport(QObject *context, std::function<void(const QString &)> handler) override
    {
        connect(this, &FakeLibrary::signalOpenReport, context, std::move(handler));
    }
    void onCreateReport(QObject *context, std::function<void()> handler) override
    {
        connect(this, &FakeLibrary::signalCreateReport, context, std::move(handler));
    }
    // Returns what the test put into selected. The query is not logged, so it does not disturb
    // checks on the order of commands.
    QStringList GetSelectedFiles() const override { return selected; }
    void UpdateLibraryDirs() override { log.add("UpdateLibraryDirs"); }
    void rescanFolders() override { log.add("rescanFolders"); }

    CallLog &log;
    QStringList selected;

signals:
    void signalOpenReport(const QString &file);
    void signalCreateReport();
};

class FakeReport : public QObject, public ReportControl
{
    Q_OBJECT
public:
    explicit FakeReport(CallLog &log, QObject *parent = nullptr) : QObject(parent), log(log) {}
    void OpenReport(const QString &file) override { log.add("OpenReport " + file); }
    // The files are joined with commas into one entry, so two files give "CreateReport a,b".
    void CreateReport(const QStringList &files) override { log.add("CreateReport " + files.join(",")); }
    CallLog &log;
};

// Page factories that make a named page with a fake controller each and remember them.
struct FakePages
{
    CallLog log;
    FakeLiveView *live = nullptr;
    FakeDeviceManagement *wdm = nullptr;
    FakeLibrary *library = nullptr;
    FakeReport *report = nullptr;

    static QWidget *page(QWidget *parent, const char *name, const char *title)
    {
        auto *w = new QWidget(parent);
        w->setObjectName(QLatin1String(name));
        w->setWindowTitle(QLatin1String(title));
        return w;
    }

    // With all set to false only the live view gets a factory and the other three stay unset, for
    // tests of a shell that lacks those pages.
    ShellPageFactories factories(bool all = true)
    {
        ShellPageFactories f;
        // The controller is a child of the page widget and is deleted with it. Calling the factory
        // again creates a second page and makes live point to the newer controller.
        f.liveView = [this](QWidget *parent) {
            QWidget *w = page(parent, "WidgetOnlinePreview", "Preview");
            live = new FakeLiveView(log, w);
            return ShellPage<LiveViewControl>{w, live};
        };
        if (!all)
            return f;
        f.libraryFiles = [this](QWidget *parent) {
            QWidget *w = page(parent, "WidgetLibraryFiles", "Lib. File");
            library = new FakeLibrary(log, w);
            return ShellPage<LibraryFilesControl>{w, library};
        };
        f.deviceManagement = [this](QWidget *parent) {
            QWidget *w = page(parent, "WidgetDeviceManagement", "Device Management");
            wdm = new FakeDeviceManagement(log, w);
            return ShellPage<DeviceManagementControl>{w, wdm};
        };
        f.report = [this](QWidget *parent) {
            QWidget *w = page(parent, "WidgetReport", "Report");
            report = new FakeReport(log, w);
            return ShellPage<ReportControl>{w, report};
        };
        return f;
    }
};
