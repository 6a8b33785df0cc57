#include "OnvifConfigWorker.h"

#include <QDebug>

#include <cstdio>

namespace {

void logLine(const char *text)
{
    qDebug().noquote() << QStringLiteral("Reruvere-VID: ") + QLatin1String(text);
}

void refresh(const OnvifConfigReport &report, const OnvifDeviceRecord *rec)
{
    if (report.refreshed)
        report.refreshed(rec);
}

void progress(const OnvifConfigReport &report, int minimum, int maximum, int value)
{
    if (report.progress)
        report.progress(minimum, maximum, value);
}

bool getPresets(OnvifDeviceRecord *rec)
{
    logLine("Ready PTZ_GetPresets");
    return DUZ_Onvif_PTZ_GetPresets(rec) != 0;
}

bool readAll(const OnvifConfigReport &report, OnvifDeviceRecord *rec, const std::atomic<bool> &stopping)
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
        if (stopping)
            return false;
        const Step &s = steps[n - 1];
        progress(report, 0, count, n);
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
        progress(report, 0, count, 0);
    refresh(report, rec);
    return complete;
}

// Removes every preset the record holds, all DUZ_ONVIF_PRESET_COUNT slots.
bool removeAll(const OnvifConfigReport &report, OnvifDeviceRecord *rec, const std::atomic<bool> &stopping)
{
    int count = 0;
    while (count < DUZ_ONVIF_PRESET_COUNT && rec->presets[count].used)
        ++count;
    progress(report, 0, count, 0);
    for (int j = 0; j < DUZ_ONVIF_PRESET_COUNT; ++j) {
        if (stopping)
            return false;
        progress(report, 0, count, j);
        if (!rec->presets[j].used)
            continue;
        rec->presetName = rec->presets[j].name;
        rec->presetToken = rec->presets[j].token;
        DUZ_Onvif_PTZ_RemovePreset(rec);
    }
    rec->presetName = nullptr;
    rec->presetToken = nullptr;
    progress(report, 0, count, 0);
    getPresets(rec);
    refresh(report, rec);
    return true;
}

// Stores the current position as presets Preset1 .. Preset64: slots the camera holds are
// overwritten, the others created.
bool initAll(const OnvifConfigReport &report, OnvifDeviceRecord *rec, const std::atomic<bool> &stopping)
{
    const int total = 64;
    progress(report, 0, total, 0);
    for (int i = 1; i <= total; ++i) {
        if (stopping)
            return false;
        progress(report, 0, total, i - 1);
        char name[32] = {};
        std::snprintf(name, sizeof name, "Preset%d", i);
        rec->presetName = name;
        rec->presetToken = rec->presets[i - 1].used ? rec->presets[i - 1].token : nullptr;
        DUZ_Onvif_PTZ_SetPreset(rec);
    }
    rec->presetName = nullptr;
    rec->presetToken = nullptr;
    progress(report, 0, total, 0);
    getPresets(rec);
    refresh(report, rec);
    return true;
}

} // namespace

bool OnvifConfigWorker(OnvifDeviceRecord *rec, int command, const OnvifConfigReport &report,
                       const std::atomic<bool> &stopping)
{
    if (!rec)
        return false;
    switch (command) {
    case CmdOnvif_ReadAll:
        return readAll(report, rec, stopping);
    case CmdOnvif_Reboot:
        return DUZ_Onvif_DeviceMgmt_SystemReboot(rec) != 0;
    case CmdOnvif_SyncTime:
        return DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime(rec) != 0;
    case CmdOnvif_GetPresets: {
        const bool read = getPresets(rec);
        refresh(report, rec);
        return read;
    }
    case CmdOnvif_SetHome:
        return DUZ_Onvif_PTZ_SetHomePosition(rec) != 0;
    case CmdOnvif_GotoHome:
        return DUZ_Onvif_PTZ_GotoHomePosition(rec) != 0;
    case CmdOnvif_SetImaging:
        return DUZ_Onvif_Image_SetImagingSettings(rec) != 0;
    case CmdOnvif_FocusPlus:
        return DUZ_Onvif_Image_Move(rec, 0.5f) != 0;
    case CmdOnvif_FocusMinus:
        return DUZ_Onvif_Image_Move(rec, -0.5f) != 0;
    case CmdOnvif_FocusStop:
        return DUZ_Onvif_Image_Stop(rec) != 0;
    case CmdOnvif_GotoPreset:
        return DUZ_Onvif_PTZ_GotoPreset(rec) != 0;
    case CmdOnvif_RemovePreset:
        return DUZ_Onvif_PTZ_RemovePreset(rec) != 0;
    case CmdOnvif_SetPreset:
        return DUZ_Onvif_PTZ_SetPreset(rec) != 0;
    case CmdOnvif_RemoveAllPresets:
        return removeAll(report, rec, stopping);
    case CmdOnvif_InitAllPresets:
        return initAll(report, rec, stopping);
    case CmdOnvif_ContinuousMove:
        return DUZ_Onvif_PTZ_ContinuousMove(rec) != 0;
    case CmdOnvif_Stop:
        return DUZ_Onvif_PTZ_Stop(rec) != 0;
    case CmdOnvif_AuxCommand:
        return DUZ_Onvif_PTZ_SendAuxiliaryCommand(rec) != 0;
    default:
        return false;
    }
}
