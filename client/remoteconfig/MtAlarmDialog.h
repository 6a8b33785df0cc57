#pragma once

#include "DlgMtAlarm.h"
#include "MtAlarmDialogApi.h"

#include <QPointer>

// The measurement alarm dialog as the camera sessions see it. The dialog goes with this
// object; destroying it closes the dialog without calling `finished`.
class MtAlarmDialog : public MtAlarmDialogApi
{
    Q_OBJECT
public:
    MtAlarmDialog();
    ~MtAlarmDialog() override;

    void SetImageAlarm(const MT_IMG_INFO &info) override;
    void SetTempUnit(uint16_t unit) override;
    void InitStyle() override;
    void open(std::function<void()> finished) override;

    DlgMtAlarm *dialog() const { return m_dialog; }

private:
    QPointer<DlgMtAlarm> m_dialog;
};
