/*
 * Creates the settings dialogs on the heap without a parent, binds each to the session it is
 * given, switches on frameless window handling and returns it without showing it. The peers
 * structure wraps the same factories as callables, so whoever holds it can open a dialog without
 * knowing its concrete class. With no parent to delete them, the dialogs' lifetime is up to the
 * caller.
 */
#include "CameraSettingsDialogs.h"

#include "CameraSession.h"
#include "DlgInfraredImageSetting.h"
#include "DlgInfraredVideoSetting.h"
#include "DlgIrImageConfig.h"
#include "MtAlarmDialog.h"
#include "SessionAlarmPeers.h"
#include "SessionDialogPeers.h"

namespace CameraSettingsDialogs {

DlgInfraredImageSetting *measurementParameters(CameraSession &session, bool rawStreamMode)
{
    auto *dialog = new DlgInfraredImageSetting(nullptr);
    dialog->ConnectPyranoThread(&session);
    dialog->activateFramelessHelper();
    // A window showing the session's own raw frames takes no single-value sends.
    if (rawStreamMode)
        dialog->SetControlsEnabled(false);
    return dialog;
}

DlgIrImageConfig *imageConfig(CameraSession &session)
{
    auto *dialog = new DlgIrImageConfig(nullptr);
    dialog->ConnectPyranoThread(&session);
    dialog->activateFramelessHelper();
    return dialog;
}

DlgInfraredVideoSetting *videoSetting(CameraSession &session)
{
    auto *dialog = new DlgInfraredVideoSetting(nullptr);
    dialog->SetHaiSiTcpThead(session.GetHaiSiTcpThead());
    dialog->SetPyranoThread(&session);
    // Both setters have to run first: ConnectSignals returns without connecting anything while the
    // channel or the session is null.
    dialog->ConnectSignals();
    dialog->activateFramelessHelper();
    return dialog;
}

SessionDialogPeers peers()
{
    SessionDialogPeers peers;
    // The declared return type converts the concrete pointer to QDialog, which compiles because
    // the dialog's full header is included here.
    peers.infraredImageSetting = [](CameraSession &s, bool raw) -> QDialog * { return measurementParameters(s, raw); };
    peers.irImageConfig = [](CameraSession &s) -> QDialog * { return imageConfig(s); };
    peers.infraredVideoSetting = [](CameraSession &s) -> QDialog * { return videoSetting(s); };
    return peers;
}

decltype(SessionAlarmPeers::mtAlarmDialog) mtAlarmDialogMaker()
{
    return [] { return std::unique_ptr<MtAlarmDialogApi>(new MtAlarmDialog()); };
}

} // namespace CameraSettingsDialogs
