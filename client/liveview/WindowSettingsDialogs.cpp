#include "WindowSettingsDialogs.h"

#include "CameraSession.h"
#include "OwnedDialog.h"
#include "PictureEnhancement.h"
#include "SessionDialogPeers.h"

#include <QDialog>

SessionDialogPeers &sessionDialogPeers()
{
    static SessionDialogPeers peers;
    return peers;
}

void WindowSettingsDialogs::showMeasurementParameters()
{
    const SessionDialogPeers &peers = sessionDialogPeers();
    if (!m_session.sessionStarted() || !peers.infraredImageSetting)
        return;
    if (QDialog *dialog = peers.infraredImageSetting(m_session, m_session.picture().showsRawStream()))
        openOwnedDialog(dialog, this);
}

void WindowSettingsDialogs::showImageConfig()
{
    const SessionDialogPeers &peers = sessionDialogPeers();
    if (!peers.irImageConfig)
        return;
    if (QDialog *dialog = peers.irImageConfig(m_session))
        openOwnedDialog(dialog, this);
}

void WindowSettingsDialogs::showVideoSetting()
{
    const SessionDialogPeers &peers = sessionDialogPeers();
    if (!peers.infraredVideoSetting)
        return;
    if (QDialog *dialog = peers.infraredVideoSetting(m_session))
        openOwnedDialog(dialog, this);
}
