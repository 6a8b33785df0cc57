#pragma once
// The live view's PTZ panel as the live-view controller drives it, once a second and when
// the managed devices change.
#include "CDeviceData.h"

#include <QMap>
#include <QString>

class QObject;

class PtzPanelView
{
public:
    virtual ~PtzPanelView() = default;

    virtual void SetDeviceDataMap(const QMap<QString, PtrDeviceData> &map) = 0;
    // The active window's camera and its measurement session (null: none).
    virtual void UpdatePtzInfo(QString ip, QObject *thread) = 0;
    // 1 while the active window's measurement link is up, else 0.
    virtual void SetDeviceConnected(int connected) = 0;
};
