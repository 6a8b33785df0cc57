#pragma once
// The remote configuration dialog of one camera as the window controller runs it; the
// dialog comes from the maker the window is handed (VideoWindowDialogs).
#include "CDeviceData.h"

#include <QString>

#include <functional>
#include <memory>

class CameraSession;
class WOP_Control_videoPlayerContainer;

class RemoteConfigurationView
{
public:
    virtual ~RemoteConfigurationView() = default;
    virtual void SetDeviceIp(const QString &ip) = 0;
    virtual void SetVideoPlayerContainer(WOP_Control_videoPlayerContainer *container) = 0;
    virtual void SetPyranoThread(CameraSession *session) = 0;
    virtual void SetDeviceData(const PtrDeviceData &device) = 0;
    virtual void LoadAlarmOutParams(const QString &ip) = 0;
    virtual void PlayVideo(bool on) = 0;
    // Shows the dialog without a nested event loop; `finished` gets 1 when it was accepted.
    // The dialog goes with whoever holds it, so an answer never reaches a window that is gone.
    virtual void open(std::function<void(int)> finished) = 0;
    virtual void SavePtzSettings(const PtrDeviceData &device) = 0;

    using Factory = std::function<std::unique_ptr<RemoteConfigurationView>()>;
};
