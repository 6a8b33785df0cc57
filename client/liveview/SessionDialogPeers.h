#pragma once

#include <functional>

class CameraSession;
class QDialog;

// Where the video windows get the camera settings dialogs of the layers above them. Each
// factory returns a dialog without parent, already bound to the window's session, or null;
// the window shows it and deletes it once closed. The application installs the real ones at
// start-up; unset factories mean "not available". Set and read on the GUI thread.
struct SessionDialogPeers
{
    // Measurement parameters; `rawStreamMode`: the window shows frames of the session's own
    // raw stream, where the single-value sends are not offered.
    std::function<QDialog *(CameraSession &session, bool rawStreamMode)> infraredImageSetting;
    std::function<QDialog *(CameraSession &session)> irImageConfig;
    std::function<QDialog *(CameraSession &session)> infraredVideoSetting;
};

SessionDialogPeers &sessionDialogPeers();
