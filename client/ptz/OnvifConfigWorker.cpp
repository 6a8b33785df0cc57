#include "OnvifConfigWorker.h"

#include "WidgetOnlinePreview_OnvifConfig.h"

#include "DUZ_SDK_Onvif.h"

#include <QDebug>

#include <cstdio>

namespace {

void logLine(const char *text)
{
    qDebug().noquote() << QStringLiteral("Reruvere-VID: ") + QLatin1String(text);
}

// The panel gets a copy of the record, then the signal to show it.
void refresh(WidgetOnlinePreview_OnvifConfig *panel, const OnvifDeviceRecord *rec)
{
    panel->storeView(rec);
    emit panel->signalData2Gui();
}

void getPresets(OnvifDeviceRecord *rec)
{
    logLine("Ready PTZ_GetPresets");
    DUZ_Onvif_PTZ_GetPresets(rec);
}

void readAll(WidgetOnlinePreview_OnvifConfig *panel, OnvifDeviceRecord *rec)
{
    struct Step
    {
        const char *log;
        int (*call)(OnvifDeviceRecord *);
        const char *failure; // null: a failure ends the chain
    };
    static const Step steps[] = {
        {"Ready DeviceMgmt_GetCapabilities", DUZ_Onvif_DeviceMgmt_GetCapabilities, nullptr},
        {"Ready DeviceMgmt_GetScopes", DUZ_Onvif_DeviceMgmt_GetScopes, nullptr},
        {"Ready Media_GetProfiles", DUZ_Onvif_Media_GetProfiles, nullptr},
        {"Ready Media_GetStreamUri", DUZ_Onvif_Media_GetStreamUri, nullptr},
        {"Ready DeviceMgmt_GetDeviceInformation", DUZ_Onvif_DeviceMgmt_GetDeviceInformation, nullptr},
        {"Ready DeviceMgmt_GetNetworkInterfaces", DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces, nullptr},
        {"Ready PTZ_GetPresets", DUZ_Onvif_PTZ_GetPresets, "Get PTZ_GetPresets failure!!!"},
        {"Ready Image_GetImagingSettings", DUZ_Onvif_Image_GetImagingSettings, "Get Image_GetImagingSettings failure!!!"},
    };
    const int count = int(sizeof steps / sizeof steps[0]);
    bool complete = true;
    for (int n = 1; n <= count; ++n) {
        const Step &s = steps[n - 1];
        emit panel->signalUpdatePtzProgress(0, count, n);
        logLine(s.log);
        if (s.call(rec) == 0) {
            if (!s.failure) {
                complete = false;
                break;
            }
            logLine(s.failure);
        }
    }
    if (complete)
        emit panel->signalUpdatePtzProgress(0, count, 0);
    refresh(panel, rec);
}

// Removes every preset the record holds, all DUZ_ONVIF_PRESET_COUNT slots.
void removeAll(WidgetOnlinePreview_OnvifConfig *panel, OnvifDeviceRecord *rec)
{
    int count = 0;
    while (count < DUZ_ONVIF_PRESET_COUNT && rec->presets[count].used)
        ++count;
    emit panel->signalUpdatePtzProgress(0, count, 0);
    for (int j = 0; j < DUZ_ONVIF_PRESET_COUNT; ++j) {
        emit panel->signalUpdatePtzProgress(0, count, j);
        if (!rec->presets[j].used)
            continue;
        rec->presetName = rec->presets[j].name;
        rec->presetToken = rec->presets[j].token;
        DUZ_Onvif_PTZ_RemovePreset(rec);
    }
    rec->presetName = nullptr;
    rec->presetToken = nullptr;
    emit panel->signalUpdatePtzProgress(0, count, 0);
    getPresets(rec);
    refresh(panel, rec);
}

// Stores the current position as presets Preset1 .. Preset64: slots the camera holds are
// overwritten, the others created.
void initAll(WidgetOnlinePreview_OnvifConfig *panel, OnvifDeviceRecord *rec)
{
    const int total = 64;
    emit panel->signalUpdatePtzProgress(0, total, 0);
    for (int i = 1; i <= total; ++i) {
        emit panel->signalUpdatePtzProgress(0, total, i - 1);
        char name[32] = {};
        std::snprintf(name, sizeof name, "Preset%d", i);
        rec->presetName = name;
        rec->presetToken = rec->presets[i - 1].used ? rec->presets[i - 1].token : nullptr;
        DUZ_Onvif_PTZ_SetPreset(rec);
    }
    rec->presetName = nullptr;
    rec->presetToken = nullptr;
    emit panel->signalUpdatePtzProgress(0, total, 0);
    getPresets(rec);
    refresh(panel, rec);
}

} // namespace

void OnvifConfigWorker(QObject *object, int command)
{
    auto *panel = qobject_cast<WidgetOnlinePreview_OnvifConfig *>(object);
    OnvifDeviceRecord *rec = panel ? panel->GetOnvifDevice() : nullptr;
    if (!rec)
        return;
    switch (command) {
    case CmdOnvif_ReadAll:
        readAll(panel, rec);
        break;
    case CmdOnvif_Reboot:
        DUZ_Onvif_DeviceMgmt_SystemReboot(rec);
        break;
    case CmdOnvif_SyncTime:
        DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime(rec);
        break;
    case CmdOnvif_GetPresets:
        getPresets(rec);
        refresh(panel, rec);
        break;
    case CmdOnvif_SetHome:
        DUZ_Onvif_PTZ_SetHomePosition(rec);
        break;
    case CmdOnvif_GotoHome:
        DUZ_Onvif_PTZ_GotoHomePosition(rec);
        break;
    case CmdOnvif_SetImaging:
        DUZ_Onvif_Image_SetImagingSettings(rec);
        break;
    case CmdOnvif_FocusPlus:
        DUZ_Onvif_Image_Move(rec, 0.5f);
        break;
    case CmdOnvif_FocusMinus:
        DUZ_Onvif_Image_Move(rec, -0.5f);
        break;
    case CmdOnvif_FocusStop:
        DUZ_Onvif_Image_Stop(rec);
        break;
    case CmdOnvif_GotoPreset:
        DUZ_Onvif_PTZ_GotoPreset(rec);
        break;
    case CmdOnvif_RemovePreset:
        DUZ_Onvif_PTZ_RemovePreset(rec);
        break;
    case CmdOnvif_SetPreset:
        DUZ_Onvif_PTZ_SetPreset(rec);
        break;
    case CmdOnvif_RemoveAllPresets:
        removeAll(panel, rec);
        break;
    case CmdOnvif_InitAllPresets:
        initAll(panel, rec);
        break;
    case CmdOnvif_ContinuousMove:
        DUZ_Onvif_PTZ_ContinuousMove(rec);
        break;
    case CmdOnvif_Stop:
        DUZ_Onvif_PTZ_Stop(rec);
        break;
    case CmdOnvif_AuxCommand:
        DUZ_Onvif_PTZ_SendAuxiliaryCommand(rec);
        break;
    default:
        break;
    }
}
