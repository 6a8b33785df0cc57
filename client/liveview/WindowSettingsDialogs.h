#pragma once

#include "SessionDialogPeers.h"

#include <QObject>

class CameraSession;

// The camera settings dialogs a video window opens on its session: measurement parameters,
// image configuration and video settings, made by the factories it is handed. Each
// is shown without a nested event loop and deleted once closed; one still open when the
// window goes goes with this object, which the window destroys before its session.
class WindowSettingsDialogs : public QObject
{
    Q_OBJECT
public:
    explicit WindowSettingsDialogs(CameraSession &session) : m_session(session) {}

    // The factories of the dialogs; none until the window is handed them.
    void setPeers(const SessionDialogPeers &peers) { m_peers = peers; }

public slots:
    // The measurement parameters are read from the running session's real-time records; a
    // stopped session has none to show.
    void showMeasurementParameters();
    void showImageConfig();
    void showVideoSetting();

private:
    CameraSession &m_session;
    SessionDialogPeers m_peers;
};
