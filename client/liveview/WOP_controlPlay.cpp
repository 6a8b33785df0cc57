// Play requests, one device in one window, close-all and the replay of the previous run.
#include "WOP_control.h"

#include "ConnectParams.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"

#include <QTimer>

void WOP_control::playDevice(const QString &ip)
{
    playOn(activeWindow(), ip);
}

void WOP_control::playDeviceToWnd(const QString &ip, int window)
{
    if (window < 0 || window > 3)
        return;
    playOn(this->window(window), ip);
}

// Replay requests end with the first close-all: after it the operator decides what plays.
void WOP_control::playDeviceHistory(int window, const QString &ip)
{
    if (!m_historyReplay)
        return;
    WidgetOnlinePreview_singleVideo *w = this->window(window);
    if (!w || w->isHidden())
        return;
    playOn(w, ip);
}

void WOP_control::playDeviceHistory()
{
    playDeviceHistory(m_historyWindow, m_historyIp);
}

void WOP_control::playDeviceHistory_timer(int delayMs, int window, const QString &ip)
{
    // Each request plays its own pair: with one shared pair two quick requests would play the
    // second pair twice, and the second play of the same stream stops it.
    m_historyWindow = window;
    m_historyIp = ip;
    QTimer::singleShot(delayMs, this, [this, window, ip] { playDeviceHistory(window, ip); });
}

// Pressing play on the device a window already shows stops it; any other device replaces
// what the window played.
void WOP_control::playOn(WidgetOnlinePreview_singleVideo *w, const QString &ip)
{
    if (!m_grid || !w)
        return;
    const auto it = m_devices.constFind(ip);
    if (it == m_devices.cend() || !it.value())
        return;
    const PtrDeviceData &device = it.value();
    WOP_Control_videoPlayerContainer *k = controllerOf(w);
    if (!k || device->channels.isEmpty())
        return;
    ConnectParams params;
    params.userName = device->userName;
    params.password = device->password;
    const PtrDeviceChannel channel = device->channels.value(device->validChannelIndex());
    params.streamUrl = channel ? channel->streamUrl : QString();
    params.device = device;
    if (k->isStreamStarted() && k->isPlayingDevice(params.streamUrl)) {
        k->StopVideo();
        w->SetVideoTitle(QString());
        w->SetHistoryIp(QString());
        return;
    }
    k->startPlay(params);
    w->SetVideoTitle(k->currentDeviceIp());
    w->SetHistoryIp(k->currentDeviceIp());
}

void WOP_control::stopWindow(WidgetOnlinePreview_singleVideo *w, bool clearHistory)
{
    WOP_Control_videoPlayerContainer *k = controllerOf(w);
    if (!k)
        return;
    k->StopVideo();
    if (clearHistory) {
        w->SetVideoTitle(QString());
        w->SetHistoryIp(QString());
    }
    bindSessionPanels();
}

void WOP_control::CloseAllVideo()
{
    m_historyReplay = false;
    for (int i = 0; i < 4; ++i)
        stopWindow(window(i), true);
}

// At exit: the history keeps naming the devices that played, so the next start replays them.
void WOP_control::CloseAlllVideo_AndRememberHistory()
{
    m_historyReplay = false;
    for (int i = 0; i < 4; ++i)
        stopWindow(window(i), false);
}

void WOP_control::slot_CloseTheSameDeviceWithout(int window, const QString &ip)
{
    for (int i = 0; i < 4; ++i) {
        if (i == window)
            continue;
        WidgetOnlinePreview_singleVideo *w = this->window(i);
        WOP_Control_videoPlayerContainer *k = controllerOf(w);
        if (!k || !k->isStreamStarted() || k->currentDeviceIp() != ip)
            continue;
        stopWindow(w, true);
    }
}
