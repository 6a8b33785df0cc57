#pragma once

#include "CDeviceData.h"
#include "DeviceRegistry.h"

#include <QMap>
#include <QObject>
#include <QVector>
#include <QString>

#include <functional>

class QThread;

// What the shell asks of the live view's controller. The controller implements it (every
// operation has a do-nothing default, so a partial controller still plugs in); the hub
// holds it without owning it.
class LiveViewControl
{
public:
    virtual ~LiveViewControl() = default;

    // Runs `handler` in `context`'s thread, while `context` lives, each time the live view's
    // lock button asks for the lock.
    virtual void onLockRequested(QObject *context, std::function<void()> handler)
    {
        (void)context;
        (void)handler;
    }

    // Overlay dialogs over the video windows.
    virtual void moveGraphicViews() {}
    virtual void closeGraphicViews() {}
    virtual void setGraphicViewsTopMost(bool) {}
    // Video windows.
    virtual void CloseAllVideo() {}
    virtual void CloseAlllVideo_AndRememberHistory() {}
    virtual void EnableAllMTRecv(bool) {}
    virtual void exitFullScreen() {}
    virtual void resetAllVideoScales() {}
    virtual void applyChartSettings() {}
    // The managed-device map (a copy of the map; the records are shared) and the list.
    virtual void setManagedDevices(const QMap<QString, PtrDeviceData> &) {}
    virtual void fillDeviceList() {}
    // From now on the device list follows every change of the registry; `context` bounds
    // how long for a controller that does not follow it itself.
    virtual void followDevices(const DeviceRegistry *registry, QObject *context)
    {
        QObject::connect(registry, &DeviceRegistry::devicesChanged, context, [this, registry] {
            setManagedDevices(registry->devices());
            fillDeviceList();
        });
    }
    // Once-a-second work, and the step the hub runs on every fifth tick.
    virtual void timerTick() {}
    // The measurement sessions of the video windows (null where a window has none).
    virtual void GetAllMtThread(QVector<QThread *> &threads) { threads.clear(); }
    virtual void refreshVideoGrid() {}
    // Replay of the last session's devices.
    virtual bool isHistoryReplayActive() const { return false; }
    virtual void playDeviceHistory(int, const QString &) {}
    // Panels opened by keys and by the title bar.
    virtual void showWidget_virtualKeyboard() {}
    virtual void showWidget_Administrator() {}
    virtual void showWidget_DialogCorrectMt() {}
    virtual void showWidget_TimingTask() {}
    virtual void slot_EnableAiMt(bool) {}
};
