/*
 * Forwards calls to a dialog that it creates without a parent and deletes itself, and does nothing
 * once that dialog is gone.
 */
#include "ChannelMtDialogAdapter.h"

#include "DialogChannelMt.h"

ChannelMtDialogAdapter::ChannelMtDialogAdapter() : m_dialog(new DialogChannelMt(nullptr)) {}

ChannelMtDialogAdapter::~ChannelMtDialogAdapter() { delete m_dialog.data(); }

void ChannelMtDialogAdapter::SetPyranoThread(CameraSession *session) { if (m_dialog) m_dialog->SetPyranoThread(session); }
void ChannelMtDialogAdapter::SetImage(const QImage &image) { if (m_dialog) m_dialog->SetImage(image); }
void ChannelMtDialogAdapter::SetVideoTile(OpenglWidgetEx *tile) { if (m_dialog) m_dialog->SetVideoTile(tile); }

void ChannelMtDialogAdapter::open(std::function<void(int)> finished)
{
    if (!m_dialog)
        return;
    m_dialog->setWindowModality(Qt::ApplicationModal);
    // The dialog's open() returns at once, so the callback is captured by value to outlive this
    // call; an empty one is skipped.
    QObject::connect(m_dialog.data(), &QDialog::finished, m_dialog.data(), [finished](int result) {
        if (finished)
            finished(result);
    });
    m_dialog->open();
}
