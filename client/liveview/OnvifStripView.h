#pragma once
// The live view's ONVIF strip as the live-view controller drives it: shown for a playing
// camera without a measurement link.
#include "CDeviceData.h"

#include <QMap>
#include <QString>

class OnvifStripView
{
public:
    virtual ~OnvifStripView() = default;

    virtual void SetDeviceDataMap(const QMap<QString, PtrDeviceData> &map) = 0;
    // Shows the strip unless the operator folded it away.
    virtual void ShowIfAllowed() = 0;
    virtual void SetDeviceIp(const QString &ip) = 0;
};
