#pragma once

#include "LiveViewControl.h"
#include "ShellPages.h"

class WOP_control;
struct LiveViewServices;
struct VideoWindowDialogs;

// The live view's controller as the hub sees it.
class LiveViewPageControl : public LiveViewControl
{
public:
    explicit LiveViewPageControl(WOP_control *control) : m_control(control) {}

    void onLockRequested(QObject *context, std::function<void()> handler) override;
    void moveGraphicViews() override;
    void closeGraphicViews() override;
    void setGraphicViewsTopMost(bool top) override;
    void CloseAllVideo() override;
    void CloseAlllVideo_AndRememberHistory() override;
    void EnableAllMTRecv(bool on) override;
    void exitFullScreen() override;
    void resetAllVideoScales() override;
    void applyChartSettings() override;
    void setManagedDevices(const QMap<QString, PtrDeviceData> &devices) override;
    void fillDeviceList() override;
    void followDevices(const DeviceRegistry *registry, QObject *context) override;
    void timerTick() override;
    void GetAllMtThread(QVector<QThread *> &threads) override;
    void refreshVideoGrid() override;
    bool isHistoryReplayActive() const override;
    void playDeviceHistory(int window, const QString &ip) override;
    void showWidget_virtualKeyboard() override;
    void showWidget_Administrator() override;
    void showWidget_DialogCorrectMt() override;
    void showWidget_TimingTask() override;
    void slot_EnableAiMt(bool on) override;

    // The main window's live-view page: the page with its controller, made as a tab; its
    // widgets make their panels and window controllers with `services`, and its video windows
    // open `dialogs` on their sessions.
    static ShellPage<LiveViewControl> makePage(QWidget *parent, const VideoWindowDialogs &dialogs,
                                               const LiveViewServices &services);

private:
    WOP_control *m_control;
};
