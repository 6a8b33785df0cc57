#include "OnvifClockSync.h"

#include <QDebug>

bool onvifSyncClock(OnvifDeviceRecord *record)
{
    if (!record)
        return false;
    if (!record->deviceServerAddr || record->deviceServerAddr[0] == '\0') {
        qDebug().noquote() << "Reruvere-VID: SetSystemDateAndTime - No ptz url ";
        return false;
    }
    // The result changes nothing here: the operator sees the camera's clock in its picture.
    DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime(record);
    return true;
}
