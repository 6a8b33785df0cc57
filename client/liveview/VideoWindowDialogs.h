#pragma once

#include "ChannelMtDialogView.h"
#include "DlgItemFlagProInterface.h"
#include "RemoteConfigurationView.h"
#include "SessionAlarmPeers.h"
#include "SessionDialogPeers.h"

#include <functional>
#include <memory>

class AlarmSound;
class CameraSession;
class EventDialogView;

// The dialogs of the layers above that a video window opens on its session, made by the
// application and handed to every window's controller by the live view's controller. An
// empty maker: the window opens no such dialog.
struct VideoWindowDialogs
{
    // The camera settings dialogs (measurement parameters, image configuration, video).
    SessionDialogPeers settings;
    // The remote configuration dialog.
    RemoteConfigurationView::Factory remoteConfiguration;
    // The channel measurement dialog.
    ChannelMtDialogView::Factory channelMt;
    // The event dialog of the window's decoder, for the window's session.
    std::function<std::unique_ptr<EventDialogView>(CameraSession *session)> eventDialog;
    // The alarm dialogs and the alarm-output command of the window's session.
    SessionAlarmPeers alarms;
    // The properties dialog of the spots, lines and boxes drawn over the window.
    DlgItemFlagProFactory itemProperties;
    // The sound they play on an alarm (not owned; lives as long as the program).
    AlarmSound *itemAlarmSound = nullptr;
};
