#pragma once

class QObject;

// The camera operations of the ONVIF configuration panel. Each runs as one job on the
// camera's ONVIF worker (OnvifDeviceHandle::post), after the request fields it needs have been
// written into the record by the same job.
enum CmdOnvif : int {
    CmdOnvif_ReadAll = 0,
    CmdOnvif_Reboot = 1,
    CmdOnvif_SyncTime = 2,
    CmdOnvif_GetPresets = 3,
    CmdOnvif_SetHome = 4,
    CmdOnvif_GotoHome = 5,
    CmdOnvif_SetImaging = 6,
    CmdOnvif_FocusPlus = 7,
    CmdOnvif_FocusMinus = 8,
    CmdOnvif_FocusStop = 9,
    CmdOnvif_GotoPreset = 10,
    CmdOnvif_RemovePreset = 11,
    CmdOnvif_SetPreset = 12,
    CmdOnvif_RemoveAllPresets = 13,
    CmdOnvif_InitAllPresets = 14,
    CmdOnvif_ContinuousMove = 15,
    CmdOnvif_Stop = 16,
    CmdOnvif_AuxCommand = 17,
};

// Performs `command` on the ONVIF record of `panel` (a WidgetOnlinePreview_OnvifConfig) and
// reports through the panel's queued signals. Does nothing without a panel or record.
// Runs on the record's worker thread, never on the GUI thread.
void OnvifConfigWorker(QObject *panel, int command);
