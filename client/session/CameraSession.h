#pragma once

class CameraCommands;
class HaiSiTcpThead;
class QObject;

// What a page may ask of the camera session playing a device: where its commands go, its
// command channel and whether it runs. Pages hold this instead of the session itself, so the
// session's internals can change under them.
class CameraSession
{
public:
    virtual ~CameraSession() = default;

    // The sink of the session's present device kind, asked at every command.
    virtual CameraCommands &commands() const = 0;
    // The session's own command channel, for as long as the session exists.
    virtual HaiSiTcpThead *GetHaiSiTcpThead() = 0;
    virtual bool sessionRunning() const = 0;

    // The session a device record points at (CDeviceData::session); null when none plays it.
    static CameraSession *of(QObject *session);
};
