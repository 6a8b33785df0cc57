/*
 * Wraps the dialog behind an interface, so its user needs no knowledge of the widget class.
 */
#pragma once
// The measurement-channel dialog as the live view's window controller runs it.
#include "ChannelMtDialogView.h"

#include "DialogChannelMt.h"

#include <QPointer>


class ChannelMtDialogAdapter : public ChannelMtDialogView
{
public:
    ChannelMtDialogAdapter();
    ~ChannelMtDialogAdapter() override;

    void SetPyranoThread(CameraSession *session) override;
    void SetImage(const QImage &image) override;
    void SetVideoTile(OpenglWidgetEx *tile) override;
    void open(std::function<void(int)> finished) override;

    DialogChannelMt *dialog() const { return m_dialog; }

private:
    // Becomes null if the dialog is deleted elsewhere, which the checks before each forwarded call
    // rely on.
    QPointer<DialogChannelMt> m_dialog;
};
