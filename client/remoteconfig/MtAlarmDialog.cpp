#include "MtAlarmDialog.h"

#include "DlgMtAlarm.h"
#include "TempUnits.h"

MtAlarmDialog::MtAlarmDialog() : m_dialog(new DlgMtAlarm(nullptr))
{
    connect(m_dialog, &DlgMtAlarm::signal_SetImgaeAlarm, this, &MtAlarmDialogApi::signal_SetImgaeAlarm);
    connect(m_dialog, &DlgMtAlarm::signal_glogalMtAlarm, this, &MtAlarmDialogApi::signal_glogalMtAlarm);
}

MtAlarmDialog::~MtAlarmDialog() { delete m_dialog.data(); }

void MtAlarmDialog::SetImageAlarm(const MT_IMG_INFO &info) { m_dialog->SetImageAlarm(info); }
// The fields hold values in the program's display unit, and their labels say so whatever
// unit the camera itself works in.
void MtAlarmDialog::SetTempUnit(uint16_t) { m_dialog->SetTempUnit(GetTempUnit()); }
void MtAlarmDialog::InitStyle() { m_dialog->InitStyle(); }

void MtAlarmDialog::open(std::function<void()> finished)
{
    connect(m_dialog, &QDialog::finished, this, [finished = std::move(finished)](int) { finished(); });
    m_dialog->open();
}
