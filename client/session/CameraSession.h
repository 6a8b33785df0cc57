#pragma once

#include "MtRecords.h"

class CameraCommands;
class EventAreaRecords;
class HaiSiTcpThead;
class MeasurementReader;
class PictureEnhancement;
class QObject;
class QString;
class SessionSettings;
class UpgradeTcpThread;

// What a page may ask of the camera session playing a device: where its commands go, its
// command channel, whether it runs, and the narrower views of its state below. Pages hold
// this instead of the session itself, so the session's internals can change under them.
class CameraSession
{
public:
    virtual ~CameraSession() = default;

    // The sink of the session's present device kind, asked at every command.
    virtual CameraCommands &commands() const = 0;
    // The session's own command channel, for as long as the session exists.
    virtual HaiSiTcpThead *GetHaiSiTcpThead() = 0;
    virtual bool sessionRunning() const = 0;
    // Started and not yet stopped: set before the session thread runs, cleared as it stops.
    virtual bool sessionStarted() const = 0;
    // The session as an object: what a page guards its hold with (SessionHandle) and gives
    // its timers as context.
    virtual QObject *sessionObject() = 0;
    // Whether the device kind talks through the command channel (the embedded camera).
    virtual bool usesCommandChannel() const = 0;

    virtual const MeasurementReader &measurements() const = 0;
    virtual SessionSettings &settings() = 0;
    virtual PictureEnhancement &picture() = 0;
    virtual EventAreaRecords &eventAreas() = 0;

    // The camera's address and command port.
    virtual void deviceAddress(QString &ip, int &port) const = 0;
    // The server the camera fetches an upgrade from; null when the session has none.
    virtual UpgradeTcpThread *upgradeServer() const = 0;
    // The cruise path the session follows; -1 none.
    virtual void setCruisePathIndex(int path) = 0;
    // The measurement log's sample: the image record of the last section, once per section.
    virtual bool takeLogSample(MT_IMG_INFO *out) = 0;

    // The session a device record points at (CDeviceData::session); null when none plays it.
    static CameraSession *of(QObject *session);
};
