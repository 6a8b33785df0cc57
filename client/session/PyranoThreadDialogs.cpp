// The camera settings dialogs a video window opens on its session, and the window decoder's
// picture enhancement they reach through the session.

#include "PyranoThread.h"

#include "OwnedDialog.h"
#include "SessionDecoder.h"
#include "SessionDialogPeers.h"

#include <QDialog>

SessionDialogPeers &sessionDialogPeers()
{
    static SessionDialogPeers peers;
    return peers;
}

bool PyranoThread::HasDecoder() const { return decoder() != nullptr; }

bool PyranoThread::IsRawStreamMode() const
{
    SessionDecoder *d = decoder();
    return d && d->IsRawStreamMode();
}

bool PyranoThread::IsUseEnhanceCoeff() const
{
    SessionDecoder *d = decoder();
    return d && d->IsUseEnhanceCoeff();
}

void PyranoThread::slot_setEnhanceCoeff(int coeff)
{
    if (SessionDecoder *d = decoder())
        d->SetEnhanceCoeff(coeff);
}

void PyranoThread::slot_setUseEnhanceCoeff(bool on)
{
    if (SessionDecoder *d = decoder())
        d->SetUseEnhanceCoeff(on);
}

// The measurement parameters are read from the running session's real-time records; a
// stopped session has none to show.
void PyranoThread::slot_ShowDlg_InfraredImageSetting()
{
    const SessionDialogPeers &peers = sessionDialogPeers();
    if (!m_running.load() || !peers.infraredImageSetting)
        return;
    if (QDialog *dialog = peers.infraredImageSetting(*this, IsRawStreamMode()))
        openOwnedDialog(dialog, this);
}

void PyranoThread::slot_ShowDlg_IrImageConfig()
{
    const SessionDialogPeers &peers = sessionDialogPeers();
    if (!peers.irImageConfig)
        return;
    if (QDialog *dialog = peers.irImageConfig(*this))
        openOwnedDialog(dialog, this);
}

void PyranoThread::slot_ShowDlg_InfraredVideoSetting()
{
    const SessionDialogPeers &peers = sessionDialogPeers();
    if (!peers.infraredVideoSetting)
        return;
    if (QDialog *dialog = peers.infraredVideoSetting(*this))
        openOwnedDialog(dialog, this);
}
