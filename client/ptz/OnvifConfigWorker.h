#pragma once

#include "DUZ_SDK_Onvif.h"

#include <atomic>
#include <functional>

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

// Where a job reports while it runs; both are called on the worker and only pass a copy on.
struct OnvifConfigReport
{
    std::function<void(int minimum, int maximum, int value)> progress;
    // After a read: the record as the camera left it.
    std::function<void(const OnvifDeviceRecord *record)> refreshed;
};

// Performs `command` on `rec` and reports through `report`; true when the camera's calls went
// through. A job of many calls ends early once `stopping` turns true.
// Runs on the record's worker thread, never on the GUI thread.
bool OnvifConfigWorker(OnvifDeviceRecord *rec, int command, const OnvifConfigReport &report,
                       const std::atomic<bool> &stopping);
