#pragma once

#include <QString>

class CameraSession;

// A panel of the live view's drawing area that acts on the active window's camera: the
// live-view controller hands it that window's session and address on a window change and
// once a second (null and "" while the window plays nothing).
class LiveSessionPanel
{
public:
    virtual ~LiveSessionPanel() = default;
    virtual void bindLiveSession(CameraSession *session, const QString &ip) = 0;
};
