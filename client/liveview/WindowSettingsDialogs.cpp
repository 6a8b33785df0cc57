/*
 * Each slot looks up its factory among the peers handed to the window; an unset factory costs a
 * log line and opens nothing. A dialog that was made goes to `openOwnedDialog` with this object as
 * its owner, and a null result is passed over silently.
 */
#include "WindowSettingsDialogs.h"

#include "CameraSession.h"
#include "OwnedDialog.h"
#include "PictureEnhancement.h"
#include "SessionDialogPeers.h"

#include <QDebug>
#include <QDialog>

void WindowSettingsDialogs::showMeasurementParameters()
{
    const SessionDialogPeers &peers = m_peers;
    if (!m_session.sessionStarted())
        return;
    if (!peers.infraredImageSetting) {
        qInfo().noquote() << QStringLiteral("Reruvere-VID: the window was handed no measurement parameters dialog");
        return;
    }
    // The second argument is the picture's raw-stream state read at this moment, so it tells the
    // factory what the window shows as the dialog opens.
    if (QDialog *dialog = peers.infraredImageSetting(m_session, m_session.picture().showsRawStream()))
        openOwnedDialog(dialog, this);
}

void WindowSettingsDialogs::showImageConfig()
{
    const SessionDialogPeers &peers = m_peers;
    if (!peers.irImageConfig) {
        qInfo().noquote() << QStringLiteral("Reruvere-VID: the window was handed no image configuration dialog");
        return;
    }
    if (QDialog *dialog = peers.irImageConfig(m_session))
        openOwnedDialog(dialog, this);
}

void WindowSettingsDialogs::showVideoSetting()
{
    const SessionDialogPeers &peers = m_peers;
    if (!peers.infraredVideoSetting) {
        qInfo().noquote() << QStringLiteral("Reruvere-VID: the window was handed no video settings dialog");
        return;
    }
    if (QDialog *dialog = peers.infraredVideoSetting(m_session))
        openOwnedDialog(dialog, this);
}
