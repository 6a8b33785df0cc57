#pragma once

#include "CmdPacketRing.h"
#include "CommandChannelSink.h"
#include "HalvoCamera.h"
#include "NoCommandSink.h"
#include "PendingRequestSink.h"
#include "SessionRequests.h"

#include <QList>
#include <QPoint>
#include <QVector>

class FaceCameraApi;
class HaiSiTcpThead;
class PyranoThread;
class SessionDecoder;

// Where a session's camera commands go: one sink per device kind. Kind 1 sends through the
// command channel, kind 0 keeps pending requests and frames for the measurement loop, kind 2
// takes none. And the face camera that a kind-2 window hands its video to.
class SessionControl
{
public:
    SessionControl(PyranoThread &session, HaiSiTcpThead &channel);
    SessionControl(const SessionControl &) = delete;
    SessionControl &operator=(const SessionControl &) = delete;

    CameraCommands &forKind(int kind) const;
    // What the measurement loop sends next (device kind 0).
    CmdPacketRing &commandQueue() { return m_commandQueue; }
    SessionRequests &pendingRequests() { return m_pendingRequests; }
    PendingRequestSink &measurementLoopCommands() { return m_tcpCommands; }
    HalvoCamera &halvoCamera() { return m_halvoCamera; }
    // The face camera a kind-2 window plays: the thermal camera's own unless another is set.
    void setFaceCamera(FaceCameraApi *camera) { m_faceCamera = camera; }
    void loginFaceCamera(SessionDecoder *tile);
    void closeFaceCamera();

    // Measurement-channel polygons, one entry per drawing object in list order, scaled from
    // view pixels to the camera's image.
    void sendLimitPolygons(const QList<QVector<QPoint>> &objects, int viewWidth, int viewHeight);

private:
    PyranoThread &m_session;
    HaiSiTcpThead &m_channel;
    CmdPacketRing m_commandQueue;
    SessionRequests m_pendingRequests;
    // The channel sink only keeps a reference to the session's channel.
    mutable PendingRequestSink m_tcpCommands;
    mutable CommandChannelSink m_channelCommands;
    mutable NoCommandSink m_noCommands;
    HalvoCamera m_halvoCamera;
    FaceCameraApi *m_faceCamera = &m_halvoCamera;
};
