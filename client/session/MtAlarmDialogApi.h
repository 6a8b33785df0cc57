#pragma once

#include "MtRecords.h"

#include <QObject>

#include <cstdint>
#include <functional>

// The whole-image alarm dialog (`DlgMtAlarm` of the remote configuration behind an adapter).
class MtAlarmDialogApi : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MtAlarmDialogApi() override = default;
    virtual void SetImageAlarm(const MT_IMG_INFO &info) = 0;
    virtual void SetTempUnit(uint16_t unit) = 0;
    virtual void InitStyle() = 0;
    // Shows the dialog and returns at once; `finished` runs once when the operator closes
    // it. Destroying the dialog closes it without calling `finished`.
    virtual void open(std::function<void()> finished) = 0;

signals:
    // Interface alarm mode (0 none .. 4 outside), thresholds in Celsius.
    void signal_SetImgaeAlarm(int mode, float high, float low);
    void signal_glogalMtAlarm(int mode, float high, float low);
};
