#include "WarningCruiseDialog.h"

#include "DialogWarningCruise.h"

WarningCruiseDialog::WarningCruiseDialog() : m_dialog(new DialogWarningCruise)
{
    connect(m_dialog, &DialogWarningCruise::signal_EnableCruise, this, &WarningCruisePopup::signal_EnableCruise);
    connect(m_dialog, &DialogWarningCruise::signal_EnableAlarmOut, this, &WarningCruisePopup::signal_EnableAlarmOut);
    connect(m_dialog, &DialogWarningCruise::signal_StopPopUp, this, &WarningCruisePopup::signal_StopPopUp);
    connect(m_dialog, &DialogWarningCruise::signal_StopAll_GuiDao, this, &WarningCruisePopup::signal_StopAll_GuiDao);
}

WarningCruiseDialog::~WarningCruiseDialog()
{
    // Going away closes the dialog without an answer.
    if (m_dialog) {
        m_dialog->disconnect(this);
        delete m_dialog.data();
    }
}

void WarningCruiseDialog::SetIpAddr(const QString &ip)
{
    if (m_dialog)
        m_dialog->SetIpAddr(ip);
}

void WarningCruiseDialog::open(std::function<void()> finished)
{
    if (!m_dialog)
        return;
    // The dialog is run once; the answer goes out once.
    disconnect(m_dialog, &QDialog::finished, this, nullptr);
    connect(m_dialog, &QDialog::finished, this, [finished = std::move(finished)](int) { finished(); });
    // Modal for the whole program without a nested event loop: the session goes on meanwhile.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setResult(0);
    m_dialog->show();
}

DialogWarningCruise *WarningCruiseDialog::dialog() const
{
    return m_dialog.data();
}
