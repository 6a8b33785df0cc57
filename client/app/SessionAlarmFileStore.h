#pragma once

#include "AlarmFileStore.h"

// The program's alarm files: "AlarmData.bin" is read into and written from the sessions'
// global alarm table, "AlarmOut.bin" from the cameras' alarm-output links.
class SessionAlarmFileStore : public AlarmFileStore
{
public:
    void readAlarmOutParams() override;
    void writeAlarmOutParams() override;
    void readAlarmData() override;
    void writeAlarmData() override;
    QByteArray stateFingerprint() const override;
};
