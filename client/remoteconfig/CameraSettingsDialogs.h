#pragma once

#include "SessionAlarmPeers.h"

class DlgInfraredImageSetting;
class DlgInfraredVideoSetting;
class DlgIrImageConfig;
class CameraSession;
struct SessionDialogPeers;

// The camera settings dialogs of a video window, built and bound to the window's session as
// the session shows them.
namespace CameraSettingsDialogs {
DlgInfraredImageSetting *measurementParameters(CameraSession &session, bool rawStreamMode);
DlgIrImageConfig *imageConfig(CameraSession &session);
DlgInfraredVideoSetting *videoSetting(CameraSession &session);
// The factories above, as the video windows are handed them.
SessionDialogPeers peers();
// The measurement alarm dialog the sessions open (for their peers).
decltype(SessionAlarmPeers::mtAlarmDialog) mtAlarmDialogMaker();
} // namespace CameraSettingsDialogs
