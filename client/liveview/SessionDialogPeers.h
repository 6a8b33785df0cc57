#pragma once

#include <functional>

class CameraSession;
class QDialog;

// The camera settings dialogs of the layers above that the video windows open. Each factory
// returns a dialog without parent, already bound to the window's session, or null; the window
// shows it and deletes it once closed. The application makes the real ones and hands them to
// the windows (VideoWindowDialogs); unset factories mean "not available". GUI thread only.
struct SessionDialogPeers
{
    // Measurement parameters; `rawStreamMode`: the window shows frames of the session's own
    // raw stream, where the single-value sends are not offered.
    std::function<QDialog *(CameraSession &session, bool rawStreamMode)> infraredImageSetting;
    std::function<QDialog *(CameraSession &session)> irImageConfig;
    std::function<QDialog *(CameraSession &session)> infraredVideoSetting;
};
