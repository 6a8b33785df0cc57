#pragma once

// Pauses of the maintenance page; the defaults are the camera's real pacing, tests shrink
// them. Every pause is a timer on the GUI thread: nothing here sleeps.
struct MaintenanceTiming
{
    int slowPacketPauseMs = 30;   // between framed packets of file kinds 0..4
    int fastPacketPauseMs = 5;    // between framed packets of file kinds 5..8
    int rawBlockPauseMs = 1;      // after each 1,024-byte block of a byte stream
    int rawMegabytePauseMs = 30;  // after each 1 MiB of a byte stream instead
    int lastPacketWaitMs = 5000;  // after the last packet, before the transfer counts as ended
    int rebootStepMs = 100;       // from the DSP reboot to the camera reboot
    int rebootCloseMs = 300;      // from the reboot press to the dialog closing
    int resetStepMs = 4000;       // from the DSP reset to the device reset
    int countDownTickMs = 1000;   // one step of the installation count-down
};
