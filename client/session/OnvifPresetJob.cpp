#include "OnvifPresetJob.h"

#include "PtzMove.h"

#include <QDebug>

// Only presets the device already lists are driven or overwritten; anything else would
// create presets behind the operator's back.
bool onvifPresetJob(OnvifDeviceRecord *record, int op, int preset)
{
    if (!record || (op != PTZ_GoTo_Preset && op != PTZ_Save_Preset))
        return false;
    if (preset < 0 || preset >= DUZ_ONVIF_PRESET_COUNT)
        return false;
    DUZ_Onvif_PTZ_GetPresets(record);
    const OnvifPresetEntry &entry = record->presets[preset];
    if (!entry.used)
        return false;
    record->presetToken = entry.token;
    record->presetName = entry.name;
    if (op == PTZ_GoTo_Preset) {
        DUZ_Onvif_PTZ_GotoPreset(record);
        qDebug() << "Reruvere-VID: DUZ_Onvif_PTZ_GotoPreset Preset:" << preset + 1 << record->presetName;
    } else {
        DUZ_Onvif_PTZ_SetPreset(record);
        qDebug() << "Reruvere-VID: DUZ_Onvif_PTZ_SetPreset Preset:" << preset + 1 << record->presetName;
    }
    return true;
}
